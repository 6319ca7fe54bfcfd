// The progress window on the offscreen platform: opened for a pupil with no results files and
// for one with all three, the choice above the chart, a click on a row, a small screen with a
// pupil file as long as it can be, and printouts read back from PDF files.
#include "andamento.h"
#include "launcher_fixture.h"
#include "sapere_fixture.h"
#include "saperepagina.h"

#include <QAccessible>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

class Andamento : public LauncherTest {
protected:
    Andamento() { WritePupil("abc def ghi", "4A", "Rossi"); }
    PupilLines Pupil() const { return {"abc def ghi", "4A", "Rossi"}; }
    // Three months of sessions: the older archive, the archive and the latest, one damaged.
    void WriteAllThree() {
        WriteFile("abc_def_.rs3", Bytes({Record("01/09/26", "TABLX_2_9-15", 10, 20), Record("02/09/26", "CONTAR+2_30", 14, 15)}));
        WriteFile("abc_def_.rs2", Bytes({Record("01/10/26", "TABLX_2_9-15", 15, 20),
                                         Record("02/10/26", "ADDIZIONI_3", 30, 40, 2, 5, 0, 1, 1),
                                         Record("03/10/26", "TABLX_2_9-15", 4, 0)}));  // damaged
        WriteFile("abc_def_.rs1", Bytes({Record("01/11/26", "ADDIZIONI_3", 9, 10, 1, 15, 1, 3, 1),
                                         Record("02/11/26", "TABLX_2_9-20", 19, 20)}));
    }
    static QStringList Column(const QTableWidget* t, int column) {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r) out << t->item(r, column)->text();
        return out;
    }
    static QList<double> Ys(const QXYSeries* s) {
        QList<double> out;
        for (const QPointF& p : s->points()) out << p.y();
        return out;
    }
    static QStringList Choices(const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};

}  // namespace

