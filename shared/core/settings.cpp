/*
 * Converts a settings record between twenty integers and its 80 bytes on disk, and reads or writes
 * that one record at index times 80, so record 3 starts at byte 240.
 */
#include "settings.h"

#include "posixfile.h"

#include <QDir>
#include <fcntl.h>

namespace {
QString SettingsPath(const QString& workDir) { return QDir(workDir).filePath(QLatin1String(SettingsFileName)); }
}  // namespace

std::array<unsigned char, SettingsRecord::Size> SettingsRecord::Encode() const {
    std::array<unsigned char, Size> b{};
    for (int k = 0; k < 20; ++k) {
        const auto u = static_cast<uint32_t>(Slot[k]);
        // Lowest byte first whatever the host's order: 258 in slot 1 puts 2, 1, 0, 0 at bytes 4 to
        // 7.
        for (int i = 0; i < 4; ++i) b[4 * k + i] = static_cast<unsigned char>(u >> (8 * i));
    }
    return b;
}

SettingsRecord SettingsRecord::Decode(const unsigned char* b) {
    SettingsRecord r;
    for (int k = 0; k < 20; ++k) {
        uint32_t u = 0;
        // Widened to unsigned before shifting, since a byte of 128 or more moved up 24 bits would
        // not fit a signed int.
        for (int i = 0; i < 4; ++i) u |= uint32_t{b[4 * k + i]} << (8 * i);
        r.Slot[k] = static_cast<int32_t>(u);
    }
    return r;
}

SettingsRecord ReadSettingsRecord(const QString& workDir, int index) {
    PosixFile f(SettingsPath(workDir), O_RDWR, QLatin1String(SettingsFileName));
    unsigned char buf[SettingsRecord::Size];
    f.ReadAt(int64_t{index} * SettingsRecord::Size, buf, SettingsRecord::Size);
    f.Close();
    return SettingsRecord::Decode(buf);
}

void WriteSettingsRecord(const QString& workDir, int index, const SettingsRecord& record) {
    // Without O_TRUNC the other records survive the opening.
    PosixFile f(SettingsPath(workDir), O_RDWR, QLatin1String(SettingsFileName));
    const auto bytes = record.Encode();
    f.WriteAt(int64_t{index} * SettingsRecord::Size, bytes.data(), SettingsRecord::Size);
    f.Sync();
    f.Close();
}
