// quattro's column sheet as a screen reader reads it: a table of ten rows and forty columns
// whose cells say their place and what they show, the current cell its focus, the exercise
// laid out on it its name in the voice's words; the panels' buttons named in words too, and
// the division's choices pressed with Return.
#include "reader.h"

#include "foglioaccess.h"
#include "quattroprogram.h"
#include "support/testsupport.h"

#include <QAccessibleTableInterface>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

int Nine(int d) { return d - 1; }  // a digit 1..9 drawn as Draw(1, 9)

class SheetTest : public SessionTest {
protected:
    // The sheet of the operation and level in lm1.ini's slot (operation × 10 + level), its
    // first exercise drawn from draws.
    void Start(int32_t slot, std::initializer_list<int> draws) {
        WriteFile("lm1.ini", QByteArray(3 * 80, '\0') + SettingsBytes({{2, slot}}));
        program = std::make_unique<QuattroProgram>(ctx);
        program->setup->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->setup.get()));
        random.Push(draws);
        QTest::keyClick(program->setup.get(), Qt::Key_Return);
        ASSERT_TRUE(Window().isVisible());
        Window().activateWindow();
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    }
    TQUATTRO2F& Window() { return *program->sheet; }
    const ColumnSheet& Model() { return program->sheet->Sheet(); }
    QAccessibleInterface* Sheet() { return QAccessible::queryAccessibleInterface(Window().foglio); }
    QAccessibleTableInterface* Table() { return Sheet()->tableInterface(); }
    QString CellName(int row, int col) { return Table()->cellAt(row, col)->text(QAccessible::Name); }

    std::unique_ptr<QuattroProgram> program;
};

TEST_F(SheetTest, TheSheetIsATableWhoseCellsSayTheirPlaceAndWhatTheyShow) {
    Start(3, {8, Nine(5), 7, Nine(6)});  // 58 + 67
    QAccessibleInterface* sheet = Sheet();
    EXPECT_EQ(RoleName(sheet->role()), RoleName(QAccessible::Table));
    EXPECT_EQ(sheet->text(QAccessible::Name), "cinquantotto più sessantasette");
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(Table()->rowCount(), 10);
    EXPECT_EQ(Table()->columnCount(), 40);
    EXPECT_EQ(sheet->childCount(), 400);

    struct {
        int row, col;
        const char* name;
        const char* value;
    } const cells[] = {
        {3, 16, "riga 4, colonna 17, cinque", "5"}, {3, 18, "riga 4, colonna 19, otto", "8"},
        {3, 20, "riga 4, colonna 21, più", "+"},    {4, 16, "riga 5, colonna 17, sei", "6"},
        {4, 20, "riga 5, colonna 21, uguale", "="}, {5, 18, "riga 6, colonna 19, linea", "--"},
        {3, 17, "riga 4, colonna 18, vuota", ""},   {0, 0, "riga 1, colonna 1, vuota", ""},
        {9, 39, "riga 10, colonna 40, vuota", ""},
    };
    for (const auto& c : cells) {
        QAccessibleInterface* cell = Table()->cellAt(c.row, c.col);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(cell->text(QAccessible::Value), QString::fromUtf8(c.value));
        EXPECT_EQ(sheet->indexOfChild(cell), c.row * 40 + c.col);
        EXPECT_EQ(cell->parent(), sheet);
        EXPECT_TRUE(Window().foglio->rect().contains(Window().foglio->mapFromGlobal(cell->rect().center())));
    }
    EXPECT_EQ(Table()->cellAt(10, 0), nullptr);
    EXPECT_EQ(Table()->cellAt(0, 40), nullptr);

    // Every cell gives the text the sheet holds (the cursor's blinking mark aside).
    Window().Timer1Timer();
    ASSERT_EQ(Model().Cell(18, 6), "*");
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 40; ++c) {
            const QByteArray held = Model().Cell(c, r).trimmed();
            EXPECT_EQ(Table()->cellAt(r, c)->text(QAccessible::Value), held == "*" ? QString() : QString::fromLatin1(held))
                << r << ", " << c;
        }

    // The current cell is the focus, and says what is typed into it.
    QAccessibleInterface* current = sheet->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(QAccessible::Name), "riga 7, colonna 19, vuota");
    EXPECT_TRUE(current->state().focused);
    EXPECT_FALSE(Table()->cellAt(6, 16)->state().focused);
    QTest::keyClick(Window().foglio, Qt::Key_5);
    EXPECT_EQ(CellName(6, 18), "riga 7, colonna 19, cinque");
    // A blink of the cursor brings the current cell along.
    for (int blink = 0; blink < 2 && Model().CurrentCol != 16; ++blink) Window().Timer1Timer();
    EXPECT_EQ(sheet->focusChild()->text(QAccessible::Name), "riga 7, colonna 17, vuota");
    EXPECT_TRUE(Table()->cellAt(6, 16)->state().focused);
    EXPECT_FALSE(Table()->cellAt(6, 18)->state().focused);

    // Away from the sheet no cell is the focus.
    Window().stopbtn->setFocus();
    EXPECT_EQ(sheet->focusChild(), nullptr);
    EXPECT_FALSE(Table()->cellAt(6, 16)->state().focused);

    // The row done, the next exercise is the sheet's name.
    Window().foglio->setFocus();
    random.Push({1, Nine(2), 3, Nine(4)});  // 21 + 43
    QTest::keyClicks(Window().foglio, "21");
    EXPECT_EQ(sheet->text(QAccessible::Name), "ventuno più quarantatré");
    EXPECT_EQ(CellName(6, 18), "riga 7, colonna 19, vuota");
}