TEST_F(Andamento, APupilWithNoFilesGetsTheSentenceInPlaceOfTheChart) {
    Tandamentof w(ctx, printers, nullptr);
    ASSERT_TRUE(w.ShowFor(Pupil(), "abc_def_"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "   Andamento dei risultati");
    EXPECT_EQ(w.size(), ctx.env.available.size());
    EXPECT_NE(w.windowModality(), Qt::NonModal);
    EXPECT_TRUE(w.EmptyText()->isVisible());
    EXPECT_TRUE(w.EmptyText()->text().startsWith("Non ci sono ancora sedute"));
    EXPECT_FALSE(w.ChartView()->isVisible());
    EXPECT_FALSE(w.Table()->isVisible());
    EXPECT_FALSE(Button(w, "stampabtn")->isEnabled());
    EXPECT_EQ(w.UnreadableText()->text(), "");
    EXPECT_TRUE(errors.shown.empty());
    // Nothing was written: the folder holds what the test put there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"alunno.att", "lm1.ini"}));

    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(help.topics, (std::vector<std::string>{"lm2.hlp#andamento"}));
    Click(Button(w, "BitBtn2"));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Andamento, APupilWithAllThreeFilesSeesEverySessionInOrderAndEachExercise) {
    WriteAllThree();
    Tandamentof w(ctx, printers, nullptr);
    ASSERT_TRUE(w.ShowFor(Pupil(), "abc_def_"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.ChartView()->isVisible());
    EXPECT_FALSE(w.EmptyText()->isVisible());
    EXPECT_EQ(w.Header()->text(), "abc def ghi  4A - Rossi: 6 sedute");
    EXPECT_EQ(w.UnreadableText()->text(), "1 sessione illeggibile non \u00E8 mostrata");

    // Sessions 1, 3 and 6 of the six are the times tables', 4 and 5 quattro's, 2 contarello's:
    // each a faint point, and the line through the mean of each with those before it.
    const QLineSeries* tab = w.Points(ProgramId::Tabelline);
    EXPECT_EQ(tab->points(), (QList<QPointF>{{1, 50}, {3, 75}, {6, 95}}));
    EXPECT_EQ(w.Series(ProgramId::Tabelline)->points(), (QList<QPointF>{{1, 50}, {3, 62.5}, {6, 220.0 / 3}}));
    EXPECT_EQ(Ys(w.Points(ProgramId::Quattro)), (QList<double>{75, 90}));
    EXPECT_EQ(Ys(w.Series(ProgramId::Quattro)), (QList<double>{75, 82.5}));
    EXPECT_EQ(w.Points(ProgramId::Primi)->points(), (QList<QPointF>{{2, 93}}));
    EXPECT_FALSE(w.Series(ProgramId::Frazioni)->isVisible());
    EXPECT_FALSE(w.Points(ProgramId::Frazioni)->isVisible());
    EXPECT_EQ(w.PointText(ProgramId::Tabelline, 5.6), "02/11/26 - TABLX_2_9-20 - 19/20 (95%)");
    EXPECT_EQ(w.PointText(ProgramId::Tabelline, 1.4), "01/09/26 - TABLX_2_9-15 - 10/20 (50%)");
    EXPECT_EQ(w.PointText(ProgramId::Frazioni, 1), "");
    // Where the line passes it names the sessions of its mean, not one of them.
    EXPECT_EQ(w.LineText(ProgramId::Tabelline, 5.6), "dal 01/09/26 al 02/11/26: media 73% di 3 sedute");
    EXPECT_EQ(w.LineText(ProgramId::Tabelline, 1.2), "01/09/26 - TABLX_2_9-15 - 10/20 (50%)");
    EXPECT_EQ(w.LineText(ProgramId::Quattro, 4.9), "dal 02/10/26 al 01/11/26: media 82% di 2 sedute");

    QTableWidget* t = w.Table();
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(Column(t, 1), (QStringList{"CONTAR+2", "TABLX_2_9", "ADDIZIONI_3"}));
    EXPECT_EQ(Column(t, 0), (QStringList{"Primi calcoli: addizioni, livello 2", "Tabelline: moltiplicazioni dal 2 al 9",
                                         "Addizioni, livello 3"}));
    // 10 + 15 + 19 of 60; percentages 50, 75, 95: mean 73, best 95, grade 5.
    QStringList tabRow;
    for (int c = 2; c < t->columnCount(); ++c) tabRow << t->item(1, c)->text();
    EXPECT_EQ(tabRow, (QStringList{"3", "44/60", "73%", "95%", "5", ""}));

    // quattro's bars: 3 of 20 carries, 1 of 4 alignments (too few to speak).
    auto* advice = w.findChild<QLabel*>("Consiglio1");
    ASSERT_NE(advice, nullptr);
    EXPECT_TRUE(advice->isVisible());
    EXPECT_EQ(advice->text(), "Nelle addizioni servono pi\u00F9 esercizi sui riporti.");

    // The choice: every program, or one, and for quattro one operation.
    EXPECT_EQ(Choices(w.Choice()), (QStringList{"Tutti i programmi", "Primi calcoli", "Le tabelline", "Le 4 operazioni",
                                                "Le 4 operazioni: addizioni"}));
    // Nothing of these needs practice.
    EXPECT_EQ(w.PractiseText()->text(), "Da esercitare: niente in particolare.");

    w.SetChoice(2);
    EXPECT_EQ(tab->points(), (QList<QPointF>{{1, 50}, {2, 75}, {3, 95}}));
    EXPECT_FALSE(w.Series(ProgramId::Quattro)->isVisible());
    EXPECT_EQ(Column(t, 1), (QStringList{"TABLX_2_9"}));
    EXPECT_EQ(w.findChild<QLabel*>("Consiglio1"), nullptr);
    // The header counts what is shown, of how many.
    EXPECT_EQ(w.Header()->text(), "abc def ghi  4A - Rossi: 3 sedute su 6");
    w.SetChoice(4);
    EXPECT_EQ(Ys(w.Points(ProgramId::Quattro)), (QList<double>{75, 90}));
    EXPECT_FALSE(tab->isVisible());
    EXPECT_EQ(Column(t, 1), (QStringList{"ADDIZIONI_3"}));
    EXPECT_EQ(w.Header()->text(), "abc def ghi  4A - Rossi: 2 sedute su 6");
    // The damaged record is counted whatever is shown.
    EXPECT_EQ(w.UnreadableText()->text(), "1 sessione illeggibile non \u00E8 mostrata");

    // Opened again after a session more: read again, back to every program.
    AppendResultRecord(dir.path(), "abc_def_", Record("03/11/26", "FRAZ1_3-30", 6, 6));
    w.close();
    ASSERT_TRUE(w.ShowFor(Pupil(), "abc_def_"));
    EXPECT_EQ(w.Choice()->currentIndex(), 0);
    EXPECT_EQ(w.Points(ProgramId::Frazioni)->points(), (QList<QPointF>{{7, 100}}));
    EXPECT_EQ(w.Header()->text(), "abc def ghi  4A - Rossi: 7 sedute");
}

TEST_F(Andamento, AClickOnARowShowsThatExerciseAloneOnTheChart) {
    WriteAllThree();
    Tandamentof w(ctx, printers, nullptr);
    ASSERT_TRUE(w.ShowFor(Pupil(), "abc_def_"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTableWidget* t = w.Table();
    auto clickRow = [&](int row) { QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, 0)).center()); };
    EXPECT_FALSE(w.AloneText()->isVisible());

    // The times tables' row: its three sessions numbered on their own, the others gone.
    clickRow(1);
    EXPECT_EQ(w.Points(ProgramId::Tabelline)->points(), (QList<QPointF>{{1, 50}, {2, 75}, {3, 95}}));
    EXPECT_FALSE(w.Points(ProgramId::Quattro)->isVisible());
    EXPECT_FALSE(w.Series(ProgramId::Primi)->isVisible());
    EXPECT_TRUE(w.AloneText()->isVisible());
    EXPECT_TRUE(w.AloneText()->text().contains("Nel grafico solo: Tabelline: moltiplicazioni dal 2 al 9 (3 sedute)"));
    EXPECT_EQ(w.PointText(ProgramId::Tabelline, 2.2), "01/10/26 - TABLX_2_9-15 - 15/20 (75%)");
    // The table and the header still show every exercise.
    EXPECT_EQ(t->rowCount(), 3);
    EXPECT_EQ(w.Header()->text(), "abc def ghi  4A - Rossi: 6 sedute");

    // Another row, then the same row again: every exercise is back.
    clickRow(2);
    EXPECT_EQ(Ys(w.Points(ProgramId::Quattro)), (QList<double>{75, 90}));
    EXPECT_FALSE(w.Points(ProgramId::Tabelline)->isVisible());
    clickRow(2);
    EXPECT_FALSE(w.AloneText()->isVisible());
    EXPECT_EQ(w.Points(ProgramId::Tabelline)->points(), (QList<QPointF>{{1, 50}, {3, 75}, {6, 95}}));

    // "Tutti gli esercizi" and a new choice bring them back too.
    clickRow(0);
    EXPECT_EQ(w.Points(ProgramId::Primi)->points(), (QList<QPointF>{{1, 93}}));
    Click(w.findChild<QPushButton*>("Tutti1"));
    EXPECT_TRUE(w.Points(ProgramId::Tabelline)->isVisible());
    clickRow(0);
    w.SetChoice(0);
    EXPECT_FALSE(w.AloneText()->isVisible());
    EXPECT_EQ(w.Points(ProgramId::Tabelline)->points().size(), 3);
}

// 800 x 600 with each line of the pupil file at the 255 characters it keeps, counters at
// their limits and an exercise whose words are longer than their column.
TEST_F(Andamento, OnASmallScreenALongPupilStaysInTheWindowAndEveryWordIsShown) {
    SetScreen(800, 600);
    const QByteArray name = QByteArray("Maria Francesca Bianchi ").repeated(11).left(255);
    const QByteArray group = QByteArray("classe 4B ").repeated(26).left(255);
    const QByteArray school = QByteArray("Scuola primaria Gianni Rodari ").repeated(9).left(255);
    constexpr int Most = 2147483647;
    WriteFile("Maria_Fr.rs1", Bytes({Record("01/12/26", "SOTTRAZ_2", Most / 2, Most, Most, Most, Most, Most, 1),
                                      Record("02/12/26", "FRAZ6_3-30", 9, 10), Record("03/12/26", "TABLX_2_9-15", 6, 10),
                                      Record("04/12/26", "TABLX_2_9-15", 10, 10)}));
    Tandamentof w(ctx, printers, nullptr);
    ASSERT_TRUE(w.ShowFor({name, group, school}, "Maria_Fr"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // The window fits the screen, and all that it holds is inside it.
    EXPECT_LE(w.width(), 800);
    EXPECT_LE(w.height(), 600);
    for (const char* part : {"Label1", "ComboBox1", "Legenda1", "Chart1", "Errori1", "Esercitare1", "Grid1", "stampabtn", "BitBtn2"}) {
        auto* widget = w.findChild<QWidget*>(part);
        ASSERT_NE(widget, nullptr) << part;
        EXPECT_TRUE(widget->isVisible()) << part;
        EXPECT_TRUE(w.rect().contains(QRect(widget->mapTo(&w, QPoint(0, 0)), widget->size()))) << part;
    }
    // The header is cut with an ellipsis; the whole of it is its tooltip.
    const QString header = QString::fromLatin1(name + "  " + group + " - " + school + ": 4 sedute");
    EXPECT_EQ(w.Header()->text(), header);
    EXPECT_EQ(w.Header()->toolTip(), header);

    // Half of the subtractions right and their last grade a 1; the times tables' mean is 80%.
    EXPECT_EQ(w.PractiseText()->text(), "Da esercitare: Sottrazioni, livello 2.");
    QTableWidget* t = w.Table();
    EXPECT_EQ(t->item(1, 1)->text(), "SOTTRAZ_2");
    EXPECT_NE(t->item(1, 0)->background(), t->item(0, 0)->background());
    EXPECT_EQ(t->item(0, 0)->background(), t->item(2, 0)->background());

    // Words longer than their room wrap rather than being cut: the bars' words, and the
    // exercise's words in their column, whose row grows to hold them.
    for (const char* bar : {"Riporti2", "Posto2"}) {
        auto* b = w.findChild<QWidget*>(bar);
        ASSERT_NE(b, nullptr) << bar;
        const QString words = b->property("text").toString();
        EXPECT_TRUE(words.contains("2147483647 sbagliati su 2147483647")) << words.toStdString();
        const QRect needed = b->fontMetrics().boundingRect(QRect(0, 0, b->width() - 12, 1 << 20),
                                                           Qt::TextWordWrap | Qt::TextWrapAnywhere, words);
        EXPECT_LE(needed.height(), b->height()) << bar;
    }
    const QString fraction = t->item(2, 0)->text();
    EXPECT_EQ(fraction, "Da frazione a numero decimale, livello 3");
    const QFontMetrics fm(t->font());
    ASSERT_GT(fm.horizontalAdvance(fraction) + t->iconSize().width() + 8, t->columnWidth(0)) << "the column is wide enough";
    EXPECT_GE(t->rowHeight(2), 2 * fm.lineSpacing());

    // The five grades' labels stand apart, the narrow bands of 4 and 5 too.
    const std::array<QRectF, 5> grades = w.GradeLabels();
    for (size_t a = 0; a < grades.size(); ++a)
        for (size_t b = a + 1; b < grades.size(); ++b)
            EXPECT_FALSE(grades[a].intersects(grades[b])) << "voto " << a + 1 << " and voto " << b + 1;

    // Escape closes it as FINE does, wherever the keyboard is.
    QTest::keyClick(t, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    w.show();
    QTest::keyClick(w.Choice(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Andamento, AResultsFileThatCannotBeReadKeepsTheWindowClosed) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("abc_def_.rs1"));
    Tandamentof w(ctx, printers, nullptr);
    EXPECT_FALSE(w.ShowFor(Pupil(), "abc_def_"));
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0].rfind("abc_def_.rs1: ", 0), 0u) << errors.shown[0];
}

namespace {

QString PdfText(const QString& pdf, int* pages) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    *pages = static_cast<int>(text.count(QLatin1Char('\f')));
    return text;
}

// The lines of a page's text with their blanks made single, empty ones left out.
QStringList Lines(const QString& page) {
    QStringList lines;
    for (const QString& l : page.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) lines << l.simplified();
    return lines;
}

struct Word {
    QString text;
    QRectF box;  // in points, from the page's top left
    int page;
};

// Every word of a PDF with where it is, as pdftotext -bbox gives them.
std::vector<Word> PdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        words.push_back({m.captured(5), QRectF(QPointF(x0, y0), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())), page});
    }
    return words;
}

}  // namespace

