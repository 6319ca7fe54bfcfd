/*
 * Drives the launcher window with real clicks and key presses and checks the outcome in the
 * working directory's files, the window title, the enabled menu items and the calls recorded by
 * the fixture. The pupil's lines in alunno.att give the title and, through the name's first eight
 * characters, the key of the results files, and those files decide which results items can be
 * picked. A test therefore prepares the files, opens the launcher, and then presses a button or
 * signals an activation to have them looked at again. Dialogs, errors, help topics and quits go to
 * recorders shared through the fixture, so their counts add up within a test.
 */
#include "launcher_fixture.h"

#include "core/texts.h"
#include "ui/helpwindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <gtest/gtest.h>

using Launcher = LauncherTest;

TEST_F(Launcher, FirstStartAsksTheNameWritesThePupilFileThenOpensTheExerciseMenu) {
    feedback.nameLine1 = "Anna Neri";
    feedback.nameLine2 = "3B";
    feedback.nameLine3 = "Scuola Collodi";
    auto w = Open();
    // The title stays a single blank until a button shows the pupil; opening the window alone does
    // not build it from the three lines.
    EXPECT_EQ(w->windowTitle(), " ");
    EXPECT_FALSE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
    EXPECT_FALSE(Item(*w, "controllairisultatiprecedenti1")->isEnabled());

    Click(Button(*w, "BitBtn1"));
    // The dialog is offered three empty lines, since there is no pupil yet to start from.
    EXPECT_EQ(feedback.calls, (std::vector<std::string>{"getname|||"}));
    EXPECT_EQ(feedback.lastNameFlag, 1);
    EXPECT_EQ(ReadFile("alunno.att"), "Anna Neri\r\n3B\r\nScuola Collodi\r\n");
    EXPECT_EQ(w->windowTitle(), "   Anna Neri  3B - Scuola Collodi");
    ASSERT_TRUE(w->PopupMenu1()->isVisible());
    // At 640 x 480 the menu opens 40 design pixels right of and below the window's corner.
    EXPECT_EQ(w->PopupMenu1()->pos(), w->pos() + QPoint(40, 40));
    // The press below must open the menu by itself, so the one left from the first press is
    // closed.
    w->PopupMenu1()->close();

    // The file is there now: no second dialog, and the file is read again on each press.
    WritePupil("Bruno", "4A", "Rodari");
    Click(Button(*w, "BitBtn1"));
    // The recorder is not cleared in between, so a count still at 1 means that the second press
    // asked nothing.
    EXPECT_EQ(feedback.calls.size(), 1u);
    EXPECT_EQ(w->windowTitle(), "   Bruno  4A - Rodari");
    w->PopupMenu1()->close();
}

// A carriage return inside a line would split the name over two lines of alunno.att and shift the
// class and school down. It is dropped, not turned into a blank: "Anna\rNeri" becomes "AnnaNeri".
TEST_F(Launcher, NameDialogLinesAreCleanedAndAWriteFailureStopsBeforeTheMenu) {
    feedback.nameLine1 = "Anna\rNeri";  // a pasted line break
    feedback.nameLine2 = "3B";
    feedback.nameLine3 = "";
    auto w = Open();
    Click(Button(*w, "BitBtn1"));
    EXPECT_EQ(ReadFile("alunno.att"), "AnnaNeri\r\n3B\r\n\r\n");
    // Without this close the check further down that no menu is visible could fail because of this
    // first menu.
    w->PopupMenu1()->close();

    // The next dialog's answer cannot be written: the error is shown and no menu opens.
    Remove("alunno.att");
    // A directory with this name stands in the way of writing alunno.att, so the write fails
    // although the folder itself is writable.
    ASSERT_TRUE(QDir(dir.path()).mkdir("alunno.att.tmp~"));
    feedback.nameLine1 = "Bruno";
    Click(Button(*w, "BitBtn1"));
    EXPECT_EQ(errors.shown.size(), 1u);
    EXPECT_FALSE(Exists("alunno.att"));
    EXPECT_FALSE(w->PopupMenu1()->isVisible());
    // The title still has the earlier pupil: the new lines are shown only once they are in the
    // file.
    EXPECT_EQ(w->windowTitle(), "   AnnaNeri  3B - ");
}

