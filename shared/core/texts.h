// Short texts of the system: Windows-1252 bytes on disk and in the feedback interface,
// QString only at the widget boundary. A short text of N characters is stored as one
// length byte followed by N bytes, the unused ones zero.
#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252 bytes to Unicode. The five bytes that the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value.
QString FromCp1252(const QByteArray& bytes);

// Unicode to Windows-1252; a character the code page cannot hold becomes "?".
QByteArray ToCp1252(const QString& text);

// The first n bytes of text (all of it when shorter).
QByteArray CutText(const QByteArray& text, int n);

// Reads a short text of capacity N from field (N + 1 bytes). A length byte larger than N
// (a damaged file) is taken as N.
QByteArray ReadShortText(const unsigned char* field, int capacity);

// Writes text into field (N + 1 bytes), cut to N, the bytes after it zero.
void WriteShortText(unsigned char* field, int capacity, const QByteArray& text);

// Decimal text of a number, as the system writes numbers (no leading zeros, "-" for negatives).
QByteArray DecimalText(long long value);
