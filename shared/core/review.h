// The review schedule: which facts of the times tables and of the first calculations a pupil
// should be asked again, and when, worked out from the record of answers each time it is
// needed (nothing of it is stored). A fact enters a file of five boxes when it is missed; a
// quick right answer given when it is due moves it one box up, a miss sends it back to the
// first; a fact in the fifth box answered well once more is known. quattro's wrong steps that
// stand for a fact (a partial product digit of 7 x 8) are misses of that fact.
#pragma once

#include "answers.h"

#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

// A right answer that took longer than this counts as a miss: the fact is not yet sure.
inline constexpr qint64 SlowAnswerMs = 10000;
inline constexpr int ReviewBoxes = 5;
// A review session asks at least this many listed facts, filled from boxes 2 and 3 when
// fewer are due.
inline constexpr int ReviewSessionLength = 20;
// A fact missed in a review is asked again this many questions later.
inline constexpr int ReviewAgainAfter = 3;

// Which program's facts: tab's multiplications and divisions of the tables 2 to 9, or
// contarello's additions and subtractions within 30.
enum class ReviewSubject { Tables, Calculations };

// One answer of a fact as the schedule reads it.
struct ReviewAnswer {
    qint64 at = 0;          // ms since the epoch
    bool own = true;        // the fact's own program asked it as a whole (not a step of quattro)
    bool right = false;
    bool timedOut = false;
    qint64 ms = 0;
};

struct FactSchedule {
    QString fact;           // canonical: "7x8", "56:7", "7+5", "12-3"
    int box = 1;            // 1..ReviewBoxes
    qint64 dueAt = 0;       // ms since the epoch: due from this moment on
    qint64 lastMissAt = 0;
    bool IsDue(qint64 now) const { return dueAt <= now; }
};

// The days a box waits, counted from the day of the answer that put the fact there: box 1 is
// due at once (0), box 2 the next day, box 3 after 3 days, box 4 after a week, box 5 after two.
int BoxDays(int box);

// The schedule of one fact from its answers, oldest first. Empty when the fact was never
// missed, or is known. Days are those of the zone given (the pupil's own).
std::optional<FactSchedule> ScheduleFact(const QString& fact, const std::vector<ReviewAnswer>& answers,
                                         const QTimeZone& zone);

// The canonical fact of the subject that a recorded fact stands for, or empty: "45:7", a
// quotient digit of a long division, is "42:7" of the table of 7; "1x7" is no fact of tab.
QString ReviewFactOf(const QString& fact, ReviewSubject subject);

struct ReviewFactRange {
    // Tables: the tables asked (first factor of "7x8", divisor of "56:7").
    int fromTable = 2, toTable = 9;
    // Calculations: the largest number of a fact (the sum, the first number of a subtraction).
    int limit = 30;
    bool Contains(const QString& fact, ReviewSubject subject) const;
};

struct ReviewSchedule {
    ReviewSubject subject = ReviewSubject::Tables;
    std::vector<FactSchedule> facts;  // every fact in the file, the soonest due first

    std::vector<FactSchedule> Due(qint64 now) const;
    int DueCount(qint64 now, const ReviewFactRange& range = {}) const;
    // What a review session asks, in order: the due facts of the range, the most overdue
    // first, then, when fewer than `length` are due, facts of boxes 2 and 3 that are not due
    // yet, the soonest first, up to `length`.
    std::vector<QString> SessionFacts(qint64 now, const ReviewFactRange& range, int length = ReviewSessionLength) const;
};

// The schedule of the subject from the pupil's database. Reads only the answers since each
// fact's last miss. Throws what the database throws (IoError).
ReviewSchedule ReadReviewSchedule(const AnswerDatabase& db, ReviewSubject subject,
                                  const QTimeZone& zone = QTimeZone::systemTimeZone());
// The schedule of the pupil with this results key in the working directory: empty when the
// pupil has no database yet or it cannot be read (the review is then simply not offered).
ReviewSchedule PupilReviewSchedule(const QString& workDir, const QByteArray& key, ReviewSubject subject);
// The schedule of the current pupil (of "alunno.att"): empty when there is no pupil, the pupil
// file cannot be read, or the pupil has no readable record of answers.
ReviewSchedule CurrentPupilReviewSchedule(const QString& workDir, ReviewSubject subject);
// Whether the current pupil (of "alunno.att") has a record of answers at all: without one the
// programs show no trace of the review. Only looks for the files.
bool PupilHasAnswers(const QString& workDir);

// A review session's order of questions: the listed facts, with each fact missed asked again
// ReviewAgainAfter questions later; empty once the list and the facts to ask again are over.
class ReviewQueue {
public:
    explicit ReviewQueue(std::vector<QString> facts = {}) : facts_(std::move(facts)) {}
    // The fact of the next question (counted from 1), or empty.
    QString Next();
    // The question just asked, of this fact (listed or not), was missed.
    void Missed(const QString& fact);
    int Asked() const { return asked_; }

private:
    std::vector<QString> facts_;
    size_t next_ = 0;
    int asked_ = 0;
    std::vector<std::pair<int, QString>> again_;  // (question number, fact)
};
