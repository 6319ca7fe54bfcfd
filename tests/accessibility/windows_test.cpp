// Every window of the suite as a screen reader reads it and as a pupil works it from the
// keyboard: each control that takes the focus or can be pressed has a name and the right role,
// Tab reaches the controls, the launcher's picture buttons and menus work from the keyboard,
// and the frame's score line, countdown and stop say what they are.
#include "reader.h"

#include "andamento.h"
#include "contarelloprogram.h"
#include "frazioniprogram.h"
#include "lm1.h"
#include "printerchooser.h"
#include "launcher/launcher_fixture.h"
#include "quattroprogram.h"
#include "schede1.h"
#include "support/testsupport.h"
#include "tabprogram.h"
#include "ulmoprogram.h"
#include "ui/helpwindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

class NoPrinter : public PrinterChooser {
public:
    bool ChoosePrinter(QPrinter&, QWidget*) override { return false; }
};

struct Expect {
    const char* object;
    QAccessible::Role role;
    const char* name;  // nullptr: any name that is not empty
};

// A window of a program as the pupil first meets it, and what a reader must find in it.
struct WindowCase {
    const char* label;
    // Builds the program, shows the window and returns it; the program lives in the holder.
    std::function<QWidget*(AppContext&, std::shared_ptr<void>&)> open;
    const char* title;  // the window's accessible name
    std::vector<Expect> expect;
};

template <class Program>
QWidget* OpenSetup(AppContext& ctx, std::shared_ptr<void>& holder) {
    auto program = std::make_shared<Program>(ctx);
    holder = program;
    program->setup->show();
    return program->setup.get();
}

