#include "ioerror.h"

#include <cerrno>

IoError::IoError(QString fileName, QString reason)
    : std::runtime_error((fileName + QStringLiteral(": ") + reason).toStdString()),
      fileName_(std::move(fileName)),
      reason_(std::move(reason)) {}

IoError IoError::FromErrno(const QString& fileName, int err) {
    return IoError(fileName, ItalianSystemMessage(err));
}

QString IoError::Message() const {
    return QStringLiteral("Errore sul file \u00AB%1\u00BB:\n%2.").arg(fileName_, reason_);
}

QString ItalianSystemMessage(int err) {
    switch (err) {
    case ENOENT: return QStringLiteral("il file non esiste");
    case EACCES:
    case EPERM: return QStringLiteral("accesso negato: mancano i permessi");
    case EROFS: return QStringLiteral("il disco è protetto da scrittura");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("il disco è pieno");
    case EISDIR: return QStringLiteral("il nome indica una cartella, non un file");
    case ENOTDIR: return QStringLiteral("il percorso non è valido");
    case ENAMETOOLONG: return QStringLiteral("il nome del file è troppo lungo");
    case EIO: return QStringLiteral("errore di lettura o scrittura sul disco");
    case EMFILE:
    case ENFILE: return QStringLiteral("troppi file aperti");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("il file è in uso");
    case EINVAL: return QString::fromUtf8(IoReason::BadName);
    case EFBIG: return QStringLiteral("il file è troppo grande");
    case ENOMEM: return QStringLiteral("memoria insufficiente");
    case EEXIST: return QStringLiteral("il file esiste già");
    default: return QStringLiteral("errore di sistema %1").arg(err);
    }
}
