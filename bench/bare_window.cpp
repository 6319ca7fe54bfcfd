// The floor that the suite's start-up is measured against: a Qt Widgets window with one line
// of text and nothing of the suite, built by the same build with the same flags.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Vindolo"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(640, 480);
    window.show();
    return app.exec();
}