// A new name that cannot be written (a full disk) is not taken: the title, the results menu
// and the pupil of the next session stay those of the file.
TEST_F(Launcher, ANewNameThatCannotBeWrittenOnAFullDiskLeavesThePupilAsTheFileHasIt) {
    // The files are written after the small disk is in place, so that they are on it. Where it
    // cannot be mounted the test is skipped rather than failed.
    SmallDisk disk(dir.path());
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    WritePupil("Anna Neri", "3B", "Rodari");
    // "Anna Neri" is cut to its first eight characters, "Anna Ner", and the blank becomes "_",
    // which gives the file name Anna_Ner.
    WriteFile("Anna_Ner.rs1", Numbered(2, "A"));
    auto w = Open();
    // Filled only after the pupil, the results and the window are there, so that the write of the
    // new name is the one that finds no room.
    disk.Fill();
    feedback.nameLine1 = "Bruno Verdi";
    feedback.nameLine2 = "4A";
    feedback.nameLine3 = "Collodi";
    FromResultsMenu(*w, "cambiailnomedichieseguegliesercizi1");
    EXPECT_EQ(errors.shown, std::vector<std::string>{"alunno.att: il disco è pieno"});
    // Room is made again here because the second change of name further down has to succeed.
    disk.Free();
    EXPECT_EQ(ReadFile("alunno.att"), "Anna Neri\r\n3B\r\nRodari\r\n");
    EXPECT_EQ(w->windowTitle(), "   Anna Neri  3B - Rodari");
    // The menu opened again shows the same pupil and the same pupil's results.
    Click(Button(*w, "BitBtn2"));
    EXPECT_EQ(w->windowTitle(), "   Anna Neri  3B - Rodari");
    EXPECT_EQ(w->ResultsKey, "Anna_Ner");
    EXPECT_TRUE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
    // The name dialog offers the lines of the file again, and with room the new ones are taken.
    feedback.Clear();
    // Clearing the recorder drops the calls but not the scripted answers, so the dialog gives
    // Bruno Verdi again without setting the lines anew.
    Pick(w->PopupMenu2(), Item(*w, "cambiailnomedichieseguegliesercizi1"));
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"getname|Anna Neri|3B|Rodari"});
    EXPECT_EQ(w->windowTitle(), "   Bruno Verdi  4A - Collodi");
    // The key is now that of Bruno Verdi, who has no results file; Anna's is still there but no
    // longer counts.
    EXPECT_FALSE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
}

TEST_F(Launcher, SecondButtonFirstWithoutPupilShowsTheEmptyTitleAndTheResultsMenu) {
    auto w = Open();
    Click(Button(*w, "BitBtn2"));
    // Unlike the first button, this one neither asks for a name nor creates the pupil file when
    // there is none.
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_FALSE(Exists("alunno.att"));
    // The fixed parts of the title around three empty lines: three blanks, two blanks, then " - ",
    // eight characters together.
    EXPECT_EQ(w->windowTitle(), "      - ");
    ASSERT_TRUE(w->PopupMenu2()->isVisible());
    EXPECT_EQ(w->PopupMenu2()->pos(), w->pos() + QPoint(60, 40));
    EXPECT_FALSE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
    EXPECT_FALSE(Item(*w, "controllairisultatiprecedenti1")->isEnabled());
    w->PopupMenu2()->close();
}

TEST_F(Launcher, SecondButtonReadsThePupilOnlyUntilAPupilIsShown) {
    WritePupil("Anna", "3B", "Collodi");
    auto w = Open();
    Click(Button(*w, "BitBtn2"));
    EXPECT_EQ(w->windowTitle(), "   Anna  3B - Collodi");
    w->PopupMenu2()->close();
    WritePupil("Bruno", "4A", "Rodari");
    // The file has a new pupil, but one is already shown, so this press keeps Anna; only the first
    // button, pressed below, takes Bruno from the file.
    Click(Button(*w, "BitBtn2"));
    EXPECT_EQ(w->windowTitle(), "   Anna  3B - Collodi");
    w->PopupMenu2()->close();
    Click(Button(*w, "BitBtn1"));
    EXPECT_EQ(w->windowTitle(), "   Bruno  4A - Rodari");
    w->PopupMenu1()->close();
}

