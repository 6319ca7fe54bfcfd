// The review schedule read from a real SQLite file in a temporary folder: answer histories and
// the box and due moment each gives, the order of the due facts, what a review session asks,
// and the session's order of questions with a missed fact asked again.
#include "core/review.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace {

// 10:00 UTC of a day of December 2026, plus minutes.
qint64 Dec(int day, int hour = 10, int minute = 0) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), QTimeZone::utc()).toMSecsSinceEpoch();
}
qint64 Midnight(int day) { return Dec(day, 0); }

struct Said {
    const char* program;  // "tab", "contarello" or "quattro"
    const char* step;
    const char* fact;
    qint64 at;
    bool right;
    qint64 ms = 2000;
    bool timedOut = false;
};
Said Tab(const char* fact, qint64 at, bool right, qint64 ms = 2000) { return {"tab", "answer", fact, at, right, ms}; }

// Each answer in a session of its program's own, as the programs write them.
void WriteAnswers(const QString& path, const std::vector<Said>& said) {
    AnswerDatabase db(path, QStringLiteral("pupil.risposte.db"), AnswersAccess::Write);
    for (const Said& s : said) {
        AnswerBatch b;
        b.session = SessionRow{QString::fromLatin1(s.program), QStringLiteral("CODE"), 0, QStringLiteral("Anna"), s.at};
        AnswerRow r;
        r.at = s.at;
        r.step = QString::fromLatin1(s.step);
        r.fact = QString::fromLatin1(s.fact);
        r.typed = r.expected = QStringLiteral("1");
        r.right = s.right;
        r.ms = s.ms;
        r.timedOut = s.timedOut;
        b.answers = {r};
        db.Write(b);
    }
}

ReviewSchedule ScheduleOf(const std::vector<Said>& said, ReviewSubject subject,
                          const QTimeZone& zone = QTimeZone::utc()) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pupil.risposte.db"));
    WriteAnswers(path, said);
    const AnswerDatabase db(path, QStringLiteral("pupil.risposte.db"), AnswersAccess::ReadOnly);
    return ReadReviewSchedule(db, subject, zone);
}

struct HistoryCase {
    const char* name;
    std::vector<Said> said;
    ReviewSubject subject = ReviewSubject::Tables;
    const char* fact;  // the one fact of the schedule; nullptr for none
    int box = 0;
    qint64 dueAt = 0;
};

