/*
 * Converts text between QString and Windows-1252 bytes, and reads and writes fixed fields of a
 * length byte and its characters. One 32-entry table serves both directions: indexed when
 * decoding, searched when encoding. The field functions work on bytes alone, so cutting by bytes
 * there is cutting by characters.
 */
#include "texts.h"

#include <algorithm>
#include <cstring>

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five undefined bytes, which keep their value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

QString FromCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Byte 0x80 takes entry 0 and becomes U+20AC; 0x81 finds a zero entry and goes on as
        // U+0081.
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(b));
    }
    return out;
}

QByteArray ToCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // A surrogate without its partner is not caught here; it ends as a single "?" below.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;  // one character outside the BMP: one "?"
            out.append('?');
            continue;
        }
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        // u is at least 0x80 here, so the zero entries can never match it.
        for (int k = 0; k < 32; ++k) {
            if (kHigh[k] == u) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        // The search cannot find these five; keeping their value lets bytes decoded by FromCp1252
        // come back unchanged.
        if (mapped == '?' && (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D))
            mapped = static_cast<char>(u);
        out.append(mapped);
    }
    return out;
}

QByteArray CutText(const QByteArray& text, int n) {
    return text.size() <= n ? text : text.left(n);
}

QByteArray ReadShortText(const unsigned char* field, int capacity) {
    const int len = std::min<int>(field[0], capacity);
    return QByteArray(reinterpret_cast<const char*>(field + 1), len);
}

void WriteShortText(unsigned char* field, int capacity, const QByteArray& text) {
    const QByteArray cut = CutText(text, capacity);
    // Clearing first leaves nothing of a longer earlier text: "AB" in capacity 5 gives 2, A, B, 0,
    // 0, 0.
    std::memset(field, 0, static_cast<size_t>(capacity) + 1);
    field[0] = static_cast<unsigned char>(cut.size());
    std::memcpy(field + 1, cut.constData(), static_cast<size_t>(cut.size()));
}

QByteArray DecimalText(long long value) {
    return QByteArray::number(value);
}
