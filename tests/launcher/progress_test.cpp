// The progress window's data, from small results files and without a widget.
#include "launcher_fixture.h"
#include "progress.h"

#include <QDir>
#include <gtest/gtest.h>
#include <random>

namespace {

using ProgressFiles = SessionTest;

QStringList Codes(const Progress& p) {
    QStringList out;
    for (const Session& s : p.sessions) out << QString::fromLatin1(s.DateText + ' ' + s.ExerciseCode);
    return out;
}

}  // namespace

TEST_F(ProgressFiles, SessionsComeOldestArchiveFirstEachFileInItsOrderAndNothingIsWritten) {
    WriteFile("abc_def_.rs1", Bytes({Record("03/11/26", "FRAZ1_3-30", 5, 6), Record("04/11/26", "TABLX_2_9-15", 9, 10)}));
    WriteFile("abc_def_.rs3", Bytes({Record("01/09/26", "CONTAR+2_30", 7, 10), Record("02/09/26", "ADDIZIONI_3", 3, 4)}));
    WriteFile("abc_def_.rs2", Bytes({Record("01/10/26", "DIECI_2-20", 1, 2)}));
    const QStringList before = QDir(dir.path()).entryList(QDir::Files, QDir::Name);

    const Progress p = ReadProgress(dir.path(), "abc_def_");
    EXPECT_EQ(Codes(p), (QStringList{"01/09/26 CONTAR+2_30", "02/09/26 ADDIZIONI_3", "01/10/26 DIECI_2-20",
                                     "03/11/26 FRAZ1_3-30", "04/11/26 TABLX_2_9-15"}));
    EXPECT_EQ(p.unreadable, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), before);

    // A file that is not there is skipped; a pupil with none has no sessions at all.
    Remove("abc_def_.rs2");
    EXPECT_EQ(ReadProgress(dir.path(), "abc_def_").sessions.size(), 4u);
    EXPECT_TRUE(ReadProgress(dir.path(), "nobody").sessions.empty());
}

TEST_F(ProgressFiles, AFileThatCannotBeReadIsAnError) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("abc.rs2"));
    try {
        ReadProgress(dir.path(), "abc");
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.FileName(), "abc.rs2");
    }
}

TEST(ProgressRecords, DamagedOnesAndTornTailsAreLeftOutAndCounted) {
    const QByteArray first = Bytes({Record("01/12/26", "TABLX_2_9-15", 18, 20),
                                    Record("02/12/26", "TABLX_2_9-15", 0, 0),     // no questions
                                    Record("03/12/26", "TABLX_2_9-15", 3, -4),    // questions below zero
                                    Record("04/12/26", "CONTAR+1_30", 6, 5),      // more right than asked
                                    Record("05/12/26", "CONTAR+1_30", -1, 5),     // right below zero
                                    Record("06/12/26", "PIPPO_1", 1, 2),          // no program's code
                                    Record("07/12/26", "", 1, 2),                 // no code at all
                                    Record("08/12/26", "FRAZ1_3-30", 6, 6)}) +
                             QByteArray(30, '\x07');  // a record torn by a crash
    const QByteArray second = QByteArray(50, '\x01');  // nothing but a torn record
    const Progress p = BuildProgress({first, second});
    EXPECT_EQ(Codes(p), (QStringList{"01/12/26 TABLX_2_9-15", "08/12/26 FRAZ1_3-30"}));
    EXPECT_EQ(p.unreadable, 8);
    EXPECT_EQ(UnreadableLine(p.unreadable), "8 sessioni illeggibili non sono mostrate");
    EXPECT_EQ(UnreadableLine(1), "1 sessione illeggibile non \u00E8 mostrata");
    EXPECT_EQ(UnreadableLine(0), "");
    // Every right answer is a whole score.
    EXPECT_EQ(BuildProgress({Bytes({Record("01/12/26", "TABLX_2_9-15", 20, 20)})}).sessions.at(0).Percent, 100);
}

struct CodeCase {
    const char* code;
    std::optional<ProgramId> program;  // empty: no program's code
    Operation operation;
    const char* family;
    const char* words;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.code; }

class ExerciseCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ExerciseCodes, GiveTheProgramTheExerciseAndItsWords) {
    const CodeCase& c = GetParam();
    const std::optional<CodeInfo> info = ClassifyCode(c.code);
    ASSERT_EQ(info.has_value(), c.program.has_value());
    if (!info) return;
    EXPECT_EQ(info->program, *c.program);
    EXPECT_EQ(info->operation, c.operation);
    EXPECT_EQ(info->family, c.family);
    EXPECT_EQ(FamilyDescription(info->family), QString::fromUtf8(c.words));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ExerciseCodes,
    ::testing::Values(
        CodeCase{"TABLX_2_9-15", ProgramId::Tabelline, Operation::None, "TABLX_2_9", "Tabelline: moltiplicazioni dal 2 al 9"},
        // Cut to 12 characters with a time of 120 seconds: still the same exercise.
        CodeCase{"TABLX_2_9-12", ProgramId::Tabelline, Operation::None, "TABLX_2_9", "Tabelline: moltiplicazioni dal 2 al 9"},
        CodeCase{"TABL:_8_8-0", ProgramId::Tabelline, Operation::None, "TABL:_8_8", "Tabellina dell'8: divisioni"},
        CodeCase{"TABL:_3_8-20", ProgramId::Tabelline, Operation::None, "TABL:_3_8", "Tabelline: divisioni dal 3 all'8"},
        CodeCase{"CONTAR+2_30", ProgramId::Primi, Operation::None, "CONTAR+2", "Primi calcoli: addizioni, livello 2"},
        CodeCase{"CONTAR-3_0", ProgramId::Primi, Operation::None, "CONTAR-3", "Primi calcoli: sottrazioni, livello 3"},
        // The reviews of the facts due.
        CodeCase{"TABLR_2_9-15", ProgramId::Tabelline, Operation::None, "TABLR_2_9", "Tabelline: ripasso dal 2 al 9"},
        CodeCase{"TABLR_7_7-0", ProgramId::Tabelline, Operation::None, "TABLR_7_7", "Tabellina del 7: ripasso"},
        CodeCase{"CONTARR1_120", ProgramId::Primi, Operation::None, "CONTARR1", "Primi calcoli: ripasso, livello 1"},
        CodeCase{"ADDIZIONI_3", ProgramId::Quattro, Operation::Addizioni, "ADDIZIONI_3", "Addizioni, livello 3"},
        CodeCase{"SOTTRAZ_10", ProgramId::Quattro, Operation::Sottrazioni, "SOTTRAZ_10", "Sottrazioni, livello 10"},
        CodeCase{"MOLTIPL_6", ProgramId::Quattro, Operation::Moltiplicazioni, "MOLTIPL_6", "Moltiplicazioni, livello 6"},
        CodeCase{"DIVISIONI_9", ProgramId::Quattro, Operation::Divisioni, "DIVISIONI_9", "Divisioni, livello 9"},
        CodeCase{"DIECI_2-20", ProgramId::Dieci, Operation::None, "DIECI_2", "Per 10, 100, 1000, livello 2"},
        CodeCase{"ULMO_C4-0", ProgramId::Dieci, Operation::None, "ULMO_C4", "Equivalenze di capacit\u00E0, livello 4"},
        CodeCase{"FRAZ4_7-45", ProgramId::Frazioni, Operation::None, "FRAZ4_7", "Confronto di frazioni, livello 7"},
        // A known program's code in a form of its own is shown as it is.
        CodeCase{"TABLOID", ProgramId::Tabelline, Operation::None, "TABLOID", "TABLOID"},
        CodeCase{"tablx_2_9-15", std::nullopt, Operation::None, "", ""},
        CodeCase{"QUATTRO_1", std::nullopt, Operation::None, "", ""},
        CodeCase{"", std::nullopt, Operation::None, "", ""}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.code; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name.empty() ? std::string("Empty") : name + "_" + std::to_string(info.index);
    });

struct TrendCase {
    const char* name;
    std::vector<Answers> sessions;
    Trend trend;
};

void PrintTo(const TrendCase& c, std::ostream* os) { *os << c.name; }

class Trends : public ::testing::TestWithParam<TrendCase> {};

