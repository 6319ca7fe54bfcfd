// The sheet window driven with keys and clicks: what reaches the model, what the grid and
// the score line show, the arrow panel under the mouse, the cell sizes at each screen, and
// what stop records.
#include "core/results.h"
#include "quattrotest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

class SheetWindowTest : public QuattroTest {};

}  // namespace

TEST_F(SheetWindowTest, KeysTypedOnTheSheetReachTheModelAndTheGridShowsThem) {
    Settings(6);  // 12,5 + 34,8 at level 6
    Open();
    Ok({1, Nine(5), 2, Nine(1), Nine(8), 4, Nine(3)});
    EXPECT_EQ(Sheet().focusWidget(), Sheet().foglio);
    EXPECT_EQ(Sheet().scorepanel->Caption(), "");
    EXPECT_GT(InkPixels(18, 3), 0);  // the 5 of the first addend
    EXPECT_EQ(InkPixels(18, 6), 0);
    QTest::keyClick(Sheet().foglio, Qt::Key_3);
    EXPECT_EQ(Model().Cell(18, 6), "3");
    EXPECT_GT(InkPixels(18, 6), 0);
    // The keypad's point is the comma of the result.
    QTest::keyClick(Sheet().foglio, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(Model().Cell(17, 6), ",");
    EXPECT_EQ(Sheet().scorepanel->Caption(), "Totale calcoli: 2 - esatti: 2 - operazioni completate: 0");
    EXPECT_EQ(Sheet().G1->Progress(), 100);
    // Letters and arrows neither edit nor move anything.
    QTest::keyClick(Sheet().foglio, Qt::Key_A);
    QTest::keyClick(Sheet().foglio, Qt::Key_Left);
    EXPECT_EQ(program->core.session.QuestionCount, 2);
    EXPECT_EQ(Model().CursorCol, 16);
    QTest::keyClick(Sheet().foglio, Qt::Key_1);
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"errore1||RIPROVA"});
    EXPECT_EQ(Sheet().scorepanel->Caption(), "Totale calcoli: 3 - esatti: 2 - operazioni completate: 0");
    EXPECT_EQ(Sheet().G1->Progress(), 66);
}

TEST_F(SheetWindowTest, BlinkTimerRunsEvery200MillisecondsAndShowsTheCursor) {
    Settings(3);
    Open();
    Ok({8, Nine(5), 7, Nine(6)});
    EXPECT_TRUE(Sheet().Timer1->isActive());
    EXPECT_EQ(Sheet().Timer1->interval(), 200);
    EXPECT_EQ(Sheet().Timer2->interval(), 200);
    Sheet().Timer1Timer();
    EXPECT_EQ(Model().Cell(18, 6), "*");
    EXPECT_GT(InkPixels(18, 6), 0);
    QTest::keyClick(Sheet().foglio, Qt::Key_5);
    EXPECT_EQ(Model().Cell(18, 6), "5");
    EXPECT_TRUE(Sheet().Timer1->isActive());
}

TEST_F(SheetWindowTest, SheetWindowAsLaidOut) {
    Settings(3);
    Open();
    Ok({8, Nine(5), 7, Nine(6)});
    TQUATTRO2F& w = Sheet();
    EXPECT_EQ(w.windowTitle(), "LE QUATTRO OPERAZIONI");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.Image1->Picture(), "juggler");
    EXPECT_TRUE(w.GroupBox4->isVisible());
    EXPECT_FALSE(w.muovoaddendi->isVisible());
    EXPECT_FALSE(w.divisostart->isVisible());
    EXPECT_EQ(w.divisostart->height(), 89);  // diviso3 lies below, hidden by the height
    EXPECT_GE(w.diviso3->y(), w.divisostart->height() - 3);
    EXPECT_EQ(w.Label2->text(), "Per spostare i numeri clicca sulle frecce");
    EXPECT_TRUE(w.frameGeometry().contains(ctx.env.available.adjusted(2, 2, -2, -2)));
}

