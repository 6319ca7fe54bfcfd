// The register's window driven as a teacher does: a class folder chosen and remembered, the
// table sorted by a click on a header, a pupil's page opened with a double click, the
// printout read back from its PDF, a school's classes to choose from; and the pupils'
// folders left exactly as they were.
#include "classfixture.h"

#include "registro1.h"

#include "ui/helpwindow.h"

#include "packaging/packagetest.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Answers the window's questions about folders and files with values the test sets beforehand, so
// no dialog halts the run. The window reads them at each click, so a test may change them after
// opening it.
class ScriptedChooser : public RegisterChooser {
public:
    QString ChooseFolder(QWidget*, const QString&) override { return folder; }
    QString ChooseExportFile(QWidget*, const QString& suggested) override {
        // The parameter hides the field of the same name, so "this->" is needed to keep the
        // suggestion for the test.
        this->suggested = suggested;
        return exportFile;
    }
    QString folder, exportFile, suggested;
};

// Plays the print dialog: with a path in pdf it turns the printer into a PDF writer on that path,
// and with an empty path it returns false, as a cancelled dialog does.
class PdfPrinters : public PrinterChooser {
public:
    bool ChoosePrinter(QPrinter& printer, QWidget*) override {
        // Noted before the choice is made, so the document's name is known after a cancelled print
        // too.
        docName = printer.docName();
        if (pdf.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    QString pdf, docName;
};

// Gives each test a fresh class 3B dated 20 December 2026, the day the expected texts count from:
// 05/12/26 is "15 giorni fa". Windows are locals of the tests, so they go before the printers and
// the chooser they use.
class RegisterWindow : public SessionTest {
protected:
    RegisterWindow() {
        SetScreen(1366, 768);
        MakeFixtureClass(Class(), QDate(2026, 12, 20));
    }
    QString Class() const { return classes.path() + "/3B"; }
    // A further call makes a new window on the same context, as if the program were started again:
    // what it remembers must come from the settings. The caller owns the window.
    std::unique_ptr<Tregistro1f> Open() {
        auto w = std::make_unique<Tregistro1f>(ctx, printers, chooser, QCoreApplication::applicationDirPath());
        w->resize(1366, 768);
        w->show();
        // Clicks and visibility checks need a window that is really on the screen and laid out.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // Reads the texts through the view's own model, so the rows come in the order shown at the
    // moment of the call, after any sorting.
    static QStringList Column(const Tregistro1f& w, RegisterColumn c) {
        QStringList out;
        const QAbstractItemModel* m = w.Table()->model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, static_cast<int>(c)).data().toString();
        return out;
    }
    // Clicks the middle of the column's header, which must be within the visible width. The event
    // goes to the header's viewport, the widget that receives the mouse in a Qt scroll area.
    static void ClickHeader(const Tregistro1f& w, RegisterColumn c) {
        QHeaderView* h = w.Table()->horizontalHeader();
        const int x = h->sectionViewportPosition(static_cast<int>(c)) + h->sectionSize(static_cast<int>(c)) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    }
    // Gives -1 when no row has the name. The row holds only until the next sort.
    static int ShownRowOf(const Tregistro1f& w, const QString& name) {
        return Column(w, RegisterColumn::Alunno).indexOf(name);
    }
    // With "-layout" the cells of a table row stay on one line of text; the last "-" sends the
    // text to standard output. Pages are divided by form feeds.
    static QString PdfText(const QString& pdf) {
        return RunCommand("pdftotext", {"-layout", pdf, "-"}).out;
    }

    // Removed with all it holds when the test ends; PDFs and exports are written here too, beside
    // the class.
    QTemporaryDir classes;
    PdfPrinters printers;
    ScriptedChooser chooser;
};

}  // namespace

TEST_F(RegisterWindow, AClassChosenShowsEveryPupilAndIsRememberedForTheNextTime) {
    // Taken before any window opens and compared after both have closed in on the class, so
    // opening, reading and reopening are all covered.
    const QStringList before = FolderPrint(classes.path());
    {
        auto w = Open();
        EXPECT_FALSE(w->Table()->isVisible());
        chooser.folder = Class();
        w->apribtnClick();
        ASSERT_TRUE(w->Table()->isVisible());
        // The opening order goes by surname, capitals or not: Bianchi, Blu, documenti, Neri,
        // Rossi, senza-nome, Verdi. The fixed rows 0 (Luca) and 4 (Anna) used below depend on it.
        EXPECT_EQ(Column(*w, RegisterColumn::Alunno),
                  (QStringList{"Luca Bianchi", "Ugo Blu", "documenti", "Sara Neri", "Anna Rossi", "senza-nome", "Giulia Verdi"}));
        EXPECT_EQ(w->Header()->text(),
                  "Classe 3B: 7 alunni \u00B7 2 senza esercizi da due settimane \u00B7 1 cartella da controllare");
        EXPECT_EQ(w->windowTitle(), "Registro della classe 3B");
        // Luca stands out; Anna's mean of the times tables is on the colour of a 3.
        const QAbstractItemModel* m = w->Table()->model();
        const QModelIndex luca = m->index(0, static_cast<int>(RegisterColumn::Alunno));
        EXPECT_TRUE(luca.data(Qt::FontRole).value<QFont>().bold());
        EXPECT_EQ(m->index(0, static_cast<int>(RegisterColumn::Ultima)).data().toString(), "05/12/26 (15 giorni fa)");
        EXPECT_EQ(m->index(4, static_cast<int>(RegisterColumn::Tabelline)).data(Qt::BackgroundRole).value<QColor>(),
                  QColor(GradeBandRgb(3)));
        // A cell that gives no font at all passes as well, since a default QFont is not bold.
        EXPECT_FALSE(m->index(4, static_cast<int>(RegisterColumn::Alunno)).data(Qt::FontRole).value<QFont>().bold());
        // Above the table, what the class misses: a sentence a program, and the times tables.
        ASSERT_TRUE(w->ClassSentences()->isVisible());
        EXPECT_EQ(w->ClassSentences()->text().split(u'\n').size(), 3);
        EXPECT_TRUE(w->ClassSentences()->text().contains(
            "Tabelline: 7 \u00D7 8 \u00E8 sbagliato da 2 alunni su 2, 56 : 7 da 1, 8 \u00D7 9 da 1."));
        ASSERT_TRUE(w->Grid()->isVisible());
        const QImage grid = w->Grid()->grab().toImage();
        // The pixel is 3 in from the cell's corner, to keep off its edge and the figures in its
        // middle. Widget coordinates serve as image pixels only at a screen scale of 1.
        const auto colourAt = [&](int table, int times) { return grid.pixelColor(w->Grid()->CellRect(table, times).topLeft() + QPoint(3, 3)); };
        EXPECT_EQ(colourAt(7, 8), GridBandColor(GridBand::Half));
        EXPECT_EQ(colourAt(6, 7), GridBandColor(GridBand::Quarter));
        EXPECT_EQ(colourAt(3, 4), GridBandColor(GridBand::Few));
        EXPECT_EQ(colourAt(5, 5), GridBandColor(GridBand::NotAsked));
        // CellAt must undo CellRect: the centre of the cell for 6 x 7 gives back the pair 6, 7.
        EXPECT_EQ(w->Grid()->CellAt(w->Grid()->CellRect(6, 7).center()), std::pair(6, 7));
        EXPECT_EQ(m->index(4, static_cast<int>(RegisterColumn::Esercitare)).data(Qt::ToolTipRole).toString().split(u'\n').first(),
                  "12 \u2212 5: 1 volta, 0 esatte, l'ultima sbagliata");
    }
    // Looked up once the first window is gone, so it is what that window left behind for the next
    // one.
    EXPECT_EQ(QSettings(Path("vindolo.ini"), QSettings::IniFormat).value("registro/classi").toStringList(), QStringList{Class()});
    auto again = Open();
    ASSERT_EQ(again->Recent()->count(), 1);
    EXPECT_EQ(again->Recent()->itemText(0), "3B \u2014 " + Class());
    // Emitting the signal stands for picking the entry, without opening the list.
    again->Recent()->activated(0);
    EXPECT_EQ(again->Table()->model()->rowCount(), 7);
    EXPECT_EQ(FolderPrint(classes.path()), before);
}

TEST_F(RegisterWindow, AClickOnAHeaderSortsByThatColumnAndAgainTheOtherWay) {
    auto w = Open();
    w->OpenFolder(Class());
    ClickHeader(*w, RegisterColumn::Ultima);
    EXPECT_EQ(Column(*w, RegisterColumn::Alunno),
              (QStringList{"documenti", "Ugo Blu", "Luca Bianchi", "Giulia Verdi", "Sara Neri", "senza-nome", "Anna Rossi"}));
    // The second click turns the order round: Anna Rossi, last of the seven before, is now first.
    ClickHeader(*w, RegisterColumn::Ultima);
    EXPECT_EQ(Column(*w, RegisterColumn::Alunno).first(), "Anna Rossi");
    // Names as a teacher reads them, capitals or not; the class sentence's rows follow.
    ClickHeader(*w, RegisterColumn::Alunno);
    EXPECT_EQ(Column(*w, RegisterColumn::Alunno),
              (QStringList{"Anna Rossi", "documenti", "Giulia Verdi", "Luca Bianchi", "Sara Neri", "senza-nome", "Ugo Blu"}));
    // By a mean: those without one first, then the lowest.
    ClickHeader(*w, RegisterColumn::Tabelline);
    // Skips five of the seven rows and leaves the two highest means, the lower first.
    EXPECT_EQ(Column(*w, RegisterColumn::Tabelline).mid(5), (QStringList{"60%", "87%"}));
    std::vector<QString> shown;
    // ShownRows must follow the table's sorting, so its last pupil is the one in the table's last
    // row.
    for (const PupilRow* r : w->ShownRows()) shown.push_back(r->name);
    EXPECT_EQ(shown.back(), "Anna Rossi");
}

TEST_F(RegisterWindow, ADoubleClickOpensThePupilsProgressWindowAndWritesNothing) {
    const QStringList before = FolderPrint(classes.path());
    auto w = Open();
    w->OpenFolder(Class());
    // The folder that is no pupil's has no page.
    QTableView* t = w->Table();
    // Works only on a row scrolled into view, since the position comes from the cell's rectangle
    // on the screen.
    const auto doubleClick = [&](int row) {
        // The first click of the two, then the second, which Qt's test sends as the double click.
        const QRect cell = t->visualRect(t->model()->index(row, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    };
    doubleClick(ShownRowOf(*w, "documenti"));
    EXPECT_EQ(w->PupilPage(), nullptr);

    doubleClick(ShownRowOf(*w, "Anna Rossi"));
    ASSERT_NE(w->PupilPage(), nullptr);
    QWidget* page = w->PupilPage()->Widget();
    EXPECT_TRUE(page->isVisible());
    // This label is read again after the page is closed and opened for another pupil. The register
    // must therefore keep one page and fill it anew; a page made for each pupil would leave the
    // pointer dangling.
    auto* who = page->findChild<QLabel*>("Label1");
    ASSERT_NE(who, nullptr);
    EXPECT_EQ(who->text(), "Anna Rossi  3B - Scuola Rodari: 6 sedute");
    page->close();

    // A pupil without a pupil file is named by the folder.
    doubleClick(ShownRowOf(*w, "senza-nome"));
    EXPECT_TRUE(who->text().startsWith("senza-nome ")) << who->text().toStdString();
    EXPECT_TRUE(who->text().endsWith(": 1 seduta")) << who->text().toStdString();
    page->close();
    EXPECT_EQ(FolderPrint(classes.path()), before);
}

TEST_F(RegisterWindow, ThePrintoutIsALandscapeA4OfTheTableInItsOrder) {
    auto w = Open();
    w->OpenFolder(Class());
    // Sorted by name first, an order unlike the opening one, so the printout shows that it follows
    // the table.
    ClickHeader(*w, RegisterColumn::Alunno);
    printers.pdf = classes.path() + "/registro.pdf";
    w->stampabtnClick();
    EXPECT_EQ(printers.docName, "Registro della classe 3B");
    EXPECT_TRUE(errors.shown.empty());
    // A4 is 210 x 297 mm, or 595 x 842 points; the longer side first means landscape.
    EXPECT_TRUE(RunCommand("pdfinfo", {printers.pdf}).out.contains("842 x 595 pts (A4)"));
    const QString text = PdfText(printers.pdf);
    EXPECT_TRUE(text.contains("Registro della classe 3B"));
    EXPECT_TRUE(text.contains("20/12/2026"));
    EXPECT_TRUE(text.contains("pagina 1 di 1"));
    EXPECT_TRUE(text.contains("05/12/26 (15 giorni fa)"));
    EXPECT_TRUE(text.contains("manca alunno.att"));
    // The class's sentences above the table, each program's whole.
    EXPECT_TRUE(text.simplified().contains(
        QStringLiteral("Tabelline: 7 \u00D7 8 \u00E8 sbagliato da 2 alunni su 2, 56 : 7 da 1, 8 \u00D7 9 da 1.")))
        << text.toStdString();
    EXPECT_LT(text.indexOf("Primi calcoli: 12"), text.indexOf("Anna Rossi"));
    // Each name is sought from where the last one was found, so all seven must come in this order.
    // A missing name gives -1, and the maximum below keeps the place for the names after it.
    qsizetype at = 0;
    for (const char* name : {"Anna Rossi", "documenti", "Giulia Verdi", "Luca Bianchi", "Sara Neri", "senza-nome", "Ugo Blu"}) {
        const qsizetype found = text.indexOf(QLatin1String(name), at);
        EXPECT_GT(found, at) << name;
        at = std::max(at, found);
    }
    // Cancelling the dialog prints nothing.
    QFile::remove(printers.pdf);
    printers.pdf.clear();
    w->stampabtnClick();
    EXPECT_FALSE(QFile::exists(classes.path() + "/registro.pdf"));
}

TEST_F(RegisterWindow, ALargeClassPrintsOverPagesWithTheHeaderOnEach) {
    const QString large = classes.path() + "/5A";
    MakeLargeClass(large, QDate(2026, 12, 20), 70);
    auto w = Open();
    w->OpenFolder(large);
    printers.pdf = classes.path() + "/5A.pdf";
    w->stampabtnClick();
    // pdftotext ends each page with a form feed, so the empty piece after the last one is dropped.
    const QStringList pages = PdfText(printers.pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains("Andamento")) << "page " << p + 1;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("pagina %1 di %2").arg(p + 1).arg(pages.size()))) << "page " << p + 1;
    }
    const QString all = pages.join(u'\n');
    // The space after the number tells "Alunno 1 " from "Alunno 10 ".
    for (int n = 1; n <= 70; ++n) EXPECT_TRUE(all.contains(QStringLiteral("Alunno %1 ").arg(n))) << n;
}