TEST_P(Trends, CallAChangeOnlyWhenItIsLargerThanChanceWouldGive) {
    EXPECT_EQ(TrendOf(GetParam().sessions), GetParam().trend);
}

std::vector<Answers> Sessions(std::initializer_list<std::pair<int, int>> groups) {
    // {count, right}: count sessions with that many right answers, each of the questions below.
    std::vector<Answers> out;
    for (const auto& [count, right] : groups)
        for (int i = 0; i < count; ++i) out.push_back({right, 10});
    return out;
}

std::vector<Answers> Of(int questions, std::initializer_list<std::pair<int, int>> groups) {
    std::vector<Answers> out;
    for (const auto& [count, right] : groups)
        for (int i = 0; i < count; ++i) out.push_back({right, questions});
    return out;
}

// d is the difference of the two pooled shares, less half an answer of each group
// (0.5 (1/q1 + 1/q2)), against the bound 2 sqrt(p (1 - p) (1/q1 + 1/q2)) with p the pooled
// share of both groups, all worked out by hand.
INSTANTIATE_TEST_SUITE_P(
    Answers, Trends,
    ::testing::Values(
        TrendCase{"FiveSessionsHaveNone", Sessions({{4, 1}, {1, 10}}), Trend::None},
        // 25/50 then 40/50: d 0.30 - 0.02, p 0.65, bound 0.191.
        TrendCase{"FiftyToEightyIsUp", Sessions({{5, 5}, {5, 8}}), Trend::Improving},
        // 35/50 then 40/50: d 0.08 against a bound of 0.173. Five points a session more is chance.
        TrendCase{"SeventyToEightyAtTenQuestionsIsSteady", Sessions({{5, 7}, {5, 8}}), Trend::Steady},
        // The same shares over 100 questions a session: 350/500 then 400/500, d 0.098, bound 0.055.
        TrendCase{"SeventyToEightyAtAHundredQuestionsIsUp", Of(100, {{5, 70}, {5, 80}}), Trend::Improving},
        // 45/50 then 30/50: d -0.30 + 0.02, p 0.75, bound 0.173.
        TrendCase{"NinetyToSixtyIsDown", Sessions({{5, 9}, {5, 6}}), Trend::Declining},
        // 30/50 then 41/50: d 0.20, p 0.71, bound 0.1815; 30/50 then 40/50: d 0.18, p 0.70,
        // bound 0.1833 (without the half answers 0.20, above it).
        TrendCase{"JustAboveTheBound", std::vector<Answers>{{6, 10}, {6, 10}, {6, 10}, {6, 10}, {6, 10},
                                                              {8, 10}, {8, 10}, {8, 10}, {8, 10}, {9, 10}},
                  Trend::Improving},
        TrendCase{"JustBelowTheBound", Of(10, {{5, 6}, {5, 8}}), Trend::Steady},
        // Everything right before and after: no spread at all, and no change.
        TrendCase{"AllRightIsSteady", Sessions({{10, 10}}), Trend::Steady},
        // One session before the last five: 10/20 then 90/100; d 0.40 - 0.03, p 0.833, bound 0.183.
        TrendCase{"SixSessionsCompareOneWithFive", std::vector<Answers>{{10, 20}, {18, 20}, {18, 20}, {18, 20}, {18, 20}, {18, 20}},
                  Trend::Improving},
        // 50/100 then 55/100 is steady (d 0.04, bound 0.141); with the two empty sessions before
        // counted as well it would be 50/140 then 55/100, d 0.184 over a bound of 0.130.
        TrendCase{"OlderSessionsDoNotCount", Of(20, {{2, 0}, {5, 10}, {5, 11}}), Trend::Steady}),
    [](const auto& info) { return std::string(info.param.name); });

