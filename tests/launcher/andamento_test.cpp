// The progress window on the offscreen platform: opened for a pupil with no results files and
// for one with all three, the choice above the chart, and one printout read back from a PDF.
#include "andamento.h"
#include "launcher_fixture.h"

#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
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
    static QList<double> Ys(const QLineSeries* s) {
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
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "abc def ghi  4A - Rossi: 6 sedute");
    EXPECT_EQ(w.UnreadableText()->text(), "1 sessione illeggibile non \u00E8 mostrata");

    // Sessions 1, 3 and 6 of the six are the times tables', 4 and 5 quattro's, 2 contarello's.
    const QLineSeries* tab = w.Series(ProgramId::Tabelline);
    EXPECT_EQ(tab->points(), (QList<QPointF>{{1, 50}, {3, 75}, {6, 95}}));
    EXPECT_EQ(Ys(w.Series(ProgramId::Quattro)), (QList<double>{75, 90}));
    EXPECT_EQ(w.Series(ProgramId::Primi)->points(), (QList<QPointF>{{2, 93}}));
    EXPECT_FALSE(w.Series(ProgramId::Frazioni)->isVisible());
    EXPECT_EQ(w.PointText(ProgramId::Tabelline, 5.6), "02/11/26 - TABLX_2_9-20 - 19/20 (95%)");
    EXPECT_EQ(w.PointText(ProgramId::Tabelline, 1.4), "01/09/26 - TABLX_2_9-15 - 10/20 (50%)");
    EXPECT_EQ(w.PointText(ProgramId::Frazioni, 1), "");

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
    w.SetChoice(2);
    EXPECT_EQ(tab->points(), (QList<QPointF>{{1, 50}, {2, 75}, {3, 95}}));
    EXPECT_FALSE(w.Series(ProgramId::Quattro)->isVisible());
    EXPECT_EQ(Column(t, 1), (QStringList{"TABLX_2_9"}));
    EXPECT_EQ(w.findChild<QLabel*>("Consiglio1"), nullptr);
    w.SetChoice(4);
    EXPECT_EQ(Ys(w.Series(ProgramId::Quattro)), (QList<double>{75, 90}));
    EXPECT_FALSE(tab->isVisible());
    EXPECT_EQ(Column(t, 1), (QStringList{"ADDIZIONI_3"}));
    // The damaged record is counted whatever is shown.
    EXPECT_EQ(w.UnreadableText()->text(), "1 sessione illeggibile non \u00E8 mostrata");

    // Opened again after a session more: read again, back to every program.
    AppendResultRecord(dir.path(), "abc_def_", Record("03/11/26", "FRAZ1_3-30", 6, 6));
    w.close();
    ASSERT_TRUE(w.ShowFor(Pupil(), "abc_def_"));
    EXPECT_EQ(w.Choice()->currentIndex(), 0);
    EXPECT_EQ(w.Series(ProgramId::Frazioni)->points(), (QList<QPointF>{{7, 100}}));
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

}  // namespace

TEST_F(Andamento, StampaPrintsTheChartAndTheTableOnOnePage) {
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
    QStringList lines;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) lines << l.simplified();
    const qsizetype header = lines.indexOf("Esercizio Codice Sedute Esatte / domande Media Migliore Ultimo voto Andamento");
    ASSERT_GE(header, 0) << text.toStdString();
    ASSERT_GE(lines.size(), header + 4);
    EXPECT_EQ(lines.mid(header + 1, 3), (QStringList{"Primi calcoli: addizioni, livello 2 CONTAR+2 1 14/15 93% 93% 4",
                                                     "Tabelline: moltiplicazioni dal 2 al 9 TABLX_2_9 3 44/60 73% 95% 5",
                                                     "Addizioni, livello 3 ADDIZIONI_3 2 39/50 82% 90% 4"}))
        << text.toStdString();
    // Under the table, what quattro's bars say and the sessions left out, wrapped as the page needs.
    const QString after = lines.mid(header + 4).join(QLatin1Char(' '));
    EXPECT_TRUE(after.startsWith("Addizioni: riporti 3 sbagliati su 20, incolonnamento 1 sbagliato su 4. Nelle addizioni "
                                 "servono pi\u00F9 esercizi sui riporti. 1 sessione illeggibile non \u00E8 mostrata"))
        << after.toStdString();
    EXPECT_TRUE(text.contains("abc def ghi 4A - Rossi") || text.contains("abc def ghi  4A - Rossi"));
    // Printing archives nothing: the files are as they were.
    EXPECT_TRUE(Exists("abc_def_.rs1"));
    EXPECT_EQ(DecodeResults(ReadFile("abc_def_.rs2")).size(), 3u);

    // A cancelled dialog prints nothing.
    printers.pdfPath.clear();
    Click(Button(w, "stampabtn"));
    EXPECT_EQ(printers.asked, 2);
    EXPECT_TRUE(errors.shown.empty());
}