// The program's settings record with these slots, before its window is made.
void StoreRecord(AppContext& ctx, int record, std::initializer_list<std::pair<int, int32_t>> slotValues) {
    QFile f(QDir(ctx.env.workDir).filePath(QStringLiteral("lm1.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(record * 80);
    f.write(SettingsBytes(slotValues));
}

// The launcher of the pupil Anna Rossi, with a session in each results file, and one of the
// windows it opens from its results menu.
template <class Opened>
QWidget* FromLauncher(AppContext& ctx, std::shared_ptr<void>& holder, Opened opened) {
    PupilLines pupil{"Anna Rossi", "III B", "Manzoni"};
    WritePupilFile(ctx.env.workDir, pupil);
    for (const char* ext : {".rs1", ".rs2", ".rs3"}) {
        QFile f(QDir(ctx.env.workDir).filePath(QStringLiteral("Anna_Ros") + QLatin1String(ext)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes({Record("01/12/26", "TABLX_2_9-15", 18, 20), Record("02/12/26", "ADDIZIONI_3", 30, 40, 2, 5, 0, 1, 1)}));
    }
    auto printers = std::make_shared<NoPrinter>();
    auto launcher = std::make_shared<Tlumetto1>(ctx, *printers);
    holder = std::make_shared<std::pair<std::shared_ptr<NoPrinter>, std::shared_ptr<Tlumetto1>>>(printers, launcher);
    launcher->show();
    return opened(*launcher, *printers);
}

const QAccessible::Role Button = QAccessible::PushButton;
const QAccessible::Role Radio = QAccessible::RadioButton;
const QAccessible::Role Spin = QAccessible::SpinBox;

const WindowCase kWindows[] = {
    {"launcher",
     [](AppContext& ctx, std::shared_ptr<void>& holder) -> QWidget* {
         auto printers = std::make_shared<NoPrinter>();
         auto w = std::shared_ptr<Tlumetto1>(new Tlumetto1(ctx, *printers));
         holder = std::make_shared<std::pair<std::shared_ptr<NoPrinter>, std::shared_ptr<Tlumetto1>>>(printers, w);
         w->show();
         return w.get();
     },
     "Vindolo",
     {{"BitBtn1", Button, "Esercizi"}, {"BitBtn2", Button, "Risultati"}, {"BitBtn3", Button, "Fine"}}},
    {"tab setup", OpenSetup<TabProgram>, "TABELLINE",
     {{"SpinEdit1", Spin, "Dalla tabellina del"},
      {"SpinEdit2", Spin, "alla tabellina del"},
      {"Button1", Button, "Riattiva il controllo sul tempo"},
      {"schemabutton", Button, "Disattivata"},
      {"BitBtn1", Button, "OK: inizia gli esercizi"},
      {"BitBtn2", Button, "Esce dal programma"}}},
    {"tab setup with a time limit",
     [](AppContext& ctx, std::shared_ptr<void>& holder) {
         StoreRecord(ctx, 4, {{1, 45}});
         return OpenSetup<TabProgram>(ctx, holder);
     },
     "TABELLINE",
     {{"SpinEditTime", Spin, "Secondi per ogni risposta"}, {"Button1", Button, "Disattiva il controllo sul tempo"}}},
    {"contarello setup", OpenSetup<ContarelloProgram>, "PRIMI CALCOLI: SCELTE INIZIALI",
     {{"BitBtn1", Button, "OK: inizia gli esercizi"}, {"BitBtn2", Button, "Fine: esce dal programma"}}},
    {"quattro setup", OpenSetup<QuattroProgram>, "LE QUATTRO OPERAZIONI",
     {{"ok1", Button, "OK  inizia gli esercizi"}, {"esc1", Button, "Fine: esci dal programma"}}},
    {"frazioni setup", OpenSetup<FrazioniProgram>, "Frazioni",
     {{"BitBtn2", Button, "OK  inizia gli esercizi"}, {"BitBtn1", Button, "Fine: esce dal programma"}}},
    {"ulmo setup",
     [](AppContext& ctx, std::shared_ptr<void>& holder) -> QWidget* {
         auto program = std::make_shared<UlmoProgram>(ctx);
         holder = program;
         program->window->show();
         return program->window.get();
     },
     "EQUIVALENZE E OPERAZIONI PER 10, 100, 1000",
     {{"BitBtn2", Button, "OK inizia gli esercizi"}, {"BitBtn3", Button, "Fine: esce dal programma"}}},
    {"results viewer",
     [](AppContext& ctx, std::shared_ptr<void>& holder) {
         return FromLauncher(ctx, holder, [](Tlumetto1& launcher, PrinterChooser&) -> QWidget* {
             launcher.Controllagliultimirisultati1Click();
             return launcher.Viewer();
         });
     },
     "Controllo dei risultati",
     {{"stringgrid1", QAccessible::Table, "Risultati"},
      {"stampabtn", Button, "Stampa i risultati"},
      {"cancellabtn", Button, "Cancella i risultati"},
      {"BitBtn2", Button, "FINE"}}},
    {"worksheets",
     [](AppContext& ctx, std::shared_ptr<void>& holder) {
         return FromLauncher(ctx, holder, [](Tlumetto1& launcher, PrinterChooser&) -> QWidget* {
             launcher.Schedediesercizidastampare1Click();
             return launcher.Worksheets();
         });
     },
     "Schede di esercizi",
     {{"SpinEdit3", Spin, "Numero di esercizi"},
      {"Edit1", QAccessible::EditableText, "Scheda n."},
      {"CheckBox1", QAccessible::CheckBox, "con le soluzioni"},
      {"anteprimabtn", Button, "Anteprima"},
      {"finebtn", Button, "FINE"}}},
    {"worksheets of the times tables",
     [](AppContext& ctx, std::shared_ptr<void>& holder) {
         return FromLauncher(ctx, holder, [](Tlumetto1& launcher, PrinterChooser&) -> QWidget* {
             launcher.Schedediesercizidastampare1Click();
             launcher.Worksheets()->RadioGroup1->Button(1)->click();
             return launcher.Worksheets();
         });
     },
     "Schede di esercizi",
     {{"SpinEdit1", Spin, "Dalla tabellina del"}, {"SpinEdit2", Spin, "alla tabellina del"}}},
    {"progress",
     [](AppContext& ctx, std::shared_ptr<void>& holder) {
         return FromLauncher(ctx, holder, [&holder, &ctx](Tlumetto1&, PrinterChooser& printers) -> QWidget* {
             auto w = std::make_shared<Tandamentof>(ctx, printers, nullptr);
             holder = std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<Tandamentof>>>(holder, w);
             EXPECT_TRUE(w->ShowFor({"Anna Rossi", "III B", "Manzoni"}, "Anna_Ros"));
             return w.get();
         });
     },
     "Andamento dei risultati",
     {{"ComboBox1", QAccessible::ComboBox, "Tutti i programmi"},
      {"Grid1", QAccessible::Table, "Esercizi"},
      {"Errori1", QAccessible::Pane, "Errori nelle operazioni in colonna"},
      {"stampabtn", Button, "Stampa"},
      {"BitBtn2", Button, "FINE"}}},
    {"help",
     [](AppContext&, std::shared_ptr<void>& holder) -> QWidget* {
         auto w = std::make_shared<HelpWindow>(QStringLiteral(VINDOLO_HELP_DIR));
         holder = w;
         w->ShowPage(QStringLiteral("tab.html"));
         return w.get();
     },
     "Guida di Vindolo",
     {{"HelpText", QAccessible::StaticText, "Testo della guida"},
      {nullptr, Button, "Indice"},
      {nullptr, Button, "Indietro"},
      {nullptr, Button, "Chiudi"}}},
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.label; }

class WindowTest : public SessionTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTest, EveryControlAPupilCanReachHasANameAndItsRole) {
    const WindowCase& c = GetParam();
    std::shared_ptr<void> holder;
    QWidget* w = c.open(ctx, holder);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
    EXPECT_EQ(window->role(), QAccessible::Window) << RoleName(window->role()).toStdString();
    EXPECT_EQ(window->text(QAccessible::Name), QString::fromUtf8(c.title));

    const std::vector<Control> controls = ReachableControls(w);
    ASSERT_FALSE(controls.empty());
    for (const Control& control : controls) {
        const std::string what = control.object.toStdString() + " (" + control.iface->object()->metaObject()->className() + " in " + control.iface->object()->parent()->objectName().toStdString() + ")";
        EXPECT_FALSE(control.name.trimmed().isEmpty()) << what << " has no name";
        EXPECT_NE(control.role, QAccessible::Client) << what << " is a nameless filler";
    }
    for (const Expect& e : c.expect) {
        Control control{};
        if (e.object) {
            control = Reached(w, QLatin1String(e.object));
        } else {  // a control without an object name, found by its own
            for (const Control& found : controls)
                if (found.name == QString::fromUtf8(e.name)) control = found;
            EXPECT_NE(control.iface, nullptr) << e.name << " cannot be reached";
        }
        const char* what = e.object ? e.object : e.name;
        EXPECT_EQ(RoleName(control.role), RoleName(e.role)) << what;
        if (e.name) {
            EXPECT_EQ(control.name, QString::fromUtf8(e.name)) << what;
        }
    }
    // Every option of a setup window is an option button with its text.
    for (QRadioButton* r : w->findChildren<QRadioButton*>()) {
        if (!r->isVisibleTo(w)) continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(r);
        EXPECT_EQ(i->role(), Radio);
        EXPECT_EQ(i->text(QAccessible::Name), r->text());
    }
}

INSTANTIATE_TEST_SUITE_P(Suite, WindowTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             QString n = QString::fromLatin1(info.param.label);
                             n.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return n.toStdString();
                         });

// The launcher's windows close with Escape as with their last button, wherever the keys are.
struct EscapeCase {
    const char* window;  // the label of its case above
    const char* focus;   // the control that has the keys, or nullptr for the window's own choice
};

class EscapeTest : public SessionTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeTest, EscapeClosesTheWindowAsItsLastButtonDoes) {
    const EscapeCase& e = GetParam();
    const auto c = std::find_if(std::begin(kWindows), std::end(kWindows),
                                [&e](const WindowCase& w) { return QLatin1String(w.label) == QLatin1String(e.window); });
    ASSERT_NE(c, std::end(kWindows));
    std::shared_ptr<void> holder;
    QWidget* w = c->open(ctx, holder);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    if (e.focus) w->findChild<QWidget*>(QLatin1String(e.focus))->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == w);
    if (e.focus) {
        ASSERT_EQ(QApplication::focusWidget()->objectName(), e.focus);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

const EscapeCase kEscapes[] = {
    {"results viewer", "stringgrid1"}, {"worksheets", "Edit1"}, {"worksheets", "SpinEdit3"},
    {"progress", "Grid1"},             {"help", "HelpText"},
};

INSTANTIATE_TEST_SUITE_P(Launcher, EscapeTest, ::testing::ValuesIn(kEscapes),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) {
                             QString n = QString::fromLatin1(info.param.window) + QLatin1Char('_') +
                                         QLatin1String(info.param.focus);
                             n.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return n.toStdString();
                         });

class LauncherKeysTest : public SessionTest {
protected:
    void Open() {
        window = std::make_unique<Tlumetto1>(ctx, printers);
        window->Launch = [this](const QByteArray& file) { started.push_back(file.toStdString()); };
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    void MenuKey(QMenu* menu, Qt::Key key) { QTest::keyClick(menu, key); }

    NoPrinter printers;
    std::unique_ptr<Tlumetto1> window;
    std::vector<std::string> started;
};

TEST_F(LauncherKeysTest, TabGoesRoundTheThreePictureButtonsInTheirOrder) {
    Open();
    EXPECT_EQ(Focus()->objectName(), "BitBtn1");
    EXPECT_EQ(TabStops(window.get()), QStringList({"BitBtn2", "BitBtn3", "BitBtn1"}));
}

// The exercise menu from the keyboard: Space on the first button asks the name, opens the
// menu on its first item, the arrows and Return start a program; the window's name then
// says the pupil.
TEST_F(LauncherKeysTest, SpaceOpensTheExerciseMenuOnItsFirstItemAndReturnStartsTheProgramChosen) {
    feedback.nameLine1 = "Anna Rossi";
    feedback.nameLine2 = "III B";
    feedback.nameLine3 = "Manzoni";
    for (const char* p : {"contarello", "tab"}) WriteFile(p, "#!/bin/sh\n");
    Open();
    Key(Qt::Key_Space);
    QMenu* menu = window->PopupMenu1();
    ASSERT_TRUE(menu->isVisible());
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->objectName(), "Contarello1");
    MenuKey(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction()->objectName(), "Letabelline1");
    MenuKey(menu, Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(started, std::vector<std::string>{"tab"});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.get())->text(QAccessible::Name),
              "Vindolo: Anna Rossi III B - Manzoni");
    // The caption itself stays as it was designed.
    EXPECT_EQ(window->windowTitle(), "   Anna Rossi  III B - Manzoni");
}

