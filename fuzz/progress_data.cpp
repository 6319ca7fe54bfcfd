// The progress window's data over a pupil's three results files as found on disk, damaged or
// not: the first four bytes say where the rest splits into ".rs3", ".rs2" and ".rs1". Every
// whole record is a session or counted as unreadable, and what the window shows of them (the
// rows, their trends and marks, the column operations' counters and advice, the chart's
// means) stays within its ranges, whatever the counters hold.
#include "fuzzcheck.h"

#include "progress.h"

#include <algorithm>

namespace {

void CheckShown(const Progress& p, const ProgressFilter& filter) {
    size_t shown = 0;
    std::vector<int> percents;
    for (const Session& s : p.sessions)
        if (filter.Matches(s)) {
            ++shown;
            percents.push_back(s.Percent);
        }
    const std::vector<FamilyRow> rows = p.Rows(filter);
    size_t counted = 0;
    for (const FamilyRow& r : rows) {
        counted += static_cast<size_t>(r.sessions);
        FUZZ_CHECK(r.sessions > 0);
        FUZZ_CHECK(r.right >= 0 && r.right <= r.questions);
        FUZZ_CHECK(r.averagePercent >= 0 && r.averagePercent <= r.bestPercent && r.bestPercent <= 100);
        FUZZ_CHECK(r.lastGrade >= 1 && r.lastGrade <= 5);
        FUZZ_CHECK((r.trend == Trend::None) == (r.sessions < 6));
        FUZZ_CHECK(r.needsPractice == (r.averagePercent < 70 || r.lastGrade == 1));
        FUZZ_CHECK(!FamilyDescription(r.family).isEmpty() || r.family.isEmpty());
    }
    FUZZ_CHECK(counted == shown);
    FUZZ_CHECK(ToPractiseSentence(rows).startsWith(QStringLiteral("Da esercitare: ")));

    for (const ColumnErrors& e : p.Columns(filter)) {
        FUZZ_CHECK(e.carryErrors >= 0 && e.carryErrors <= e.carryTries);
        FUZZ_CHECK(e.placementErrors >= 0 && e.placementErrors <= e.placementTries);
        FUZZ_CHECK(PracticeSentence(e).isEmpty() == !e.Any());
    }

    const std::vector<MeanPoint> means = RollingMeans(percents, RollingWindow(percents.size()));
    FUZZ_CHECK(means.size() == percents.size());
    for (size_t i = 0; i < means.size(); ++i) {
        FUZZ_CHECK(means[i].first <= i);
        FUZZ_CHECK(means[i].mean >= 0 && means[i].mean <= 100);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const QByteArray rest = FuzzBytes(data + 4, size - 4);
    const qsizetype n1 = (data[0] | data[1] << 8) % (rest.size() + 1);
    const qsizetype n2 = (data[2] | data[3] << 8) % (rest.size() - n1 + 1);
    const std::vector<QByteArray> files{rest.left(n1), rest.mid(n1, n2), rest.mid(n1 + n2)};

    const Progress p = BuildProgress(files);
    qsizetype records = 0;
    int torn = 0;
    for (const QByteArray& f : files) {
        records += f.size() / 80;
        torn += f.size() % 80 != 0;
    }
    FUZZ_CHECK(static_cast<qsizetype>(p.sessions.size()) + p.unreadable - torn == records);
    for (const Session& s : p.sessions) {
        FUZZ_CHECK(s.QuestionCount > 0 && s.RightCount >= 0 && s.RightCount <= s.QuestionCount);
        FUZZ_CHECK(s.Percent >= 0 && s.Percent <= 100);
        FUZZ_CHECK(s.family >= 0 && static_cast<size_t>(s.family) < p.families.size());
    }

    // Every choice the window offers: all programs, each one, each of quattro's operations.
    CheckShown(p, {});
    for (int program = 0; program < ProgramCount; ++program)
        CheckShown(p, {static_cast<ProgramId>(program), Operation::None});
    for (int operation = 0; operation < OperationCount; ++operation)
        CheckShown(p, {ProgramId::Quattro, static_cast<Operation>(operation)});
    return 0;
}