// Cells of 10 x 16 design pixels: 1920 x 1080 scales them by 1080 / 480 like everything else
// (22.5 x 36, truncated); 1280 x 1024 by its width's factor 2 across, 1024 / 480 down.
TEST_F(SheetWindowTest, AllFortyColumnsShowAtEveryScreen) {
    struct Screen {
        int w, h, colWidth, rowHeight;
    };
    for (const Screen& s : {Screen{640, 480, 10, 16}, Screen{800, 600, 12, 20}, Screen{1024, 768, 16, 25},
                            Screen{1920, 1080, 22, 36}, Screen{1280, 1024, 20, 34}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        SetScreen(s.w, s.h);
        Open();
        SheetGrid* grid = Sheet().foglio;
        EXPECT_EQ(grid->ColWidth(), s.colWidth);
        EXPECT_EQ(grid->RowHeight(), s.rowHeight);
        EXPECT_TRUE(grid->rect().contains(grid->CellRect(0, 0)));
        EXPECT_TRUE(grid->rect().contains(grid->CellRect(ColumnSheet::Cols - 1, ColumnSheet::Rows - 1)));
        program.reset();
    }
}

TEST_F(SheetWindowTest, ArrowsUnderTheMouseRepeatWhileHeldAndOkAligns) {
    WritePupil("Anna Bianchi");
    Settings(9);  // 0,5 + 0,25 + 0,125
    Open();
    Ok({1, 0, Nine(5), 1, 1, 5, 2, 1, 2, 5, 2, 1});
    TQUATTRO2F& w = Sheet();
    ASSERT_TRUE(w.muovoaddendi->isVisible());
    EXPECT_EQ(w.focusWidget(), w.okad);
    EXPECT_FALSE(w.Timer1->isActive());
    QTest::mousePress(w.dx, Qt::LeftButton);
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_EQ(Model().CommaCol2, 2);
    QTest::mouseRelease(w.dx, Qt::LeftButton);
    EXPECT_FALSE(w.Timer2->isActive());
    EXPECT_EQ(Model().CommaCol2, 3);  // the click's own step
    EXPECT_EQ(w.focusWidget(), w.okad);
    QTest::mouseClick(w.sn, Qt::LeftButton);
    QTest::mouseClick(w.sn, Qt::LeftButton);
    EXPECT_EQ(Model().CommaCol2, 2);
    QTest::mouseClick(w.okad, Qt::LeftButton);
    QTest::mouseClick(w.okad, Qt::LeftButton);  // wrong twice: the row slides into place
    for (int i = 0; i < 15; ++i) QTest::mouseClick(w.dx, Qt::LeftButton);  // not while it slides
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Timer3->isActive(); }, 10000));
    EXPECT_EQ(Model().CommaCol2, 17);
    EXPECT_EQ(Model().CommaCol3, 2);
    for (int i = 0; i < 15; ++i) QTest::mouseClick(w.dx, Qt::LeftButton);
    QTest::mouseClick(w.okad, Qt::LeftButton);
    EXPECT_FALSE(w.muovoaddendi->isVisible());
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.focusWidget(), w.foglio);
    QTest::keyClicks(w.foglio, "57");
    feedback.Clear();
    QTest::mouseClick(w.stopbtn, Qt::LeftButton);
    const auto recs = DecodeResults(ReadFile("Anna_Bia.rs1"));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].ExerciseCode, "ADDIZIONI_9");
    EXPECT_EQ(recs[0].QuestionCount, 5);
    EXPECT_EQ(recs[0].RightCount, 3);
    EXPECT_EQ(recs[0].Extra1, 0);
    EXPECT_EQ(recs[0].Extra2, 0);
    EXPECT_EQ(recs[0].Extra3, 2);
    EXPECT_EQ(recs[0].Extra4, 3);
    EXPECT_EQ(recs[0].ExtraKind, 1);
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"voto3|1|1|3|5"});
    EXPECT_EQ(quits, 1);
}

