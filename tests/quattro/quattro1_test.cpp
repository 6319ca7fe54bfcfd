// The setup window: the choice restored from slot 2 of record 3 and stored there again, the
// level lists, what OK starts, and a settings file that cannot be read.
#include "quattrotest.h"

namespace {

// Checks that one stored number survives the round trip through the setup window: tens for the
// operation, units for the level. A test that needs particular settings prepares lm1.ini before
// Open, because the choice is restored while the window opens. It then clicks the radio groups and
// OK, and reads the effects from the widgets, the session, the file bytes and the lists of shown
// errors. In a Restored row, stored is the input and the other fields are what the window must
// show for it.
struct Restored {
    int32_t stored;
    int operation;
    int levelIndex;
    int levels;
    const char* levelText;
    const char* code;
};

// Googletest builds a new fixture for each row, so no row sees the settings or the window of
// another.
class RestoreTest : public QuattroTest, public ::testing::WithParamInterface<Restored> {};

}  // namespace

TEST_P(RestoreTest, StoredChoiceSelectsOperationAndLevel) {
    const Restored& r = GetParam();
    Settings(r.stored);
    Open();
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(Win1().RadioGroup1->ItemIndex(), r.operation);
    EXPECT_EQ(Win1().RadioGroup2->Count(), r.levels);
    EXPECT_EQ(Win1().RadioGroup2->ItemIndex(), r.levelIndex);
    EXPECT_EQ(Win1().RadioGroup2->Button(r.levelIndex)->text(), r.levelText);
    // Opening sets only the operation's name; the level suffix, as in ADDIZIONI_3, is there after
    // OK.
    EXPECT_EQ(program->core.session.ExerciseCode, r.code);
    EXPECT_EQ(program->core.lv.GradeDisplayMode, 1);
    EXPECT_TRUE(program->state.KeysEnabled);
}

// The units count levels from 1, the list from 0: 25 is operation 2, level 5, index 4. A units
// digit of 0 gives the first level, as in 30. Values out of range are limited: 29 asks for level 9
// of 6 and gets index 5, 88 takes the last operation, 3, and -7 falls back to the first of both.
INSTANTIATE_TEST_SUITE_P(
    Slot2, RestoreTest,
    ::testing::Values(Restored{0, 0, 0, 9, "Due cifre senza riporto", "ADDIZIONI"},
                      Restored{25, 2, 4, 6, "Cinque cifre per due (con decimali)", "MOLTIPL"},
                      Restored{30, 3, 0, 9, "Due cifre diviso una", "DIVISIONI"},
                      Restored{29, 2, 5, 6, "Cinque cifre per tre (con decimali)", "MOLTIPL"},
                      Restored{19, 1, 6, 7, "Cifre da incolonnare", "SOTTRAZ"},
                      Restored{88, 3, 7, 9, "Cinque cifre diviso due(con virgola)", "DIVISIONI"},
                      Restored{-7, 0, 0, 9, "Due cifre senza riporto", "ADDIZIONI"}));

TEST_F(QuattroTest, WindowHasItsCaptionAndPicture) {
    Open();
    EXPECT_EQ(Win1().windowTitle(), "LE QUATTRO OPERAZIONI");
    EXPECT_EQ(Win1().Image1->Picture(), "juggler");
    EXPECT_EQ(Win1().RadioGroup1->Items(),
              (QStringList{"Addizioni", "Sottrazioni", "Moltiplicazioni", "Divisioni"}));
    EXPECT_EQ(Win1().RadioGroup2->title(), "Grado di difficoltà");
    EXPECT_EQ(Win1().ok1->text(), "OK  inizia gli esercizi");
}

TEST_F(QuattroTest, ChangingOperationKeepsTheLevelOrTakesTheLast) {
    Settings(9);
    Open();
    Win1().RadioGroup1->Button(2)->click();
    EXPECT_EQ(Win1().RadioGroup2->Count(), 6);
    // The stored 9 selected index 8, which a list of six lacks, so the last one, 5, is taken.
    EXPECT_EQ(Win1().RadioGroup2->ItemIndex(), 5);
    EXPECT_EQ(Win1().RadioGroup2->Button(0)->text(), "Due cifre per una");
    EXPECT_EQ(program->core.session.ExerciseCode, "MOLTIPL");
    Win1().RadioGroup1->Button(0)->click();
    EXPECT_EQ(Win1().RadioGroup2->Count(), 9);
    // The index stays at 5, which nine levels can hold; the earlier 8 is not remembered.
    EXPECT_EQ(Win1().RadioGroup2->ItemIndex(), 5);
    EXPECT_EQ(Win1().RadioGroup2->Button(5)->text(), "Tre cifre (anche decimali)");
    EXPECT_EQ(program->core.session.ExerciseCode, "ADDIZIONI");
}