// One combination of files on disk and the items it should enable. The progress item needs a
// session in at least one of the three files, while the other two look at ".rs1" and ".rs2" alone,
// so an ".rs3" by itself enables progress only.
struct ItemsCase {
    const char* name;
    bool pupil, rs1, rs2, rs3;
    bool latest, previous, progress;  // the three results items enabled
    bool rs1Empty = false;            // ".rs1" there without a whole session (a first recording cut short)
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const ItemsCase& c, std::ostream* os) { *os << c.name; }

class ResultsItems : public LauncherTest, public ::testing::WithParamInterface<ItemsCase> {};

TEST_P(ResultsItems, FollowTheFilesOfThePupilsKey) {
    const ItemsCase& c = GetParam();
    // The eighth character of this name is a blank, so the key ends in "_": "abc def ghi" gives
    // "abc def " and then "abc_def_".
    if (c.pupil) WritePupil("abc def ghi", "4A", "Rossi");
    // One byte short of 80 leaves the file's only record incomplete, so the file exists with
    // nothing in it to show.
    if (c.rs1) WriteFile("abc_def_.rs1", c.rs1Empty ? Numbered(1, "A").left(79) : Numbered(1, "A"));
    if (c.rs2) WriteFile("abc_def_.rs2", Numbered(1, "A"));
    if (c.rs3) WriteFile("abc_def_.rs3", Numbered(1, "A"));
    // Files of another key, and of the empty key a missing pupil would give, count for nothing.
    WriteFile("abc.rs1", Numbered(1, "A"));
    WriteFile(".rs2", Numbered(1, "A"));
    WriteFile(".rs3", Numbered(1, "A"));
    // The files are all in place before the window opens, because the items are checked right
    // after opening, with no button pressed.
    auto w = Open();
    EXPECT_EQ(Item(*w, "Controllagliultimirisultati1")->isEnabled(), c.latest);
    EXPECT_EQ(Item(*w, "controllairisultatiprecedenti1")->isEnabled(), c.previous);
    EXPECT_EQ(Item(*w, "Andamentodeirisultati1")->isEnabled(), c.progress);
    if (c.pupil) {
        EXPECT_EQ(w->ResultsKey, "abc_def_");
    }
}

