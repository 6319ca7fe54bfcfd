// The times tables program driven as the pupil drives it: the setup window restored from and
// stored into record 4, the quiz with scripted draws, typed answers, the countdown and the
// schema of products, and the recorded session.
#include "core/answers.h"
#include "core/results.h"
#include "support/testsupport.h"
#include "tabprogram.h"

#include <QDateTime>
#include <QImage>
#include <QRadioButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

// Each test follows one order: the record is written first, then Open builds the program and its
// setup window, Start scripts the draws and presses OK, and Type answers. The question is built
// from scripted draws, so a test that scripts too few fails inside ScriptedRandom.
class TabTest : public SessionTest {
protected:
    // lm1.ini with record 4 set to these slots and a recognisable pattern elsewhere.
    void Settings(std::initializer_list<std::pair<int, int32_t>> slotValues) {
        // 12 records of 80 bytes. Record 4 therefore occupies bytes 320 to 399, and its slot n, a
        // 32-bit value, begins at byte 320 + 4 * n.
        QByteArray file(960, '\0');
        // The period 251 does not divide evenly into records, so neighbouring records differ:
        // record 3 begins with 240 and record 5 with 149. Bytes written into the wrong record
        // would show in a comparison of the whole file.
        for (int i = 0; i < 960; ++i) file[i] = static_cast<char>(i % 251);
        file.replace(4 * 80, 80, SettingsBytes(slotValues));
        // bytes of record 4 that tab does not use keep a pattern too
        for (int i = 0; i < 4; ++i) file[4 * 80 + i] = static_cast<char>(0xA0 + i);
        // Slots 1 to 4 fill bytes 4 to 19: seconds per answer, first table, last table and kind.
        // Whatever a test passes for slot 0 or for slots from 5 on is overwritten by these
        // patterns.
        for (int i = 20; i < 80; ++i) file[4 * 80 + i] = static_cast<char>(i);
        WriteFile("lm1.ini", file);
    }
    // On a second call the new program is built before the assignment destroys the old one. Tests
    // that need the old one gone first call program.reset() themselves.
    void Open(HiddenWindows quiz = HiddenWindows::Now) {
        program = std::make_unique<TabProgram>(ctx, quiz);
        program->setup->show();
    }
    Ttab2f& Win2() { return *program->setup; }
    // Valid once the quiz exists. With HiddenWindows::AfterFirstFrame the pointer is still null
    // right after Open, so the test must let events run or press OK first.
    Ttab1f& Quiz() { return *program->quiz; }
    // OK in the setup window, with the first question's draws scripted.
    void Start(int multiplier, int tableDraw) {
        // The multiplier is used as drawn, while the table draw is an offset from the first table:
        // with tables 3 to 5, Start(4, 2) asks 5 x 4. Both must be queued before the click,
        // because the click itself makes the first question.
        random.Push({multiplier, tableDraw});
        QTest::mouseClick(Win2().BitBtn1, Qt::LeftButton);
        // A failed ASSERT here leaves this helper but not the test that called it, so the test's
        // later lines still run.
        ASSERT_TRUE(Quiz().isVisible());
    }
    // There is no Return key: an answer is judged as soon as it has as many characters as the
    // expected one. The last character may thus run the feedback and draw the next question before
    // this returns, so those draws must be pushed beforehand.
    void Type(const char* text) { QTest::keyClicks(Quiz().Edit1, text); }
    // Takes column before row, the reverse of QTableWidget::item. Both count from 0, so the cell
    // holds (col + 1) x (row + 1): Cell(1, 6) is 2 x 7 = 14.
    QString Cell(int col, int row) { return Quiz().StringGrid1->item(row, col)->text(); }
    // Being a member of the derived fixture, it is destroyed before the context, the fakes and the
    // working directory that SessionTest holds.
    std::unique_ptr<TabProgram> program;
};

}  // namespace

TEST_F(TabTest, RecordOfZerosOpensAtMultiplicationsFromTwoWithoutSchemaOrTimeLimit) {
    Open();
    // The stored 0 is not shown as it is: both ends of the range come up as 2, so pressing OK from
    // here asks the table of 2.
    EXPECT_EQ(Win2().SpinEdit1->value(), 2);
    EXPECT_EQ(Win2().SpinEdit2->value(), 2);
    EXPECT_EQ(Win2().RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Win2().schemabutton->text(), "Disattivata");
    EXPECT_EQ(Win2().GroupBox1->title(), "Nessun limite di tempo per le risposte");
    EXPECT_EQ(Win2().windowTitle(), "TABELLINE");
}

