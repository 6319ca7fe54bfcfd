#include "errorbox.h"

#include "fonts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QMessageBox>
#include <QScreen>

namespace {

// One application-modal box above the full-screen windows, its text sized for the screen
// (the windows' default font would be tiny on a large one).
void ShowBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Errore"), text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int height = screen ? screen->geometry().height() : 480;
    box.setFont(UiFont(FontFace::Sans, std::max(13, height / 40)));
    // The window that had the keys gets them back: without a window manager to do it, a pupil
    // who works with the keyboard would be left typing nowhere after the box.
    const QPointer<QWidget> host = QApplication::activeWindow();
    box.exec();
    if (host && host->isVisible() && QApplication::activeWindow() != host) host->activateWindow();
}

}  // namespace

QString OutOfMemoryMessage() { return QStringLiteral("Memoria insufficiente: l'operazione non è stata completata."); }

void ErrorBox::ShowInputError(QWidget* parent, const QString& message) { ShowBox(parent, message); }

void MessageErrorBox::Show(QWidget* parent, const IoError& error) { ShowBox(parent, error.Message()); }
