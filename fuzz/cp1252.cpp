// The Windows-1252 conversion both ways, and the short texts of the records. Bytes come back
// unchanged through Unicode; Unicode goes to one byte a character, "?" exactly for the
// characters the code page has no byte for; a short text never spills out of its field.
#include "fuzzcheck.h"

#include "core/texts.h"

#include <QHash>
#include <cstring>

namespace {

// Which byte, if any, stands for a character: built from the decoder, one byte at a time.
const QHash<char16_t, char>& ByteOf() {
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0; b < 256; ++b) {
            const QString s = FromCp1252(QByteArray(1, static_cast<char>(b)));
            FUZZ_CHECK(s.size() == 1);
            FUZZ_CHECK(!t.contains(s[0].unicode()));  // no two bytes share a character
            t.insert(s[0].unicode(), static_cast<char>(b));
        }
        return t;
    }();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);

    const QString decoded = FromCp1252(bytes);
    FUZZ_CHECK(decoded.size() == bytes.size());
    FUZZ_CHECK(ToCp1252(decoded) == bytes);

    // The same input read as UTF-16, unpaired surrogates and all.
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i < size / 2; ++i) text[static_cast<qsizetype>(i)] = QChar(char16_t(data[2 * i] | data[2 * i + 1] << 8));
    const QByteArray encoded = ToCp1252(text);
    qsizetype j = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++j) {
        FUZZ_CHECK(j < encoded.size());
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            FUZZ_CHECK(encoded[j] == '?');
            ++i;
            continue;
        }
        const auto it = ByteOf().constFind(u);
        FUZZ_CHECK(encoded[j] == (it == ByteOf().cend() ? '?' : *it));
    }
    FUZZ_CHECK(j == encoded.size());

    // A short text of a capacity the first byte picks, written between two guard bytes.
    if (size >= 1) {
        const int capacity = data[0] % 40;
        const QByteArray t = bytes.mid(1);
        unsigned char field[43];
        std::memset(field, 0xA5, sizeof field);
        WriteShortText(field + 1, capacity, t);
        FUZZ_CHECK(field[0] == 0xA5 && field[capacity + 2] == 0xA5);
        const QByteArray back = ReadShortText(field + 1, capacity);
        FUZZ_CHECK(back == t.left(capacity));
        for (int k = 1 + 1 + static_cast<int>(back.size()); k < capacity + 2; ++k) FUZZ_CHECK(field[k] == 0);
        // Read straight from the input, whose end the sanitizer guards: a length byte larger
        // than the field must not reach past it.
        const int whole = static_cast<int>(std::min<size_t>(size - 1, 255));
        FUZZ_CHECK(ReadShortText(data, whole).size() <= whole);
    }
    return 0;
}