// Every exercise of every program, one session each, a tenth of them to practise, and the
// column operations' counters: more rows than one page holds.
TEST_F(Andamento, StampaPrintsEveryRowAndEverySentenceOverItsPages) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QStringList codes;
    for (const char* kind : {"TABLX", "TABL:"})
        for (int a = 2; a <= 9; ++a)
            for (int b = a; b <= 9; ++b) codes << QStringLiteral("%1_%2_%3-15").arg(QLatin1String(kind)).arg(a).arg(b);
    for (int level = 1; level <= 3; ++level) codes << QStringLiteral("CONTAR+%1_30").arg(level) << QStringLiteral("CONTAR-%1_30").arg(level);
    const std::pair<const char*, int> columnLevels[] = {{"ADDIZIONI", 9}, {"SOTTRAZ", 7}, {"MOLTIPL", 6}, {"DIVISIONI", 9}};
    for (const auto& [base, levels] : columnLevels)
        for (int level = 1; level <= levels; ++level) codes << QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(level);
    for (const char* kind : {"DIECI_", "ULMO_L", "ULMO_C", "ULMO_P"})
        for (int level = 1; level <= 9; ++level) codes << QStringLiteral("%1%2-20").arg(QLatin1String(kind)).arg(level);
    const std::pair<int, int> fractionLevels[] = {{1, 6}, {2, 6}, {3, 3}, {4, 8}, {5, 3}, {6, 1}};
    for (const auto& [kind, levels] : fractionLevels)
        for (int level = 1; level <= levels; ++level) codes << QStringLiteral("FRAZ%1_%2-30").arg(kind).arg(level);
    ASSERT_EQ(codes.size(), 172);
    std::vector<ResultRecord> records;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QByteArray code = codes[i].toLatin1();
        const bool quattro = i >= 78 && i < 109;
        // One wrong carry and one wrong placement in 20 of each for every column operation.
        records.push_back(Record("01/12/26", code.constData(), i % 10 == 0 ? 5 : 7, 10, quattro ? 1 : 0, quattro ? 20 : 0,
                                 quattro ? 1 : 0, quattro ? 20 : 0, quattro ? 1 : 0));
    }
    records.push_back(Record("02/12/26", "TABLX_2_9-15", 3, 0));  // damaged
    WriteFile("abc_def_.rs1", Bytes(records));
    Tandamentof w(ctx, printers, nullptr);
    ASSERT_TRUE(w.ShowFor(Pupil(), "abc_def_"));
    printers.pdfPath = Path("andamento.pdf");
    Click(Button(w, "stampabtn"));
    ASSERT_TRUE(errors.shown.empty());

    int pages = 0;
    const QString text = PdfText(printers.pdfPath, &pages);
    ASSERT_GE(pages, 3) << text.toStdString();
    const QStringList pageTexts = text.split(QLatin1Char('\f')).mid(0, pages);
    // The header's longer names may take two lines.
    const QString header = "Esercizio Codice Sedute";
    QStringList all;
    for (int page = 0; page < pages; ++page) {
        const QStringList lines = Lines(pageTexts[page]);
        // The chart on the first page only; the table's header on every page, and the number of each.
        EXPECT_EQ(pageTexts[page].contains("voto 5"), page == 0) << page;
        EXPECT_TRUE(lines.join(' ').contains(header)) << page;
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("pagina %1 di %2").arg(page + 1).arg(pages))) << lines.last().toStdString();
        all += lines;
    }
    // Each row of the table in the window, whole, on one line of the printout: the exercise's
    // words, its code, one session of 7 or 5 right in 10.
    QTableWidget* t = w.Table();
    ASSERT_EQ(t->rowCount(), 172);
    QStringList weak;
    for (int r = 0; r < t->rowCount(); ++r) {
        const QString code = t->item(r, 1)->text();
        const bool low = t->item(r, 4)->text() == "50%";
        if (low) weak << t->item(r, 0)->text();
        const QString line = QStringLiteral("%1 %2 1 %3 %4 %4 %5")
                                 .arg(t->item(r, 0)->text(), code, low ? QStringLiteral("5/10") : QStringLiteral("7/10"),
                                      low ? QStringLiteral("50%") : QStringLiteral("70%"), low ? QStringLiteral("1") : QStringLiteral("2"));
        EXPECT_TRUE(all.contains(line)) << line.toStdString();
    }
    // Every exercise to practise named, none left out; the sentences of the column operations
    // (9, 7, 6 and 9 levels, each 1 wrong in 20 of both kinds) and the damaged session.
    ASSERT_EQ(weak.size(), 18);
    const QString joined = all.join(' ');
    const qsizetype from = joined.indexOf("Da esercitare: "), to = joined.indexOf(header, from);
    ASSERT_GE(from, 0);
    const QString sentence = joined.mid(from, to - from).trimmed();
    for (const QString& name : weak) EXPECT_TRUE(sentence.contains(name + (name == weak.last() ? "." : ";"))) << name.toStdString();
    EXPECT_FALSE(sentence.contains("altri"));
    for (const char* note : {"Addizioni: riporti 9 sbagliati su 180, incolonnamento 9 sbagliati su 180. Nelle addizioni servono "
                             "esercizi sia sui riporti sia sull'incolonnamento.",
                             "Sottrazioni: prestiti 7 sbagliati su 140, incolonnamento 7 sbagliati su 140. Nelle sottrazioni "
                             "servono esercizi sia sui prestiti sia sull'incolonnamento.",
                             "Moltiplicazioni: riporti 6 sbagliati su 120, virgola 6 sbagliati su 120. Nelle moltiplicazioni "
                             "servono esercizi sia sui riporti sia sulla virgola.",
                             "Divisioni: riporti 9 sbagliati su 180, virgola 9 sbagliati su 180. Nelle divisioni servono "
                             "esercizi sia sui riporti sia sulla virgola.",
                             "1 sessione illeggibile non \u00E8 mostrata"})
        EXPECT_TRUE(joined.contains(QString::fromUtf8(note))) << note;
    EXPECT_FALSE(joined.contains("non stampate"));
}

