// vindolo-message: the dialog of the start script. It shows the one message it is given (why
// the suite cannot start) in the suite's own error box, so a pupil or a parent who started
// Vindolo from the menu, with no terminal open, sees it.
#include "ui/errorbox.h"
#include "ui/program.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vindolo"));
    ApplySuiteLook();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) return 2;
    MessageErrorBox box;
    box.ShowInputError(nullptr, args.mid(1).join(QLatin1Char('\n')));
    return 0;
}
