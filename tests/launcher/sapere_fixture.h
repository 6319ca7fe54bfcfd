// A small record of answers, written into a real database with the suite's own writer, whose
// grids and facts to practise are worked out by hand in the tests that use it.
#pragma once

#include "core/answers.h"
#include "core/facts.h"

#include <QString>
#include <vector>

struct FixtureAnswer {
    int second;  // since the fixture's start: the order of the answers
    const char* step;
    const char* fact;
    bool right;
    qint64 ms;
    bool timedOut = false;
};

inline void WriteSession(AnswerDatabase& db, const char* program, const char* code, int level,
                         const std::vector<FixtureAnswer>& answers) {
    constexpr qint64 start = 1797758400000;  // 20/12/26 09:20 UTC
    AnswerBatch b;
    b.session.program = QString::fromLatin1(program);
    b.session.code = QString::fromLatin1(code);
    b.session.level = level;
    b.session.pupil = QStringLiteral("abc def ghi");
    b.session.started = start + answers.front().second * 1000 - 1000;
    for (const FixtureAnswer& a : answers) {
        AnswerRow r;
        r.at = start + a.second * 1000;
        r.step = QString::fromLatin1(a.step);
        r.fact = QString::fromLatin1(a.fact);
        r.typed = a.right ? QStringLiteral("1") : QStringLiteral("0");
        r.expected = QStringLiteral("1");
        r.right = a.right;
        r.ms = a.ms;
        r.timedOut = a.timedOut;
        b.answers.push_back(r);
    }
    db.Write(b);
}

// The facts, newest last:
// 7 x 8 in tab, right, right, wrong, then 56 : 7 (the same cell) right, then 7 x 8 wrong:
//   5 answers, 3 right, 30 s in all; its last three wrong, right, wrong.
// 6 x 7 right three times in 7, 6 and 8 s: right but slow.
// 6 x 8 wrong long ago, then right three times quickly, and once more right in quattro.
// quattro: a partial product digit of 8 x 9 wrong, a carry wrong, a column digit of 9 + 5 right.
// contarello: 12 - 5 wrong twice, 9 + 7 timed out.
// ulmo: m > cm right quickly, : 100 right in 6 s.
// frazioni: 1 - 3/7 at level 2, the numerator right, the denominator wrong.
inline void WriteKnowledgeFixture(const QString& path) {
    AnswerDatabase db(path, QStringLiteral("risposte"), AnswersAccess::Write);
    WriteSession(db, "tab", "TABLX_6_7-15", 0,
                 {{1, "answer", "7x8", true, 4000},
                  {2, "answer", "7x8", true, 5000},
                  {3, "answer", "7x8", false, 8000},
                  {6, "answer", "6x7", true, 7000},
                  {7, "answer", "6x7", true, 6000},
                  {8, "answer", "6x7", true, 8000},
                  {9, "answer", "6x8", false, 2000},
                  {10, "answer", "6x8", true, 1000},
                  {11, "answer", "6x8", true, 2000},
                  {12, "answer", "6x8", true, 1500}});
    WriteSession(db, "tab", "TABL:_7_7-15", 0, {{4, "answer", "56:7", true, 4000}, {5, "answer", "7x8", false, 9000}});
    WriteSession(db, "quattro", "MOLTIPL_2", 2,
                 {{13, "partial", "8x9", false, 3000},
                  {14, "partial", "6x8", true, 1000},
                  {15, "carry", "", false, 2000},
                  {16, "digit", "9+5", true, 1000}});
    WriteSession(db, "contarello", "CONTAR-2_10", 2, {{17, "answer", "12-5", false, 3000}, {18, "answer", "12-5", false, 4000}});
    WriteSession(db, "contarello", "CONTAR+2_10", 2, {{19, "answer", "9+7", false, 10000, true}});
    WriteSession(db, "ulmo", "ULMO_L1-0", 1, {{20, "answer", "m>cm", true, 2000}, {21, "answer", ":100", true, 6000}});
    WriteSession(db, "frazioni", "FRAZ3_2-0", 2,
                 {{22, "numerator", "1-3/7", true, 1000}, {23, "denominator", "1-3/7", false, 2000}});
}
