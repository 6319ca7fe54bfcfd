#include "suitesettings.h"

#include "ioerror.h"
#include "posixfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString SettingsPath(const QString& workDir) { return QDir(workDir).filePath(QString::fromLatin1(SuiteSettingsFileName)); }

// Settings that no file of the pupil's folder holds: a file of a folder of their own, gone
// with them. Reading a pipe would wait for ever, and a device could give endless bytes.
struct ScratchFolder {
    QTemporaryDir folder;
};

class DetachedSettings : private ScratchFolder, public QSettings {
public:
    DetachedSettings()
        : QSettings(folder.isValid() ? folder.filePath(QString::fromLatin1(SuiteSettingsFileName)) : QString(),
                    QSettings::IniFormat) {}
};

// QSettings says only that the file could not be written; the same steps on a file of our own
// beside it say why.
QString WhyNotWritten(const QString& path) {
    const QString name = QString::fromLatin1(SuiteSettingsFileName);
    const QString probe = path + QStringLiteral(".prova~");
    try {
        PosixFile f(probe, O_WRONLY | O_CREAT | O_EXCL, name);
        const QByteArray block(4096, '\n');
        f.WriteAt(0, block.constData(), block.size());
        f.Sync();
        f.Close();
        RemoveFile(probe);
    } catch (const IoError& e) {
        if (WhyNotAFile(probe).isEmpty()) RemoveFile(probe);
        return e.Reason();
    }
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0 && errno != ENOENT)
        return ItalianSystemMessage(errno, FileStep::Open);
    return QStringLiteral("le scelte non si sono potute scrivere nel file");
}

}  // namespace

std::unique_ptr<QSettings> OpenSuiteSettings(const QString& workDir) {
    const QString path = SettingsPath(workDir);
    if (!WhyNotAFile(path).isEmpty()) return std::make_unique<DetachedSettings>();
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

void SaveSuiteSettings(QSettings& settings, const QString& workDir) {
    const QString path = SettingsPath(workDir);
    const QString name = QString::fromLatin1(SuiteSettingsFileName);
    if (const QString why = WhyNotAFile(path); !why.isEmpty()) throw IoError(name, why);
    if (dynamic_cast<DetachedSettings*>(&settings))
        throw IoError(name, QStringLiteral("quando le scelte sono state lette non era un file normale"));
    settings.sync();
    if (settings.status() == QSettings::NoError) return;
    throw IoError(name, WhyNotWritten(path));
}
