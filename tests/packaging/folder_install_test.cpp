// The folder installation of `make install` and `make run` (scripts/install.sh over the build's
// install rules): the programs, libvd1.so, libandamento.so and the help in one folder, with
// "lm1.ini" of zeros the first time; installing again replaces the programs and keeps every
// file of the pupil.
#include "packagetest.h"
#include "support/testsupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A new program belongs here and also in the list of names that the first test compares with the
// folder.
const char* const kPrograms[] = {"lumetto", "tab", "contarello", "quattro", "ulmo", "frazioni", "registro"};

// INSTALL_SCRIPT and BUILD_DIR must be string literals defined by the build, as QStringLiteral
// takes nothing else.
CommandRun Install(const QString& dest) {
    return RunCommand(QStringLiteral("bash"), {QStringLiteral(INSTALL_SCRIPT), QStringLiteral(BUILD_DIR), dest});
}

TEST(FolderInstall, FirstInstallHoldsTheSuiteAndSettingsOfZerosAndNothingOfThePackage) {
    QTemporaryDir dest;
    // This subfolder does not exist yet, so the script has to make it.
    const CommandRun r = Install(dest.path() + QStringLiteral("/vindolo"));
    ASSERT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    const QString folder = dest.path() + QStringLiteral("/vindolo");
    // The complete content in order of name: a file too many fails as much as a missing one.
    EXPECT_EQ(NamesIn(folder), (QStringList{"contarello", "frazioni", "help", "libandamento.so", "libvd1.so",
                                            "libvoce.so", "lm1.ini",
                                            "lumetto", "quattro", "registro", "tab", "ulmo"}));
    for (const char* p : kPrograms) {
        const QFileInfo program(folder + QLatin1Char('/') + QLatin1String(p));
        EXPECT_TRUE(program.isFile() && program.isExecutable()) << p;
    }
    // The literal is in two pieces because E is a hexadecimal digit: written together, "\x7fE"
    // would be read as one longer escape.
    EXPECT_TRUE(ReadAll(folder + QStringLiteral("/libvd1.so")).startsWith("\x7f" "ELF"));
    EXPECT_TRUE(ReadAll(folder + QStringLiteral("/libandamento.so")).startsWith("\x7f" "ELF"));
    EXPECT_TRUE(ReadAll(folder + QStringLiteral("/help/indice.html")).contains("<html"));
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/lm1.ini")), QByteArray(960, '\0'));
}

TEST(FolderInstall, InstallingAgainReplacesAProgramAndKeepsEveryFileOfThePupil) {
    QTemporaryDir dest;
    ASSERT_EQ(Install(dest.path()).status, 0);
    auto at = [&](const char* name) { return dest.path() + QLatin1Char('/') + QLatin1String(name); };

    QByteArray settings(960, '\0');
    // Byte 84 is the only one that is not zero. It makes the file differ from a newly made one, so
    // settings written over by the second installation would be noticed.
    settings[1 * 80 + 4] = 1;  // contarello's second slot
    const QByteArray record(80, 'r');
    const struct {
        const char* name;
        QByteArray bytes;
    } pupilFiles[] = {
        {"lm1.ini", settings},
        {"alunno.att", "Rossi Anna\r\nIII B\r\nScuola Manzoni\r\n"},
        {"ROSSI_AN.rs1", record},
        {"ROSSI_AN.rs2", record + record},
        {"ROSSI_AN.rs3", record + record + record},
        {"vindolo.ini", "[voce]\nattiva=true\n"},
    };
    for (const auto& f : pupilFiles) ASSERT_TRUE(WriteAll(at(f.name), f.bytes)) << f.name;
    // Stands in the program's place, so the ELF start found after the second installation proves
    // that it was replaced.
    ASSERT_TRUE(WriteAll(at("tab"), "damaged"));

    const CommandRun r = Install(dest.path());
    ASSERT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    // Compared byte by byte, so a file cut, extended or made anew fails as well as one removed.
    for (const auto& f : pupilFiles) EXPECT_EQ(ReadAll(at(f.name)), f.bytes) << f.name;
    EXPECT_TRUE(ReadAll(at("tab")).startsWith("\x7f" "ELF"));
    EXPECT_TRUE(QFileInfo(at("tab")).isExecutable());
}

}  // namespace