// A pupil whose chance of a right answer never changes, simulated over thousands of
// exercises: the trend may say "in miglioramento" or "in calo" only as often as chance gives
// a difference of two standard errors, well under one exercise in twenty (the mean of five
// sessions against five called it in about half of them at ten questions), with ten sessions
// and with six, one short session against five. A pupil who really improves is still seen.
TEST(TrendsOfSimulatedPupils, AConstantSkillIsSteadyAndARealRiseIsSeen) {
    std::mt19937 draws(20261220);
    const auto session = [&](double chance, int questions) {
        Answers a{0, questions};
        for (int q = 0; q < questions; ++q)
            if (draws() < chance * 4294967296.0) ++a.right;
        return a;
    };
    constexpr int Exercises = 4000;
    for (const int sessions : {10, 6})
        for (const int questions : {5, 10, 20})
            for (const double chance : {0.5, 0.7, 0.8, 0.9, 0.95}) {
                int up = 0, down = 0;
                for (int e = 0; e < Exercises; ++e) {
                    std::vector<Answers> s;
                    for (int i = 0; i < sessions; ++i) s.push_back(session(chance, questions));
                    const Trend t = TrendOf(s);
                    up += t == Trend::Improving;
                    down += t == Trend::Declining;
                }
                const std::string what = std::to_string(sessions) + " sessions of " + std::to_string(questions) +
                                         " questions, chance " + std::to_string(chance);
                EXPECT_LT(up, Exercises / 20) << what;
                EXPECT_LT(down, Exercises / 20) << what;
            }
    // From 60% to 90% in even steps over ten sessions of 20 questions.
    int seen = 0, wrong = 0;
    for (int e = 0; e < Exercises; ++e) {
        std::vector<Answers> s;
        for (int i = 0; i < 10; ++i) s.push_back(session(0.6 + 0.3 * i / 9, 20));
        const Trend t = TrendOf(s);
        seen += t == Trend::Improving;
        wrong += t == Trend::Declining;
    }
    EXPECT_GT(seen, Exercises * 6 / 10);
    EXPECT_EQ(wrong, 0);
}

TEST(RollingMeans, EachSessionWithTheOnesBeforeItUpToTheWindow) {
    const std::vector<MeanPoint> m = RollingMeans({50, 60, 70, 80, 90, 100, 40}, 3);
    ASSERT_EQ(m.size(), 7u);
    const double means[] = {50, 55, 60, 70, 80, 90, 230.0 / 3};
    const size_t firsts[] = {0, 0, 0, 1, 2, 3, 4};
    for (size_t i = 0; i < m.size(); ++i) {
        EXPECT_DOUBLE_EQ(m[i].mean, means[i]) << i;
        EXPECT_EQ(m[i].first, firsts[i]) << i;
    }
    EXPECT_TRUE(RollingMeans({}, 5).empty());
    // Five sessions at least, a twelfth of a long run.
    EXPECT_EQ(RollingWindow(1), 5);
    EXPECT_EQ(RollingWindow(71), 5);
    EXPECT_EQ(RollingWindow(72), 6);
    EXPECT_EQ(RollingWindow(100000), 8333);

    Session a, b;
    a.DateText = "01/09/26";
    b.DateText = "15/09/26";
    b.ExerciseCode = "TABLX_2_9-15";
    b.RightCount = 18;
    b.QuestionCount = 20;
    EXPECT_EQ(MeanText(a, b, 78.9, 5), "dal 01/09/26 al 15/09/26: media 78% di 5 sedute");
    EXPECT_EQ(MeanText(b, b, 90, 3), "il 15/09/26: media 90% di 3 sedute");
    EXPECT_EQ(MeanText(b, b, 90, 1), "15/09/26 - TABLX_2_9-15 - 18/20 (90%)");
}

