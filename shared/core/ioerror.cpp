/*
 * Carries a failed file operation as an exception and words it in Italian for the user. A caller
 * hands FromErrno the error number and the step it was at, ItalianSystemMessage picks the reason,
 * and Message sets it in a sentence with the file name. Whole marks a message that is already
 * complete, and WithNote adds a line below either form. The text of what() is fixed in the
 * constructor, so neither the mark nor the note changes it.
 */
#include "ioerror.h"

#include <cerrno>

// The base is initialised before the members, so fileName and reason are still intact when the
// what() text is joined; only then are they moved.
IoError::IoError(QString fileName, QString reason)
    : std::runtime_error((fileName + QStringLiteral(": ") + reason).toStdString()),
      fileName_(std::move(fileName)),
      reason_(std::move(reason)) {}

IoError IoError::FromErrno(const QString& fileName, int err, FileStep step) {
    return IoError(fileName, ItalianSystemMessage(err, step));
}

// The file name still reaches fileName_ and what(), though Message shows only the message.
IoError IoError::Whole(const QString& fileName, const QString& message) {
    IoError e(fileName, message);
    e.whole_ = true;
    return e;
}

// Works on a copy, so the error it is called on keeps its own note; a second call replaces the
// earlier note and does not add to it.
IoError IoError::WithNote(const QString& note) const {
    IoError e = *this;
    e.note_ = note;
    return e;
}

QString IoError::Message() const {
    // Both texts go in through one arg call, so a "%2" inside a file name stays as it is; chained
    // calls would fill it with the reason. The full stop is added here, which is why the reasons
    // carry none and begin in lower case.
    QString text = whole_ ? reason_ : QStringLiteral("Errore sul file \u00AB%1\u00BB:\n%2.").arg(fileName_, reason_);
    if (!note_.isEmpty()) text += u'\n' + note_;
    return text;
}

namespace {

// What the step was doing, for an error that has no sentence of its own.
QString StepWords(FileStep step) {
    switch (step) {
    case FileStep::Open: return QStringLiteral("l'apertura del file non \u00E8 riuscita");
    case FileStep::Stat: return QStringLiteral("il controllo del file non \u00E8 riuscito");
    case FileStep::Read: return QStringLiteral("la lettura del file non \u00E8 riuscita");
    case FileStep::Write: return QStringLiteral("la scrittura del file non \u00E8 riuscita");
    case FileStep::Sync: return QStringLiteral("il salvataggio sul disco non \u00E8 riuscito");
    case FileStep::Close: return QStringLiteral("la chiusura del file non \u00E8 riuscita");
    case FileStep::Truncate: return QStringLiteral("l'accorciamento del file non \u00E8 riuscito");
    case FileStep::Rename: return QStringLiteral("lo spostamento del file non \u00E8 riuscito");
    case FileStep::Unlink: return QStringLiteral("la cancellazione del file non \u00E8 riuscita");
    case FileStep::Lock: return QStringLiteral("il blocco del file non \u00E8 riuscito");
    case FileStep::Other: break;
    }
    return QStringLiteral("l'operazione sul file non \u00E8 riuscita");
}

}  // namespace

QString ItalianSystemMessage(int err, FileStep step) {
    switch (err) {
    case ENOENT: return QStringLiteral("il file non esiste");
    case EACCES:
    case EPERM: return QStringLiteral("accesso negato: mancano i permessi");
    case EROFS: return QStringLiteral("il disco è protetto da scrittura");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("il disco è pieno");
    case EISDIR: return QString::fromUtf8(IoReason::Folder);
    case ENOTDIR: return QStringLiteral("il percorso non è valido");
    case ENAMETOOLONG: return QStringLiteral("il nome del file è troppo lungo");
    case EIO:
    case EREMOTEIO: return QStringLiteral("errore di lettura o scrittura sul disco");
    case EMFILE:
    case ENFILE: return QStringLiteral("troppi file aperti");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("il file è in uso");
    case EINVAL: return QString::fromUtf8(IoReason::BadName);
    case EFBIG:
    case EOVERFLOW: return QStringLiteral("il file è troppo grande");
    case ENOMEM: return QStringLiteral("memoria insufficiente");
    case EEXIST: return QStringLiteral("il file esiste già");
    case ELOOP: return QStringLiteral("il nome rimanda a se stesso attraverso collegamenti simbolici");
    case ESPIPE: return QString::fromUtf8(IoReason::NotAFile);
    case ENXIO: return QStringLiteral("il nome indica una pipe o un dispositivo che non risponde, non un file");
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so a case of its own would not compile.
    case EAGAIN: return QStringLiteral("il file è occupato in questo momento");
    case ESTALE: return QStringLiteral("il file sul server di rete non è più raggiungibile");
    case ETIMEDOUT: return QStringLiteral("il server di rete non risponde");
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ECONNREFUSED:
    case ECONNRESET:
    case ECONNABORTED:
    case ENOTCONN:
    case ENOLINK: return QStringLiteral("il collegamento con il server di rete non funziona");
    case ENOLCK: return QStringLiteral("il disco non permette di bloccare i file");
    case EOPNOTSUPP:
    case ENOSYS: return QStringLiteral("il disco non permette questa operazione");
    case ENODEV: return QStringLiteral("il dispositivo del file non esiste");
    case ENOMEDIUM: return QStringLiteral("nel lettore manca il disco");
    case EXDEV: return QStringLiteral("il file si trova su un altro disco");
    case ENOTEMPTY: return QStringLiteral("al posto del file c'è una cartella piena");
    case EMLINK: return QStringLiteral("il file ha troppi collegamenti");
    case EUCLEAN: return QStringLiteral("il disco è danneggiato e va controllato");
    case EINTR:
    case ECANCELED: return QStringLiteral("l'operazione è stata interrotta");
    case EBADF: return QStringLiteral("il file non è aperto come dovrebbe");
    // Only here does the step count, and the number stays in the text to tell the cause: EPIPE
    // while writing, 32 on Linux, gives "la scrittura del file non è riuscita (errore di sistema
    // 32)".
    default: return QStringLiteral("%1 (errore di sistema %2)").arg(StepWords(step)).arg(err);
    }
}