// After a second wrong place the row goes to its place one column at a time, a column every
// 100 ms or so, and the sheet shows every step: it never jumps.
TEST_F(SheetWindowTest, RowPlacedWrongTwiceSlidesAColumnEachTenthOfASecond) {
    Settings(17);  // 0,5 - 0,45: its comma from column 2 to 17
    Open();
    Ok({1, 0, 5 - 2, 1, Nine(5), 4});
    TQUATTRO2F& w = Sheet();
    QTest::mouseClick(w.okad, Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(w.okad, Qt::LeftButton);
    EXPECT_EQ(w.Timer3->interval(), 100);
    struct Step {
        int commaCol;
        qint64 at;
        int inkOfItsFive;  // the 5 of 0,45, two columns right of the comma
    };
    std::vector<Step> steps{{Model().CommaCol2, clock.elapsed(), InkPixels(Model().CommaCol2 + 3, 4)}};
    // Each step as it is made: this slot runs after the window's own, for this test's life.
    QObject probe;
    QObject::connect(w.Timer3, &QTimer::timeout, &probe, [&] {
        steps.push_back({Model().CommaCol2, clock.elapsed(), InkPixels(Model().CommaCol2 + 3, 4)});
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Timer3->isActive(); }, 10000));
    ASSERT_EQ(steps.size(), 15u);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(steps[i].commaCol, 3 + static_cast<int>(i));
        EXPECT_GT(steps[i].inkOfItsFive, 0) << "the sheet shows each step";
        // A tenth of a second or more after the one before, however late the one before came.
        if (i > 0) {
            EXPECT_GE(steps[i].at - steps[i - 1].at, 90);
        }
    }
    EXPECT_FALSE(w.muovoaddendi->isVisible());
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(program->state.PlacementErrors, 2);
}

// A pupil without a mouse: Left and Right move the row, or the product's comma, as the arrows
// do, and Return confirms, the focus staying on OK throughout.
TEST_F(SheetWindowTest, AlignmentAndTheProductsCommaAreDoneFromTheKeyboardAlone) {
    auto key = [&](Qt::Key k, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(Sheet().focusWidget(), k);
    };
    // The sheet of a chosen exercise, in the window the keys come to.
    auto open = [&](int32_t slot2, std::initializer_list<int> draws) -> TQUATTRO2F& {
        program.reset();
        Settings(slot2);
        Open();
        Ok(draws);
        Sheet().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Sheet()));
        return Sheet();
    };
    {
        SCOPED_TRACE("subtraction: 52 - 0,37");
        TQUATTRO2F& w = open(17, {0, 1, 2, 3, 1, 1, Nine(7), 3});
        ASSERT_EQ(w.focusWidget(), w.okad);
        key(Qt::Key_Right, 18);
        key(Qt::Key_Left);
        EXPECT_EQ(Model().CommaCol2, 19);
        EXPECT_EQ(w.focusWidget(), w.okad);
        key(Qt::Key_Return);
        EXPECT_TRUE(feedback.calls.empty());
        EXPECT_FALSE(w.muovoaddendi->isVisible());
        EXPECT_EQ(w.focusWidget(), w.foglio);
        EXPECT_EQ(program->core.session.RightCount, 1);
        key(Qt::Key_Left);  // the arrows are the panel's only while it shows
        EXPECT_EQ(Model().CommaCol2, 19);
    }
    {
        SCOPED_TRACE("addition: 0,5 + 0,25 + 0,125");
        TQUATTRO2F& w = open(9, {1, 0, Nine(5), 1, 1, 5, 2, 1, 2, 5, 2, 1});
        ASSERT_EQ(w.focusWidget(), w.okad);
        key(Qt::Key_Right, 15);
        key(Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), w.okad);
        key(Qt::Key_Right, 15);
        key(Qt::Key_Return);
        EXPECT_TRUE(feedback.calls.empty());
        EXPECT_EQ(program->core.session.RightCount, 2);
        QByteArray thirdRow;
        for (int c = 15; c <= 25; ++c) thirdRow += Model().Cell(c, 5);
        EXPECT_EQ(thirdRow, " 0,1 2 5 = ");
        EXPECT_FALSE(w.muovoaddendi->isVisible());
    }
    {
        SCOPED_TRACE("multiplication: 9,8765 x 4,3");
        TQUATTRO2F& w = open(25, {0, 0, Nine(4), Nine(3), 5, 6, 7, 8, Nine(9)});
        QTest::keyClicks(w.foglio, "592692060593598642");
        ASSERT_TRUE(w.focusWidget() == w.foglio);
        QTest::keyClicks(w.foglio, "4");
        ASSERT_TRUE(w.muovoaddendi->isVisible());
        ASSERT_EQ(w.focusWidget(), w.okad);
        key(Qt::Key_Left, 6);
        key(Qt::Key_Right);
        EXPECT_EQ(Model().CursorCol, 9);  // five decimals: two columns a step
        random.Push({0, 0, 0, 0, 0, 0, 0, 0, 0});
        key(Qt::Key_Return);
        EXPECT_TRUE(feedback.calls.empty());
        EXPECT_EQ(program->state.CompletedCount, 1);
        EXPECT_EQ(program->state.PlacementErrors, 0);
    }
}