TEST(ProgressRows, OneForEachExerciseByProgramThenLevelWithItsNumbersAndTrend) {
    const Progress p = BuildProgress({Bytes({
        Record("01/12/26", "TABLX_2_9-15", 10, 20),  // 50
        Record("01/12/26", "ADDIZIONI_10", 5, 10),   // 50
        Record("02/12/26", "TABLX_2_9-15", 12, 20),  // 60
        Record("02/12/26", "ADDIZIONI_3", 9, 10),    // 90
        Record("03/12/26", "TABLX_2_9-15", 14, 20),  // 70
        Record("03/12/26", "CONTAR+1_30", 4, 4),     // 100
        Record("04/12/26", "TABLX_2_9-15", 15, 20),  // 75
        Record("05/12/26", "TABLX_2_9-15", 16, 20),  // 80
        Record("06/12/26", "TABLX_2_9-20", 19, 20),  // 95, the same exercise with more time
        Record("07/12/26", "ADDIZIONI_3", 7, 8),     // 87
        Record("08/12/26", "TABLX_2_9-15", 18, 20),  // 90
    })});
    const std::vector<FamilyRow> rows = p.Rows({});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].family, "CONTAR+1");
    EXPECT_EQ(rows[1].family, "TABLX_2_9");
    EXPECT_EQ(rows[2].family, "ADDIZIONI_3");
    EXPECT_EQ(rows[3].family, "ADDIZIONI_10");

    // 50 60 70 75 80 95 90: 104 of 140, mean 520 / 7 = 74; the last five 82/100 against the two
    // before, 22/40: a rise of 0.27 - 0.0175 over a bound of 0.164.
    const FamilyRow& tab = rows[1];
    EXPECT_EQ(tab.sessions, 7);
    EXPECT_EQ(tab.right, 104);
    EXPECT_EQ(tab.questions, 140);
    EXPECT_EQ(tab.averagePercent, 74);
    EXPECT_EQ(tab.bestPercent, 95);
    EXPECT_EQ(tab.lastGrade, 4);  // 90%
    EXPECT_EQ(tab.trend, Trend::Improving);
    EXPECT_EQ(TrendText(tab.trend), "in miglioramento");

    // 90 and 87: mean 88 (88.5 cut), the last grade that of 87%, too few sessions for a trend.
    const FamilyRow& add = rows[2];
    EXPECT_EQ(add.sessions, 2);
    EXPECT_EQ(add.right, 16);
    EXPECT_EQ(add.questions, 18);
    EXPECT_EQ(add.averagePercent, 88);
    EXPECT_EQ(add.bestPercent, 90);
    EXPECT_EQ(add.lastGrade, 3);
    EXPECT_EQ(add.trend, Trend::None);
    EXPECT_EQ(TrendText(add.trend), "");

    // Only the level 10 additions need practice: a mean of 50%, and its one grade a 1.
    std::vector<bool> weak;
    for (const FamilyRow& r : rows) weak.push_back(r.needsPractice);
    EXPECT_EQ(weak, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(ToPractiseSentence(rows), "Da esercitare: Addizioni, livello 10.");

    // One program, one operation.
    const std::vector<FamilyRow> quattro = p.Rows({ProgramId::Quattro, Operation::None});
    ASSERT_EQ(quattro.size(), 2u);
    const std::vector<FamilyRow> tables = p.Rows({ProgramId::Tabelline, Operation::None});
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].sessions, 7);
    EXPECT_TRUE(p.Rows({ProgramId::Quattro, Operation::Sottrazioni}).empty());
    EXPECT_TRUE(p.Rows({ProgramId::Frazioni, Operation::None}).empty());
}

TEST(ProgressRows, FollowTheProgramsAndTheirSetupWindowsOrder) {
    // Every program's exercises given in an order of their own.
    const char* const codes[] = {"FRAZ6_3-30", "ULMO_P1-20", "TABL:_2_2-15", "ULMO_C2-20", "DIVISIONI_1", "TABLOID",
                                 "ULMO_C1-20", "TABLX_3_8-15", "CONTAR-2_30", "ADDIZIONI_9", "FRAZ2_1-30", "DIECI_3-20",
                                 "TABLX_2_9-15", "MOLTIPL_6", "CONTAR+3_30", "SOTTRAZ_1", "ULMO_L9-20", "TABL:_2_9-15",
                                 "ADDIZIONI_2", "CONTAR+1_30", "TABLX_3_5-15", "FRAZ1_6-30", "TABLR_2_9-15",
                                 "CONTARR3_0", "TABLR_2_5-0", "CONTARR1_30"};
    std::vector<ResultRecord> records;
    for (const char* c : codes) records.push_back(Record("01/12/26", c, 9, 10));
    QStringList order;
    for (const FamilyRow& r : BuildProgress({Bytes(records)}).Rows({})) order << QString::fromLatin1(r.family);
    EXPECT_EQ(order, (QStringList{"CONTAR+1", "CONTAR+3", "CONTAR-2", "CONTARR1", "CONTARR3",
                                  "TABLX_2_9", "TABLX_3_5", "TABLX_3_8", "TABL:_2_2", "TABL:_2_9", "TABLR_2_5",
                                  "TABLR_2_9", "TABLOID",
                                  "ADDIZIONI_2", "ADDIZIONI_9", "SOTTRAZ_1", "MOLTIPL_6", "DIVISIONI_1",
                                  "DIECI_3", "ULMO_L9", "ULMO_C1", "ULMO_C2", "ULMO_P1",
                                  "FRAZ1_6", "FRAZ2_1", "FRAZ6_3"}));
}