TEST_F(TabTest, StoredDivisionWithSchemaAndTimeAreRestored) {
    // The kind in slot 4 joins two choices: 1 for division and 2 for the schema, so 3 turns on
    // both.
    Settings({{1, 45}, {2, 3}, {3, 5}, {4, 3}});
    Open();
    EXPECT_EQ(Win2().SpinEdit1->value(), 3);
    EXPECT_EQ(Win2().SpinEdit2->value(), 5);
    EXPECT_EQ(Win2().RadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(Win2().schemabutton->text(), "Attivata");
    EXPECT_EQ(Win2().GroupBox1->SpinEditTime->value(), 45);
    EXPECT_FALSE(Win2().GroupBox1->SpinEditTime->isHidden());
}

// The program itself builds the quiz only after the setup window's first frame.
TEST_F(TabTest, QuizBuiltAfterTheFirstFrameWaitsHiddenForOk) {
    Open(HiddenWindows::AfterFirstFrame);
    EXPECT_EQ(program->quiz, nullptr);
    // QTRY_VERIFY keeps the event loop running while it waits, which is what lets the first frame
    // be drawn and the quiz be built.
    QTRY_VERIFY(program->quiz != nullptr);
    EXPECT_FALSE(Quiz().isVisible());
    Start(3, 0);
    EXPECT_EQ(Quiz().Panel1->Caption(), "Quanto fa 2 per 3 ?");
}

TEST_F(TabTest, OkPressedBeforeTheFirstFrameStillOpensTheQuiz) {
    Open(HiddenWindows::AfterFirstFrame);
    // No event loop has been run between Open and this click, so pressing OK has to bring the quiz
    // into being itself. Start checks that it is visible.
    Start(3, 0);
    EXPECT_EQ(Quiz().Panel1->Caption(), "Quanto fa 2 per 3 ?");
    EXPECT_FALSE(Win2().isVisible());
    random.Push({2, 0, 0});  // praise, then the next question
    QTest::keyClicks(Quiz().Edit1, "6");
    EXPECT_EQ(program->core.session.RightCount, 1);
}

TEST_F(TabTest, KindOutsideTheListSelectsAnItemOfIt) {
    Settings({{4, 7}});
    Open();
    EXPECT_EQ(Win2().RadioGroup1->ItemIndex(), 1);
    // The first program is still open while the file is rewritten. The second Open must read the
    // new record and not carry over the earlier choice.
    Settings({{4, -4}});
    Open();
    EXPECT_EQ(Win2().RadioGroup1->ItemIndex(), 0);
}

TEST_F(TabTest, MissingSettingsFileKeepsTheDesignValuesAndOkStartsNothing) {
    Remove("lm1.ini");
    Open();
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0], "lm1.ini: il file non esiste");
    EXPECT_EQ(Win2().SpinEdit1->value(), 2);
    EXPECT_EQ(Win2().SpinEdit2->value(), 9);
    EXPECT_EQ(Win2().GroupBox1->SpinEditTime->value(), 15);
    EXPECT_EQ(Win2().GroupBox1->title(), "tempo per le risposte");
    // Start cannot be used here, since it expects the quiz to appear. OK fails on the missing file
    // with a second error, and the program stops before drawing anything, so the quiz stays
    // hidden.
    QTest::mouseClick(Win2().BitBtn1, Qt::LeftButton);
    EXPECT_EQ(errors.shown.size(), 2u);
    EXPECT_FALSE(Quiz().isVisible());
    EXPECT_TRUE(Win2().isVisible());
    EXPECT_EQ(random.asked.size(), 0u);
}

TEST_F(TabTest, SettingsFileTooShortFailsAtStartButOkWritesTheRecordInPlaceAndStarts) {
    const QByteArray head(330, '\x11');  // ends ten bytes into record 4
    WriteFile("lm1.ini", head);
    Open();
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(Win2().GroupBox1->title(), "tempo per le risposte");
    // The record could not be read, so OK stores and uses the design values: tables 2 to 9 and 15
    // seconds.
    Start(0, 0);
    EXPECT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(program->core.session.ExerciseCode, "TABLX_2_9-15");
    const QByteArray file = ReadFile("lm1.ini");
    // Record 4 now ends the file: 4 * 80 + 80 = 400. The four records before it keep their bytes,
    // and the ten bytes of the partial record are replaced along with the rest of it.
    ASSERT_EQ(file.size(), 400);
    EXPECT_EQ(file.left(320), head.left(320));
    EXPECT_EQ(file.mid(320).toHex(), SettingsBytes({{1, 15}, {2, 2}, {3, 9}, {4, 0}}).toHex());
    EXPECT_TRUE(Quiz().timepanel->isVisible());
}

