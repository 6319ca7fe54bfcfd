// The suite's own choices that the fixed layout of "lm1.ini" has no room for (the worksheet
// window, the voice): one INI file of the installation folder, read and written through
// QSettings. A missing or damaged file gives every choice its default.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

inline constexpr const char* SuiteSettingsFileName = "vindolo.ini";

// The suite's settings file of the working directory, in INI form. Nothing is written until
// a value is set and the object is synced or destroyed.
std::unique_ptr<QSettings> OpenSuiteSettings(const QString& workDir);