// The values after the name are the pupil, the three files, the three items expected and, where
// given, the cut ".rs1". NoPupil has all the files and still enables nothing; in the last case
// progress stays enabled because the archive has a whole session.
INSTANTIATE_TEST_SUITE_P(Files, ResultsItems,
                         ::testing::Values(ItemsCase{"NoPupil", false, true, true, true, false, false, false},
                                           ItemsCase{"NoResults", true, false, false, false, false, false, false},
                                           ItemsCase{"Latest", true, true, false, false, true, false, true},
                                           ItemsCase{"Archive", true, false, true, false, false, true, true},
                                           ItemsCase{"OlderArchiveOnly", true, false, false, true, false, false, true},
                                           ItemsCase{"Both", true, true, true, false, true, true, true},
                                           ItemsCase{"LatestWithoutASession", true, true, false, false, false, false, false, true},
                                           ItemsCase{"ArchiveAndLatestWithoutASession", true, true, true, false, false, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Launcher, ComingBackFromAnExerciseProgramRefreshesTheResultsItems) {
    WritePupil("abc def ghi", "4A", "Rossi");
    auto w = Open();
    Click(Button(*w, "BitBtn1"));
    w->PopupMenu1()->close();
    ASSERT_FALSE(Item(*w, "Controllagliultimirisultati1")->isEnabled());

    // What an exercise program does at the end of its session, then the launcher is active again.
    AppendResultRecord(dir.path(), "abc_def_", Record("20/12/26", "TABLX_2_9-15", 9, 10));
    // The signal is emitted by hand so that the refresh does not depend on a window manager really
    // moving the focus.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
    EXPECT_FALSE(Item(*w, "controllairisultatiprecedenti1")->isEnabled());

    // Without the activation (no window manager to report it), the results menu looks at the files itself.
    WriteFile("abc_def_.rs2", Numbered(1, "A"));
    // The new ".rs2" was written after the last activation, so only the press itself can have
    // found it.
    Click(Button(*w, "BitBtn2"));
    EXPECT_TRUE(Item(*w, "controllairisultatiprecedenti1")->isEnabled());
    w->PopupMenu2()->close();
    // The key has its blanks turned into "_", the title keeps them.
    EXPECT_EQ(w->ResultsKey, "abc_def_");
    EXPECT_EQ(w->windowTitle(), "   abc def ghi  4A - Rossi");
}

TEST_F(Launcher, AnUnreadablePupilFileOnActivationIsReportedOnce) {
    WritePupil("Anna");
    auto w = Open();
    Remove("alunno.att");
    ASSERT_TRUE(QDir(dir.path()).mkdir("alunno.att"));  // there, but cannot be read as a file
    // Activation can come many times while the file stays unreadable, so the second failure in a
    // row adds no error.
    w->ApplicationActivate();
    w->ApplicationActivate();
    EXPECT_EQ(errors.shown.size(), 1u);
    ASSERT_TRUE(QDir(dir.path()).rmdir("alunno.att"));
    WritePupil("Anna");
    // This refresh works and ends the run of failures; the next failure then counts as new, which
    // brings the errors from 1 to 2.
    w->ApplicationActivate();
    Remove("alunno.att");
    ASSERT_TRUE(QDir(dir.path()).mkdir("alunno.att"));
    w->ApplicationActivate();
    EXPECT_EQ(errors.shown.size(), 2u) << "reported again after a refresh that worked";
}

TEST_F(Launcher, ChangingTheNameRewritesThePupilAndRefreshesTheItems) {
    WritePupil("Anna", "3B", "Collodi");
    WriteFile("Anna.rs1", Numbered(2, "A"));
    auto w = Open();
    Click(Button(*w, "BitBtn2"));
    // Checked first, so that the same item found disabled at the end shows an effect of the new
    // name.
    ASSERT_TRUE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
    feedback.nameLine1 = "Bruno Verdi";
    feedback.nameLine2 = "4A";
    feedback.nameLine3 = "Rodari";
    Pick(w->PopupMenu2(), Item(*w, "cambiailnomedichieseguegliesercizi1"));
    // The dialog starts from the pupil shown.
    EXPECT_EQ(feedback.Last(), "getname|Anna|3B|Collodi");
    EXPECT_EQ(ReadFile("alunno.att"), "Bruno Verdi\r\n4A\r\nRodari\r\n");
    EXPECT_EQ(w->windowTitle(), "   Bruno Verdi  4A - Rodari");
    // "Bruno Verdi" gives "Bruno Ve" and then "Bruno_Ve", a key without files here.
    EXPECT_EQ(w->ResultsKey, "Bruno_Ve");
    EXPECT_FALSE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
    EXPECT_FALSE(Item(*w, "controllairisultatiprecedenti1")->isEnabled());
}

TEST_F(Launcher, AKeyNoFileCanHaveStillOpensTheResultsMenuSoTheNameCanBeChanged) {
    // "/" among the first eight characters: no results file can ever have that name.
    WritePupil("Anna/Bea", "3B", "Collodi");
    auto w = Open();
    // A key that cannot be a file name counts as a pupil without results, not as an error: the
    // items are disabled and nothing is reported.
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_FALSE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
    EXPECT_FALSE(Item(*w, "controllairisultatiprecedenti1")->isEnabled());

    Click(Button(*w, "BitBtn2"));
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(w->windowTitle(), "   Anna/Bea  3B - Collodi");
    ASSERT_TRUE(w->PopupMenu2()->isVisible());
    feedback.nameLine1 = "Anna Bea";
    feedback.nameLine2 = "3B";
    feedback.nameLine3 = "Collodi";
    WriteFile("Anna_Bea.rs1", Numbered(1, "A"));
    // The results for the new key were written before this pick because the change of name
    // refreshes the items itself, with no further press.
    Pick(w->PopupMenu2(), Item(*w, "cambiailnomedichieseguegliesercizi1"));
    EXPECT_EQ(ReadFile("alunno.att"), "Anna Bea\r\n3B\r\nCollodi\r\n");
    EXPECT_EQ(w->ResultsKey, "Anna_Bea");
    EXPECT_TRUE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
}

TEST_F(Launcher, APupilFileThatCannotBeReadOnceThePupilIsShownStillLetsTheResultsMenuOpen) {
    WritePupil("Anna", "3B", "Collodi");
    auto w = Open();
    Click(Button(*w, "BitBtn2"));
    w->PopupMenu2()->close();
    Remove("alunno.att");
    ASSERT_TRUE(QDir(dir.path()).mkdir("alunno.att"));
    Click(Button(*w, "BitBtn2"));
    // The failed read is reported, but the menu opens all the same with the pupil already shown,
    // so the name can still be changed from it.
    EXPECT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(w->windowTitle(), "   Anna  3B - Collodi");
    EXPECT_TRUE(w->PopupMenu2()->isVisible());
    w->PopupMenu2()->close();
}

struct ProgramCase {
    const char* item;
    const char* file;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.item; }

class ExerciseItems : public LauncherTest, public ::testing::WithParamInterface<ProgramCase> {};

// Goes through three states of the directory: no file, only the ".exe" name, and the plain name.
// The recorder is never cleared, so the single entry expected at the end also proves that the
// first two picks started nothing.
TEST_P(ExerciseItems, StartTheirProgramOnlyWhenItsFileIsThere) {
    WritePupil("Anna");
    auto w = Open();
    Click(Button(*w, "BitBtn1"));
    Pick(w->PopupMenu1(), Item(*w, GetParam().item));
    EXPECT_TRUE(started.empty());
    // A program that is not installed is passed over without a message.
    EXPECT_TRUE(errors.shown.empty());

    // The Windows name of the file is not what is looked for.
    WriteFile(QString::fromLatin1(GetParam().file) + ".exe", "x");
    Click(Button(*w, "BitBtn1"));
    Pick(w->PopupMenu1(), Item(*w, GetParam().item));
    EXPECT_TRUE(started.empty());

    // The content does not matter: Launch is replaced by the recorder, so nothing is run.
    WriteFile(QString::fromLatin1(GetParam().file), "x");
    Click(Button(*w, "BitBtn1"));
    Pick(w->PopupMenu1(), Item(*w, GetParam().item));
    EXPECT_EQ(started, (std::vector<std::string>{GetParam().file}));
}

// The names of items and programs have to be paired by hand, as they do not follow from each
// other: Letabelline1 starts "tab". The item also names the test, which works because GoogleTest
// accepts letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Menu, ExerciseItems,
                         ::testing::Values(ProgramCase{"Contarello1", "contarello"}, ProgramCase{"Letabelline1", "tab"},
                                           ProgramCase{"Le4operazioni1", "quattro"},
                                           ProgramCase{"equvalenze1", "ulmo"}, ProgramCase{"Lefrazioni1", "frazioni"}),
                         [](const auto& info) { return std::string(info.param.item); });

TEST_F(Launcher, ExerciseMenuShowsItsCaptionsInOrder) {
    auto w = Open(false);
    QStringList captions;
    for (QAction* a : w->PopupMenu1()->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Primi calcoli", "Le tabelline", "Le 4 operazioni", "10,100, 100, equivalenze",
                                     "Le frazioni"}));
    QStringList results;
    // A separator has no caption to compare, so it is written as "-" to have its place in the
    // order checked too.
    for (QAction* a : w->PopupMenu2()->actions()) results << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(results, (QStringList{"Controlla gli ultimi risultati", "controlla i risultati precedenti",
                                    "Andamento dei risultati", "Schede di esercizi da stampare", "-",
                                    "cambia il nome di chi esegue gli esercizi", "-",
                                    "Leggi ad alta voce domande e risposte", "Help", "informazioni sul programma"}));
}