TEST_F(TabTest, RangeGivenBackwardsIsExchangedShownAndStoredWithEveryOtherByteKept) {
    Settings({{1, 15}, {2, 8}, {3, 3}, {4, 0}});
    // Taken before Open, so that anything the program changes, at start or on OK, shows up against
    // it.
    const QByteArray before = ReadFile("lm1.ini");
    Open();
    Start(0, 0);
    EXPECT_EQ(Win2().SpinEdit1->value(), 3);
    EXPECT_EQ(Win2().SpinEdit2->value(), 8);
    EXPECT_EQ(program->core.session.ExerciseCode, "TABLX_3_8-15");
    QByteArray expected = before;
    // The 16 bytes go in at byte 4 of the record, so slot 0 of this helper's data lands on slot 1
    // of the record, and so on to slot 4. All other bytes must still equal the earlier copy.
    expected.replace(4 * 80 + 4, 16, SettingsBytes({{0, 15}, {1, 3}, {2, 8}, {3, 0}}).left(16));
    EXPECT_EQ(ReadFile("lm1.ini").toHex(), expected.toHex());
}

TEST_F(TabTest, SchemaWithDivisionStoresKindThreeAndTimeOffStoresZero) {
    Settings({{1, 0}, {2, 3}, {3, 5}, {4, 0}});
    Open();
    Win2().RadioGroup1->Button(1)->click();
    QTest::mouseClick(Win2().schemabutton, Qt::LeftButton);
    EXPECT_EQ(Win2().schemabutton->text(), "Attivata");
    // Tables 3 to 5 with draw 0 give table 3, so the question is 3 : 3. The code carries a colon
    // for division, where multiplication has an X, and ends in 0 for no time limit.
    Start(1, 0);
    EXPECT_EQ(program->core.session.ExerciseCode, "TABL:_3_5-0");
    const QByteArray rec = ReadFile("lm1.ini").mid(4 * 80, 80);
    EXPECT_EQ(rec.mid(4, 16), SettingsBytes({{0, 0}, {1, 3}, {2, 5}, {3, 3}}).left(16));
    EXPECT_FALSE(Quiz().timepanel->isVisible());
}

// A screen wider than 4:3: the quiz fills it, its contents and the places set when it is shown
// keep the 4:3 area in the middle, so the question stays beside the schema. At 1920 x 1080 the
// factor is 1080 / 480 = 2.25 and that area is 1440 wide from 240.
TEST_F(TabTest, OnAWideScreenTheQuestionStaysBesideTheSchemaInTheMiddle) {
    // Must come before Open, because the size applies to windows created afterwards.
    SetScreen(1920, 1080);
    Settings({{1, 15}, {2, 2}, {3, 9}, {4, 2}});
    Open();
    Start(3, 0);
    // Positions are taken relative to the quiz window, whatever widget each one sits in. The
    // expected numbers are the design place times 2.25 with the fraction dropped, plus 240 across:
    // 370 gives 832.5, so 832.
    const auto at = [&](QWidget* w) { return w->mapTo(&Quiz(), QPoint(0, 0)); };
    EXPECT_EQ(Quiz().size(), QSize(1920, 1080));
    EXPECT_EQ(at(Quiz().StringGrid1), QPoint(240 + 18, 126));      // design 8, 56
    EXPECT_EQ(at(Quiz().Panel1), QPoint(240 + 832, 504));          // set when shown: 370, 224
    EXPECT_EQ(Quiz().Panel1->size(), QSize(585, 56));              // 260 x 25
    EXPECT_EQ(at(Quiz().Edit1), QPoint(240 + 918, 612));           // 408, 272
    EXPECT_EQ(at(Quiz().stopbtn), QPoint(240 + 1244, 877));        // 553, 390
    EXPECT_EQ(at(Quiz().Image1), QPoint(240 + 1044, 54));          // 464, 24
}

TEST_F(TabTest, ReturnPressesOk) {
    Settings({{2, 2}, {3, 9}});
    Open();
    // The draws are queued by hand because Start would click the button, and here the key alone
    // has to do it. They make 7 x 3, the table being 2 + 5.
    random.Push({3, 5});
    Win2().activateWindow();
    QTest::keyClick(Win2().RadioGroup1->Button(0), Qt::Key_Return);
    EXPECT_TRUE(Quiz().isVisible());
}

TEST_F(TabTest, F1OpensTheTopicOfTheTimesTables) {
    Open();
    Win2().activateWindow();
    // Waits until the window is active, so that the F1 press goes to a window that holds the
    // keyboard.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Win2()));
    QTest::keyClick(&Win2(), Qt::Key_F1);
    EXPECT_EQ(help.topics, std::vector<std::string>{"vd0help.hlp#10"});
}