TEST_F(Andamento, StampaPutsTheWholeHeaderAndTheChoiceOnLinesOfTheirOwnAndUsesThePage) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    SetScreen(800, 600);
    WriteAllThree();
    const QByteArray name = QByteArray("Maria Francesca Bianchi ").repeated(11).left(255);
    const QByteArray school = QByteArray("Scuola primaria Gianni Rodari ").repeated(9).left(255);
    Tandamentof w(ctx, printers, nullptr);
    ASSERT_TRUE(w.ShowFor({name, "4B", school}, "abc_def_"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.SetChoice(4);  // quattro's additions
    printers.pdfPath = Path("andamento.pdf");
    Click(Button(w, "stampabtn"));
    ASSERT_TRUE(errors.shown.empty());
    // The print dialog offers the pupil's name, not "print.pdf".
    EXPECT_EQ(printers.lastDocName, "Andamento - " + QString::fromLatin1(name.simplified().left(80)));

    int pages = 0;
    const QStringList lines = Lines(PdfText(printers.pdfPath, &pages));
    EXPECT_EQ(pages, 1);
    ASSERT_GE(lines.size(), 3);
    // The title, the whole header wrapped over as many lines as it needs, then the choice alone.
    EXPECT_EQ(lines[0], "Andamento dei risultati");
    const qsizetype shown = lines.indexOf("Mostra: Le 4 operazioni: addizioni");
    ASSERT_GT(shown, 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(1, shown - 1).join(' '), QString::fromLatin1(name + "  4B - " + school).simplified() + ": 2 sedute su 6");

    // The grades' labels apart; the chart over much of the page (voto 5 at 97.5% of it, voto 1
    // at 35%); the table in letters of at least 9 points (a word's box is taller than its size).
    const std::vector<Word> words = PdfWords(printers.pdfPath);
    std::vector<QRectF> grades;
    QRectF row;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i].text == "voto" && words[i + 1].text.size() == 1 && words[i + 1].text[0].isDigit() &&
            std::abs(words[i + 1].box.top() - words[i].box.top()) < 1)
            grades.push_back(words[i].box.united(words[i + 1].box));
        if (words[i].text == "ADDIZIONI_3") row = words[i].box;
    }
    ASSERT_EQ(grades.size(), 5u);
    for (size_t a = 0; a < grades.size(); ++a)
        for (size_t b = a + 1; b < grades.size(); ++b) EXPECT_FALSE(grades[a].intersects(grades[b])) << a << " " << b;
    EXPECT_GT(grades[4].top() - grades[0].top(), 150);  // voto 1 is the fifth from the top
    ASSERT_FALSE(row.isNull());
    EXPECT_GE(row.height(), 10.0);

    // Printed again for another pupil: the same folder, that pupil's name.
    w.Load(Pupil(), BuildProgress({Bytes({Record("01/09/26", "TABLX_2_9-15", 10, 20)})}));
    Click(Button(w, "stampabtn"));
    EXPECT_EQ(printers.lastDocName, "Andamento - abc def ghi");
    EXPECT_EQ(printers.lastFileName, Path("Andamento - abc def ghi.pdf"));
}