TEST_F(SheetWindowTest, StopRecordsTheCarryCountsAsExtras) {
    WritePupil("Marco Verdi", "Verdi", "4A");
    Settings(3);  // 58 + 67
    Open();
    Ok({8, Nine(5), 7, Nine(6)});
    QTest::keyClicks(Sheet().foglio, "12");  // try again, then explained
    QTest::keyClicks(Sheet().foglio, "32");  // a carry cell: wrong, then right
    feedback.Clear();
    QTest::mouseClick(Sheet().stopbtn, Qt::LeftButton);
    const auto recs = DecodeResults(ReadFile("Marco_Ve.rs1"));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].ExerciseCode, "ADDIZIONI_3");
    EXPECT_EQ(recs[0].RightCount, 1);
    EXPECT_EQ(recs[0].QuestionCount, 4);
    EXPECT_EQ(recs[0].Extra1, 1);  // carry errors
    EXPECT_EQ(recs[0].Extra2, 2);  // carry tries
    EXPECT_EQ(recs[0].Extra3, 0);
    EXPECT_EQ(recs[0].Extra4, 0);
    EXPECT_EQ(recs[0].ExtraKind, 1);
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"voto3|1|1|1|4"});
    EXPECT_EQ(quits, 1);
}

TEST_F(SheetWindowTest, SubtractionAlignedUnderThePanelsFocusIsRecordedWithItsExtras) {
    WritePupil("Luca Neri");
    SetScreen(1024, 768);
    Settings(17);  // 52 - 0,37
    Open();
    Ok({0, 1, 2, 3, 1, 1, Nine(7), 3});
    TQUATTRO2F& w = Sheet();
    ASSERT_TRUE(w.muovoaddendi->isVisible());
    EXPECT_EQ(w.focusWidget(), w.okad);
    EXPECT_FALSE(w.Timer1->isActive());
    for (int i = 0; i < 16; ++i) QTest::mouseClick(w.dx, Qt::LeftButton);
    EXPECT_EQ(w.focusWidget(), w.okad);
    QTest::mouseClick(w.okad, Qt::LeftButton);  // one column short
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"errore1||riprova"});
    QTest::mouseClick(w.dx, Qt::LeftButton);
    QTest::mouseClick(w.okad, Qt::LeftButton);
    EXPECT_FALSE(w.muovoaddendi->isVisible());
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.focusWidget(), w.foglio);

    // The same text "-" twice in column 25: the minus of the minuend stands alone in its
    // cell, the piece of the rule line below it runs from side to side.
    ASSERT_EQ(Model().Cell(25, 3), "-");
    ASSERT_EQ(Model().Cell(25, 5), "-");
    const QImage image = w.foglio->grab().toImage();
    auto inkInColumn = [&](int x, const QRect& cell) {
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 120) return true;
        return false;
    };
    const QRect sign = w.foglio->CellRect(25, 3), rule = w.foglio->CellRect(25, 5);
    EXPECT_GT(InkPixels(25, 3), 0);
    EXPECT_FALSE(inkInColumn(sign.left() + 1, sign));
    EXPECT_FALSE(inkInColumn(sign.right() - 1, sign));
    EXPECT_TRUE(inkInColumn(rule.left() + 1, rule));
    EXPECT_TRUE(inkInColumn(rule.right() - 1, rule));

    QTest::keyClicks(w.foglio, "356");  // the tenths lent to the hundredths: wrong, then right
    EXPECT_EQ(Model().Cell(20, 6), "6");
    feedback.Clear();
    QTest::mouseClick(w.stopbtn, Qt::LeftButton);
    const auto recs = DecodeResults(ReadFile("Luca_Ner.rs1"));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].ExerciseCode, "SOTTRAZ_7");
    EXPECT_EQ(recs[0].QuestionCount, 5);
    EXPECT_EQ(recs[0].RightCount, 3);
    EXPECT_EQ(recs[0].Extra1, 1);  // borrow errors
    EXPECT_EQ(recs[0].Extra2, 2);  // borrow tries
    EXPECT_EQ(recs[0].Extra3, 1);  // placement errors
    EXPECT_EQ(recs[0].Extra4, 2);  // placement tries
    EXPECT_EQ(recs[0].ExtraKind, 1);
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"voto3|1|1|3|5"});
    EXPECT_EQ(quits, 1);
}

