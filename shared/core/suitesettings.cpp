#include "suitesettings.h"

#include <QDir>

std::unique_ptr<QSettings> OpenSuiteSettings(const QString& workDir) {
    return std::make_unique<QSettings>(QDir(workDir).filePath(QString::fromLatin1(SuiteSettingsFileName)),
                                       QSettings::IniFormat);
}