TEST_F(Andamento, StampaPrintsTheChartAndTheTableOfAShortHistoryOnOnePage) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    WriteAllThree();
    Tandamentof w(ctx, printers, nullptr);
    ASSERT_TRUE(w.ShowFor(Pupil(), "abc_def_"));
    printers.pdfPath = Path("andamento.pdf");
    Click(Button(w, "stampabtn"));
    EXPECT_EQ(printers.asked, 1);
    EXPECT_TRUE(errors.shown.empty());

    int pages = 0;
    const QString text = PdfText(printers.pdfPath, &pages);
    EXPECT_EQ(pages, 1);
    const QStringList lines = Lines(text);
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size() && header < 0; ++i)
        if (lines[i].startsWith("Esercizio Codice Sedute Esatte")) header = i;
    ASSERT_GE(header, 0) << text.toStdString();
    const qsizetype first = lines.indexOf("Primi calcoli: addizioni, livello 2 CONTAR+2 1 14/15 93% 93% 4");
    ASSERT_GT(first, header) << text.toStdString();
    ASSERT_LE(first, header + 2) << text.toStdString();
    EXPECT_EQ(lines.mid(first + 1, 2), (QStringList{"Tabelline: moltiplicazioni dal 2 al 9 TABLX_2_9 3 44/60 73% 95% 5",
                                                    "Addizioni, livello 3 ADDIZIONI_3 2 39/50 82% 90% 4"}))
        << text.toStdString();
    EXPECT_TRUE(lines.mid(0, header).join(' ').contains("Da esercitare: niente in particolare."));
    // Under the table, what quattro's bars say and the sessions left out, wrapped as the page needs.
    const QString after = lines.mid(first + 3).join(QLatin1Char(' '));
    EXPECT_TRUE(after.startsWith("Addizioni: riporti 3 sbagliati su 20, incolonnamento 1 sbagliato su 4. Nelle addizioni "
                                 "servono pi\u00F9 esercizi sui riporti. 1 sessione illeggibile non \u00E8 mostrata"))
        << after.toStdString();
    EXPECT_TRUE(text.contains("abc def ghi 4A - Rossi") || text.contains("abc def ghi  4A - Rossi"));
    EXPECT_TRUE(lines.last().endsWith("pagina 1 di 1"));
    // Printing archives nothing: the files are as they were.
    EXPECT_TRUE(Exists("abc_def_.rs1"));
    EXPECT_EQ(DecodeResults(ReadFile("abc_def_.rs2")).size(), 3u);

    // A cancelled dialog prints nothing.
    printers.pdfPath.clear();
    Click(Button(w, "stampabtn"));
    EXPECT_EQ(printers.asked, 2);
    EXPECT_TRUE(errors.shown.empty());
}

