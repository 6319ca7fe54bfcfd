// Every system call of a recording and of an archive made to fail in turn, with the errors a
// disk or a file server gives (EIO, ENOSPC, EACCES), refused before it acts or reported after
// it has acted (a sync or a close that says EIO once the bytes are in the file). Whatever
// fails, the files then hold every session exactly once: after the error box, after the
// pupil has pressed stop again, and after the launcher has archived again.
#include "harness.h"

#include "core/ioerror.h"
#include "core/posixfile.h"
#include "core/settings.h"

#include <cerrno>
#include <optional>

namespace {

const QString kKey = QStringLiteral("pupil");

// Counts the calls of the file layer and fails the chosen ones: the call numbered at (from 0),
// or the first call of a kind.
class ChosenFaults : public FileFaults {
public:
    Fault Next(FileStep step, const QByteArray&) override {
        const int n = calls++;
        if (n == at) return fault;
        for (auto& [kind, f] : firstOf)
            if (kind == step && f.error) return std::exchange(f, Fault{});
        return {};
    }
    int calls = 0;
    int at = -1;
    Fault fault;
    std::vector<std::pair<FileStep, Fault>> firstOf;
};

struct ErrorCase {
    int error;
    const char* reason;  // what the box says
};
const ErrorCase kErrors[] = {
    {EIO, "errore di lettura o scrittura sul disco"},
    {ENOSPC, "il disco è pieno"},
    {EACCES, "accesso negato: mancano i permessi"},
};

// How many calls of the file layer step makes.
template <class Step>
int CallsOf(Step&& step) {
    ChosenFaults count;
    InjectFileFaults inject(count);
    step();
    return count.calls;
}

// Runs body for each of the calls failing in turn, with each error, refused and after acting;
// body lays the files, runs the step through Fail and looks at what it left.
template <class Body>
void ForEachFault(int calls, Body&& body) {
    for (int at = 0; at < calls; ++at)
        for (const ErrorCase& err : kErrors)
            for (const bool partly : {false, true})
                body(at, FileFaults::Fault{err.error, partly}, err,
                     "call " + std::to_string(at) + ", error " + std::to_string(err.error) + (partly ? " after acting" : " refused"));
}

// The step with the call numbered at failing: the error it threw, if any.
template <class Step>
std::optional<IoError> Fail(int at, FileFaults::Fault fault, Step&& step) {
    ChosenFaults faults;
    faults.at = at;
    faults.fault = fault;
    try {
        InjectFileFaults inject(faults);
        step();
    } catch (const IoError& e) {
        return e;
    }
    return std::nullopt;
}

// The files of a scene, by name.
using FileSet = std::map<QString, QByteArray>;

class FileFaultsTest : public PupilDir {
protected:
    void Lay(const FileSet& files) {
        Clear();
        for (const auto& [name, bytes] : files) Write(name, bytes);
    }
    // Each session of the scene exactly once in the pupil's files (those of ".rs3" once, or not
    // at all once a rotation has replaced them), the new record as many times as given, and
    // nothing foreign. Sessions set aside count while their archive is not yet in place.
    void ExpectEachOnce(const FileSet& scene, int newRecords, bool rs3Replaced, const std::string& where) {
        Account now;
        for (const char* ext : {".rs3", ".rs2", ".rs1"}) now.Add(Read(kKey + ext));
        if (Exists(kKey + ".rs2.tmp~") || Exists(kKey + ".rs2.new~")) now.Add(Read(kKey + ".rs1.arc~"));
        EXPECT_EQ(now.foreign, 0) << where;
        for (const auto& [name, bytes] : scene) {
            if (name.endsWith(".rs2.tmp~") || name.endsWith(".rs2.new~")) continue;  // copies being made
            Account of;
            of.Add(bytes);
            const bool older = name == kKey + ".rs3";
            for (const auto& [id, n] : of.count)
                EXPECT_EQ(now.Of(id.tag, id.index), older && rs3Replaced ? 0 : 1)
                    << id.tag << id.index << " of " << name.toStdString() << ", " << where;
        }
        EXPECT_EQ(now.Of("X", 0), newRecords) << where;
    }
    void ExpectOnlyResultsFiles(const std::string& where) {
        for (const QString& f : PupilDir::Files())
            EXPECT_TRUE(f == kKey + ".rs1" || f == kKey + ".rs2" || f == kKey + ".rs3" || f == "risultati.lck")
                << f.toStdString() << " left, " << where;
    }
};

struct AppendScene {
    const char* name;
    FileSet files;
};
void PrintTo(const AppendScene& s, std::ostream* os) { *os << s.name; }

class AppendFaults : public FileFaultsTest, public ::testing::WithParamInterface<AppendScene> {};

// A stop whose recording fails is pressed again: the session is then recorded once. A failure
// that the recording gets past (a lock file it cannot make, a folder it cannot sync) records
// it at once, and once.
TEST_P(AppendFaults, EveryFailedStepLeavesTheSessionOutAndTheNextStopRecordsItOnce) {
    const AppendScene& scene = GetParam();
    const ResultRecord session = NumberedRecord("X", 0);
    const auto record = [&] { AppendResultRecord(dir.path(), kKey.toUtf8(), session); };
    Lay(scene.files);
    const int calls = CallsOf(record);
    ASSERT_GT(calls, 5);
    int failed = 0;
    ForEachFault(calls, [&](int at, FileFaults::Fault fault, const ErrorCase& err, const std::string& where) {
        Lay(scene.files);
        const std::optional<IoError> e = Fail(at, fault, record);
        if (e) {
            ++failed;
            EXPECT_EQ(e->Reason(), err.reason) << where;
            EXPECT_TRUE(e->Note().isEmpty()) << where << ": a single failure is always taken back";
            EXPECT_TRUE(e->FileName() == kKey + ".rs1" || e->FileName() == "risultati.lck")
                << e->FileName().toStdString() << ", " << where;
        }
        Account now;
        for (const char* ext : {".rs3", ".rs2", ".rs1"}) now.Add(Read(kKey + ext));
        EXPECT_EQ(now.Of("X", 0), e ? 0 : 1) << where;
        if (e && !scene.files.count(kKey + ".rs1")) {
            EXPECT_FALSE(NameTaken(Path(kKey + ".rs1"))) << where << ": a first recording left its file";
        }
        // The pupil presses stop again.
        if (e) record();
        FinishInterruptedArchive(dir.path(), kKey.toUtf8());
        ExpectEachOnce(scene.files, 1, false, where);
        ExpectOnlyResultsFiles(where);
    });
    EXPECT_GT(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, AppendFaults,
    ::testing::Values(AppendScene{"ExistingResultsWithATornTail", {{"pupil.rs1", Numbered("O", 0, 2) + QByteArray(37, 't')}}},
                      AppendScene{"FirstSessionOfThePupil", {}},
                      // Killed with the sessions set aside and the grown archive beside.
                      AppendScene{"AfterAnArchiveCutShort",
                                  {{"pupil.rs2", Numbered("O", 0, 2)},
                                   {"pupil.rs1.arc~", Numbered("N", 0, 2)},
                                   {"pupil.rs2.tmp~", Numbered("O", 0, 2) + Numbered("N", 0, 2)}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileFaultsTest, ARecordThatCannotBeTakenBackSaysTheSessionMayBeRecorded) {
    Write(kKey + ".rs1", Numbered("O", 0, 2));
    ChosenFaults faults;
    faults.firstOf = {{FileStep::Sync, {EIO, true}}, {FileStep::Truncate, {EIO, false}}};
    InjectFileFaults inject(faults);
    try {
        AppendResultRecord(dir.path(), kKey.toUtf8(), NumberedRecord("X", 0));
        FAIL() << "the append did not fail";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Message(),
                  "Errore sul file «pupil.rs1»:\nerrore di lettura o scrittura sul disco.\n"
                  "La sessione potrebbe essere registrata lo stesso.");
    }
}

struct ArchiveScene {
    const char* name;
    FileSet files;
    FileSet archived;  // ".rs2" and ".rs3" once every session is archived
    bool rotates;
};
void PrintTo(const ArchiveScene& s, std::ostream* os) { *os << s.name; }

class ArchiveFaults : public FileFaultsTest, public ::testing::WithParamInterface<ArchiveScene> {};

// "Cancella i risultati" whose archive fails keeps the sessions in ".rs1", for the next press;
// the sessions are never in two files, and the next press archives them all once.
TEST_P(ArchiveFaults, EveryFailedStepKeepsTheSessionsInOneFileAndTheNextArchiveTakesThemOnce) {
    const ArchiveScene& scene = GetParam();
    const auto archive = [&] { ArchiveResults(dir.path(), kKey.toUtf8(), 3); };
    Lay(scene.files);
    const int calls = CallsOf(archive);
    for (const auto& [name, bytes] : scene.archived) EXPECT_EQ(Read(name), bytes) << name.toStdString();
    ExpectOnlyResultsFiles("a clean archive");
    ASSERT_GT(calls, 10);
    ForEachFault(calls, [&](int at, FileFaults::Fault fault, const ErrorCase& err, const std::string& where) {
        Lay(scene.files);
        const std::optional<IoError> e = Fail(at, fault, archive);
        if (e) {
            EXPECT_EQ(e->Reason(), err.reason) << where;
            EXPECT_TRUE(e->FileName().startsWith(kKey + ".rs") || e->FileName() == "risultati.lck")
                << e->FileName().toStdString() << ", " << where;
            // Still to be archived, all of it, where the pupil can press again.
            EXPECT_EQ(Read(kKey + ".rs1"), scene.files.at(kKey + ".rs1")) << where;
        } else {
            EXPECT_FALSE(Exists(kKey + ".rs1")) << where;
        }
        // In one file each; a rotation may have gone through before a later step failed.
        const bool rotated = scene.rotates && Read(kKey + ".rs3") != scene.files.at(kKey + ".rs3");
        ExpectEachOnce(scene.files, 0, rotated, where);
        // The pupil presses again (or, archived, opens the viewer).
        if (Exists(kKey + ".rs1")) {
            archive();
        } else {
            EXPECT_TRUE(FinishInterruptedArchive(dir.path(), kKey.toUtf8())) << where;
        }
        EXPECT_FALSE(Exists(kKey + ".rs1")) << where;
        for (const auto& [name, bytes] : scene.archived) EXPECT_EQ(Read(name), bytes) << name.toStdString() << ", " << where;
        ExpectOnlyResultsFiles(where);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ArchiveFaults,
    ::testing::Values(
        ArchiveScene{"FirstArchive", {{"pupil.rs1", Numbered("N", 0, 3)}}, {{"pupil.rs2", Numbered("N", 0, 3)}}, false},
        ArchiveScene{"ArchiveGrows",
                     {{"pupil.rs1", Numbered("N", 0, 2)}, {"pupil.rs2", Numbered("O", 0, 3)}},
                     {{"pupil.rs2", Numbered("O", 0, 3) + Numbered("N", 0, 2)}},
                     false},
        ArchiveScene{"ArchiveRotates",
                     {{"pupil.rs1", Numbered("N", 0, 2)}, {"pupil.rs2", Numbered("O", 0, 4)}, {"pupil.rs3", Numbered("P", 0, 2)}},
                     {{"pupil.rs2", Numbered("N", 0, 2)}, {"pupil.rs3", Numbered("O", 0, 4)}},
                     true},
        // A rotation cut short with its sessions set aside, and a session recorded since.
        ArchiveScene{"AfterARotationCutShort",
                     {{"pupil.rs1", Numbered("M", 0, 1)},
                      {"pupil.rs1.arc~", Numbered("N", 0, 2)},
                      {"pupil.rs2.new~", Numbered("N", 0, 2)},
                      {"pupil.rs2", Numbered("O", 0, 4)},
                      {"pupil.rs3", Numbered("P", 0, 2)}},
                     {{"pupil.rs2", Numbered("N", 0, 2) + Numbered("M", 0, 1)}, {"pupil.rs3", Numbered("O", 0, 4)}},
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

// A system error without a sentence of its own says which step failed.
TEST_F(FileFaultsTest, AnErrorWithoutItsOwnSentenceSaysWhichStepFailed) {
    Write(SettingsFileName, QByteArray(960, '\0'));
    ChosenFaults faults;
    faults.firstOf = {{FileStep::Read, {EPROTO, false}}};
    InjectFileFaults inject(faults);
    try {
        ReadSettingsRecord(dir.path(), SettingsRecordOf::Tab);
        FAIL() << "the read did not fail";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Message(), "Errore sul file «lm1.ini»:\nla lettura del file non è riuscita (errore di sistema 71).");
    }
}

}  // namespace