TEST_F(RegisterWindow, ASchoolFolderListsItsClassesAndAPupilsFolderIsNotAClass) {
    // One empty subfolder is enough to make 2A a class of one pupil.
    QDir().mkpath(classes.path() + "/2A/nuovo");
    auto w = Open();
    chooser.folder = classes.path();
    w->apribtnClick();
    ASSERT_TRUE(w->Classes()->isVisible());
    EXPECT_FALSE(w->Table()->isVisible());
    ASSERT_EQ(w->Classes()->count(), 2);
    EXPECT_EQ(w->Classes()->item(0)->text(), "2A  (1 alunno)");
    EXPECT_EQ(w->Classes()->item(1)->text(), "3B  (7 alunni)");
    w->Classes()->itemActivated(w->Classes()->item(1));
    EXPECT_TRUE(w->Table()->isVisible());
    EXPECT_EQ(w->Table()->model()->rowCount(), 7);

    // Opened while 3B is on show, so the table must also be hidden again.
    w->OpenFolder(Class() + "/rossi-anna");
    EXPECT_FALSE(w->Table()->isVisible());
    auto* message = w->findChild<QLabel*>("Label2");
    EXPECT_EQ(message->text(), "\u00ABrossi-anna\u00BB \u00E8 la cartella di un alunno: aprite la cartella della classe che la contiene.");
}

