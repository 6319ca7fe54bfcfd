// The library's own Windows-1252 conversion: libvd1 is loaded into every program and stands
// alone, so it carries its small table instead of linking the programs' text helpers.
#pragma once

#include <QByteArray>
#include <QString>

namespace vd1 {

// Windows-1252 bytes to Unicode; the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the C1 controls of the same value.
QString FromCp1252(const QByteArray& bytes);

// Unicode to Windows-1252; a character the code page cannot hold becomes "?".
QByteArray ToCp1252(const QString& text);

// True when the code page holds c (a half of a character beyond the BMP it never holds).
bool InCp1252(QChar c);

// A zero-terminated text of the interface: at most 255 bytes are read, a null pointer is empty.
QString FromCText(const char* text);

// A text of the interface as lines: CR, CR LF and LF each start a new line; breaks at the end
// start no empty lines.
QString TextLines(const QString& text);

}  // namespace vd1
