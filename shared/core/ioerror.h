// The one error type of the system's file steps: the file's name and the reason, in Italian.
// Core code throws it; every event handler that touches files catches it at its boundary,
// shows the error box and stops there.
#pragma once

#include <QString>
#include <stdexcept>

// The kinds of system call a file step makes: what a reason names when the system's error has
// no sentence of its own, and what the file layer's seam tells apart (posixfile.h).
enum class FileStep { Open, Stat, Read, Write, Sync, Close, Truncate, Rename, Unlink, Lock, Other };

class IoError : public std::runtime_error {
public:
    IoError(QString fileName, QString reason);

    // From a failed system call: errno's value turned into Italian; an error without a
    // sentence of its own says which step failed.
    static IoError FromErrno(const QString& fileName, int err, FileStep step = FileStep::Other);
    // An error whose text is the whole message, without the file's name in front (the results
    // kept busy by another program).
    static IoError Whole(const QString& fileName, const QString& message);

    const QString& FileName() const { return fileName_; }
    const QString& Reason() const { return reason_; }
    // A sentence said after the reason: what the failure may have left (a session that may
    // be recorded all the same).
    const QString& Note() const { return note_; }
    IoError WithNote(const QString& note) const;
    // The text of the error box: the file and the reason, then the note.
    QString Message() const;

private:
    QString fileName_;
    QString reason_;
    QString note_;
    bool whole_ = false;
};

// The Italian wording of a system error number (the machines have no Italian locale). An
// error without a sentence of its own says which step failed, and the number.
QString ItalianSystemMessage(int err, FileStep step = FileStep::Other);

// Reasons of our own, for failures that are not system errors.
namespace IoReason {
inline const char* const ShortFile = "il file è più corto del previsto";
inline const char* const BadName = "il nome del file non è valido";
inline const char* const Folder = "il nome indica una cartella, non un file";
inline const char* const Pipe = "il nome indica una pipe (FIFO), non un file";
inline const char* const Device = "il nome indica un dispositivo, non un file";
inline const char* const Socket = "il nome indica un socket, non un file";
inline const char* const NotAFile = "il nome non indica un file normale";
// The whole message when the results lock stays held beyond the wait.
inline const char* const ResultsBusy = "I risultati sono in uso da un altro programma: riprova.";
// What a failed append says when it could not take its record back.
inline const char* const MayBeRecorded = "La sessione potrebbe essere registrata lo stesso.";
}  // namespace IoReason