// The exercise of each operation as the sheet lays it out, and in the voice's words.
struct QuestionCase {
    const char* label;
    int32_t slot;
    std::vector<int> draws;
    const char* shown;
    const char* words;
};

const QuestionCase kQuestions[] = {
    {"subtraction to align", 17, {0, 1, 2, 3, 1, 1, Nine(7), 3}, "52 - 0,37",
     "cinquantadue meno zero virgola trentasette"},
    {"addition of three to align", 9, {1, 0, Nine(5), 1, 1, 5, 2, 1, 2, 5, 2, 1}, "0,5 + 0,25 + 0,125",
     "zero virgola cinque più zero virgola venticinque più zero virgola centoventicinque"},
    {"multiplication", 26, {0, 0, Nine(3), 0, Nine(5), 5, 4, 3, 2, Nine(1)}, "1,2345 X 3,05",
     "uno virgola duemilatrecentoquarantacinque per tre virgola zero cinque"},
    {"division", 32, {Nine(3), Nine(7), 4, Nine(8)}, "847 : 3", "ottocentoquarantasette diviso tre"},
};

class SheetQuestionTest : public SheetTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(SheetQuestionTest, TheExerciseLaidOutIsTheSheetsNameInTheVoicesWords) {
    const QuestionCase& c = GetParam();
    for (int d : c.draws) random.Push(d);
    Start(c.slot, {});
    EXPECT_EQ(SheetQuestion(Model(), program->state.Operation), QString::fromUtf8(c.shown));
    EXPECT_EQ(Sheet()->text(QAccessible::Name), QString::fromUtf8(c.words));
    for (const Control& control : ReachableControls(&Window()))
        EXPECT_FALSE(control.name.trimmed().isEmpty()) << control.object.toStdString() << " has no name";
}

INSTANTIATE_TEST_SUITE_P(Operations, SheetQuestionTest, ::testing::ValuesIn(kQuestions),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) {
                             std::string n = info.param.label;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(SheetTest, TheArrowPanelIsNamedAndItsOkDescribedByItsMessage) {
    Start(9, {1, 0, Nine(5), 1, 1, 5, 2, 1, 2, 5, 2, 1});  // 0,5 + 0,25 + 0,125, to align
    ASSERT_TRUE(Window().muovoaddendi->isVisible());
    EXPECT_EQ(Reached(&Window(), QStringLiteral("sn")).name, "Sposta a sinistra");
    EXPECT_EQ(Reached(&Window(), QStringLiteral("dx")).name, "Sposta a destra");
    const Control ok = Reached(&Window(), QStringLiteral("okad"));
    EXPECT_EQ(ok.name, "OK");
    EXPECT_EQ(ok.description, "Per spostare i numeri clicca sulle frecce");
}

TEST_F(SheetTest, TheDivisionsChoicesAreNamedInWordsReachedWithTabAndPressedWithReturn) {
    Start(32, {Nine(3), Nine(7), 4, Nine(8)});  // 847 : 3
    ASSERT_TRUE(Window().divisostart->isVisible());
    EXPECT_EQ(Reached(&Window(), QStringLiteral("diviso1")).name, "per cominciare con otto diviso tre");
    EXPECT_EQ(Reached(&Window(), QStringLiteral("diviso2")).name, "per cominciare con ottantaquattro diviso tre");
    // The first choice has the keys (not stop, where Return would end the session); Tab
    // goes to the second.
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Window().diviso1));
    QTest::keyClick(Window().diviso1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Window().diviso2));
    // The wrong one: its explanation is what the OK that takes the focus describes.
    QTest::keyClick(Window().diviso2, Qt::Key_Return);
    ASSERT_TRUE(Window().ok3->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Window().ok3));
    EXPECT_EQ(Reached(&Window(), QStringLiteral("ok3")).description,
              "No, bisogna cominciare con otto diviso tre, perché otto è maggiore di tre");
    QTest::keyClick(Window().ok3, Qt::Key_Return);
    EXPECT_FALSE(Window().divisostart->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Window().foglio));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Window().ok3)->text(QAccessible::Description), "");
}

}  // namespace