TEST_F(RegisterWindow, TheSpreadsheetGoesWhereTheTeacherSaysButNeverIntoAPupilsFolder) {
    // Only the class is compared, since the CSV below is written beside it.
    const QStringList before = FolderPrint(Class());
    auto w = Open();
    w->OpenFolder(Class());
    chooser.exportFile = Class() + "/rossi-anna/registro.xlsx";
    w->esportabtnClick();
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0], "\u00ABrossi-anna\u00BB \u00E8 la cartella di un alunno: il registro non vi scrive. Sceglietene un'altra.");
    EXPECT_EQ(FolderPrint(Class()), before);
    EXPECT_TRUE(chooser.suggested.endsWith("/Registro 3B 2026-12-20.xlsx")) << chooser.suggested.toStdString();

    chooser.exportFile = classes.path() + "/registro.csv";
    w->esportabtnClick();
    // Still the one message from the refused export: this one added none.
    EXPECT_EQ(errors.shown.size(), 1u);
    // The file begins with the UTF-8 byte order mark. The literal is split because "\xBF" followed
    // directly by "A" would be read as one longer hex number.
    EXPECT_TRUE(ReadAll(chooser.exportFile).startsWith("\xEF\xBB\xBF" "Alunno;Classe;"));
}

TEST_F(RegisterWindow, F1OpensTheRegistersHelpPage) {
    auto w = Open();
    QTest::keyClick(w.get(), Qt::Key_F1);
    EXPECT_EQ(help.topics, std::vector<std::string>{"lm2.hlp#registro"});
    EXPECT_EQ(HelpPageFor("lm2.hlp", "registro"), "registro.html");
    // HELP_DIR must be a string literal, as it is joined to the page's name at compile time.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(HELP_DIR "/registro.html")));
}