TEST(ProgressRows, ThoseUnderThePassBandOrLastGradedOneAreNamedToPractise) {
    struct Case {
        std::vector<int> rights;  // of 10 questions, oldest first
        bool weak;
    };
    const Case cases[] = {
        {{7, 7, 7}, false},      // a mean of 70%, every grade a 2
        {{8, 5, 7}, true},       // a mean of 66%, the last grade a 2
        {{10, 10, 6}, true},     // a mean of 86%, but the last grade a 1
        {{6, 6, 10}, false},     // a mean of 73%, the last grade a 5
    };
    for (const Case& c : cases) {
        std::vector<ResultRecord> records;
        for (int r : c.rights) records.push_back(Record("01/12/26", "SOTTRAZ_2", r, 10));
        const std::vector<FamilyRow> rows = BuildProgress({Bytes(records)}).Rows({});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].needsPractice, c.weak) << ::testing::PrintToString(c.rights);
    }

    std::vector<FamilyRow> rows(5);
    const char* const families[] = {"TABLX_7_7", "SOTTRAZ_2", "FRAZ4_7", "DIECI_1", "ULMO_C4"};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].family = families[i];
        rows[i].needsPractice = i != 2;
    }
    EXPECT_EQ(ToPractiseSentence(rows), "Da esercitare: Tabellina del 7: moltiplicazioni; Sottrazioni, livello 2; "
                                        "Per 10, 100, 1000, livello 1; Equivalenze di capacit\u00E0, livello 4.");
    EXPECT_EQ(ToPractiseSentence(rows, 2), "Da esercitare: Tabellina del 7: moltiplicazioni; Sottrazioni, livello 2; "
                                           "e altri 2 esercizi segnati nella tabella.");
    EXPECT_EQ(ToPractiseSentence(rows, 3), "Da esercitare: Tabellina del 7: moltiplicazioni; Sottrazioni, livello 2; "
                                           "Per 10, 100, 1000, livello 1; e un altro esercizio segnato nella tabella.");
    for (FamilyRow& r : rows) r.needsPractice = false;
    EXPECT_EQ(ToPractiseSentence(rows), "Da esercitare: niente in particolare.");
}

