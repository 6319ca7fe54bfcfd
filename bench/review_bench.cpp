// Working out a pupil's review schedule from a record of 1 000 000 answers: a year of tab,
// contarello and quattro (and the others' answers beside them), about one answer in twelve
// wrong and a few slow, read as the setup windows and the launcher read it.
#include "core/answers.h"
#include "core/facts.h"
#include "core/review.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int AnswerCount = 1000000;
// Sessions are counted as AnswerCount / PerSession, here 1000, in whole numbers: a size that does
// not divide AnswerCount would leave the last answers unwritten.
constexpr int PerSession = 1000;

// The pupil's folder, written once for the whole run.
QString PupilFolder() {
    // Static, so the directory outlives each call and is removed at the program's end. It must
    // stand before written, whose initialiser fills it on the first call only.
    static QTemporaryDir dir;
    static const bool written = [] {
        AnswerDatabase db(QDir(dir.path()).filePath(QStringLiteral("Anna_Ros.risposte.db")),
                          QStringLiteral("Anna_Ros.risposte.db"), AnswersAccess::Write);
        // A fixed seed, so that the draws do not change from run to run; the times do, as they
        // count back from now.
        std::mt19937 gen(20261221);
        const auto draw = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
        const qint64 end = QDateTime::currentMSecsSinceEpoch();
        const qint64 year = 365LL * 24 * 3600 * 1000;
        // 31 536 000 000 ms over 1 000 000 answers is one every 31 536 ms. The time runs on from
        // session to session, so the last answer falls one step before end.
        const qint64 step = year / AnswerCount;
        qint64 at = end - year;
        for (int s = 0; s < AnswerCount / PerSession; ++s) {
            AnswerBatch b;
            const int kind = s % 10;  // 4 tab, 2 contarello, 3 quattro, 1 ulmo
            const QString program = kind < 4   ? QStringLiteral("tab")
                                    : kind < 6 ? QStringLiteral("contarello")
                                    : kind < 9 ? QStringLiteral("quattro")
                                               : QStringLiteral("ulmo");
            b.session = SessionRow{program, QStringLiteral("CODE"), 1, QStringLiteral("Anna Rossi"), at};
            b.answers.reserve(PerSession);
            for (int i = 0; i < PerSession; ++i, at += step) {
                AnswerRow r;
                r.at = at;
                r.step = QStringLiteral("answer");
                if (kind < 4) {
                    r.fact = draw(2) ? TimesFactText(2 + draw(8), draw(11)) : DivisionFactText((2 + draw(8)) * draw(11), 2 + draw(8));
                } else if (kind < 6) {
                    const int b2 = 1 + draw(15), a = 1 + draw(15);
                    // The sum is built first and one addend taken away, so the difference is a,
                    // from 1 to 15 and never negative: 7 and 5 give 12 - 5.
                    r.fact = draw(2) ? AdditionFactText(a, b2) : SubtractionFactText(a + b2, b2);
                } else if (kind < 9) {
                    r.step = draw(2) ? QStringLiteral("partial") : QStringLiteral("digit");
                    r.fact = r.step == QLatin1String("partial") ? TimesFactText(draw(10), draw(10))
                                                                 : AdditionFactText(draw(10), draw(10));
                } else {
                    r.fact = QStringLiteral("x100");
                }
                r.typed = r.expected = QStringLiteral("1");
                r.right = draw(12) != 0;
                // One answer in forty takes 14 000 ms, the others from 1500 to 6499.
                r.ms = draw(40) == 0 ? 14000 : 1500 + draw(5000);
                b.answers.push_back(std::move(r));
            }
            db.Write(b);
        }
        return true;
    }();
    (void)written;
    return dir.path();
}

// The folder is made before the timed loop, so writing the answers is not measured. The pupil's
// key has to match the start of the database's file name.
void BM_ReviewSchedule(benchmark::State& state) {
    const ReviewSubject subject = state.range(0) == 0 ? ReviewSubject::Tables : ReviewSubject::Calculations;
    const QString dir = PupilFolder();
    size_t facts = 0;
    for (auto _ : state) {
        const ReviewSchedule s = PupilReviewSchedule(dir, "Anna_Ros", subject);
        facts = s.facts.size();
        benchmark::DoNotOptimize(facts);
    }
    // Shows beside the time how many facts the last schedule held; a zero would mean the timing
    // covered no real work.
    state.counters["facts"] = static_cast<double>(facts);
}
BENCHMARK(BM_ReviewSchedule)->Arg(0)->Arg(1)->ArgName("calculations")->Unit(benchmark::kMillisecond);

}  // namespace