TEST_F(SheetWindowTest, FailedRecordingKeepsThePupilOnTheBlinkingSheet) {
    Settings(3);  // no pupil file
    Open();
    Ok({8, Nine(5), 7, Nine(6)});
    QTest::keyClick(Sheet().foglio, Qt::Key_5);
    QTest::mouseClick(Sheet().stopbtn, Qt::LeftButton);
    EXPECT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(Sheet().isVisible());
    EXPECT_TRUE(Sheet().Timer1->isActive());
    EXPECT_EQ(program->core.session.QuestionCount, 1);
}

TEST_F(SheetWindowTest, StopOrCloseBeforeAnyCheckRecordsNothing) {
    WritePupil("Marco Verdi");
    Settings(3);
    Open();
    Ok({8, Nine(5), 7, Nine(6)});
    QTest::mouseClick(Sheet().stopbtn, Qt::LeftButton);
    EXPECT_FALSE(Exists("Marco_Ve.rs1"));
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(quits, 1);

    Open();
    Ok({8, Nine(5), 7, Nine(6)});
    QTest::keyClick(Sheet().foglio, Qt::Key_5);
    Sheet().close();
    EXPECT_FALSE(Exists("Marco_Ve.rs1"));
    EXPECT_EQ(quits, 2);
}

TEST_F(SheetWindowTest, DivisionStartPanelShowsTheModelAndTheKeysWaitForOk) {
    Settings(32);  // 847 : 3 at level 2
    Open();
    Ok({Nine(3), Nine(7), 4, Nine(8)});
    TQUATTRO2F& w = Sheet();
    EXPECT_EQ(program->core.session.ExerciseCode, "DIVISIONI_2");
    EXPECT_TRUE(w.divisostart->isVisible());
    EXPECT_EQ(w.divisostart->height(), 89);
    EXPECT_EQ(w.diviso1->text(), "per cominciare con 8 : 3");
    EXPECT_EQ(w.diviso2->text(), "per cominciare con 84 : 3");
    EXPECT_TRUE(w.diviso1->isVisible());
    EXPECT_FALSE(w.diviso3->isVisible());
    EXPECT_FALSE(w.ok3->isVisible());
    EXPECT_FALSE(w.spiegodiviso->isVisible());
    EXPECT_FALSE(w.Timer1->isActive());
    QTest::keyClick(w.foglio, Qt::Key_2);
    EXPECT_EQ(program->core.session.QuestionCount, 0);

    QTest::mouseClick(w.diviso2, Qt::LeftButton);
    EXPECT_TRUE(w.spiegodiviso->isVisible());
    EXPECT_EQ(w.spiegodiviso->text(), "NO, bisogna cominciare con 8 : 3\nperch\u00e9 8 \u00e9 maggiore di 3");
    EXPECT_TRUE(w.ok3->isVisible());
    EXPECT_FALSE(w.diviso1->isVisible());
    EXPECT_FALSE(w.diviso2->isVisible());
    EXPECT_EQ(w.scorepanel->Caption(), "Totale calcoli: 1 - esatti: 0 - operazioni completate: 0");
    QTest::keyClick(w.foglio, Qt::Key_2);
    EXPECT_EQ(program->core.session.QuestionCount, 1);

    QTest::mouseClick(w.ok3, Qt::LeftButton);
    EXPECT_FALSE(w.divisostart->isVisible());
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.focusWidget(), w.foglio);
    QTest::keyClicks(w.foglio, "22");
    EXPECT_EQ(Model().Cell(22, 3), "2");
    EXPECT_EQ(Model().Cell(14, 2), "2");
    EXPECT_EQ(Model().Cell(16, 2), "4");  // brought down
    EXPECT_GT(InkPixels(16, 2), 0);
}