// ---- "Cosa sa e cosa ripassare"

namespace {

class AndamentoSapere : public Andamento {
protected:
    AndamentoSapere() {
        WriteFile("abc_def_.rs1", Bytes({Record("20/12/26", "TABLX_6_7-15", 6, 10), Record("20/12/26", "CONTAR-2_10", 0, 2)}));
    }
    void WriteAnswers() { WriteKnowledgeFixture(Path("abc_def_.risposte.db")); }
    KnowledgePage* OpenPage(Tandamentof& w) {
        EXPECT_TRUE(w.ShowFor(Pupil(), "abc_def_"));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.Pages()->setCurrentWidget(w.KnowledgeView());
        QCoreApplication::processEvents();
        return w.KnowledgeView();
    }
    // The mean grey of a cell within its border, as a black and white printer sees it.
    static int Grey(const QImage& image, const QRectF& cell) {
        const QRect inner = cell.adjusted(2, 2, -2, -2).toRect();
        long sum = 0, count = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x, ++count) sum += qGray(image.pixel(x, y));
        return count > 0 ? static_cast<int>(sum / count) : -1;
    }
};

}  // namespace

// The page is read when it is first shown: the sentence a parent reads first, each cell's
// history under the pointer, and colours that stay apart in black and white.
TEST_F(AndamentoSapere, ThePageShowsTheFactsToPractiseAndEachCellsHistory) {
    WriteAnswers();
    Tandamentof w(ctx, printers, nullptr);
    EXPECT_EQ(w.Pages()->tabText(1), "Cosa sa e cosa ripassare");
    KnowledgePage* page = OpenPage(w);
    EXPECT_EQ(page->Sentence()->text(), QString::fromUtf8("Da ripassare: 12 − 5, 7 × 8, 9 + 7, 8 × 9, 6 × 7"));
    KnowledgeChart* chart = page->Chart();
    ASSERT_TRUE(chart->isVisible());
    const QRectF cell = chart->CellRect(QString::fromUtf8("7 × 8"));
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_EQ(chart->TextAt(cell.center().toPoint()),
              QString::fromUtf8("7 × 8: 5 volte, 3 esatte, l'ultima sbagliata, in media 6 s"));
    EXPECT_TRUE(chart->TextAt(QPoint(0, 0)).isEmpty());
    // For a screen reader, each grid a table described by its colours: the times tables are 3 x 11.
    QAccessibleInterface* grids = QAccessible::queryAccessibleInterface(chart);
    ASSERT_NE(grids, nullptr);
    QStringList described;
    for (int i = 0; i < grids->childCount(); ++i)
        if (grids->child(i)->role() == QAccessible::Table)
            described << grids->child(i)->text(QAccessible::Name) + QStringLiteral(": ") + grids->child(i)->text(QAccessible::Description);
    EXPECT_EQ(described.value(0), QString::fromUtf8("Addizioni: sa bene 1, esatte ma lente 0, sbagliate di recente 1, mai chieste 78"));
    EXPECT_TRUE(described.contains(QString::fromUtf8("Tabelline: sa bene 1, esatte ma lente 1, sbagliate di recente 2, mai chieste 29")))
        << described.join(u'\n').toStdString();
    // Every grid is within the page's width.
    EXPECT_LE(chart->width(), page->width());

    const QImage image = chart->grab().toImage();
    const int sure = Grey(image, chart->CellRect(QString::fromUtf8("6 × 8"))),
              slow = Grey(image, chart->CellRect(QString::fromUtf8("6 × 7"))),
              wrong = Grey(image, chart->CellRect(QString::fromUtf8("7 × 8"))),
              never = Grey(image, chart->CellRect(QString::fromUtf8("6 × 0")));
    const std::vector<int> greys{never, sure, slow, wrong};
    for (size_t i = 1; i < greys.size(); ++i) EXPECT_LT(greys[i] + 20, greys[i - 1]) << "never, sure, slow, wrong: " << i;
}