TEST(ColumnOperations, TwoBarsForEachOperationAndWhatNeedsPractice) {
    const Progress p = BuildProgress({Bytes({
        Record("01/12/26", "ADDIZIONI_3", 30, 40, 2, 5, 0, 1, 1),
        Record("02/12/26", "ADDIZIONI_4", 30, 40, 1, 15, 1, 3, 1),
        Record("02/12/26", "SOTTRAZ_2", 20, 30, 4, 10, 0, 0, 1),
        Record("03/12/26", "MOLTIPL_6", 20, 20, 0, 26, 0, 22, 1),
        Record("04/12/26", "DIVISIONI_9", 8, 9, 5, 3, 2, 20, 1),  // more carries wrong than tried
        Record("05/12/26", "DIVISIONI_9", 8, 9, 1, 24, 0, 0, 1),
        Record("05/12/26", "TABLX_2_9-15", 8, 9, 7, 7, 7, 7, 0),  // no column operation
    })});
    const auto columns = p.Columns({});
    const ColumnErrors& add = columns[static_cast<size_t>(Operation::Addizioni)];
    EXPECT_EQ(add.carryErrors, 3);
    EXPECT_EQ(add.carryTries, 20);
    EXPECT_EQ(add.placementErrors, 1);
    EXPECT_EQ(add.placementTries, 4);
    // 3 of 20 carries; 1 wrong in 4 alignments says nothing yet.
    EXPECT_EQ(PracticeSentence(add), "Nelle addizioni servono pi\u00F9 esercizi sui riporti.");

    const ColumnErrors& sub = columns[static_cast<size_t>(Operation::Sottrazioni)];
    EXPECT_EQ(sub.carryErrors, 4);
    EXPECT_EQ(sub.carryTries, 10);
    EXPECT_EQ(sub.placementTries, 0);
    EXPECT_EQ(PracticeSentence(sub), "Nelle sottrazioni le prove sono ancora poche per un consiglio.");

    EXPECT_EQ(PracticeSentence(columns[static_cast<size_t>(Operation::Moltiplicazioni)]),
              "Nelle moltiplicazioni nessun errore n\u00E9 nei riporti n\u00E9 nella virgola.");

    // The impossible counters of the first division say nothing; its placements still count:
    // 1 of 24 carries (4%) against 2 of 20 commas (10%).
    const ColumnErrors& div = columns[static_cast<size_t>(Operation::Divisioni)];
    EXPECT_EQ(div.carryErrors, 1);
    EXPECT_EQ(div.carryTries, 24);
    EXPECT_EQ(div.placementErrors, 2);
    EXPECT_EQ(div.placementTries, 20);
    EXPECT_EQ(PracticeSentence(div), "Nelle divisioni servono pi\u00F9 esercizi sulla virgola.");

    // One operation chosen: the others have nothing.
    const auto onlyAdd = p.Columns({ProgramId::Quattro, Operation::Addizioni});
    EXPECT_TRUE(onlyAdd[static_cast<size_t>(Operation::Addizioni)].Any());
    EXPECT_FALSE(onlyAdd[static_cast<size_t>(Operation::Sottrazioni)].Any());
    EXPECT_FALSE(p.Columns({ProgramId::Tabelline, Operation::None})[0].Any());
}

TEST(ColumnOperations, OnlyPartsTriedTwentyTimesSpeakAndEqualSharesNeedBoth) {
    struct Case {
        Operation operation;
        int64_t carryErrors, carryTries, placementErrors, placementTries;
        const char* sentence;
    };
    const Case cases[] = {
        {Operation::Divisioni, 1, 20, 2, 40, "Nelle divisioni servono esercizi sia sui riporti sia sulla virgola."},
        {Operation::Sottrazioni, 2, 20, 5, 30, "Nelle sottrazioni servono pi\u00F9 esercizi sull'incolonnamento."},
        {Operation::Sottrazioni, 0, 30, 3, 10, "Nelle sottrazioni nessun errore nei prestiti."},
        {Operation::Moltiplicazioni, 5, 19, 0, 25, "Nelle moltiplicazioni nessun errore nella virgola."},
        {Operation::Addizioni, 1, 4, 0, 0, "Nelle addizioni le prove sono ancora poche per un consiglio."},
        {Operation::Addizioni, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        ColumnErrors e;
        e.operation = c.operation;
        e.carryErrors = c.carryErrors;
        e.carryTries = c.carryTries;
        e.placementErrors = c.placementErrors;
        e.placementTries = c.placementTries;
        EXPECT_EQ(PracticeSentence(e), QString::fromUtf8(c.sentence));
    }
}

// Two sessions' carries at the largest 32-bit counts: their sums' products do not fit in 64
// bits. Every carry was wrong and two placements in 4 294 967 294: the carries need practice.
TEST(ColumnOperations, CountersNearTheirLimitsAreComparedWithoutOverflow) {
    constexpr int Most = 2147483647;
    const Progress p = BuildProgress({Bytes({Record("01/12/26", "ADDIZIONI_3", 5, 10, Most, Most, 1, Most, 1),
                                             Record("02/12/26", "ADDIZIONI_3", 5, 10, Most, Most, 1, Most, 1)})});
    const ColumnErrors add = p.Columns({})[static_cast<size_t>(Operation::Addizioni)];
    EXPECT_EQ(add.carryErrors, 4294967294);
    EXPECT_EQ(add.placementErrors, 2);
    EXPECT_EQ(PracticeSentence(add), "Nelle addizioni servono pi\u00F9 esercizi sui riporti.");
}
