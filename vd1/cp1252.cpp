/*
 * Converts between Windows-1252 bytes and Unicode and prepares texts handed in through the
 * interface. Only the bytes 0x80 to 0x9F need kHigh, which serves both directions; elsewhere a
 * byte and its code point have the same value.
 */
#include "cp1252.h"

#include <cstring>

namespace vd1 {
namespace {

// 0x80..0x9F; 0 marks the undefined bytes.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char ToByte(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == u) return static_cast<char>(0x80 + k);
    // An undefined byte keeps its value both ways: U+0081 becomes 0x81. U+0080 becomes "?",
    // because byte 0x80 stands for U+20AC.
    if (u >= 0x80 && u <= 0x9F && kHigh[u - 0x80] == 0) return static_cast<char>(u);
    return '?';
}

}  // namespace

QString FromCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const bool high = b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0;
        out.append(QChar(high ? kHigh[b - 0x80] : char16_t(b)));
    }
    return out;
}

QByteArray ToCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;  // a character beyond the BMP: one "?"
            out.append('?');
            continue;
        }
        out.append(c.isSurrogate() ? '?' : ToByte(c.unicode()));
    }
    return out;
}

// A real "?" is tested first, since ToByte also gives "?" for what it cannot hold.
bool InCp1252(QChar c) { return !c.isSurrogate() && (c == u'?' || ToByte(c.unicode()) != '?'); }

QString FromCText(const char* text) {
    if (!text) return QString();
    return FromCp1252(QByteArray(text, static_cast<qsizetype>(strnlen(text, 255))));
}

QString TextLines(const QString& text) {
    QString out = text;
    // CR LF is replaced before single CRs; in the other order each pair would become two line
    // breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (out.endsWith(QLatin1Char('\n'))) out.chop(1);
    return out;
}

}  // namespace vd1
