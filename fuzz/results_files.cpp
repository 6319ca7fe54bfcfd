// A pupil's results files as found on disk, damaged or not, then a session recorded and the
// archiving run. The first bytes choose which files exist, the archive limit and where the
// rest splits into ".rs1", ".rs2" and ".rs3". Whatever the files held, whole records are
// never changed, an incomplete tail is never counted, and the archive ends as the rules say.
#include "fuzzcheck.h"

#include "core/ioerror.h"
#include "core/results.h"

namespace {

QByteArray Whole(const QByteArray& b) { return b.left(b.size() / 80 * 80); }

ResultRecord Session() {
    ResultRecord r;
    r.DateText = "15/12/05";
    r.ExerciseCode = "TABLX_2_9-15";
    r.PupilNames = " ";
    r.RightCount = 9;
    r.QuestionCount = 10;
    return r;
}

QByteArray Bytes(const ResultRecord& r) {
    const auto a = r.Encode();
    return QByteArray(reinterpret_cast<const char*>(a.data()), 80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchDir dir;
    if (size < 6) return 0;
    const uint8_t flags = data[0];
    const int limit = data[1] % 8;
    const QByteArray rest = FuzzBytes(data + 6, size - 6);
    const qsizetype n1 = (data[2] | data[3] << 8) % (rest.size() + 1);
    const qsizetype n2 = (data[4] | data[5] << 8) % (rest.size() - n1 + 1);
    const QByteArray rs1 = rest.left(n1), rs2 = rest.mid(n1, n2), rs3 = rest.mid(n1 + n2);
    const bool has1 = flags & 1, has2 = flags & 2, has3 = flags & 4, record = flags & 8;

    dir.Clear();
    if (has1) dir.Write("k.rs1", rs1);
    if (has2) dir.Write("k.rs2", rs2);
    if (has3) dir.Write("k.rs3", rs3);

    if (has1) {
        const auto read = ReadResultsFile(dir.File("k.rs1"), "k.rs1");
        FUZZ_CHECK(read.size() == static_cast<size_t>(rs1.size() / 80));
    }

    QByteArray current = has1 ? rs1 : QByteArray();
    if (record) {
        AppendResultRecord(dir.Path(), "k", Session());
        current = Whole(current) + Bytes(Session());
        FUZZ_CHECK(dir.Read("k.rs1") == current);
    }

    if (!has1 && !record) {
        bool failed = false;
        try {
            ArchiveResults(dir.Path(), "k", limit);
        } catch (const IoError& e) {
            failed = e.FileName() == "k.rs1";
        }
        FUZZ_CHECK(failed);
        FUZZ_CHECK(dir.Exists("k.rs2") == has2 && dir.Exists("k.rs3") == has3);
        if (has2) FUZZ_CHECK(dir.Read("k.rs2") == rs2);
        if (has3) FUZZ_CHECK(dir.Read("k.rs3") == rs3);
        return 0;
    }

    ArchiveResults(dir.Path(), "k", limit);
    FUZZ_CHECK(!dir.Exists("k.rs1"));
    FUZZ_CHECK(!dir.Exists("k.rs2.tmp~"));
    const bool rotated = has2 && rs2.size() / 80 > limit;
    if (rotated) {
        FUZZ_CHECK(dir.Read("k.rs3") == rs2);
        FUZZ_CHECK(dir.Read("k.rs2") == Whole(current));
    } else {
        FUZZ_CHECK(dir.Read("k.rs2") == Whole(has2 ? rs2 : QByteArray()) + Whole(current));
        FUZZ_CHECK(dir.Exists("k.rs3") == has3);
        if (has3) FUZZ_CHECK(dir.Read("k.rs3") == rs3);
    }
    return 0;
}