TEST_F(AndamentoSapere, WithNoAnswersThePageSaysSoAndPrintsNothingMore) {
    Tandamentof w(ctx, printers, nullptr);
    KnowledgePage* page = OpenPage(w);
    EXPECT_EQ(page->Sentence()->text(), "Nessuna risposta ancora registrata.");
    EXPECT_EQ(page->Note()->text(), QString::fromUtf8("Le caselle compariranno dopo le prime risposte agli esercizi."));
    EXPECT_FALSE(QFile::exists(Path("abc_def_.risposte.db")));
}

// A damaged record of answers takes nothing from the sessions: the page says why, the file
// stays as it is for whoever repairs it.
TEST_F(AndamentoSapere, ADamagedRecordIsSaidOnThePageAndTheSessionsStillShow) {
    WriteFile("abc_def_.risposte.db", QByteArray(4096, 'x'));
    Tandamentof w(ctx, printers, nullptr);
    KnowledgePage* page = OpenPage(w);
    EXPECT_EQ(page->Sentence()->text(), QString::fromUtf8("Il registro delle risposte non si può leggere."));
    EXPECT_TRUE(page->Note()->text().contains(QString::fromUtf8("«abc_def_.risposte.db»"))) << page->Note()->text().toStdString();
    EXPECT_TRUE(page->Note()->text().contains("danneggiato")) << page->Note()->text().toStdString();
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(w.Table()->rowCount(), 2);
    EXPECT_EQ(ReadFile("abc_def_.risposte.db"), QByteArray(4096, 'x'));
}