TEST_F(QuattroTest, OkStoresTheChoiceKeepingEveryOtherByteAndOpensTheSheet) {
    Settings(25);
    const QByteArray before = ReadFile("lm1.ini");
    Open();
    Win1().RadioGroup1->Button(0)->click();
    Win1().RadioGroup2->Button(2)->click();
    // The numbers are the random draws for 58 + 67, units before tens.
    Ok({8, Nine(5), 7, Nine(6)});
    EXPECT_EQ(StoredSlot2(), 3);
    QByteArray expected = before;
    // Record 3 starts at byte 240 and slot 2 lies 8 bytes further, a little-endian 32-bit integer:
    // 3 is operation 0, level 3.
    expected.replace(3 * 80 + 8, 4, QByteArray("\x03\x00\x00\x00", 4));
    EXPECT_EQ(ReadFile("lm1.ini").toHex(), expected.toHex());
    EXPECT_TRUE(Sheet().isVisible());
    EXPECT_FALSE(Win1().isVisible());
    EXPECT_EQ(program->core.session.ExerciseCode, "ADDIZIONI_3");
    EXPECT_EQ(program->state.Level, 3);
    EXPECT_EQ(random.randomized, 1);
    // Nothing left over means the exercise used exactly the draws it was given.
    EXPECT_EQ(random.Left(), 0u);
}

// The program itself builds the sheet after the setup window's first frame.
TEST_F(QuattroTest, OkPressedBeforeTheFirstFrameStillOpensTheSheet) {
    Settings(3);  // additions, level 3
    Open(HiddenWindows::AfterFirstFrame);
    // Makes sure OK really comes before the sheet exists; otherwise the test would repeat the
    // ordinary case.
    EXPECT_EQ(program->sheet, nullptr);
    Ok({8, Nine(5), 7, Nine(6)});
    EXPECT_TRUE(Sheet().isVisible());
    EXPECT_FALSE(Win1().isVisible());
    EXPECT_EQ(random.Left(), 0u);
}

TEST_F(QuattroTest, SubtractionLevelThreeStartsASession) {
    Settings(0);
    Open();
    Win1().RadioGroup1->Button(1)->click();
    Win1().RadioGroup2->Button(2)->click();
    Ok({3, 0, 3, 8, 7, 0});  // 503 - 278
    // Operation 1 and level 3: 1 * 10 + 3.
    EXPECT_EQ(StoredSlot2(), 13);
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_TRUE(Sheet().isVisible());
    EXPECT_FALSE(Win1().isVisible());
    EXPECT_EQ(program->core.session.ExerciseCode, "SOTTRAZ_3");
    EXPECT_EQ(random.Left(), 0u);
    EXPECT_EQ(Model().Cell(14, 3), "5");
}

TEST_F(QuattroTest, MissingSettingsFileLeavesTheLevelsEmptyAndOkStartsNothing) {
    Remove("lm1.ini");
    Open();
    ASSERT_EQ(errors.shown, std::vector<std::string>{"lm1.ini: il file non esiste"});
    EXPECT_EQ(Win1().RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Win1().RadioGroup2->Count(), 0);
    EXPECT_EQ(program->core.session.ExerciseCode, "");
    EXPECT_EQ(program->core.lv.GradeDisplayMode, 0);
    EXPECT_TRUE(program->state.KeysEnabled);
    Win1().RadioGroup1->Button(1)->click();
    EXPECT_EQ(Win1().RadioGroup2->Count(), 7);
    // Choosing an operation fills its list, but with no earlier level to keep, none is selected.
    EXPECT_EQ(Win1().RadioGroup2->ItemIndex(), -1);
    Ok();
    EXPECT_EQ(errors.shown.size(), 2u);
    EXPECT_FALSE(Sheet().isVisible());
    EXPECT_TRUE(Win1().isVisible());
}

TEST_F(QuattroTest, ShortSettingsFileIsExtendedAndOkWithoutALevelTakesLevelOne) {
    WriteFile("lm1.ini", QByteArray(2 * 80, '\x11'));
    Open();
    EXPECT_EQ(errors.shown.size(), 1u);
    Ok({0, 0, 0, 0});
    // The file held records 0 and 1 only; storing into record 3 makes it four records long, 320
    // bytes.
    EXPECT_EQ(ReadFile("lm1.ini").size(), 4 * 80);
    EXPECT_EQ(StoredSlot2(), 1);
    EXPECT_EQ(Win1().RadioGroup2->ItemIndex(), 0);
    EXPECT_TRUE(Sheet().isVisible());
    EXPECT_EQ(program->core.session.ExerciseCode, "ADDIZIONI_1");
}

TEST_F(QuattroTest, F1OpensTheTopicOfTheFourOperations) {
    Open();
    Win1().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Win1()));
    QTest::keyClick(&Win1(), Qt::Key_F1);
    EXPECT_EQ(help.topics, std::vector<std::string>{"vd0help.hlp#11"});
}

TEST_F(QuattroTest, ExitStoresNothingAndEndsTheProgram) {
    Settings(25);
    const QByteArray before = ReadFile("lm1.ini");
    Open();
    QTest::mouseClick(Win1().esc1, Qt::LeftButton);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(ReadFile("lm1.ini"), before);
}