TEST(ReviewSchedule, EachHistoryGivesItsBoxAndDueMoment) {
    const HistoryCase cases[] = {
        {"right answers only: never in the file", {Tab("7x8", Dec(1), true), Tab("7x8", Dec(2), true)}, {}, nullptr},
        {"a miss: box 1, due at once", {Tab("7x8", Dec(1), true), Tab("7x8", Dec(10), false)}, {}, "7x8", 1, Dec(10)},
        {"missed, then right at once: box 2 from the next day",
         {Tab("7x8", Dec(10), false), Tab("7x8", Dec(10, 10, 1), true)}, {}, "7x8", 2, Midnight(11)},
        {"right again before it is due: no further",
         {Tab("7x8", Dec(10), false), Tab("7x8", Dec(10, 10, 1), true), Tab("7x8", Dec(10, 18), true)},
         {}, "7x8", 2, Midnight(11)},
        {"each due right answer a box up: box 5 after two weeks",
         {Tab("7x8", Dec(1), false), Tab("7x8", Dec(1, 10, 5), true), Tab("7x8", Dec(2), true),
          Tab("7x8", Dec(5), true), Tab("7x8", Dec(12), true)},
         {}, "7x8", 5, Midnight(26)},
        {"box 5 answered well when due: known",
         {Tab("7x8", Dec(1), false), Tab("7x8", Dec(1, 10, 5), true), Tab("7x8", Dec(2), true),
          Tab("7x8", Dec(5), true), Tab("7x8", Dec(12), true), Tab("7x8", Dec(26), true)},
         {}, nullptr},
        {"a miss sends a fact in box 4 back to 1",
         {Tab("7x8", Dec(1), false), Tab("7x8", Dec(1, 10, 5), true), Tab("7x8", Dec(2), true),
          Tab("7x8", Dec(5), true), Tab("7x8", Dec(13), false)},
         {}, "7x8", 1, Dec(13)},
        {"a slow right answer counts as a miss", {Tab("6x7", Dec(3), true, 12000)}, {}, "6x7", 1, Dec(3)},
        {"a slow right answer in box 3 sends it back",
         {Tab("6x7", Dec(1), false), Tab("6x7", Dec(1, 11), true), Tab("6x7", Dec(2), true),
          Tab("6x7", Dec(6), true, SlowAnswerMs + 1)},
         {}, "6x7", 1, Dec(6)},
        {"right at the limit of slow is quick",
         {Tab("6x7", Dec(1), false), Tab("6x7", Dec(1, 11), true, SlowAnswerMs)}, {}, "6x7", 2, Midnight(2)},
        {"a timeout is a miss", {{"tab", "answer", "8x9", Dec(4), false, 16000, true}}, {}, "8x9", 1, Dec(4)},
        {"due late: the wait counts from the day it was answered",
         {Tab("7x8", Dec(1), false), Tab("7x8", Dec(1, 11), true), Tab("7x8", Dec(9), true)},
         {}, "7x8", 3, Midnight(12)},
        {"quattro's wrong partial product digit is a miss of the fact",
         {Tab("7x8", Dec(1), true), {"quattro", "partial", "7x8", Dec(6), false, 1500}}, {}, "7x8", 1, Dec(6)},
        {"quattro's right step moves nothing, however slow",
         {{"quattro", "partial", "7x8", Dec(6), false}, {"quattro", "partial", "7x8", Dec(6, 11), true},
          {"quattro", "partial", "9x3", Dec(6, 12), true, 60000}},
         {}, "7x8", 1, Dec(6)},
        {"a quotient digit of 45 : 7 is 42 : 7", {{"quattro", "quotient", "45:7", Dec(7), false}}, {}, "42:7", 1, Dec(7)},
        {"tab's 42 : 7 answered well after quattro's miss of 45 : 7",
         {Tab("42:7", Dec(6), true), {"quattro", "quotient", "45:7", Dec(7), false}, Tab("42:7", Dec(7, 11), true)},
         {}, "42:7", 2, Midnight(8)},
        {"no table of tab: 1 x 7, 7 x 11", {Tab("1x7", Dec(7), false), Tab("7x11", Dec(7), false)}, {}, nullptr},
        {"divisions are facts of their own", {Tab("56:7", Dec(8), false), Tab("7x8", Dec(8, 11), true)}, {}, "56:7", 1, Dec(8)},
        {"contarello and quattro's column digit of 9 + 5",
         {{"contarello", "answer", "9+5", Dec(2), true}, {"quattro", "digit", "9+5", Dec(3), false}},
         ReviewSubject::Calculations, "9+5", 1, Dec(3)},
        {"beyond 30 is no first calculation", {{"contarello", "answer", "25+9", Dec(2), false}},
         ReviewSubject::Calculations, nullptr},
        {"tab's facts are not contarello's", {Tab("7x8", Dec(2), false)}, ReviewSubject::Calculations, nullptr},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReviewSchedule s = ScheduleOf(c.said, c.subject);
        if (!c.fact) {
            EXPECT_TRUE(s.facts.empty()) << s.facts.front().fact.toStdString();
            continue;
        }
        ASSERT_EQ(s.facts.size(), 1u);
        EXPECT_EQ(s.facts[0].fact, QString::fromLatin1(c.fact));
        EXPECT_EQ(s.facts[0].box, c.box);
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(s.facts[0].dueAt, QTimeZone::utc()),
                  QDateTime::fromMSecsSinceEpoch(c.dueAt, QTimeZone::utc()));
    }
}

// Days are the pupil's: a right answer at half past midnight in Rome is of the next day.
TEST(ReviewSchedule, DaysAreThoseOfThePupilsZone) {
    const QTimeZone rome("Europe/Rome");
    ASSERT_TRUE(rome.isValid());
    const ReviewSchedule s =
        ScheduleOf({Tab("7x8", Dec(10, 23), false), Tab("7x8", Dec(10, 23, 30), true)}, ReviewSubject::Tables, rome);
    ASSERT_EQ(s.facts.size(), 1u);
    EXPECT_EQ(s.facts[0].box, 2);
    // Due at midnight of 12 December in Rome, 23:00 of the 11th in UTC.
    EXPECT_EQ(s.facts[0].dueAt, Dec(11, 23));
}

