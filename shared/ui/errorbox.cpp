#include "errorbox.h"

#include <QMessageBox>

void ErrorBox::ShowInputError(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Errore"), message, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

void MessageErrorBox::Show(QWidget* parent, const IoError& error) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Errore"), error.Message(), QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}