TEST_F(LauncherKeysTest, ReturnOpensTheResultsMenuAndEscapeClosesItWithTheFocusBackOnTheButton) {
    WritePupil("Anna Rossi", "III B", "Manzoni");
    Open();
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus()->objectName(), "BitBtn2");
    Key(Qt::Key_Return);
    QMenu* menu = window->PopupMenu2();
    ASSERT_TRUE(menu->isVisible());
    // The results items are disabled without results: the first item shown is the first enabled.
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->objectName(), "Schedediesercizidastampare1");
    MenuKey(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    QTRY_COMPARE(Focus()->objectName(), QStringLiteral("BitBtn2"));
}

TEST_F(LauncherKeysTest, AMenuOpenedWithTheMouseShowsNoItemChosen) {
    WritePupil("Anna Rossi");
    Open();
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    ASSERT_TRUE(window->PopupMenu1()->isVisible());
    EXPECT_EQ(window->PopupMenu1()->activeAction(), nullptr);
    window->PopupMenu1()->close();
}

TEST_F(LauncherKeysTest, ReturnOnTheLastButtonEndsTheProgram) {
    Open();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus()->objectName(), "BitBtn3");
    Key(Qt::Key_Return);
    EXPECT_EQ(quits, 1);
}

// The frame of every exercise window, through the times tables' quiz.
class FrameTest : public SessionTest {
protected:
    // The tables of 2 only, multiplications, 15 seconds an answer.
    void Start() {
        QByteArray file(960, '\0');
        file.replace(4 * 80, 80, SettingsBytes({{1, 15}, {2, 2}, {3, 2}, {4, 0}}));
        WriteFile("lm1.ini", file);
        program = std::make_unique<TabProgram>(ctx);
        program->setup->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->setup.get()));
        random.Push({2, 0});
        QTest::keyClick(program->setup.get(), Qt::Key_Return);
        ASSERT_TRUE(Quiz().isVisible());
        Quiz().activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Quiz().Edit1));
    }
    Ttab1f& Quiz() { return *program->quiz; }
    QAccessibleInterface* Of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
    std::unique_ptr<TabProgram> program;
};

