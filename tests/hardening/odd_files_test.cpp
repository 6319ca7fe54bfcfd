// Something other than a file where a data file should be: a pipe (FIFO), a folder, a symbolic
// link that loops, a device. Each file step that meets one answers at once, with a reason a
// parent can read, and changes nothing; none of them waits for ever. The steps run in a helper
// process, so that a step that hangs fails the test instead of stopping it.
#include "harness.h"

#include "core/pupil.h"
#include "core/settings.h"
#include "core/suitesettings.h"

#include <QElapsedTimer>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Kind { Pipe, Folder, LinkLoop, Device };

struct KindCase {
    Kind kind;
    const char* name;
    const char* reason;
};

const KindCase kKinds[] = {
    {Kind::Pipe, "Pipe", "il nome indica una pipe (FIFO), non un file"},
    {Kind::Folder, "Folder", "il nome indica una cartella, non un file"},
    {Kind::LinkLoop, "LinkLoop", "il nome rimanda a se stesso attraverso collegamenti simbolici"},
    {Kind::Device, "Device", "il nome indica un dispositivo, non un file"},
};

// How a step takes the odd file: refused with its reason, or taken in its stride (the lock file
// serves as a lock whatever it is; settings that cannot be read are the defaults).
enum class Outcome { Refused, Works, WorksUnlessItLoops };

struct StepCase {
    const char* name;
    const char* file;  // what is put in the data file's place
    QStringList args;  // results_helper's operation; "DIR" stands for the folder
    Outcome answer;
    const char* out;  // what a step that works prints
};

const StepCase kSteps[] = {
    {"LauncherReadsThePupil", "alunno.att", {"read-pupil", "DIR"}, Outcome::Refused, ""},
    {"StopReadsThePupil", "alunno.att", {"record", "DIR", "X"}, Outcome::Refused, ""},
    {"StopRecords", "Anna.rs1", {"record", "DIR", "X"}, Outcome::Refused, ""},
    {"ViewerShowsTheLatest", "Anna.rs1", {"view", "DIR", "Anna", ".rs1"}, Outcome::Refused, ""},
    {"ArchiveReadsTheLatest", "Anna.rs1", {"archive", "DIR", "Anna", "500"}, Outcome::Refused, ""},
    {"ViewerShowsTheArchive", "Anna.rs2", {"view", "DIR", "Anna", ".rs2"}, Outcome::Refused, ""},
    {"ArchiveReadsTheArchive", "Anna.rs2", {"archive", "DIR", "Anna", "500"}, Outcome::Refused, ""},
    {"ReadingTheOlderArchive", "Anna.rs3", {"view", "DIR", "Anna", ".rs3"}, Outcome::Refused, ""},
    {"RotationReplacesTheOlderArchive", "Anna.rs3", {"archive", "DIR", "Anna", "3"}, Outcome::Refused, ""},
    {"SetupReadsItsChoices", "lm1.ini", {"read-settings", "DIR", "4"}, Outcome::Refused, ""},
    {"SetupWritesItsChoices", "lm1.ini", {"settings", "DIR", "4", "7"}, Outcome::Refused, ""},
    {"ProgramReadsTheVoiceChoice", "vindolo.ini", {"read-suite", "DIR"}, Outcome::Works, "0\n"},
    {"LauncherWritesTheVoiceChoice", "vindolo.ini", {"write-suite", "DIR"}, Outcome::Refused, ""},
    {"StopTakesTheLock", "risultati.lck", {"record", "DIR", "X"}, Outcome::Works, ""},
    {"ArchiveTakesTheLock", "risultati.lck", {"archive", "DIR", "Anna", "500"}, Outcome::WorksUnlessItLoops, ""},
};

const QByteArray kPupil = "Anna\r\n3B\r\nScuola Rodari\r\n";

class OddFile : public PupilDir, public ::testing::WithParamInterface<std::tuple<StepCase, KindCase>> {
protected:
    void Lay() {
        Write("alunno.att", kPupil);
        Write("Anna.rs1", Numbered("N", 0, 2));
        Write("Anna.rs2", Numbered("O", 0, 4));
        Write("Anna.rs3", Numbered("P", 0, 1));
        Write(SettingsFileName, QByteArray(960, '\0'));
        Write(SuiteSettingsFileName, "[Voice]\nReadAloud=true\n");
    }
    void PutInPlace(const QString& name, Kind kind) {
        const QByteArray path = QFile::encodeName(Path(name));
        QFile::remove(Path(name));
        switch (kind) {
        case Kind::Pipe: ASSERT_EQ(::mkfifo(path.constData(), 0666), 0); break;
        case Kind::Folder: ASSERT_TRUE(QDir().mkdir(Path(name))); break;
        case Kind::LinkLoop: ASSERT_EQ(::symlink(path.constData(), path.constData()), 0); break;
        case Kind::Device: ASSERT_EQ(::symlink("/dev/zero", path.constData()), 0); break;
        }
    }
    QByteArray Bytes(const QString& name) const {
        QFileInfo info(Path(name));
        if (!info.isFile()) return "<not a file>";
        return Read(name);
    }
};

}  // namespace

TEST_P(OddFile, IsAnsweredAtOnceAndChangesNothing) {
    const auto& [step, kind] = GetParam();
    Lay();
    PutInPlace(QString::fromLatin1(step.file), kind.kind);
    std::map<QString, QByteArray> before;
    for (const char* f : {"alunno.att", "Anna.rs1", "Anna.rs2", "Anna.rs3", "lm1.ini", "vindolo.ini"}) before[f] = Bytes(f);

    QStringList args = step.args;
    for (QString& a : args)
        if (a == "DIR") a = dir.path();
    QElapsedTimer clock;
    clock.start();
    // A generous bound: the steps answer in milliseconds; before, a pipe held them for ever.
    const HelperRun r = RunProcess(QStringLiteral(RESULTS_HELPER), args, 20000);
    ASSERT_NE(r.err, "timed out") << "the step waited on the " << kind.name << " for " << clock.elapsed() << " ms";

    const bool refused = step.answer == Outcome::Refused || (step.answer == Outcome::WorksUnlessItLoops && kind.kind == Kind::LinkLoop);
    if (refused) {
        ASSERT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.ErrorFile(), step.file);
        EXPECT_EQ(r.ErrorReason(), kind.reason);
        for (const auto& [name, bytes] : before) EXPECT_EQ(Bytes(name), bytes) << name.toStdString() << " changed";
    } else {
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        if (*step.out) {
            EXPECT_EQ(r.out, step.out);
        }
    }
    for (const QString& f : Files()) EXPECT_FALSE(f.endsWith("~")) << f.toStdString() << " left";
}

INSTANTIATE_TEST_SUITE_P(EveryDataFile, OddFile, ::testing::Combine(::testing::ValuesIn(kSteps), ::testing::ValuesIn(kKinds)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });
