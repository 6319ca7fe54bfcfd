/*
 * Checks how settings records are read from lm1.ini and written back to it. Known bytes go into
 * the fixture's folder, one record is read or changed through the core functions, and the
 * resulting slots or file bytes are compared. Records are 80 bytes and counted from 0, so record 4
 * starts at byte 320.
 */
#include "core/ioerror.h"
#include "core/settings.h"
#include "support/testsupport.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

using SettingsFile = SessionTest;

namespace {
// Neighbouring bytes differ and the run repeats after 256, so a misplaced write shows: byte 0 is
// 3, byte 1 is 10, byte 37 is 262 - 256 = 6.
QByteArray Pattern(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = static_cast<char>(i * 7 + 3);
    return b;
}
}  // namespace

TEST_F(SettingsFile, ReadsSignedLittleEndianSlots) {
    QByteArray file(960, '\0');
    file.replace(4 * 80, 80, SettingsBytes({{1, 15}, {2, 3}, {3, 9}, {4, -2}, {19, 0x01020304}}));
    WriteFile("lm1.ini", file);
    const SettingsRecord r = ReadSettingsRecord(dir.path(), 4);
    EXPECT_EQ(r.Slot[1], 15);
    EXPECT_EQ(r.Slot[4], -2);
    EXPECT_EQ(r.Slot[19], 0x01020304);
    EXPECT_EQ(r.Slot[0], 0);
}

TEST_F(SettingsFile, WritingOneRecordLeavesEveryOtherByte) {
    const QByteArray before = Pattern(960);
    WriteFile("lm1.ini", before);
    SettingsRecord r = ReadSettingsRecord(dir.path(), 3);
    r.Slot[2] = 13;
    WriteSettingsRecord(dir.path(), 3, r);
    QByteArray expected = before;
    // Slot 2 of record 3 starts at 240 + 8 = 248; 13 fills its low byte and the pattern in the
    // other three must become 0.
    expected[3 * 80 + 8] = 13;
    expected[3 * 80 + 9] = 0;
    expected[3 * 80 + 10] = 0;
    expected[3 * 80 + 11] = 0;
    EXPECT_EQ(ReadFile("lm1.ini").toHex(), expected.toHex());
}

TEST_F(SettingsFile, MissingOrShortFileFailsToReadAndShortFileIsExtendedByTheWrite) {
    Remove("lm1.ini");
    EXPECT_THROW(ReadSettingsRecord(dir.path(), 4), IoError);
    EXPECT_THROW(WriteSettingsRecord(dir.path(), 4, {}), IoError);
    // The failed write must not have created the file.
    EXPECT_FALSE(Exists("lm1.ini"));

    WriteFile("lm1.ini", Pattern(300));
    try {
        ReadSettingsRecord(dir.path(), 4);
        FAIL();
    } catch (const IoError& e) {
        EXPECT_EQ(e.FileName(), "lm1.ini");
    }
    SettingsRecord r;
    r.Slot[1] = 7;
    WriteSettingsRecord(dir.path(), 4, r);
    const QByteArray after = ReadFile("lm1.ini");
    // Record 4 ends at 320 + 80 = 400, past the 300 bytes that were there.
    ASSERT_EQ(after.size(), 400);
    EXPECT_EQ(after.left(300), Pattern(300).left(300));
    EXPECT_EQ(after.mid(320, 80), SettingsBytes({{1, 7}}));
}

// The settings file is opened for writing even to be read. Root may write any file, so there
// the read runs as "nobody", for whom the file is as read-only as for its owner.
TEST_F(SettingsFile, ReadOnlyFileCannotBeOpened) {
    chmod(Path("lm1.ini").toLocal8Bit().constData(), 0444);
    QStringList args{"settings", dir.path(), "4"};
    if (geteuid() == 0) {
        // Without entry to the folder, "nobody" would fail on the folder and not on the file's
        // mode.
        chmod(dir.path().toLocal8Bit().constData(), 0755);
        args.prepend("--as-nobody");
    }
    QProcess helper;
    helper.start(QStringLiteral(SEAMS_HELPER), args);
    ASSERT_TRUE(helper.waitForFinished(60000));
    const QByteArray out = helper.readAllStandardOutput();
    EXPECT_EQ(helper.exitCode(), 3) << out.toStdString();
    EXPECT_EQ(out.toStdString(), "IoError\tlm1.ini\taccesso negato: mancano i permessi\n");
}