TEST_F(FrameTest, StopComesLastWithTabHasItsNameAndSpaceStopsTheSession) {
    WritePupil("Anna Rossi");
    Start();
    EXPECT_EQ(TabStops(&Quiz()), QStringList({"stopbtn", "Edit1"}));
    const Control stop = Reached(&Quiz(), QStringLiteral("stopbtn"));
    EXPECT_EQ(stop.role, QAccessible::PushButton);
    EXPECT_EQ(stop.name, "Stop: termina gli esercizi");
    // A click on stop leaves the focus where the answer is typed.
    EXPECT_EQ(Quiz().stopbtn->focusPolicy(), Qt::TabFocus);

    random.Push({1, 0});  // the next question, after one wrong answer
    QTest::keyClick(Quiz().Edit1, Quiz().Product == 9 ? Qt::Key_8 : Qt::Key_9);
    QTest::keyClick(Quiz().Edit1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Quiz().stopbtn));
    QTest::keyClick(Quiz().stopbtn, Qt::Key_Space);
    EXPECT_EQ(feedback.Last(), "voto3|0|1|0|1");
    EXPECT_EQ(quits, 1);
}

TEST_F(FrameTest, ReturnOnStopStopsTooWithoutARecordBeforeAnyAnswer) {
    Start();
    QTest::keyClick(Quiz().Edit1, Qt::Key_Tab);
    QTest::keyClick(Quiz().stopbtn, Qt::Key_Return);
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(quits, 1);
}