TEST_F(TabTest, MultiplierIsDrawnFirstThenTheTable) {
    Settings({{2, 3}, {3, 5}});
    Open();
    Start(4, 2);
    // The multiplier is drawn from 11 values, 0 to 10, and the table from as many values as the
    // range has: 5 - 3 + 1 = 3.
    EXPECT_EQ(random.asked, (std::vector<int>{11, 3}));
    EXPECT_EQ(Quiz().Panel1->Caption(), "Quanto fa 5 per 4 ?");
    EXPECT_EQ(Quiz().scorepanel->Caption(), "domande: 0; risposte esatte: 0");
}

TEST_F(TabTest, TwoDigitProductWaitsForTheSecondDigitThenPraises) {
    Settings({{2, 7}, {3, 7}});
    Open();
    Start(3, 0);
    Type("2");
    EXPECT_TRUE(feedback.calls.empty());
    random.Push({2, 0, 0});  // praise, then the next question
    Type("1");
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"esatto3"});
    EXPECT_EQ(Quiz().scorepanel->Caption(), "domande: 1; risposte esatte: 1");
    EXPECT_EQ(Quiz().Edit1->text(), "");
    EXPECT_EQ(Quiz().Panel1->Caption(), "Quanto fa 7 per 0 ?");
}

TEST_F(TabTest, LetterForAOneDigitAnswerIsJudgedWrongAtOnce) {
    Settings({{2, 2}, {3, 2}});
    Open();
    Start(3, 0);
    // Two draws suffice, for the next question alone: a wrong answer asks for no praise. A third
    // would stay in the script and shift the draws after it.
    random.Push({1, 0});
    Type("a");
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"errore1||2 x 3 = 6"});
    EXPECT_EQ(program->core.session.WrongCount, 1);
}

TEST_F(TabTest, DivisionByTenExpectsTwoDigits) {
    Settings({{2, 8}, {3, 9}, {4, 1}});
    Open();
    // In a division the drawn multiplier is the answer and the product is the dividend: table 8 +
    // 1 = 9 and multiplier 10 make 90 : 9. The expected 10 has two digits, so the first one typed
    // is not judged yet.
    Start(10, 1);
    EXPECT_EQ(Quiz().Panel1->Caption(), "Quanto fa 90 diviso 9 ?");
    Type("1");
    EXPECT_TRUE(feedback.calls.empty());
    // The first value picks the praise, 0 giving esatto1 as 2 gives esatto3. The other two make
    // the next question, 8 : 8.
    random.Push({0, 1, 0});
    Type("0");
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"esatto1"});
}

TEST_F(TabTest, TimeoutGivesTheEquationAndCountsWrong) {
    Settings({{1, 5}, {2, 7}, {3, 7}});
    Open();
    Start(3, 0);
    EXPECT_TRUE(Quiz().timepanel->isVisible());
    EXPECT_EQ(Quiz().Gauge1->MaxValue(), 5);
    random.Push({5, 0});
    // The timer's handler is called directly, so the test does not wait real seconds. With a limit
    // of 5, five ticks still leave time and the sixth ends the question.
    for (int t = 0; t < 5; ++t) Quiz().Timer1Timer();
    EXPECT_TRUE(feedback.calls.empty());
    Quiz().Timer1Timer();
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"scaduto1|1||7 x 3 = 21"});
    EXPECT_EQ(Quiz().scorepanel->Caption(), "domande: 1; risposte esatte: 0");
    EXPECT_TRUE(Quiz().Timer1->isActive());
}

TEST_F(TabTest, SchemaBlanksTheProductOfTheFactAndWritesItBackAfterTheCheck) {
    Settings({{1, 5}, {2, 7}, {3, 7}, {4, 2}});
    Open();
    Start(3, 0);  // 7 x 3
    auto* grid = Quiz().StringGrid1;
    EXPECT_TRUE(grid->isVisible());
    // 7 x 3 sits at row 6, column 2, and its mirror 3 x 7 at row 2, column 6. Both are blanked,
    // since either would give the answer away.
    EXPECT_EQ(Cell(2, 6), " ");
    EXPECT_EQ(Cell(6, 2), " ");
    EXPECT_EQ(Cell(1, 6), "14");
    EXPECT_EQ(grid->currentRow(), 6);
    EXPECT_EQ(grid->currentColumn(), 2);
    // The selection runs from the top left corner to the fact's cell: 7 rows by 3 columns, as many
    // cells as the product, 21.
    const auto ranges = grid->selectedRanges();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].topRow(), 0);
    EXPECT_EQ(ranges[0].leftColumn(), 0);
    EXPECT_EQ(ranges[0].bottomRow(), 6);
    EXPECT_EQ(ranges[0].rightColumn(), 2);
    random.Push({7, 0});  // a wrong answer draws no praise; 7 x 7 comes next
    Type("20");
    EXPECT_EQ(feedback.Last(), "errore1||7 x 3 = 21");
    EXPECT_EQ(Cell(2, 6), "21");
    EXPECT_EQ(Cell(6, 2), "21");
    // 7 x 7 blanks one cell only, and a timeout writes it back too.
    EXPECT_EQ(Cell(6, 6), " ");
    random.Push({0, 0});  // 7 x 0 comes next
    for (int t = 0; t < 6; ++t) Quiz().Timer1Timer();
    EXPECT_EQ(feedback.Last(), "scaduto1|1||7 x 7 = 49");
    EXPECT_EQ(Cell(6, 6), "49");
    // A zero product hides the grid for this question only.
    EXPECT_FALSE(grid->isVisible());
    random.Push({0, 2, 0});  // praise, then 7 x 2
    Type("0");
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(Cell(1, 6), " ");
}

