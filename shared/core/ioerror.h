// The one error type of the system's file steps: the file's name and the reason, in Italian.
// Core code throws it; every event handler that touches files catches it at its boundary,
// shows the error box and stops there.
#pragma once

#include <QString>
#include <stdexcept>

class IoError : public std::runtime_error {
public:
    IoError(QString fileName, QString reason);

    // From a failed system call: errno's value turned into Italian.
    static IoError FromErrno(const QString& fileName, int err);

    const QString& FileName() const { return fileName_; }
    const QString& Reason() const { return reason_; }
    // The text of the error box: the file and the reason.
    QString Message() const;

private:
    QString fileName_;
    QString reason_;
};

// The Italian wording of a system error number (the machines have no Italian locale).
QString ItalianSystemMessage(int err);

// Reasons of our own, for failures that are not system errors.
namespace IoReason {
inline const char* const ShortFile = "il file è più corto del previsto";
inline const char* const BadName = "il nome del file non è valido";
}  // namespace IoReason
