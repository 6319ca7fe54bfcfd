// What a pupil knows, read from a real database in a temporary folder: each grid's cells and
// colours, the histories under the pointer, quattro's kinds of step and the five facts to
// practise, all worked out by hand from the fixture's answers.
#include "sapere.h"
#include "sapere_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const FactGrid* GridOf(const Knowledge& k, ProgramId program, const QString& title) {
    for (const ProgramKnowledge& p : k.programs)
        if (p.program == program)
            for (const FactGrid& g : p.grids)
                if (g.title == title) return &g;
    return nullptr;
}

class Sapere : public ::testing::Test {
protected:
    Sapere() {
        WriteKnowledgeFixture(QDir(dir.path()).filePath(QStringLiteral("abc_def_.risposte.db")));
        k = ReadKnowledge(dir.path(), "abc_def_");
    }
    QTemporaryDir dir;
    Knowledge k;
};

}  // namespace

TEST_F(Sapere, TheTimesTablesAreAGridOfThePractisedTablesColouredByTheLastAnswers) {
    const FactGrid* g = GridOf(k, ProgramId::Tabelline, QStringLiteral("Tabelline"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rows, (QStringList{"6", "7", "8"}));  // quattro's 8 x 9 too
    EXPECT_EQ(g->columns, (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    ASSERT_EQ(g->cells.size(), 33u);
    struct Case {
        int row, column;
        Sureness sure;
        const char* history;
    };
    const Case cases[] = {
        // 56 : 7 is a fact of the cell: its last three answers wrong, right, wrong.
        {1, 8, Sureness::Wrong, "7 × 8: 5 volte, 3 esatte, l'ultima sbagliata, in media 6 s"},
        {0, 7, Sureness::Slow, "6 × 7: 3 volte, 3 esatte, l'ultima esatta, in media 7 s"},
        // The wrong answer is older than the last three.
        {0, 8, Sureness::Sure,
         "6 × 8: 5 volte, 4 esatte, l'ultima esatta, in media 2 s; 1 nelle operazioni in colonna, nessuna sbagliata"},
        {2, 9, Sureness::Wrong,
         "8 × 9: 1 volta, 0 esatte, l'ultima sbagliata, in media 3 s; 1 nelle operazioni in colonna, 1 sbagliata"},
        {0, 0, Sureness::Never, "6 × 0: mai chiesta"},
        {2, 10, Sureness::Never, "8 × 10: mai chiesta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history);
        EXPECT_EQ(g->At(c.row, c.column).sure, c.sure);
        EXPECT_EQ(g->At(c.row, c.column).History(), QString::fromUtf8(c.history));
    }
    // Marked where quattro missed the fact, and only there.
    EXPECT_EQ(g->At(2, 9).columnMisses, 1);
    EXPECT_EQ(g->At(0, 8).columnMisses, 0);
}

TEST_F(Sapere, TheOtherProgramsGridsHoldTheirOwnFactsAndQuattrosColumnDigits) {
    const FactGrid* add = GridOf(k, ProgramId::Primi, QStringLiteral("Addizioni"));
    const FactGrid* sub = GridOf(k, ProgramId::Primi, QStringLiteral("Sottrazioni"));
    const FactGrid* units = GridOf(k, ProgramId::Dieci, QStringLiteral("Lunghezze"));
    const FactGrid* powers = GridOf(k, ProgramId::Dieci, QStringLiteral("Per e diviso 10, 100, 1000"));
    const FactGrid* fractions = GridOf(k, ProgramId::Frazioni, QStringLiteral("Frazioni"));
    ASSERT_TRUE(add && sub && units && powers && fractions);

    // First number down, second across, within what was asked.
    EXPECT_EQ(add->rows.size(), 10);
    EXPECT_EQ(add->columns.size(), 8);
    EXPECT_EQ(add->At(9, 5).sure, Sureness::Sure);  // quattro's column digit
    EXPECT_EQ(add->At(9, 7).sure, Sureness::Wrong);  // timed out
    EXPECT_EQ(sub->rows.size(), 13);
    EXPECT_EQ(sub->columns.size(), 6);
    EXPECT_EQ(sub->At(12, 5).History(), QString::fromUtf8("12 − 5: 2 volte, 0 esatte, l'ultima sbagliata, in media 4 s"));

    EXPECT_EQ(units->rows, (QStringList{"cm", "m"}));
    EXPECT_EQ(units->columns, (QStringList{"cm", "m"}));
    EXPECT_EQ(units->At(1, 0).name, QString::fromUtf8("m → cm"));
    EXPECT_EQ(units->At(1, 0).sure, Sureness::Sure);
    EXPECT_EQ(units->At(0, 1).sure, Sureness::Never);
    EXPECT_EQ(powers->rows, (QStringList{"×", ":"}));
    EXPECT_EQ(powers->columns, QStringList{"100"});
    EXPECT_EQ(powers->At(1, 0).sure, Sureness::Slow);

    // frazioni: its kind by the exercise and its level, every part of the answer counted.
    EXPECT_EQ(fractions->rows, QStringList{"Trova la frazione complementare"});
    EXPECT_EQ(fractions->columns, (QStringList{"1", "2"}));
    EXPECT_EQ(fractions->At(0, 1).sure, Sureness::Wrong);
    EXPECT_EQ(fractions->At(0, 1).answers, 2);
    EXPECT_EQ(fractions->At(0, 0).sure, Sureness::Never);
}

TEST_F(Sapere, QuattrosKindsOfStepAndTheFiveFactsToPractise) {
    std::vector<ProgramId> programs;
    for (const ProgramKnowledge& p : k.programs) programs.push_back(p.program);
    EXPECT_EQ(programs, (std::vector<ProgramId>{ProgramId::Primi, ProgramId::Tabelline, ProgramId::Quattro,
                                                ProgramId::Dieci, ProgramId::Frazioni}));
    const ProgramKnowledge& q = k.programs[2];
    QStringList steps;
    for (const StepLine& l : q.steps) {
        EXPECT_EQ(l.operation, Operation::Moltiplicazioni);
        steps << l.Text();
    }
    EXPECT_EQ(steps, (QStringList{"cifre senza riporto: 0 sbagliate su 1", "riporti: 1 sbagliata su 1",
                                  "prodotti parziali: 1 sbagliata su 2"}));
    EXPECT_EQ(k.answers, 23);
    // Two of the last answers wrong before one, the later miss first; then the slowest of the
    // right but slow (6 x 7 in 7 s before : 100 in 6 s). frazioni's kinds are no facts.
    EXPECT_EQ(ToReviewSentence(k), QString::fromUtf8("Da ripassare: 12 − 5, 7 × 8, 9 + 7, 8 × 9, 6 × 7"));
}

TEST(SapereWithout, NoDatabaseIsNoAnswerAndNothingIsCreated) {
    QTemporaryDir dir;
    const Knowledge k = ReadKnowledge(dir.path(), "abc_def_");
    EXPECT_TRUE(k.Empty());
    EXPECT_TRUE(k.programs.empty());
    EXPECT_EQ(ToReviewSentence(k), "Nessuna risposta ancora registrata.");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // Everything asked is sure: nothing to go over.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("abc_def_.risposte.db"));
    {
        AnswerDatabase db(path, QStringLiteral("risposte"), AnswersAccess::Write);
        WriteSession(db, "tab", "TABLX_2_2-0", 0, {{1, "answer", "2x3", true, 1000}});
    }
    EXPECT_EQ(ToReviewSentence(ReadKnowledge(dir.path(), "abc_def_")), "Da ripassare: niente, per ora.");
}

TEST(SapereWithout, ADamagedDatabaseIsSaidAndLeftWhereItIs) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("abc_def_.risposte.db"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_THROW(ReadKnowledge(dir.path(), "abc_def_"), AnswersDamaged);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"abc_def_.risposte.db"});
}
