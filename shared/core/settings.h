// "lm1.ini": a binary file of 80-byte records, twenty signed 32-bit little-endian slots
// each, one fixed record per exercise program. Part of the installation: never created here.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct SettingsRecord {
    static constexpr int Size = 80;
    std::array<int32_t, 20> Slot{};

    std::array<unsigned char, Size> Encode() const;
    static SettingsRecord Decode(const unsigned char* bytes);
};

inline constexpr const char* SettingsFileName = "lm1.ini";

namespace SettingsRecordOf {
inline constexpr int Quattro = 3;
inline constexpr int Tab = 4;
inline constexpr int Ulmo = 5;
inline constexpr int Frazioni = 6;
inline constexpr int Contarello = 11;
}  // namespace SettingsRecordOf

// Opens the existing file for reading and writing, reads record index. Throws IoError when
// the file is missing or not writable, or too short for the record.
SettingsRecord ReadSettingsRecord(const QString& workDir, int index);

// Opens the existing file for reading and writing and writes record index at its place,
// extending a file that is too short; every other byte stays as it was.
void WriteSettingsRecord(const QString& workDir, int index, const SettingsRecord& record);