namespace {

// Whether Qt Charts is mapped into this process.
bool ChartsLoaded() {
    // Linux lists here the files mapped into the process, shared libraries included. If the list
    // cannot be opened the answer is false, the same as for a library not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Charts");
}

}  // namespace

TEST_F(Launcher, TheProgressItemLoadsItsWindowFromTheLibraryBesideTheProgramOnlyWhenPicked) {
    WritePupil("abc def ghi", "4A", "Rossi");
    WriteFile("abc_def_.rs3", Bytes({Record("01/09/26", "TABLX_2_9-15", 10, 20)}));
    // Each test runs in a process of its own under ctest; run together, an earlier one may
    // have loaded the library already.
    const bool loadedBefore = ChartsLoaded();
    auto w = Open();
    if (!loadedBefore) {
        EXPECT_FALSE(ChartsLoaded()) << "the launcher's start loads nothing of the chart";
    }
    // The window does not exist before the item is picked, whatever an earlier test in the process
    // has loaded.
    EXPECT_EQ(w->ProgressLibrary().Made(), nullptr);

    FromResultsMenu(*w, "Andamentodeirisultati1");
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_TRUE(ChartsLoaded());
    ProgressWindow* progress = w->ProgressLibrary().Made();
    ASSERT_NE(progress, nullptr);
    QWidget* window = progress->Widget();
    EXPECT_EQ(window->objectName(), "andamentof");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), w.get());
    // The window must block the launcher while it is shown, yet the pick returns at once, so the
    // test can go on and look at it.
    EXPECT_NE(window->windowModality(), Qt::NonModal);
    EXPECT_EQ(window->size(), ctx.env.available.size());
    auto* who = window->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(who, nullptr);
    EXPECT_EQ(who->text(), "abc def ghi  4A - Rossi: 1 seduta");
    // Closing only hides the window. Both "progress" and "who" are used again below, so it must
    // not be deleted here.
    window->close();

    // Opened again: the same window, for the pupil of that moment.
    WriteFile("abc_def_.rs1", Bytes({Record("02/09/26", "FRAZ1_3-30", 5, 6)}));
    FromResultsMenu(*w, "Andamentodeirisultati1");
    EXPECT_EQ(w->ProgressLibrary().Made(), progress);
    // The sessions are read anew at each opening: the one in ".rs3" and the one just written to
    // ".rs1" make two.
    EXPECT_EQ(who->text(), "abc def ghi  4A - Rossi: 2 sedute");
}

