// The progress window's data, from small results files and without a widget.
#include "launcher_fixture.h"
#include "progress.h"

#include <QDir>
#include <gtest/gtest.h>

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
    std::vector<int> percents;
    Trend trend;
};

void PrintTo(const TrendCase& c, std::ostream* os) { *os << c.name; }

class Trends : public ::testing::TestWithParam<TrendCase> {};

TEST_P(Trends, CompareTheLastFiveWithTheFiveBefore) { EXPECT_EQ(TrendOf(GetParam().percents), GetParam().trend); }

INSTANTIATE_TEST_SUITE_P(
    Percents, Trends,
    ::testing::Values(TrendCase{"FiveSessionsHaveNone", {10, 20, 30, 40, 90}, Trend::None},
                      // One session before the last five: 60 against 50.
                      TrendCase{"SixUp", {50, 60, 60, 60, 60, 60}, Trend::Improving},
                      TrendCase{"FourPointsIsSteady", {60, 64, 64, 64, 64, 64}, Trend::Steady},
                      TrendCase{"FivePointsIsUp", {60, 65, 65, 65, 65, 65}, Trend::Improving},
                      // Means 74.8 against 70: not quite 5 points.
                      TrendCase{"MeansAreNotRoundedUp", {70, 75, 75, 75, 75, 74}, Trend::Steady},
                      TrendCase{"TenDown", {90, 90, 90, 90, 90, 85, 85, 85, 85, 85}, Trend::Declining},
                      TrendCase{"TenSlightlyDown", {90, 90, 90, 90, 90, 86, 86, 86, 86, 86}, Trend::Steady},
                      // 53 against the five 50s before; counting the two 100s as well would make it a fall.
                      TrendCase{"OlderSessionsDoNotCount", {100, 100, 50, 50, 50, 50, 50, 53, 53, 53, 53, 53}, Trend::Steady}),
    [](const auto& info) { return std::string(info.param.name); });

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

    // 50 60 70 75 80 95 90: 104 of 140, mean 520 / 7 = 74; the last five (82) against the two before (55).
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

    // One program, one operation.
    const std::vector<FamilyRow> quattro = p.Rows({ProgramId::Quattro, Operation::None});
    ASSERT_EQ(quattro.size(), 2u);
    const std::vector<FamilyRow> tables = p.Rows({ProgramId::Tabelline, Operation::None});
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].sessions, 7);
    EXPECT_TRUE(p.Rows({ProgramId::Quattro, Operation::Sottrazioni}).empty());
    EXPECT_TRUE(p.Rows({ProgramId::Frazioni, Operation::None}).empty());
}

TEST(ColumnOperations, TwoBarsForEachOperationAndWhatNeedsPractice) {
    const Progress p = BuildProgress({Bytes({
        Record("01/12/26", "ADDIZIONI_3", 30, 40, 2, 5, 0, 1, 1),
        Record("02/12/26", "ADDIZIONI_4", 30, 40, 1, 15, 1, 3, 1),
        Record("02/12/26", "SOTTRAZ_2", 20, 30, 4, 10, 0, 0, 1),
        Record("03/12/26", "MOLTIPL_6", 20, 20, 0, 6, 0, 2, 1),
        Record("04/12/26", "DIVISIONI_9", 8, 9, 5, 3, 2, 4, 1),  // more carries wrong than tried
        Record("05/12/26", "DIVISIONI_9", 8, 9, 1, 4, 0, 0, 1),
        Record("05/12/26", "TABLX_2_9-15", 8, 9, 7, 7, 7, 7, 0),  // no column operation
    })});
    const auto columns = p.Columns({});
    const ColumnErrors& add = columns[static_cast<size_t>(Operation::Addizioni)];
    EXPECT_EQ(add.carryErrors, 3);
    EXPECT_EQ(add.carryTries, 20);
    EXPECT_EQ(add.placementErrors, 1);
    EXPECT_EQ(add.placementTries, 4);
    // 3 of 20 carries (15%) against 1 of 4 alignments (25%).
    EXPECT_EQ(PracticeSentence(add), "Nelle addizioni servono pi\u00F9 esercizi sull'incolonnamento.");

    const ColumnErrors& sub = columns[static_cast<size_t>(Operation::Sottrazioni)];
    EXPECT_EQ(sub.carryErrors, 4);
    EXPECT_EQ(sub.carryTries, 10);
    EXPECT_EQ(sub.placementTries, 0);
    EXPECT_EQ(PracticeSentence(sub), "Nelle sottrazioni servono pi\u00F9 esercizi sui prestiti.");

    EXPECT_EQ(PracticeSentence(columns[static_cast<size_t>(Operation::Moltiplicazioni)]),
              "Nelle moltiplicazioni nessun errore n\u00E9 nei riporti n\u00E9 nella virgola.");

    // The impossible counters of the first division say nothing; its placements still count.
    const ColumnErrors& div = columns[static_cast<size_t>(Operation::Divisioni)];
    EXPECT_EQ(div.carryErrors, 1);
    EXPECT_EQ(div.carryTries, 4);
    EXPECT_EQ(div.placementErrors, 2);
    EXPECT_EQ(div.placementTries, 4);
    EXPECT_EQ(PracticeSentence(div), "Nelle divisioni servono pi\u00F9 esercizi sulla virgola.");

    // One operation chosen: the others have nothing.
    const auto onlyAdd = p.Columns({ProgramId::Quattro, Operation::Addizioni});
    EXPECT_TRUE(onlyAdd[static_cast<size_t>(Operation::Addizioni)].Any());
    EXPECT_FALSE(onlyAdd[static_cast<size_t>(Operation::Sottrazioni)].Any());
    EXPECT_FALSE(p.Columns({ProgramId::Tabelline, Operation::None})[0].Any());
}

TEST(ColumnOperations, EqualSharesNeedBothAndNothingTriedSaysNothing) {
    ColumnErrors e;
    e.operation = Operation::Divisioni;
    e.carryErrors = 1;
    e.carryTries = 4;
    e.placementErrors = 2;
    e.placementTries = 8;
    EXPECT_EQ(PracticeSentence(e), "Nelle divisioni servono esercizi sia sui riporti sia sulla virgola.");
    EXPECT_EQ(PracticeSentence(ColumnErrors{}), "");
}