// A pupil's file of several facts on 20 December at noon: what is due, in which order, and
// what a review session asks.
class ReviewOrder : public ::testing::Test {
protected:
    void SetUp() override {
        schedule = ScheduleOf(
            {
                Tab("3x4", Dec(20, 9), false),                               // due today, 9:00
                Tab("7x8", Dec(19, 17), false),                              // due yesterday
                Tab("9x6", Dec(18), false), Tab("9x6", Dec(18, 11), true),   // box 2, due on the 19th
                Tab("2x5", Dec(20), false), Tab("2x5", Dec(20, 10, 1), true),  // box 2, due tomorrow
                Tab("4x4", Dec(17), false), Tab("4x4", Dec(17, 11), true), Tab("4x4", Dec(18), true),  // box 3, due 21st
                Tab("5x5", Dec(1), false), Tab("5x5", Dec(1, 11), true), Tab("5x5", Dec(2), true),
                Tab("5x5", Dec(5), true),                                    // box 4, due the 12th... yet answered:
                Tab("5x5", Dec(19), true),                                   // box 5, due 2 January
                Tab("8x3", Dec(20, 11), false),                              // due today, 11:00, table 8
                {"quattro", "partial", "6x7", Dec(20, 8), false},            // due today, 8:00
            },
            ReviewSubject::Tables);
    }
    ReviewSchedule schedule;
    const qint64 now = Dec(20, 12);
};

TEST_F(ReviewOrder, DueFactsTheMostOverdueFirst) {
    std::vector<QString> due;
    for (const FactSchedule& f : schedule.Due(now)) due.push_back(f.fact);
    EXPECT_EQ(due, (std::vector<QString>{"9x6", "7x8", "6x7", "3x4", "8x3"}));
    EXPECT_EQ(schedule.DueCount(now), 5);
    EXPECT_EQ(schedule.DueCount(now, {2, 7}), 3);
    EXPECT_EQ(schedule.DueCount(Dec(17)), 0);
}

TEST_F(ReviewOrder, ASessionAsksTheDueFactsThenFillsFromBoxesTwoAndThree) {
    // Box 4 and 5 are not asked before they are due; of two due the same day, the one missed
    // longer ago first.
    EXPECT_EQ(schedule.SessionFacts(now, {}), (std::vector<QString>{"9x6", "7x8", "6x7", "3x4", "8x3", "4x4", "2x5"}));
    EXPECT_EQ(schedule.SessionFacts(now, {}, 6), (std::vector<QString>{"9x6", "7x8", "6x7", "3x4", "8x3", "4x4"}));
    // Every due fact, however many.
    EXPECT_EQ(schedule.SessionFacts(now, {}, 3), (std::vector<QString>{"9x6", "7x8", "6x7", "3x4", "8x3"}));
    // The range of tables chosen.
    EXPECT_EQ(schedule.SessionFacts(now, {3, 7}), (std::vector<QString>{"7x8", "6x7", "3x4", "4x4"}));
}

TEST(ReviewSchedule, NoFileOrADamagedOneOffersNoReview) {
    QTemporaryDir dir;
    EXPECT_TRUE(PupilReviewSchedule(dir.path(), "Anna", ReviewSubject::Tables).facts.empty());
    QFile f(dir.filePath(QStringLiteral("Anna.risposte.db")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_TRUE(PupilReviewSchedule(dir.path(), "Anna", ReviewSubject::Tables).facts.empty());
    WriteAnswers(dir.filePath(QStringLiteral("Luca.risposte.db")), {Tab("7x8", Dec(1), false)});
    EXPECT_EQ(PupilReviewSchedule(dir.path(), "Luca", ReviewSubject::Tables).facts.size(), 1u);
}

TEST(ReviewQueue, AMissedFactComesBackThreeQuestionsLater) {
    ReviewQueue q({"7x8", "6x7", "9x6", "3x4", "8x3"});
    std::vector<QString> asked;
    for (int n = 1; n <= 11; ++n) {
        const QString fact = q.Next();
        asked.push_back(fact.isEmpty() ? QStringLiteral("-") : fact);
        // 7x8 missed at question 1 and again at 4; an ordinary question after the list at 8.
        if (n == 1 || n == 4) q.Missed(fact);
        if (n == 8) q.Missed(QStringLiteral("5x9"));
    }
    EXPECT_EQ(asked,
              (std::vector<QString>{"7x8", "6x7", "9x6", "7x8", "3x4", "8x3", "7x8", "-", "-", "-", "5x9"}));
}

}  // namespace