TEST_F(TabTest, SchemaShowsYellowCellsInGreyLinesAndTheSelectedBlockBlueWithWhiteFigures) {
    Settings({{1, 5}, {2, 7}, {3, 7}, {4, 2}});
    Open();
    Start(3, 0);  // 7 x 3: rows 1 to 7 of columns 1 to 3 selected
    auto* grid = Quiz().StringGrid1;
    // visualItemRect gives coordinates within the viewport, so the viewport is what has to be
    // grabbed for the pixels to match the cells.
    const QImage image = grid->viewport()->grab().toImage();
    const auto cell = [&](int row, int col) { return grid->visualItemRect(grid->item(row, col)); };
    const auto colour = [&](QPoint p) { return image.pixelColor(p).name(); };
    // Cell (1, 1) holds 4 and lies inside the selected 7 by 3 block; cell (8, 8) holds 81 and lies
    // outside it.
    const QRect selected = cell(1, 1), plain = cell(8, 8);
    EXPECT_EQ(colour(selected.topLeft() + QPoint(1, 1)), "#2a62c9");
    EXPECT_EQ(colour(plain.topLeft() + QPoint(1, 1)), "#ffff00");
    // The grid line follows each cell on its right and below it.
    EXPECT_EQ(colour(QPoint(plain.right() + 1, plain.center().y())), "#808080");
    EXPECT_EQ(colour(QPoint(plain.center().x(), plain.bottom() + 1)), "#808080");
    EXPECT_EQ(colour(QPoint(selected.right() + 1, selected.center().y())), "#808080");
    // The figures: white on the selected block ("4"), black on the others ("81").
    int white = 0, black = 0;
    // The limits 220 and 60 keep the backgrounds out of the counts, as the blue has a lightness of
    // about 121 and the yellow about 127. Softened edges of the figures may fall between them, so
    // the test asks for more than 5 pixels and no exact number.
    for (int y = selected.top(); y <= selected.bottom(); ++y)
        for (int x = selected.left(); x <= selected.right(); ++x) white += image.pixelColor(x, y).lightness() > 220;
    for (int y = plain.top(); y <= plain.bottom(); ++y)
        for (int x = plain.left(); x <= plain.right(); ++x) black += image.pixelColor(x, y).lightness() < 60;
    EXPECT_GT(white, 5);
    EXPECT_GT(black, 5);
}

TEST_F(TabTest, DivisionSchemaPointsAtTheDividendWithoutBlanking) {
    Settings({{2, 6}, {3, 6}, {4, 3}});
    Open();
    // The dividend is already in the question and the pupil looks for its column, so 24 stays
    // readable at row 6 - 1 and column 4 - 1.
    Start(4, 0);  // 24 : 6
    auto* grid = Quiz().StringGrid1;
    EXPECT_EQ(Quiz().Panel1->Caption(), "Quanto fa 24 diviso 6 ?");
    EXPECT_EQ(grid->currentRow(), 5);
    EXPECT_EQ(grid->currentColumn(), 3);
    EXPECT_EQ(Cell(3, 5), "24");
    // The question sits right of the grid.
    EXPECT_EQ(Quiz().Panel1->x(), 370);
    // At 640 x 480 the factor is 1, so this is the unscaled place that the wide screen turns into
    // 918, 612.
    EXPECT_EQ(Quiz().Edit1->pos(), QPoint(408, 272));
}

