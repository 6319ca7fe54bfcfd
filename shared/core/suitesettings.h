// The suite's own choices that the fixed layout of "lm1.ini" has no room for (the worksheet
// window, the voice): one INI file of the installation folder, read and written through
// QSettings. A missing or damaged file gives every choice its default.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

inline constexpr const char* SuiteSettingsFileName = "vindolo.ini";

// The suite's settings file of the working directory, in INI form. Nothing is written until
// a value is set and the object is synced or destroyed. When something other than a regular
// file has the file's name (a pipe, a folder, a link that loops) it is never opened: every
// choice has its default and what is set is kept nowhere (SaveSuiteSettings says why).
std::unique_ptr<QSettings> OpenSuiteSettings(const QString& workDir);

// Writes what was set into the file; IoError naming the file and the cause (a full disk, no
// permission, a folder in its place) when it could not be written.
void SaveSuiteSettings(QSettings& settings, const QString& workDir);
