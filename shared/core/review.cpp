/*
 * Works out from a pupil's recorded answers which facts are due again, and hands them out question
 * by question. ReadReviewSchedule brings each recorded fact to its canonical form with
 * ReviewFactOf, gathers the answers under it and lets ScheduleFact replay them in time order.
 * Nothing is written back, so a rule changed here applies to old answers too at the next read.
 * ReviewSchedule then filters the facts by time and range, and ReviewQueue keeps the order of the
 * questions.
 */
#include "review.h"

#include "facts.h"
#include "pupil.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <map>

namespace {

// The moment a box's wait ends: the start of the day `days` after the answer's day.
qint64 DueAfter(qint64 at, int days, const QTimeZone& zone) {
    if (days == 0) return at;
    // Calendar days, not multiples of 24 hours: an answer at 18:00 on the 3rd with 3 days to wait
    // is due from the start of the 6th, so a morning session already finds it.
    const QDate day = QDateTime::fromMSecsSinceEpoch(at, zone).date().addDays(days);
    return day.startOfDay(zone).toMSecsSinceEpoch();
}

// Equal due times arise easily, as waits end at the start of a day; the fact's text breaks the
// last tie, so the order is the same at each read.
bool SoonerDue(const FactSchedule& a, const FactSchedule& b) {
    if (a.dueAt != b.dueAt) return a.dueAt < b.dueAt;
    if (a.lastMissAt != b.lastMissAt) return a.lastMissAt < b.lastMissAt;
    return a.fact < b.fact;
}

}  // namespace

int BoxDays(int box) {
    static constexpr int days[ReviewBoxes] = {0, 1, 3, 7, 14};
    // A box outside 1..5 is clamped to keep the index in the table: 0 gives 0 days, 9 gives 14.
    return days[std::clamp(box, 1, ReviewBoxes) - 1];
}

// The answers must be in time order. The schedule is empty until a miss, and again once the fact
// is known; right answers count for nothing then. Missed on Monday, a fact is in box 1, due at
// once; a quick right answer that day gives box 2, due Tuesday; one on Tuesday gives box 3, due
// Friday.
std::optional<FactSchedule> ScheduleFact(const QString& fact, const std::vector<ReviewAnswer>& answers,
                                         const QTimeZone& zone) {
    std::optional<FactSchedule> s;
    for (const ReviewAnswer& a : answers) {
        // The time limit holds only for the fact's own questions: 10001 ms is a miss, 10000 is
        // not. A slow right step is merely skipped below.
        const bool miss = !a.right || a.timedOut || (a.own && a.ms > SlowAnswerMs);
        if (miss) {
            s = FactSchedule{fact, 1, a.at, a.at};
            continue;
        }
        // A right step of a column operation says little of the fact behind it: only the
        // fact's own questions, answered quickly when it is due, move it on.
        if (!a.own || !s || a.at < s->dueAt) continue;
        if (s->box == ReviewBoxes) {
            s.reset();  // known
            continue;
        }
        ++s->box;
        s->dueAt = DueAfter(a.at, BoxDays(s->box), zone);
    }
    return s;
}

QString ReviewFactOf(const QString& fact, ReviewSubject subject) {
    const ParsedFact p = ParseFact(fact);
    if (subject == ReviewSubject::Tables) {
        if (p.kind == FactKind::Times && p.a >= 2 && p.a <= 9 && p.b >= 0 && p.b <= 10) return TimesFactText(p.a, p.b);
        // The divisor is tested before it divides, so 0 never gets that far. The quotient is cut
        // to a whole number: 76:7 gives 10 and becomes 70:7, while 77:7 gives 11 and is left out.
        if (p.kind == FactKind::Division && p.b >= 2 && p.b <= 9 && p.a >= 0 && p.a / p.b <= 10)
            return DivisionFactText(p.a / p.b * p.b, p.b);
        return {};
    }
    if (p.kind == FactKind::Addition && p.a >= 1 && p.b >= 1 && p.a + p.b <= 30) return AdditionFactText(p.a, p.b);
    if (p.kind == FactKind::Subtraction && p.b >= 1 && p.a > p.b && p.a <= 30) return SubtractionFactText(p.a, p.b);
    return {};
}

bool ReviewFactRange::Contains(const QString& fact, ReviewSubject subject) const {
    const ParsedFact p = ParseFact(fact);
    if (subject == ReviewSubject::Tables) {
        const int table = p.Table();
        return (p.kind == FactKind::Times || p.kind == FactKind::Division) && table >= fromTable && table <= toTable;
    }
    if (p.kind == FactKind::Addition) return p.a + p.b <= limit;
    // The first number decides, not the result: with a limit of 10, 12-3 is out although it gives
    // 9.
    return p.kind == FactKind::Subtraction && p.a <= limit;
}

std::vector<FactSchedule> ReviewSchedule::Due(qint64 now) const {
    std::vector<FactSchedule> out;
    for (const FactSchedule& f : facts)
        if (f.IsDue(now)) out.push_back(f);
    return out;
}

int ReviewSchedule::DueCount(qint64 now, const ReviewFactRange& range) const {
    return static_cast<int>(std::count_if(facts.begin(), facts.end(), [&](const FactSchedule& f) {
        return f.IsDue(now) && range.Contains(f.fact, subject);
    }));
}