TEST_F(SheetWindowTest, ReturnGoesOnPastAStartExplanation) {
    Settings(32);  // 847 : 3 at level 2
    Open();
    Ok({Nine(3), Nine(7), 4, Nine(8)});
    TQUATTRO2F& w = Sheet();
    QTest::mouseClick(w.diviso2, Qt::LeftButton);
    ASSERT_TRUE(w.ok3->isVisible());
    EXPECT_EQ(w.focusWidget(), w.ok3);
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(w.divisostart->isVisible());
    EXPECT_EQ(w.focusWidget(), w.foglio);
    EXPECT_EQ(Model().CursorCol, 22);
}

TEST_F(SheetWindowTest, DecimalDivisorPanelOffersTheThousandOnlyWhenTallAndStopRecordsDivisions) {
    WritePupil("Anna Bianchi");
    Settings(38);  // 1234,5 : 0,25
    Open();
    Ok({3, 2, Nine(2), Nine(5), Nine(5), 4, 3, 2, Nine(1)});
    TQUATTRO2F& w = Sheet();
    EXPECT_EQ(w.diviso1->text(), "per eseguire la divisione cosi com'\u00e9");
    EXPECT_EQ(w.diviso2->text(), "per modificare dividendo e divisore");
    EXPECT_FALSE(w.diviso3->isVisible());
    // Nothing to click in the last row of the panel, where the thousand's button begins.
    EXPECT_EQ(w.divisostart->childAt(QPoint(200, w.divisostart->height() - 1)), nullptr);

    QTest::mouseClick(w.diviso2, Qt::LeftButton);
    EXPECT_EQ(w.divisostart->height(), 134);
    EXPECT_TRUE(w.diviso3->isVisible());
    EXPECT_EQ(w.diviso3->text(), "dividendo e divisore vanno moltiplicati per 1000");
    QTest::mouseClick(w.diviso3, Qt::LeftButton);  // two decimals: wrong
    EXPECT_EQ(w.divisostart->height(), 89);
    EXPECT_FALSE(w.diviso3->isVisible());
    EXPECT_EQ(w.spiegodiviso->text(), "IL DIVISORE HA 2 CIFRE DECIMALI\nDIVIDENDO E DIVISORE VANNO MOLTIPLICATI PER 100");
    QTest::mouseClick(w.ok3, Qt::LeftButton);
    EXPECT_EQ(w.diviso1->text(), "per cominciare con 12 : 25");
    EXPECT_TRUE(w.diviso1->isVisible() && w.diviso2->isVisible());
    EXPECT_FALSE(w.ok3->isVisible());
    QTest::mouseClick(w.diviso2, Qt::LeftButton);
    QTest::keyClicks(w.foglio, "43");  // 123 : 25 = 4, and 23 left
    QTest::keyClicks(w.foglio, "12");  // the tens receive 2: wrong, then right
    feedback.Clear();
    QTest::mouseClick(w.stopbtn, Qt::LeftButton);
    const auto recs = DecodeResults(ReadFile("Anna_Bia.rs1"));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].ExerciseCode, "DIVISIONI_8");
    EXPECT_EQ(recs[0].QuestionCount, 7);
    EXPECT_EQ(recs[0].RightCount, 5);
    EXPECT_EQ(recs[0].Extra1, 1);  // carry errors
    EXPECT_EQ(recs[0].Extra2, 2);  // carry tries
    EXPECT_EQ(recs[0].Extra3, 1);  // placement errors
    EXPECT_EQ(recs[0].Extra4, 2);  // placement tries
    EXPECT_EQ(recs[0].ExtraKind, 1);
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"voto3|1|2|5|7"});
    EXPECT_EQ(quits, 1);
}

// ---- The record of every answer