TEST_F(TabTest, StopRecordsTheSessionWithItsCodeCutToTwelve) {
    WritePupil("abc def ghi", "Rossi", "3B");
    // 120 seconds make the full code TABLX_2_9-120, 13 characters long. The record holds 12, so
    // its last digit is lost.
    Settings({{1, 120}, {2, 2}, {3, 9}});
    Open();
    Start(3, 0);  // 2 x 3
    random.Push({0, 1, 1});
    Type("6");
    random.Push({1, 1});
    Type("7");
    // Drops the praise and the error, leaving the grade as the one call to compare.
    feedback.Clear();
    QTest::mouseClick(Quiz().stopbtn, Qt::LeftButton);
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"voto3|0|1|1|2"});
    // The file name is the first 8 characters of the pupil's first line, with spaces turned into
    // underscores: "abc def " becomes abc_def_.
    const auto recs = DecodeResults(ReadFile("abc_def_.rs1"));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].ExerciseCode, "TABLX_2_9-12");
    EXPECT_EQ(recs[0].RightCount, 1);
    // A third question was on the screen when stop was pressed; not having been answered, it is
    // not counted.
    EXPECT_EQ(recs[0].QuestionCount, 2);
    EXPECT_EQ(recs[0].ExtraKind, 0);
    EXPECT_EQ(quits, 1);
}

// ---- The voice