std::vector<QString> ReviewSchedule::SessionFacts(qint64 now, const ReviewFactRange& range, int length) const {
    std::vector<FactSchedule> inRange;
    for (const FactSchedule& f : facts)
        if (range.Contains(f.fact, subject)) inRange.push_back(f);
    std::sort(inRange.begin(), inRange.end(), SoonerDue);
    std::vector<QString> out;
    for (const FactSchedule& f : inRange)
        if (f.IsDue(now)) out.push_back(f.fact);
    // With length 20 and 17 due, at most 3 are added; with 25 due, all 25 stay. A right answer to
    // a fact asked early does not move it up, since ScheduleFact skips answers before dueAt, but a
    // miss still sends it to box 1.
    for (const FactSchedule& f : inRange) {
        if (static_cast<int>(out.size()) >= length) break;
        if (!f.IsDue(now) && (f.box == 2 || f.box == 3)) out.push_back(f.fact);
    }
    return out;
}

ReviewSchedule ReadReviewSchedule(const AnswerDatabase& db, ReviewSubject subject, const QTimeZone& zone) {
    ReviewSchedule out;
    out.subject = subject;
    // The answers since each recorded fact's last miss, gathered by the fact of the subject
    // they stand for ("42:7", "45:7" and "47:7" are all the table of 7 times 6).
    const QStringList patterns = subject == ReviewSubject::Tables ? QStringList{QStringLiteral("*x*"), QStringLiteral("*:*")}
                                                                  : QStringList{QStringLiteral("*+*"), QStringLiteral("*-*")};
    const auto add = [](std::vector<ReviewAnswer>& answers, const std::vector<AnswerRow>& rows) {
        for (const AnswerRow& row : rows)
            answers.push_back({row.at, row.step == QLatin1String(Steps::Answer), row.right, row.timedOut, row.ms});
    };
    std::map<QString, std::vector<ReviewAnswer>> byFact;
    std::map<QString, bool> ownRead;  // the fact's own form among those read
    for (const AnswerDatabase::FactHistory& h : db.AnswersSinceLastMiss(patterns, SlowAnswerMs)) {
        const QString fact = ReviewFactOf(h.fact, subject);
        if (fact.isEmpty()) continue;
        add(byFact[fact], h.answers);
        ownRead[fact] = ownRead[fact] || h.fact == fact;
    }
    for (auto& [fact, answers] : byFact) {
        // Missed only in another form (a quotient digit of 45 : 7): the fact's own answers
        // since then, which were never missed and so not read yet.
        if (!ownRead[fact]) {
            qint64 since = 0;
            for (const ReviewAnswer& a : answers) since = std::max(since, a.at);
            add(answers, db.AnswersOfFactSince(fact, since));
        }
        // Each recorded fact's answers begin with its own last miss: together, in order, the
        // walk starts again at the latest of them.
        std::stable_sort(answers.begin(), answers.end(),
                         [](const ReviewAnswer& a, const ReviewAnswer& b) { return a.at < b.at; });
        if (std::optional<FactSchedule> s = ScheduleFact(fact, answers, zone)) out.facts.push_back(*s);
    }
    std::sort(out.facts.begin(), out.facts.end(), SoonerDue);
    return out;
}

ReviewSchedule PupilReviewSchedule(const QString& workDir, const QByteArray& key, ReviewSubject subject) {
    try {
        const std::unique_ptr<AnswerDatabase> db =
            AnswerDatabase::OpenIfExists(AnswersFilePath(workDir, key), AnswersFileDisplayName(key));
        if (db) return ReadReviewSchedule(*db, subject);
    } catch (const IoError&) {
    }
    ReviewSchedule none;
    // Set on an empty schedule too: the default is Tables, and the range checks go by the subject.
    none.subject = subject;
    return none;
}

ReviewSchedule CurrentPupilReviewSchedule(const QString& workDir, ReviewSubject subject) {
    try {
        if (PupilFileExists(workDir))
            return PupilReviewSchedule(workDir, ResultsKey(ReadPupilFile(workDir).Line1), subject);
    } catch (const IoError&) {
        // No pupil to read: no review.
    }
    ReviewSchedule none;
    none.subject = subject;
    return none;
}

bool PupilHasAnswers(const QString& workDir) {
    try {
        if (!PupilFileExists(workDir)) return false;
        return QFileInfo::exists(AnswersFilePath(workDir, ResultsKey(ReadPupilFile(workDir).Line1)));
    } catch (const IoError&) {
        return false;
    }
}

QString ReviewQueue::Next() {
    ++asked_;
    // A repeat booked for this number goes before the list; next_ stays where it is, so the listed
    // fact is only delayed.
    const auto again = std::find_if(again_.begin(), again_.end(), [&](const auto& a) { return a.first == asked_; });
    if (again != again_.end()) {
        const QString fact = again->second;
        again_.erase(again);
        return fact;
    }
    if (next_ < facts_.size()) return facts_[next_++];
    return {};
}

// Counts from the question Next gave last, so it must be called before Next is called again: a
// miss at question 4 is booked for number 7.
void ReviewQueue::Missed(const QString& fact) { again_.emplace_back(asked_ + ReviewAgainAfter, fact); }