// Every answer of the start panel and of the sheet, in the order given, with its kind of step
// and, where there is one, the fact behind it; stop records the session.
TEST_F(SheetWindowTest, DivisionRecordsThePanelsAnswersAndEachDigitWithItsFact) {
    KeepAnswers("quattro");
    Settings(38);  // 1234,5 : 0,25
    Open();
    Ok({3, 2, Nine(2), Nine(5), Nine(5), 4, 3, 2, Nine(1)});
    TQUATTRO2F& w = Sheet();
    QTest::mouseClick(w.diviso2, Qt::LeftButton);  // the divisor has a comma: change them
    QTest::mouseClick(w.diviso3, Qt::LeftButton);  // by 1000: wrong
    QTest::mouseClick(w.ok3, Qt::LeftButton);
    QTest::mouseClick(w.diviso2, Qt::LeftButton);  // begin with 123 : 25
    QTest::keyClicks(w.foglio, "43");
    QTest::keyClicks(w.foglio, "12");
    QTest::mouseClick(w.stopbtn, Qt::LeftButton);
    EXPECT_EQ(AnswerRows(), (std::vector<std::string>{
                                "comma|NULL|dividendo e divisore modificati|dividendo e divisore modificati|1|1|0|0",
                                "comma|NULL|per 1000|per 100|0|1|0|0", "start|NULL|123 : 25|123 : 25|1|1|0|0",
                                "quotient|NULL|4|4|1|1|0|0", "remainder|4x5|3|3|1|1|0|0", "remainder|4x2|1|2|0|1|0|0",
                                "remainder|4x2|2|2|1|2|0|0"}));
    EXPECT_EQ(SessionRows(), std::vector<std::string>{"quattro|DIVISIONI_8|8|1"});
}

// A child double-clicks "per modificare dividendo e divisore": the second click lands on the
// power of ten that the first one put in the same place, and must answer nothing. A click
// there once the double-click time has passed answers as ever, and so does the keyboard.
TEST_F(SheetWindowTest, SecondClickOfADoubleClickOnTheStartPanelAnswersNothing) {
    Settings(38);  // 1234,5 : 0,25
    Open();
    Ok({3, 2, Nine(2), Nine(5), Nine(5), 4, 3, 2, Nine(1)});
    TQUATTRO2F& w = Sheet();
    // The events of a double click as the window system sends them, at its times (ms).
    auto send = [](QWidget* button, QEvent::Type type, ulong at) {
        const QPointF pos = QRectF(button->rect()).center();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, pos, button->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
        e.setTimestamp(at);
        QApplication::sendEvent(button, &e);
    };
    const ulong interval = static_cast<ulong>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    auto doubleClick = [&](QWidget* button, ulong at) {
        send(button, QEvent::MouseButtonPress, at);
        send(button, QEvent::MouseButtonRelease, at + 60);
        send(button, QEvent::MouseButtonPress, at + 140);
        send(button, QEvent::MouseButtonDblClick, at + 140);
        send(button, QEvent::MouseButtonRelease, at + 200);
    };
    doubleClick(w.diviso2, 100000);
    EXPECT_EQ(w.diviso2->text(), "dividendo e divisore vanno moltiplicati per 100");
    EXPECT_TRUE(w.diviso3->isVisible());
    EXPECT_EQ(w.divisostart->height(), 134);
    EXPECT_EQ(program->core.session.QuestionCount, 1);
    EXPECT_EQ(program->state.PlacementTries, 1);
    EXPECT_FALSE(w.diviso2->isDown());

    // Later than a double click: the hundred answers, and the start choice appears.
    send(w.diviso2, QEvent::MouseButtonPress, 100060 + interval + 10);
    send(w.diviso2, QEvent::MouseButtonRelease, 100060 + interval + 70);
    EXPECT_EQ(program->state.PlacementTries, 2);
    EXPECT_EQ(program->state.PlacementErrors, 0);
    ASSERT_EQ(w.diviso2->text(), "per cominciare con 123 : 25");
    // The start choice, double-clicked in turn, answers once, and the sheet waits for keys.
    doubleClick(w.diviso2, 200000);
    EXPECT_EQ(program->core.session.QuestionCount, 3);
    EXPECT_FALSE(w.divisostart->isVisible());
    EXPECT_TRUE(program->state.KeysEnabled);
}

TEST_F(SheetWindowTest, StartPanelButtonsThatAppearedLongAgoOrByTheKeyboardTakeEveryClick) {
    Settings(38);  // 1234,5 : 0,25
    Open();
    Ok({3, 2, Nine(2), Nine(5), Nine(5), 4, 3, 2, Nine(1)});
    TQUATTRO2F& w = Sheet();
    w.diviso2->setFocus();
    QTest::keyClick(w.diviso2, Qt::Key_Space);  // modify, by the keyboard
    ASSERT_EQ(w.diviso2->text(), "dividendo e divisore vanno moltiplicati per 100");
    QTest::mouseClick(w.diviso2, Qt::LeftButton);  // at once
    EXPECT_EQ(program->state.PlacementTries, 2);
    EXPECT_EQ(w.diviso2->text(), "per cominciare con 123 : 25");
}