TEST_F(FrameTest, ScoreLineAndCountdownAreStatusTextThatFollowsTheSession) {
    Start();
    QAccessibleInterface* score = Of(Quiz().scorepanel);
    EXPECT_EQ(score->role(), QAccessible::StatusBar);
    EXPECT_EQ(score->text(QAccessible::Name), "domande: 0; risposte esatte: 0");
    QAccessibleInterface* bar = Of(Quiz().G1);
    EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
    EXPECT_EQ(bar->text(QAccessible::Name), "Risposte esatte");
    EXPECT_EQ(bar->text(QAccessible::Value), "100 per cento");

    QAccessibleInterface* time = Of(Quiz().timepanel);
    EXPECT_EQ(time->role(), QAccessible::StatusBar);
    EXPECT_EQ(time->text(QAccessible::Name), "Tempo per la risposta");
    QAccessibleInterface* gauge = Of(Quiz().Gauge1);
    EXPECT_EQ(gauge->role(), QAccessible::ProgressBar);
    EXPECT_EQ(gauge->text(QAccessible::Value), "0 su 15 secondi");
    Quiz().Timer1Timer();
    Quiz().Timer1Timer();
    EXPECT_EQ(gauge->text(QAccessible::Value), "2 su 15 secondi");
    ASSERT_NE(gauge->valueInterface(), nullptr);
    EXPECT_EQ(gauge->valueInterface()->currentValue().toInt(), 2);
    EXPECT_EQ(gauge->valueInterface()->maximumValue().toInt(), 15);

    random.Push({0, 1, 0});  // the praise, the next question
    QTest::keyClicks(Quiz().Edit1, Quiz().ProductText);  // right
    EXPECT_EQ(score->text(QAccessible::Name), "domande: 1; risposte esatte: 1");
    EXPECT_EQ(gauge->text(QAccessible::Value), "0 su 15 secondi");
}

// The progress window's rows from the keyboard: the arrows choose one, Return shows its
// exercise alone on the chart as a click does, and Return again all of them.
TEST_F(SessionTest, ReturnOnARowOfTheProgressTableShowsThatExerciseAloneAndAgainAll) {
    std::shared_ptr<void> holder;
    const auto c = std::find_if(std::begin(kWindows), std::end(kWindows),
                                [](const WindowCase& w) { return QLatin1String(w.label) == QLatin1String("progress"); });
    auto* w = static_cast<Tandamentof*>(c->open(ctx, holder));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    w->Table()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Table()));
    QTest::keyClick(w->Table(), Qt::Key_Home);
    ASSERT_EQ(w->Table()->currentRow(), 0);
    EXPECT_FALSE(w->AloneText()->isVisible());
    QTest::keyClick(w->Table(), Qt::Key_Return);
    EXPECT_TRUE(w->AloneText()->isVisible());
    EXPECT_TRUE(w->AloneText()->text().contains(w->Table()->item(0, 0)->text())) << w->AloneText()->text().toStdString();
    QTest::keyClick(w->Table(), Qt::Key_Enter);
    EXPECT_FALSE(w->AloneText()->isVisible());
}

// Tab goes round the launcher's windows and out of their tables (the arrows go from cell to
// cell): a table that kept Tab, or pages whose hidden tab took the focus, caught the keyboard.
struct TabCase {
    const char* window;
    const char* from;
    std::vector<const char*> stops;
};

const TabCase kTabs[] = {
    {"progress", "Grid1", {"stampabtn", "BitBtn2", "ComboBox1", "Errori1", "Grid1"}},
    {"results viewer", "stringgrid1", {"stampabtn", "cancellabtn", "BitBtn2", "stringgrid1"}},
};

class TabTest : public SessionTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabTest, TabGoesRoundTheWindowAndOutOfItsTable) {
    const TabCase& t = GetParam();
    const auto c = std::find_if(std::begin(kWindows), std::end(kWindows),
                                [&t](const WindowCase& w) { return QLatin1String(w.label) == QLatin1String(t.window); });
    std::shared_ptr<void> holder;
    QWidget* w = c->open(ctx, holder);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    w->findChild<QWidget*>(QLatin1String(t.from))->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QLatin1String(t.from));
    QStringList expected;
    for (const char* stop : t.stops) expected << QLatin1String(stop);
    EXPECT_EQ(TabStops(w, 12), expected);
}

INSTANTIATE_TEST_SUITE_P(Launcher, TabTest, ::testing::ValuesIn(kTabs),
                         [](const ::testing::TestParamInfo<TabCase>& info) {
                             QString n = QString::fromLatin1(info.param.window);
                             n.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return n.toStdString();
                         });

}  // namespace
