// "lm1.ini" as found on disk: any bytes, any length. The first input byte picks the record.
// A record reads back as its twenty little-endian slots or fails as too short; writing it
// changes its own 80 bytes and nothing else.
#include "fuzzcheck.h"

#include "core/ioerror.h"
#include "core/settings.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchDir dir;
    if (size < 1) return 0;
    const int index = data[0] % 16;
    const QByteArray file = FuzzBytes(data + 1, size - 1);
    const qsizetype at = qsizetype{index} * 80;

    for (qsizetype off = 0; off + 80 <= file.size(); off += 80) {
        const auto* raw = reinterpret_cast<const unsigned char*>(file.constData() + off);
        const SettingsRecord r = SettingsRecord::Decode(raw);
        for (int k = 0; k < 20; ++k) {
            const uint32_t u = uint32_t{raw[4 * k]} | uint32_t{raw[4 * k + 1]} << 8 | uint32_t{raw[4 * k + 2]} << 16 |
                               uint32_t{raw[4 * k + 3]} << 24;
            FUZZ_CHECK(r.Slot[k] == static_cast<int32_t>(u));
        }
        FUZZ_CHECK(std::memcmp(r.Encode().data(), raw, 80) == 0);
    }

    dir.Clear();
    dir.Write("lm1.ini", file);
    SettingsRecord read;
    bool tooShort = false;
    try {
        read = ReadSettingsRecord(dir.Path(), index);
    } catch (const IoError& e) {
        FUZZ_CHECK(e.FileName() == "lm1.ini");
        tooShort = true;
    }
    FUZZ_CHECK(tooShort == (file.size() < at + 80));
    if (!tooShort)
        FUZZ_CHECK(std::memcmp(read.Encode().data(), file.constData() + at, 80) == 0);

    SettingsRecord written = read;
    for (int k = 0; k < 20; ++k) written.Slot[k] = ~written.Slot[k] ^ (k * 0x01010101);
    WriteSettingsRecord(dir.Path(), index, written);
    const QByteArray after = dir.Read("lm1.ini");
    const auto encoded = written.Encode();
    FUZZ_CHECK(after.size() == std::max(file.size(), at + 80));
    FUZZ_CHECK(std::memcmp(after.constData() + at, encoded.data(), 80) == 0);
    FUZZ_CHECK(after.left(std::min(at, file.size())) == file.left(at));
    for (qsizetype i = file.size(); i < at; ++i) FUZZ_CHECK(after[i] == '\0');  // the gap of an extended file
    FUZZ_CHECK(after.mid(at + 80) == file.mid(at + 80));
    return 0;
}