// An arrow held with the mouse while Return answers the place: the message that opens takes
// the release, which the arrow then never gets. Its repeat ends as the message opens and is
// not taken up again after it, the arrow is let go of, and nothing moves by itself, on this
// exercise or the next; nor does a release that comes after a right answer hid the panel.
TEST_F(SheetWindowTest, AnArrowHeldThroughAMessageOrAHiddenPanelNeitherRepeatsNorClicks) {
    Settings(25);  // 9,8765 x 4,3, its comma placed with the arrows
    Open();
    Ok({0, 0, Nine(4), Nine(3), 5, 6, 7, 8, Nine(9)});
    TQUATTRO2F& w = Sheet();
    QTest::keyClicks(w.foglio, "5926920605935986424");
    ASSERT_TRUE(w.muovoaddendi->isVisible());
    bool repeatingDuringMessage = true;
    feedback.during = [&](const std::string&) { repeatingDuringMessage = w.Timer2->isActive(); };

    QTest::mousePress(w.dx, Qt::LeftButton);
    ASSERT_TRUE(w.Timer2->isActive());
    QTest::keyClick(w.okad, Qt::Key_Return);  // the comma still in column 19: "riprova"
    EXPECT_EQ(feedback.Last(), "errore1||riprova");
    EXPECT_FALSE(repeatingDuringMessage);
    EXPECT_FALSE(w.Timer2->isActive()) << "the repeat comes back after the message";
    EXPECT_FALSE(w.dx->isDown());
    QTest::qWait(700);
    EXPECT_EQ(Model().CursorCol, 19);
    QTest::mouseRelease(w.dx, Qt::LeftButton);  // a release that came late clicks nothing
    EXPECT_EQ(Model().CursorCol, 19);

    // Held again through the explanation of the second wrong place, into the next exercise.
    QTest::mousePress(w.dx, Qt::LeftButton);
    random.Push({0, 0, Nine(1), Nine(2), 0, 0, 0, 0, Nine(1)});  // 1,0000 x 1,2
    QTest::keyClick(w.okad, Qt::Key_Return);
    EXPECT_EQ(feedback.calls.back().rfind("errore2|", 0), 0u);
    EXPECT_FALSE(repeatingDuringMessage);
    ASSERT_EQ(program->state.CompletedCount, 1);
    EXPECT_FALSE(w.muovoaddendi->isVisible());
    EXPECT_FALSE(w.Timer2->isActive());
    QTest::keyClick(w.foglio, Qt::Key_0);  // the first digit of the new partial product
    QTest::qWait(700);
    QTest::mouseRelease(w.dx, Qt::LeftButton);
    EXPECT_EQ(Model().Cell(18, 5), "0");
    for (int c = 0; c < 18; ++c) EXPECT_EQ(Model().Cell(c, 5), " ") << c;
    program.reset();

    // A right place while the arrow is held hides the panel; the release comes after.
    feedback.during = nullptr;
    Settings(17);  // 52 - 0,37, aligned with the comma in column 19
    Open();
    Ok({0, 1, 2, 3, 1, 1, Nine(7), 3});
    TQUATTRO2F& s = Sheet();
    for (int i = 0; i < 17; ++i) QTest::mouseClick(s.dx, Qt::LeftButton);
    QTest::mousePress(s.dx, Qt::LeftButton);
    QTest::keyClick(s.okad, Qt::Key_Return);
    ASSERT_FALSE(s.muovoaddendi->isVisible());
    QTest::mouseRelease(s.dx, Qt::LeftButton);
    EXPECT_EQ(Model().CommaCol2, 19);
    QByteArray subtrahend;
    for (int c = 14; c <= 26; ++c) subtrahend += Model().Cell(c, 4);
    EXPECT_EQ(subtrahend, "    0,3 7  = ");
    EXPECT_FALSE(s.Timer2->isActive());
}