// Printed, the page comes after the sessions on one page of its own, the sentence first, the
// legend and the grids with it; without opening the page first.
TEST_F(AndamentoSapere, StampaPrintsThePageOnOnePageOfItsOwn) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    WriteAnswers();
    Tandamentof w(ctx, printers, nullptr);
    ASSERT_TRUE(w.ShowFor(Pupil(), "abc_def_"));
    printers.pdfPath = Path("andamento.pdf");
    Click(Button(w, "stampabtn"));
    ASSERT_TRUE(errors.shown.empty());
    int pages = 0;
    const QString text = PdfText(printers.pdfPath, &pages);
    ASSERT_EQ(pages, 2) << text.toStdString();
    const QStringList sheets = text.split(QLatin1Char('\f'));
    EXPECT_FALSE(sheets[0].contains("Da ripassare"));
    const QStringList lines = Lines(sheets[1]);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "Cosa sa e cosa ripassare");
    EXPECT_TRUE(sheets[1].contains(QString::fromUtf8("Da ripassare: 12 − 5, 7 × 8, 9 + 7, 8 × 9, 6 × 7")))
        << sheets[1].toStdString();
    for (const char* words : {"sbagliata di recente", "Tabelline", "Sottrazioni", "Lunghezze", "Frazioni",
                              "prodotti parziali: 1 sbagliata su 2", "pagina 2 di 2"})
        EXPECT_TRUE(sheets[1].contains(QString::fromUtf8(words))) << words;
}

// The sentence of the facts to practise offers the review of the program that has facts due,
// the tables first, and starts that program in it.
TEST_F(AndamentoSapere, IniziaIlRipassoStartsTheProgramWithFactsDueInItsReview) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const struct {
        const char* name;
        std::vector<FactAnswer> answers;
        const char* program;  // nullptr: no button
    } cases[] = {
        {"nothing due", {{"tab", "7x8", now - 1000, true}}, nullptr},
        {"a calculation due", {{"contarello", "12-5", now - 1000, false}}, "contarello"},
        {"a table and a calculation due", {{"contarello", "12-5", now - 1000, false}, {"quattro", "7x8", now, false, "partial"}},
         "tab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Remove("abc_def_.risposte.db");
        WriteFactAnswers(Path("abc_def_.risposte.db"), c.answers);
        Tandamentof w(ctx, printers, nullptr);
        std::vector<std::string> launched;
        w.Launch = [&](const QByteArray& file, const QByteArray& parameters) {
            launched.push_back((file + ' ' + parameters).toStdString());
        };
        KnowledgePage* page = OpenPage(w);
        QPushButton* button = page->ReviewButton();
        EXPECT_EQ(button->isVisible(), c.program != nullptr);
        if (!c.program) continue;
        EXPECT_EQ(button->text(), "Inizia il ripasso");
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(launched, std::vector<std::string>{std::string(c.program) + " --ripasso"});
    }
}