TEST_F(TabTest, WithTheVoiceOnEachQuestionIsSaidAsItAppears) {
    ChooseVoice();
    const struct {
        int table, kind, multiplier;
        const char* said;
    } cases[] = {
        {7, 0, 8, "Quanto fa sette per otto?"},
        {8, 1, 7, "Quanto fa cinquantasei diviso otto?"},
        {6, 0, 0, "Quanto fa sei per zero?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // With the first and last table equal, draw 0 is the one possible table, so each case
        // fixes its question by the multiplier alone.
        Settings({{2, c.table}, {3, c.table}, {4, c.kind}});
        Open();
        Start(c.multiplier, 0);
        EXPECT_EQ(speech.Last(), c.said);
        program.reset();
    }
}

TEST_F(TabTest, WithTheVoiceOnAWrongAnswersExplanationIsSaidThenTheNextQuestion) {
    ChooseVoice();
    SpeakingLibvd1 speaking(voice);
    // The real library takes the place of the recording feedback before the program is opened, so
    // the explanation passes through its own dialog and voice callback.
    ctx.feedback = &RealLibvd1();
    Settings({{2, 7}, {3, 7}});
    Open();
    // The library's dialogs are modal: without the closer, the answer that opens one would wait
    // inside Type for someone to press OK.
    DialogCloser closer;
    Start(8, 0);
    random.Push({3, 0});
    Type("65");
    EXPECT_EQ(closer.closed, 1);
    EXPECT_EQ(speech.said, (std::vector<std::string>{"Quanto fa sette per otto?", "Ops! sette per otto fa cinquantasei",
                                                     "Quanto fa sette per tre?"}));
}

TEST_F(TabTest, WithTheVoiceOffNothingIsSaidThroughAWholeSession) {
    // The library is still connected to the voice, so the silence checked below comes from the
    // voice being off and not from a missing connection.
    SpeakingLibvd1 speaking(voice);
    ctx.feedback = &RealLibvd1();
    WritePupil("Anna");
    Settings({{2, 7}, {3, 7}});
    Open();
    DialogCloser closer;
    Start(8, 0);
    random.Push({3, 0});
    Type("65");
    random.Push({0, 1, 0});
    Type("21");
    QTest::mouseClick(Quiz().stopbtn, Qt::LeftButton);
    EXPECT_EQ(closer.closed, 3);  // the error, the praise, the grade
    EXPECT_TRUE(speech.said.empty());
    EXPECT_EQ(speech.starts, 0);
}

// ---- The record of every answer

// Each answer goes into the pupil's record before its feedback: the fact as asked, what was
// typed, the time from the question (a timeout's too), and the session the stop button recorded.
TEST_F(TabTest, EveryAnswerIsRecordedWithItsFactAndTimeAndTheSessionWithIt) {
    // The log is set up before Open so that the first question is timed too. Its manual clock
    // moves just when the test says so, which makes the recorded milliseconds exact.
    KeepAnswers("tab");
    Settings({{1, 5}, {2, 7}, {3, 7}});
    Open();
    Start(3, 0);  // 7 x 3
    answerClock.Advance(2400);
    random.Push({0, 8, 0});  // the praise, then 7 x 8
    Type("21");
    answerClock.Advance(6100);
    random.Push({0, 0});  // 7 x 0
    Type("54");
    // Calling the timer's handler does not move this clock, so the six seconds are added by hand.
    // The row's 6000 is the log's own measure, not a count of ticks.
    answerClock.Advance(6000);
    random.Push({1, 0});
    for (int t = 0; t < 6; ++t) Quiz().Timer1Timer();
    EXPECT_EQ(feedback.calls, (std::vector<std::string>{"esatto1", "errore1||7 x 8 = 56", "scaduto1|1||7 x 0 = 0"}));
    QTest::mouseClick(Quiz().stopbtn, Qt::LeftButton);
    EXPECT_EQ(AnswerRows(), (std::vector<std::string>{"answer|7x3|21|21|1|1|2400|0", "answer|7x8|54|56|0|1|6100|0",
                                                      "answer|7x0||0|0|1|6000|1"}));
    // The final 1 says the session was recorded, which the stop button brought about. The level is
    // NULL.
    EXPECT_EQ(SessionRows(), std::vector<std::string>{"tab|TABLX_7_7-5|NULL|1"});
}

TEST_F(TabTest, DivisionsAreRecordedAsAsked) {
    KeepAnswers("tab");
    Settings({{2, 7}, {3, 7}, {4, 1}});
    Open();
    Start(8, 0);  // 56 : 7
    random.Push({0, 10, 0});  // 70 : 7
    Type("8");
    random.Push({1, 0});
    Type("11");
    // The fact is kept as dividend and divisor, and the expected value is the multiplier: 10 for
    // 70 : 7. The clock was not moved, so both times are 0.
    EXPECT_EQ(AnswerRows(), (std::vector<std::string>{"answer|56:7|8|8|1|1|0|0", "answer|70:7|11|10|0|1|0|0"}));
    // Stop was not pressed, so the session row is there with its code but marked 0, not recorded.
    EXPECT_EQ(SessionRows(), std::vector<std::string>{"tab|TABL:_7_7-0|NULL|0"});
}

// ---- The review of the facts due

namespace {

class TabReviewTest : public TabTest {
protected:
    static constexpr qint64 Day = 24 * 3600 * 1000;
    // Due: 7 x 8 missed two days ago, 56 : 8 an hour ago. Not due: 9 x 3 in box 2 and 6 x 7 in
    // box 3, both answered well just now.
    void DueFacts() {
        // The dates follow the system's clock and not answerClock, which stands at a fixed time
        // and would put the facts at other distances from today.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The file name has to match the pupil: tests that use these facts write "Anna" as the
        // pupil's first line. For the boxes, a right answer after a miss moves the fact up one:
        // 9x3 has one and reaches box 2, 6x7 has two and reaches box 3.
        WriteFactAnswers(Path("Anna.risposte.db"), {{"tab", "7x8", now - 2 * Day, false},
                                                     {"tab", "56:8", now - 3600 * 1000, false},
                                                     {"tab", "9x3", now - 1000, false},
                                                     {"tab", "9x3", now, true},
                                                     {"tab", "6x7", now - 2 * Day, false},
                                                     {"tab", "6x7", now - 2 * Day + 1000, true},
                                                     {"tab", "6x7", now, true}});
    }
    // The third item exists when the pupil has a record of answers; without one the list ends at
    // Button(1).
    QRadioButton* ReviewItem() { return Win2().RadioGroup1->Button(2); }
};

}  // namespace

TEST_F(TabReviewTest, TheThirdKindIsOfferedOnlyWhenAFactIsDue) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const struct {
        const char* name;
        std::vector<FactAnswer> answers;
        bool enabled;
    } cases[] = {
        {"no record of answers", {}, false},
        {"only right answers", {{"tab", "7x8", now - 1000, true}}, false},
        {"a fact in box 2, due tomorrow", {{"tab", "9x3", now - 1000, false}, {"tab", "9x3", now, true}}, false},
        {"a calculation of contarello", {{"contarello", "7+5", now - 1000, false}}, false},
        {"a fact of quattro's table of 1", {{"quattro", "1x7", now - 1000, false, "partial"}}, false},
        {"a fact of quattro's table of 7", {{"quattro", "7x8", now - 1000, false, "partial"}}, true},
        {"a fact missed", {{"tab", "9x3", now - 1000, false}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the record left by the case before, whose facts would otherwise count in this
        // one.
        Remove("Anna.risposte.db");
        WritePupil("Anna");
        if (!c.answers.empty()) WriteFactAnswers(Path("Anna.risposte.db"), c.answers);
        Open();
        // A pupil without a record of answers sees the two kinds alone.
        if (c.answers.empty()) {
            EXPECT_EQ(Win2().RadioGroup1->Items(),
                      (QStringList{"tabellina della moltiplicazione", "tabellina della divisione"}));
            program.reset();
            continue;
        }
        EXPECT_EQ(Win2().RadioGroup1->Items(),
                  (QStringList{"tabellina della moltiplicazione", "tabellina della divisione",
                               "ripasso delle tabelline da ripassare"}));
        // Read once the window is on the screen.
        EXPECT_FALSE(ReviewItem()->isEnabled());
        QTRY_COMPARE(ReviewItem()->isEnabled(), c.enabled);
        // Where the item should stay disabled, the check above passes at once, perhaps before the
        // record has been read. The short wait and second check catch an item that is enabled
        // late.
        QTest::qWait(20);
        EXPECT_EQ(ReviewItem()->isEnabled(), c.enabled);
        // Being offered does not select the review: the kind restored from the record stays
        // chosen.
        EXPECT_EQ(Win2().RadioGroup1->ItemIndex(), 0);
        program.reset();
    }
}

TEST_F(TabReviewTest, AReviewAsksTheDueFactsFirstAndAMissedOneAgainThreeQuestionsLater) {
    WritePupil("Anna");
    DueFacts();
    Settings({{1, 15}, {2, 2}, {3, 9}, {4, 1}});
    Open();
    QTRY_VERIFY(ReviewItem()->isEnabled());
    QTest::mouseClick(ReviewItem(), Qt::LeftButton);
    ASSERT_EQ(Win2().RadioGroup1->ItemIndex(), 2);
    // No draws are scripted before OK: the first question comes from the due facts, and a draw
    // here would fail the test.
    QTest::mouseClick(Win2().BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(Quiz().isVisible());

    // Each question, what the pupil types, and the feedback. After the listed facts the usual
    // multiplications are drawn.
    const struct {
        const char* question;
        const char* typed;
        bool right;
    } steps[] = {
        {"Quanto fa 7 per 8 ?", "54", false},   // the most overdue first; missed
        {"Quanto fa 56 diviso 8 ?", "7", true},  // a division, due
        {"Quanto fa 9 per 3 ?", "27", true},     // box 2, to fill the session
        {"Quanto fa 7 per 8 ?", "56", true},     // the missed fact, three questions later
        {"Quanto fa 6 per 7 ?", "42", true},     // box 3
        {"Quanto fa 4 per 5 ?", "20", true},     // drawn: multiplier 5, table 2 + 2
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.question);
        EXPECT_EQ(Quiz().Panel1->Caption(), s.question);
        // Pushed ahead of the question's draws below, because the praise is drawn first and the
        // script is read in order.
        if (s.right) random.Push(0);  // the praise
        // s is a reference into the array, so its address tells which step this is. After the last
        // listed fact the program draws again: multiplier 5 and table 2 + 2 make 4 x 5.
        if (&s == &steps[4]) random.Push({5, 2});
        if (&s == &steps[5]) random.Push({0, 0});
        feedback.Clear();
        Type(s.typed);
        ASSERT_FALSE(feedback.calls.empty());
        // rfind with position 0 looks for the text at the very start, so this asks whether the
        // call begins with errore1.
        EXPECT_EQ(feedback.calls[0].rfind("errore1", 0) == 0, !s.right) << feedback.calls[0];
    }
    // An empty script shows that the reviewed questions took no draws beyond the praise, and that
    // the usual draws began just after them.
    EXPECT_EQ(random.Left(), 0u);
    QTest::mouseClick(Quiz().stopbtn, Qt::LeftButton);
    const QByteArray rs1 = ReadFile("Anna.rs1");
    // One session makes one record of 80 bytes. The code's length byte is at 9, followed by its 12
    // characters, which is why 13 bytes are compared below.
    ASSERT_EQ(rs1.size(), 80);
    // The code of the review, a short text of 12 at byte 9; 5 right of 6.
    EXPECT_EQ(rs1.mid(9, 13), QByteArray("\x0cTABLR_2_9-15"));
    EXPECT_EQ(DecodeResults(rs1)[0].RightCount, 5);
    EXPECT_EQ(DecodeResults(rs1)[0].QuestionCount, 6);
    // lm1.ini has no kind for the review: record 4 keeps its division.
    EXPECT_EQ(ReadFile("lm1.ini").mid(4 * 80 + 16, 4), QByteArray("\x01\0\0\0", 4));
}

TEST_F(TabReviewTest, StartedToReviewTheKindIsChosenOnceItIsOffered) {
    WritePupil("Anna");
    DueFacts();
    // Open is not used because it shows the window at once, and StartInReview has to be set
    // between building the program and showing it.
    program = std::make_unique<TabProgram>(ctx, HiddenWindows::Now);
    program->state.StartInReview = true;
    program->setup->show();
    // The choice changes after the window is shown, once the facts have been read, so the test
    // waits for it.
    QTRY_COMPARE(Win2().RadioGroup1->ItemIndex(), 2);
}
