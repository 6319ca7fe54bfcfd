// The floor that the suite's start-up is measured against: a Qt Widgets window with one line
// of text and nothing of the suite, built by the same build with the same flags. Built twice:
// bare_window is a small window, bare_window_full fills the screen's available area as the
// suite's full-screen windows do, so that a large first window is measured beside the cost
// that any window of its size pays.
#include <QApplication>
#include <QLabel>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Vindolo"));
    window.setAlignment(Qt::AlignCenter);
#ifdef BARE_FULL_SCREEN
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
#else
    window.resize(640, 480);
#endif
    window.show();
    return app.exec();
}