TEST_F(Launcher, AMissingProgressLibraryIsReportedAndNothingOpens) {
    WritePupil("abc def ghi", "4A", "Rossi");
    WriteFile("abc_def_.rs1", Numbered(1, "A"));
    auto w = Open();
    // The library is now looked for in the test's directory, where there is none.
    w->ProgressLibrary().SetDir(dir.path());
    FromResultsMenu(*w, "Andamentodeirisultati1");
    ASSERT_EQ(errors.shown.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the message. What follows is the system's own text and is not compared.
    EXPECT_EQ(errors.shown[0].rfind("libandamento.so: ", 0), 0u) << errors.shown[0];
    EXPECT_EQ(w->ProgressLibrary().Made(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Launcher, AnInstalledProgramRunsInTheWorkingDirectoryWithoutWaiting) {
    WritePupil("Anna");
    // A program that takes its time and leaves a mark where it ran.
    WriteFile("tab", "#!/bin/sh\npwd > started.txt\nsleep 2\n");
    // Without the permission to execute, the script could not be started as a program.
    QFile::setPermissions(Path("tab"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Passing false keeps the launcher's own Launch, so the script really runs.
    auto w = Open(false);
    Click(Button(*w, "BitBtn1"));
    Pick(w->PopupMenu1(), Item(*w, "Letabelline1"));
    // Back at once: the launcher answers while the program runs.
    Click(Button(*w, "BitBtn2"));
    // The script sleeps for two seconds after leaving its mark; a launcher that waited for it
    // could not open this menu meanwhile.
    EXPECT_TRUE(w->PopupMenu2()->isVisible());
    w->PopupMenu2()->close();
    // Waits for the mark up to 100 times 50 ms, about five seconds, and stops as soon as it is
    // there.
    for (int i = 0; i < 100 && !Exists("started.txt"); ++i) QTest::qWait(50);
    // The canonical path has its symbolic links resolved, so a temporary directory reached through
    // a link still compares equal; trimmed() takes off the newline of pwd.
    EXPECT_EQ(ReadFile("started.txt").trimmed(), QDir(dir.path()).canonicalPath().toUtf8());
}

TEST_F(Launcher, HelpItemAndF1OpenTheLaunchersTopics) {
    auto w = Open();
    FromResultsMenu(*w, "Help1");
    QTest::keyClick(w.get(), Qt::Key_F1);
    // The two ways lead to different topics, and the list keeps their order: the menu item first,
    // then the key.
    EXPECT_EQ(help.topics, (std::vector<std::string>{"lm2.hlp#SHM_contents9999", "lm2.hlp#1"}));
}

TEST_F(Launcher, InformationBoxOpensWithoutBlockingAndSaysWhatAndWhere) {
    auto w = Open();
    FromResultsMenu(*w, "informazionisulprogramma1");
    // Reaching this line already shows that the box does not block: with a modal exec() the pick
    // above would not return until somebody closed it.
    auto* box = w->findChild<QMessageBox*>(QStringLiteral("informazioni"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    const QStringList lines = box->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Vindolo " VINDOLO_VERSION)));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("segnalare un problema")));
    box->close();
}

TEST_F(Launcher, ThirdButtonEndsTheProgram) {
    auto w = Open();
    Click(Button(*w, "BitBtn3"));
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Launcher, WindowIsScaledAndCentredLikeASetupWindow) {
    // The screen is set before opening because the window takes its size and place from it.
    SetScreen(1024, 768);
    auto w = Open();
    // 483 x 273 by 1024 / 640 and 768 / 480; the buttons by 768 / 480.
    EXPECT_EQ(w->size(), QSize(772, 436));
    // Half of what the window leaves free: (1024 - 772) / 2 = 126 and (768 - 436) / 2 = 166. The
    // size itself is cut, not rounded: 483 x 1.6 = 772.8 gives 772.
    EXPECT_EQ(w->pos(), QPoint(126, 166));
    EXPECT_EQ(Button(*w, "BitBtn1")->geometry(), QRect(25, 89, 232, 232));
    EXPECT_EQ(Button(*w, "BitBtn3")->geometry(), QRect(529, 89, 219, 232));
    Click(Button(*w, "BitBtn2"));
    // The menu's offset of 60 and 40 design pixels is scaled by 1.6 like the buttons, to 96 and
    // 64.
    EXPECT_EQ(w->PopupMenu2()->pos(), w->pos() + QPoint(96, 64));
    w->PopupMenu2()->close();
}

// The pages are the installation's; the names are those the help window maps the topics to.
TEST(LauncherHelp, PagesExistAndTheIndexLinksEveryProgramsPage) {
    const QDir helpDir(QStringLiteral(HELP_DIR));
    for (const char* page : {"indice.html", "lumetto.html", "andamento.html"}) {
        QFile f(helpDir.filePath(QLatin1String(page)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page;
        EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("lang=\"it\""))) << page;
    }
    QFile index(helpDir.filePath(QStringLiteral("indice.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    // The page names come from the same mapping the help window uses, so a renamed page must be
    // changed in the index as well. Two launcher topics and topics 9 to 13 make seven links to
    // find.
    QStringList pages{HelpPageFor("lm2.hlp", "1"), HelpPageFor("lm2.hlp", "andamento")};
    for (int topic = 9; topic <= 13; ++topic) pages << HelpPageFor("vd0help.hlp", QString::number(topic));
    for (const QString& page : pages)
        EXPECT_TRUE(html.contains(QStringLiteral("href=\"%1\"").arg(page))) << page.toStdString();

    HelpWindow window(helpDir.path());
    window.ShowTopic("lm2.hlp", "1");
    EXPECT_EQ(window.CurrentPage(), "lumetto.html");
    window.ShowTopic("lm2.hlp", "SHM_contents9999");
    EXPECT_EQ(window.CurrentPage(), "indice.html");
    window.ShowTopic("lm2.hlp", "andamento");
    EXPECT_EQ(window.CurrentPage(), "andamento.html");
    window.close();
}

// ---- The facts due, under the pupil's name

TEST_F(Launcher, OnceThePupilIsShownASmallLineSaysHowManyFactsAreDueAndFollowsTheRecord) {
    WritePupil("Anna", "Rossi", "3B");
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::vector<FactAnswer> missed;
    // Six facts missed a second ago; the division 56:7 counts among the tables like the products.
    // The 2x2 added below was answered right, so it is not due and the line says 6.
    for (const char* fact : {"7x8", "6x7", "56:7", "9x3", "8x4", "3x3"}) missed.push_back({"tab", fact, now - 1000, false});
    missed.push_back({"tab", "2x2", now - 1000, true});
    WriteFactAnswers(Path("Anna.risposte.db"), missed);
    auto w = Open();
    // The record is there from the start, but the line stays hidden until a press has shown whose
    // facts they are.
    EXPECT_TRUE(w->ReviewLine()->isHidden());
    Click(Button(*w, "BitBtn1"));
    w->PopupMenu1()->close();
    EXPECT_FALSE(w->ReviewLine()->isHidden());
    EXPECT_EQ(w->ReviewLine()->text(), "Oggi ci sono 6 tabelline da ripassare");

    // Back from quattro, which missed a column digit of 9 + 5.
    WriteFactAnswers(Path("Anna.risposte.db"), {{"quattro", "9+5", now, false, "digit"}});
    // The activation alone brings the line up to date. The miss of 9+5 adds to the six already
    // recorded and is counted apart, as a calculation.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(w->ReviewLine()->text(), "Oggi ci sono 6 tabelline e 1 calcolo da ripassare");
}

TEST_F(Launcher, TheLineOfTheFactsDueCountsInWords) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The verb follows the total, not the first number: a single fact takes the singular, while
    // one table and one calculation are two facts and take the plural. A kind with nothing due is
    // left out of the sentence.
    const struct {
        std::vector<FactAnswer> answers;
        const char* line;  // nullptr: no line
    } cases[] = {
        {{}, nullptr},
        {{{"tab", "7x8", now - 1000, true}}, nullptr},
        {{{"tab", "7x8", now - 1000, false}}, "Oggi c'\u00E8 1 tabellina da ripassare"},
        {{{"contarello", "7+5", now - 1000, false}, {"contarello", "9-3", now - 1000, false}},
         "Oggi ci sono 2 calcoli da ripassare"},
        {{{"contarello", "7+5", now - 1000, false}, {"tab", "7x8", now - 1000, false}},
         "Oggi ci sono 1 tabellina e 1 calcolo da ripassare"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "none");
        // The cases share one pupil and one record file, so the answers of the case before must go
        // first or they would be counted again.
        Remove("Anna.risposte.db");
        WritePupil("Anna");
        if (!c.answers.empty()) WriteFactAnswers(Path("Anna.risposte.db"), c.answers);
        // A new launcher for each case, as one already showing the pupil could also show the line
        // of the case before.
        auto w = Open();
        Click(Button(*w, "BitBtn1"));
        w->PopupMenu1()->close();
        EXPECT_EQ(w->ReviewLine()->isHidden(), c.line == nullptr);
        if (c.line) {
            // The expected text is UTF-8 in the source string because of the accented letter, so
            // it is decoded before comparing.
            EXPECT_EQ(w->ReviewLine()->text(), QString::fromUtf8(c.line));
        }
    }
}
