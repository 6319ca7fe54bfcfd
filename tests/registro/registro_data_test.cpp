// The register's reading of a class folder: the rows worked out by hand from the fixture
// class, the days of the date texts, what a folder is, and that nothing is written.
#include "classfixture.h"

#include "cartella.h"
#include "classe.h"
#include "colonne.h"
#include "griglia.h"

#include "support/records.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <limits>
#include <random>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace {

// Fixed, so that date texts such as "20/12/26" can be written out in the expectations.
const QDate Today(2026, 12, 20);

// Each test gets a class folder of its own, made anew in the constructor and removed with dir, so
// a test may add, damage or move files in it. The last part of the path, "3B", is also the class
// name the register reports.
class ClassFolder : public ::testing::Test {
protected:
    ClassFolder() { MakeFixtureClass(Folder(), Today); }
    QString Folder() const { return dir.path() + QStringLiteral("/3B"); }
    // Reads the disk again at each call; a test that changes the folder must call it afterwards.
    ClassRegister Read() const { return ReadClass(Folder(), Today, QStringLiteral("dd/MM/yy")); }
    QTemporaryDir dir;
};

// The reference points into c.rows, so the register must be kept in a variable for as long as the
// row is used. An unknown folder throws with its name, which fails the test there.
const PupilRow& RowOf(const ClassRegister& c, const char* folder) {
    for (const PupilRow& r : c.rows)
        if (r.folderName == QLatin1String(folder)) return r;
    throw std::runtime_error(folder);
}

// One row of the fixture, worked out by hand: -1 for a program without sessions in 30 days.
struct Expected {
    const char* folder;
    const char* name;
    const char* group;
    int sessions, sessions7, sessions30;
    // Whole days from the last session to Today; -1 when there was never one.
    int daysSince;
    std::optional<ProgramId> lastProgram;
    std::array<int, ProgramCount> means;  // Primi, Tabelline, Quattro, Dieci, Frazioni
    // 0 where there is no mean.
    std::array<int, ProgramCount> grades;
    Trend trend;
    bool stale;
    const char* notes;
    const char* toPractise;
};

}  // namespace

// The table covers the six pupils' folders; "documenti", which is no pupil's, is checked on its
// own at the end.
TEST_F(ClassFolder, EveryPupilsRowIsWorkedOutFromTheFilesAsTheyWere) {
    // Anna's counts show the windows: two archived sessions and four current ones make 6, those of
    // 25, 10, 2 and 0 days ago make 4 in 30 days, and the last two make 2 in 7 days. Giulia's
    // session of exactly 7 days ago is not among the last 7 days, hence her 0. Luca is stale at 15
    // days, Giulia is not at 7.
    const Expected expected[] = {
        {"bianchi-luca", "Luca Bianchi", "3B", 10, 0, 10, 15, ProgramId::Quattro, {-1, -1, 55, -1, -1}, {0, 0, 1, 0, 0},
         Trend::Improving, true, "", "6 \u00D7 7, 7 \u00D7 8"},
        {"blu-ugo", "Ugo Blu", "3B", 0, 0, 0, -1, std::nullopt, {-1, -1, -1, -1, -1}, {0, 0, 0, 0, 0}, Trend::None, true, "", ""},
        {"neri-sara", "Sara Neri", "3B", 1, 1, 1, 3, ProgramId::Primi, {100, -1, -1, -1, -1}, {5, 0, 0, 0, 0}, Trend::None,
         false, "2 sedute illeggibili", "12 \u2212 5"},
        // Never right first, those missed at the latest answer before 6 x 7, right once in two.
        {"rossi-anna", "Anna Rossi", "3B", 6, 2, 4, 0, ProgramId::Frazioni, {90, 87, -1, -1, 70}, {4, 3, 0, 0, 2},
         Trend::None, false, "", "12 \u2212 5, 56 : 7, 8 \u00D7 9, 7 \u00D7 8, 6 \u00D7 7"},
        {"senza-nome", "senza-nome", "", 1, 1, 1, 1, ProgramId::Tabelline, {-1, 60, -1, -1, -1}, {0, 1, 0, 0, 0},
         Trend::None, false, "manca alunno.att", "7 \u00D7 8"},
        {"verdi-giulia", "Giulia Verdi", "3A", 11, 0, 1, 7, ProgramId::Dieci, {-1, -1, -1, 80, -1}, {0, 0, 0, 3, 0},
         Trend::Declining, false,
         "il registro delle risposte Giulia_V.risposte.db \u00E8 danneggiato: le risposte non si possono leggere", ""},
    };
    const ClassRegister c = Read();
    EXPECT_TRUE(c.problem.isEmpty());
    EXPECT_EQ(c.name, "3B");
    QStringList folders;
    for (const PupilRow& r : c.rows) folders << r.folderName;
    // Order counts here as well as content, and the folder that is no pupil's keeps its row.
    EXPECT_EQ(folders, FixtureFolders());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.folder);
        const PupilRow& r = RowOf(c, e.folder);
        EXPECT_EQ(r.problem, "");
        EXPECT_EQ(r.name, e.name);
        EXPECT_EQ(r.group, e.group);
        EXPECT_EQ(r.sessions, e.sessions);
        EXPECT_EQ(r.sessions7, e.sessions7);
        EXPECT_EQ(r.sessions30, e.sessions30);
        EXPECT_EQ(r.daysSince, e.daysSince);
        EXPECT_EQ(r.lastProgram, e.lastProgram);
        for (int p = 0; p < ProgramCount; ++p) {
            const ProgramSummary& s = r.programs[static_cast<size_t>(p)];
            // MeanPercent is asked only when there is a mean; otherwise -1 stands in to match the
            // table.
            EXPECT_EQ(s.HasMean() ? s.MeanPercent() : -1, e.means[static_cast<size_t>(p)]) << "program " << p;
            EXPECT_EQ(s.Grade(), e.grades[static_cast<size_t>(p)]) << "program " << p;
        }
        EXPECT_EQ(r.trend, e.trend);
        EXPECT_EQ(r.stale, e.stale);
        EXPECT_EQ(r.notes.join(QStringLiteral("; ")), e.notes);
        EXPECT_EQ(r.toPractise.join(QStringLiteral(", ")), e.toPractise);
    }
    // The exercises behind a trend, in words; the program's own trend beside its mean.
    EXPECT_EQ(RowOf(c, "bianchi-luca").improving, QStringList{"Addizioni, livello 3"});
    EXPECT_EQ(RowOf(c, "verdi-giulia").declining, QStringList{"Tabellina del 3: divisioni"});
    // Her divisions are all older than 30 days, so this program has a trend while its mean in the
    // table is -1.
    EXPECT_EQ(RowOf(c, "verdi-giulia").programs[static_cast<size_t>(ProgramId::Tabelline)].trend, Trend::Declining);

    const PupilRow& notPupil = RowOf(c, "documenti");
    EXPECT_EQ(notPupil.problem, "non \u00E8 la cartella di un alunno: non ci sono n\u00E9 alunno.att n\u00E9 risultati");
    EXPECT_EQ(notPupil.name, "documenti");
    // Luca and Ugo. The row of "documenti" has no session either but is not counted.
    EXPECT_EQ(c.Stale(), 2);
    // Only "documenti". Sara's unreadable records and Giulia's damaged answers are notes on rows
    // that can still be read, not problems.
    EXPECT_EQ(c.WithProblems(), 1);
}

TEST_F(ClassFolder, WhatTheClassMissesIsSaidPerProgramAndOnTheTimesTables) {
    const ClassRegister c = Read();
    QStringList sentences;
    // A pupil counts as missing a fact when the latest answer to it was wrong. Anna had 6x7 wrong
    // and then right, and the nameless pupil had it right, so it is absent from the "Tabelline"
    // sentence.
    for (const ClassMisses& m : c.misses) sentences << m.Sentence();
    // Of those who answered in each program; quattro's steps count as its own, and a program
    // nobody answered in says nothing.
    EXPECT_EQ(sentences, (QStringList{
                             "Primi calcoli: 12 \u2212 5 \u00E8 sbagliato da 2 alunni su 2.",
                             "Tabelline: 7 \u00D7 8 \u00E8 sbagliato da 2 alunni su 2, 56 : 7 da 1, 8 \u00D7 9 da 1.",
                             "4 operazioni: 6 \u00D7 7 \u00E8 sbagliato da 1 alunno su 1, 7 \u00D7 8 da 1.",
                         }));

    // The grid folds tab's divisions and quattro's partial products into the tables' cells.
    const ClassTimesGrid& g = c.grid;
    // Luca, Anna and the nameless pupil. Sara answered only a sum and a subtraction, which have no
    // cell.
    EXPECT_EQ(g.pupils, 3);
    // The ranges just enclose the facts asked: 3x4, 6x7, 7x8 and 8x9.
    EXPECT_EQ(std::tuple(g.firstTable, g.lastTable, g.firstTimes, g.lastTimes), std::tuple(3, 8, 4, 9));
    struct Cell {
        int table, times, asked, missed;
        QStringList missedBy;
        GridBand band;
    };
    // The figures count pupils, not answers: Anna missed both 56:7 and 7x8 but adds one to that
    // cell. One pupil in three at 6x7 falls in the Quarter band, and Half goes up to all of them,
    // as at 7x8 and 8x9.
    const Cell cells[] = {
        {7, 8, 3, 3, {"Luca Bianchi", "Anna Rossi", "senza-nome"}, GridBand::Half},
        {6, 7, 3, 1, {"Luca Bianchi"}, GridBand::Quarter},
        {8, 9, 1, 1, {"Anna Rossi"}, GridBand::Half},
        {3, 4, 1, 0, {}, GridBand::Few},
    };
    for (const Cell& e : cells) {
        SCOPED_TRACE(testing::Message() << e.table << "x" << e.times);
        const ClassGridCell* cell = g.At(e.table, e.times);
        // Stops the test here, since the lines below go through the pointer.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->asked, e.asked);
        EXPECT_EQ(cell->missed, e.missed);
        EXPECT_EQ(cell->missedBy, e.missedBy);
        EXPECT_EQ(BandOfCell(cell), e.band);
    }
    // Five different table facts were answered, but 56:7 shares the cell of 7x8.
    EXPECT_EQ(g.cells.size(), 4u);
    // 5 x 5 lies inside both ranges, yet nobody was asked it.
    EXPECT_EQ(BandOfCell(g.At(5, 5)), GridBand::NotAsked);
    // The bands' edges: one in ten, one in four, half.
    const std::pair<ClassGridCell, GridBand> edges[] = {
        {{20, 1, {}}, GridBand::Few},     {{20, 2, {}}, GridBand::Tenth},   {{20, 4, {}}, GridBand::Tenth},
        {{20, 5, {}}, GridBand::Quarter}, {{20, 9, {}}, GridBand::Quarter}, {{20, 10, {}}, GridBand::Half},
    };
    // Each band begins at its edge: of 20 pupils, 1 is 5% and still Few, 2 is 10% and Tenth, 4 is
    // 20% and still Tenth, 5 is 25% and Quarter, 10 is 50% and Half.
    for (const auto& [cell, band] : edges) EXPECT_EQ(BandOfCell(&cell), band) << cell.missed << " of " << cell.asked;
    EXPECT_EQ(GridCellText(6, 7, g.At(6, 7)),
              "6 \u00D7 7: chiesto a 3 alunni, sbagliato all'ultima risposta da 1: Luca Bianchi");
}

TEST(Facts, TheTimesTablesFallIntoTheirCell) {
    // In a division the divisor gives the table and the whole quotient the other factor: 56:7 is
    // 8, and 59:7 is 8 with 3 left over, so both fall into 7 x 8. Sums, subtractions, conversions,
    // fractions and a division by zero have no cell.
    const std::pair<const char*, std::optional<TimesCell>> cases[] = {
        {"7x8", TimesCell{7, 8}},
        {"56:7", TimesCell{7, 8}},
        {"59:7", TimesCell{7, 8}},  // a long division's quotient digit
        {"12-5", std::nullopt},
        {"7+5", std::nullopt},
        {"x100", std::nullopt},
        {"m>cm", std::nullopt},
        {"3/4 di 24", std::nullopt},
        {"5:0", std::nullopt},
    };
    for (const auto& [fact, cell] : cases) EXPECT_EQ(TimesCellOf(fact), cell) << fact;
}

TEST_F(ClassFolder, CellsSayTheRowInWordsAndSortByTheirValue) {
    const ClassRegister c = Read();
    const PupilRow& luca = RowOf(c, "bianchi-luca");
    // From a gap of this size the number of days is written after the date; Anna's row below, with
    // a session on the day itself, shows the date alone.
    EXPECT_EQ(CellText(luca, RegisterColumn::Ultima), QString(DaysAgo(Today, 15)) + " (15 giorni fa)");
    EXPECT_EQ(CellText(luca, RegisterColumn::Quattro), "55%");
    EXPECT_EQ(CellText(luca, RegisterColumn::Programma), "4 operazioni");
    EXPECT_EQ(CellText(luca, RegisterColumn::Andamento), "in miglioramento");
    EXPECT_EQ(CellGrade(luca, RegisterColumn::Quattro), 1);
    EXPECT_EQ(CellToolTip(luca, RegisterColumn::Quattro),
              "Le 4 operazioni: 10 sedute negli ultimi 30 giorni, media 55% (voto 1); in miglioramento");
    const PupilRow& anna = RowOf(c, "rossi-anna");
    EXPECT_EQ(CellText(anna, RegisterColumn::Ultima), "20/12/26");  // recent: no days said
    EXPECT_EQ(CellText(anna, RegisterColumn::Tabelline), "87%");  // 87.5, truncated as the pupil's page does
    EXPECT_EQ(CellText(anna, RegisterColumn::Quattro), "");
    EXPECT_EQ(CellText(RowOf(c, "blu-ugo"), RegisterColumn::Ultima), "nessuna");
    const PupilRow& notPupil = RowOf(c, "documenti");
    // Blank and not 0, so that a folder without a pupil does not look like a pupil without
    // sessions. The reason goes in the notes column instead.
    EXPECT_EQ(CellText(notPupil, RegisterColumn::Sedute30), "");
    EXPECT_EQ(CellText(notPupil, RegisterColumn::Note), notPupil.problem);

    // The last session's day orders newest after oldest, a pupil who never practised before
    // them all, a folder that could not be read first.
    std::vector<std::pair<qlonglong, QString>> byDay;
    // The sort value is a number made for ordering, not the text shown. The folder name beside it
    // would settle a tie.
    for (const PupilRow& r : c.rows) byDay.emplace_back(SortValue(r, RegisterColumn::Ultima).toLongLong(), r.folderName);
    std::sort(byDay.begin(), byDay.end());
    QStringList order;
    for (const auto& [key, folder] : byDay) order << folder;
    EXPECT_EQ(order, (QStringList{"documenti", "blu-ugo", "bianchi-luca", "verdi-giulia", "neri-sara", "senza-nome", "rossi-anna"}));
}

TEST_F(ClassFolder, ReadingCreatesWritesAndTouchesNothing) {
    // A lock file left by the programs is held shared, never created where there is none.
    QFile lock(Folder() + "/rossi-anna/risultati.lck");
    // Opening for writing creates the empty file, and it is closed before the first print is
    // taken, so that the reader finds it already there.
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QStringList before = FolderPrint(dir.path());
    // Reads more than once, so that something left by one reading and touched by the next would
    // show as well.
    for (int i = 0; i < 3; ++i) Read();
    // Stands between the two prints on purpose: telling a folder's kind must leave no trace
    // either.
    ASSERT_EQ(KindOfFolder(Folder()), FolderKind::Class);
    EXPECT_EQ(FolderPrint(dir.path()), before);
    EXPECT_FALSE(QFile::exists(Folder() + "/bianchi-luca/risultati.lck"));
}

TEST_F(ClassFolder, AFolderGoneOrNeverThereSaysSoAndTheClassStillShows) {
    // A missing folder is reported in the result and not thrown, and the name then comes from the
    // path.
    const PupilFolder gone = ReadPupilFolder(Folder() + "/trasferito");
    EXPECT_EQ(gone.problem, "la cartella non c'\u00E8 pi\u00F9");
    EXPECT_EQ(gone.name, "trasferito");

    // A results file that is a folder cannot be read: that row says so, the others show.
    ASSERT_TRUE(QDir().mkpath(Folder() + "/rossi-anna/Anna_Ros.rs3"));
    const ClassRegister c = Read();
    const PupilRow& anna = RowOf(c, "rossi-anna");
    EXPECT_TRUE(anna.problem.startsWith("Anna_Ros.rs3: ")) << anna.problem.toStdString();
    // The pupil file could still be read, so the row keeps the pupil's name beside the problem.
    EXPECT_EQ(anna.name, "Anna Rossi");
    EXPECT_EQ(RowOf(c, "bianchi-luca").sessions, 10);

    // A class folder that never existed gets the same sentence as one that has gone, and no rows.
    const ClassRegister none = ReadClass(dir.path() + "/4C", Today, "dd/MM/yy");
    EXPECT_EQ(none.problem, "la cartella non c'\u00E8 pi\u00F9");
    EXPECT_TRUE(none.rows.empty());
}

// Races a reading against a rename of the folder, a hundred times. Two outcomes are allowed: the
// complete row of the fixture, or the sentence that the folder is gone with no figures at all.
TEST_F(ClassFolder, AFolderThatVanishesWhileItIsReadIsWholeOrSaidGoneNeverHalf) {
    const QString here = Folder() + "/rossi-anna", away = dir.path() + "/trasferita";
    // Moments spread over a reading's time, as long as the shortest of five takes.
    qint64 readNs = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer once;
        once.start();
        ReadPupilFolder(here);
        // The shortest is taken because the first readings can be slowed by cold caches; a longer
        // span would put many of the moves after the end of the reading.
        readNs = std::min(readNs, once.nsecsElapsed());
    }
    // The seed fixes the sequence of draws, but the delays scale with readNs and the threads'
    // timing differs from run to run.
    std::mt19937 gen(20261221u);
    int whole = 0, gone = 0;
    for (int i = 0; i < 100; ++i) {
        // The server's administrator moves the folder away at some moment of the reading.
        const auto delay = std::chrono::nanoseconds(std::uniform_int_distribution<qint64>(0, readNs)(gen));
        std::atomic<bool> go = false;
        std::thread mover([&] {
            // The thread is already running when go is set, so its start-up time does not add to
            // the delay, which counts from about the start of the reading.
            while (!go) {
            }
            const auto at = std::chrono::steady_clock::now() + delay;
            // Spins instead of sleeping, since a sleep can overshoot by more than a whole reading
            // takes.
            while (std::chrono::steady_clock::now() < at) {
            }
            ASSERT_EQ(::rename(QFile::encodeName(here).constData(), QFile::encodeName(away).constData()), 0);
        });
        go = true;
        const PupilRow row = MakePupilRow(ReadPupilFolder(here), Today, "dd/MM/yy");
        // The move may come only after the reading has ended, so the folder can be put back only
        // once the thread is done.
        mover.join();
        ASSERT_EQ(::rename(QFile::encodeName(away).constData(), QFile::encodeName(here).constData()), 0);
        if (!row.Readable()) {
            EXPECT_EQ(row.problem, "la cartella non c'\u00E8 pi\u00F9") << "reading " << i;
            // Sessions read before the folder went must not remain in the row.
            EXPECT_EQ(row.sessions, 0);
            EXPECT_TRUE(row.toPractise.isEmpty());
            ++gone;
            continue;
        }
        // The same figures as Anna's row in the table of expectations. The empty notes matter too:
        // a file that vanished must not be passed off as a damaged one.
        EXPECT_EQ(row.sessions, 6) << "reading " << i;
        EXPECT_EQ(row.toPractise.size(), 5) << "reading " << i;
        EXPECT_EQ(row.notes, QStringList()) << "reading " << i;
        ++whole;
    }
    RecordProperty("whole", whole);
    RecordProperty("gone", gone);
    // At least one move has to hit a reading, or the race was never tried. The number of whole
    // readings depends on timing and is only recorded.
    EXPECT_GT(gone, 0);
}

// Two pupils' results lie in one folder with no pupil file to say whose it is. The later
// modification time decides, and the note names both keys and the one chosen.
TEST(PupilFolderKeys, WithoutAPupilFileTheNewestResultsNameThePupil) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/fratelli";
    QDir().mkpath(folder);
    const auto write = [&](const char* name, const QByteArray& bytes, qint64 secondsAgo) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    };
    write("Piero_Ro.rs2", Bytes({Record("01/10/26", "TABLX_2_9-15", 1, 2)}), 5000);
    write("Carla_Ro.rs1", Bytes({Record("02/10/26", "TABLX_2_9-15", 1, 2), Record("03/10/26", "TABLX_2_9-15", 2, 2)}), 10);
    const PupilFolder p = ReadPupilFolder(folder);
    EXPECT_EQ(p.key, "Carla_Ro");
    // Carla's file holds two records, yet there is one entry: the entries are files, and Piero's
    // is not among them.
    EXPECT_EQ(p.results.size(), 1u);
    EXPECT_EQ(p.notes.join("|"), "manca alunno.att e ci sono i risultati di pi\u00F9 alunni (Carla_Ro, Piero_Ro): "
                                 "sono mostrati quelli di \u00ABCarla_Ro\u00BB, i pi\u00F9 recenti");
}

TEST(SessionDays, TheDateTextsOrderIsTheDatePatternsThenTheItalianOne) {
    struct Case {
        const char* text;
        const char* pattern;
        QDate day;
    };
    // The given pattern is tried first and day/month/year after it, so "20/12/26" is understood
    // even under "M/d/yy". Two-digit years belong to the 2000s: 99 is 2099. A text that fits
    // neither, or names a day that does not exist, gives no day.
    const Case cases[] = {
        {"20/12/26", "dd/MM/yy", QDate(2026, 12, 20)},
        {"1/2/26", "d/M/yy", QDate(2026, 2, 1)},
        {"12/20/26", "M/d/yy", QDate(2026, 12, 20)},   // a machine set to the American order
        {"20/12/26", "M/d/yy", QDate(2026, 12, 20)},   // no month 20: the Italian order
        {"20.12.26", "dd.MM.yy", QDate(2026, 12, 20)},
        {"26-12-20", "yy-MM-dd", QDate(2026, 12, 20)},
        {"05/01/99", "dd/MM/yy", QDate(2099, 1, 5)},
        {"31/02/26", "dd/MM/yy", QDate()},             // no such day
        {"2026-12-", "yyyy-MM-dd", QDate()},           // a long pattern cut to 8 characters
        {"", "dd/MM/yy", QDate()},
        {"oggi", "dd/MM/yy", QDate()},
    };
    for (const Case& c : cases) {
        const std::optional<QDate> day = SessionDay(c.text, c.pattern);
        // A null QDate in the table stands for no day at all.
        EXPECT_EQ(day.value_or(QDate()), c.day) << c.text << " " << c.pattern;
    }
}

namespace {

// The folders of a school: classes of pupils each with a pupil file and results.
void MakeSchool(const QString& school, int classes, int pupils) {
    for (int c = 0; c < classes; ++c)
        for (int p = 0; p < pupils; ++p) {
            // The class number is padded to two digits, so that names sort as numbers do:
            // "classe-02" before "classe-10".
            const QString folder = QStringLiteral("%1/classe-%2/alunno-%3").arg(school).arg(c + 1, 2, 10, QLatin1Char('0')).arg(p + 1);
            QDir().mkpath(folder);
            QFile a(folder + "/alunno.att");
            ASSERT_TRUE(a.open(QIODevice::WriteOnly));
            a.write("Alunno\r\n\r\n\r\n");
            QFile r(folder + "/Alunno.rs1");
            ASSERT_TRUE(r.open(QIODevice::WriteOnly));
            r.write(Bytes({Record("01/12/26", "TABLX_2_9-15", 1, 2)}));
        }
}

// Watches folders for any opening, reading or change of themselves or of what they hold.
class Watch {
public:
    // An inotify watch is not recursive: it reports on the folder itself and its direct entries,
    // so each pupil's folder is added by itself. The descriptor is non-blocking, so a read with
    // nothing waiting returns instead of hanging.
    explicit Watch(const QStringList& folders) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const QString& f : folders)
            EXPECT_GE(::inotify_add_watch(fd_, QFile::encodeName(f).constData(),
                                          IN_OPEN | IN_ACCESS | IN_MODIFY | IN_CREATE | IN_DELETE | IN_ATTRIB),
                      0);
    }
    // Closing the descriptor drops all its watches.
    ~Watch() { ::close(fd_); }
    // Returns how many events came since the previous call, because reading takes them off the
    // queue.
    int Events() const {
        char buf[64 * 1024];
        int n = 0;
        ::pollfd p{fd_, POLLIN, 0};
        // Waits up to 50 ms for events to come in, and stops after 50 ms of quiet.
        while (::poll(&p, 1, 50) > 0) {
            const ssize_t got = ::read(fd_, buf, sizeof buf);
            if (got <= 0) break;
            // Events vary in length: a fixed head, then len bytes of name. Each step passes over
            // one event and counts it.
            for (ssize_t at = 0; at < got; ++n) at += static_cast<ssize_t>(sizeof(inotify_event) + reinterpret_cast<inotify_event*>(buf + at)->len);
        }
        return n;
    }

private:
    int fd_;
};

}  // namespace

TEST(SchoolFolder, ItsClassesAreListedWithoutEnteringAPupilsFolder) {
    QTemporaryDir dir;
    const QString school = dir.path() + "/scuola";
    MakeSchool(school, 40, 3);
    QStringList pupils;
    for (int c = 1; c <= 40; ++c)
        for (int p = 1; p <= 3; ++p) pupils << QStringLiteral("%1/classe-%2/alunno-%3").arg(school).arg(c, 2, 10, QLatin1Char('0')).arg(p);
    // Set up after the school is made, so that making it is not counted.
    Watch watch(pupils);

    EXPECT_EQ(KindOfFolder(school), FolderKind::School);
    const std::vector<ClassEntry> classes = ListSchool(school);
    ASSERT_EQ(classes.size(), 40u);
    EXPECT_EQ(classes.front().name, "classe-01");
    EXPECT_EQ(classes.back().name, "classe-40");
    // The number of pupils has to be found without opening their folders, as the count of events
    // below confirms.
    EXPECT_EQ(classes.back().pupils, 3);
    EXPECT_EQ(classes.back().path, school + "/classe-40");
    EXPECT_EQ(watch.Events(), 0);

    // The watch sees a pupil's folder read.
    EXPECT_EQ(ReadPupilFolder(pupils.front()).results.size(), 1u);
    // Proves that the zero above means something: a watch that caught nothing would have passed it
    // too.
    EXPECT_GT(watch.Events(), 0);
}

TEST(FolderKinds, ArePupilClassSchoolOrNoneOfThese) {
    QTemporaryDir dir;
    const QString root = dir.path();
    MakeSchool(root + "/scuola", 2, 2);
    // A class whose pupils have results only, and one with an empty pupil folder beside.
    QDir().mkpath(root + "/solo-risultati/a");
    QFile r(root + "/solo-risultati/a/Luca.rs2");
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write(Bytes({Record("01/12/26", "TABLX_2_9-15", 1, 2)}));
    // Closed here because QFile buffers its writes and r lives to the end of the test; the bytes
    // must be on disk before the folders are looked at.
    r.close();
    // An empty folder is of no known kind by itself, but beside a pupil's folder it does not keep
    // their parent from being a class.
    QDir().mkpath(root + "/solo-risultati/b");
    QDir().mkpath(root + "/vuota");
    const std::pair<const char*, FolderKind> cases[] = {
        {"/scuola", FolderKind::School},
        {"/scuola/classe-01", FolderKind::Class},
        {"/scuola/classe-01/alunno-1", FolderKind::Pupil},
        {"/solo-risultati", FolderKind::Class},
        {"/solo-risultati/b", FolderKind::Other},
        {"/vuota", FolderKind::Other},
    };
    for (const auto& [folder, kind] : cases) EXPECT_EQ(KindOfFolder(root + folder), kind) << folder;
    // Here a missing folder throws, unlike in ReadPupilFolder and ReadClass, which put it in the
    // problem text.
    EXPECT_THROW(KindOfFolder(root + "/nessuna"), IoError);
}

// A separate process writes sessions and answers while this one reads the same folder over and
// over. Each reading must fit a single moment of the writing, and no figure may fall from one
// reading to the next.
TEST(PupilAtWork, EveryReadingIsWholeWhileSessionsAndAnswersAreWrittenAndArchived) {
    QTemporaryDir dir;
    constexpr int Sessions = 400;
    QProcess writer;
    writer.start(QStringLiteral(WRITER_BIN), {dir.path(), QString::number(Sessions), "7"});
    // The writer's first output shows that it is running, so the readings do not begin before it
    // does.
    ASSERT_TRUE(writer.waitForReadyRead(10000));
    int readings = 0, last = 0, midway = 0;
    qint64 lastAnswers = 0;
    bool done = false;
    while (!done) {
        // Decided before the reading, not after: the last pass then starts when the writer has
        // ended, and must see all it wrote. waitForFinished(0) does not block, and since it
        // returns false for a process already over, the state is asked as well.
        done = writer.waitForFinished(0) || writer.state() == QProcess::NotRunning;
        const PupilRow row = MakePupilRow(ReadPupilFolder(dir.path()), Today, "dd/MM/yy");
        ASSERT_EQ(row.problem, "") << "reading " << readings;
        ASSERT_EQ(row.unreadable, 0) << "reading " << readings;
        // Never a session twice (archived into .rs2 and still in .rs1), never one lost.
        ASSERT_GE(row.sessions, last) << "reading " << readings;
        ASSERT_LE(row.sessions, Sessions) << "reading " << readings;
        // The record of answers as one moment had it: whole sessions of ten, five right.
        qint64 answers = 0, rights = 0;
        // A row keeps answers only as totals per fact, so the sum over the facts gives the whole
        // record.
        for (const FactTotal& t : row.facts) {
            answers += t.answers;
            rights += t.rights;
        }
        // A session's ten answers must appear together; a reading that caught part of them would
        // leave a remainder.
        ASSERT_EQ(answers % 10, 0) << "reading " << readings;
        ASSERT_EQ(rights * 2, answers) << "reading " << readings;
        ASSERT_GE(answers, lastAnswers) << "reading " << readings;
        lastAnswers = answers;
        last = row.sessions;
        // Counts the readings that saw some but not all of the sessions, the ones that really
        // overlapped the writing.
        if (last > 0 && last < Sessions) ++midway;
        ++readings;
    }
    EXPECT_EQ(writer.exitCode(), 0);
    // last and lastAnswers come from the final pass, made after the writer ended: 400 sessions and
    // 400 * 10 = 4000 answers.
    EXPECT_EQ(last, Sessions);
    EXPECT_EQ(lastAnswers, Sessions * 10);
    // Without such a reading the checks above would have looked only at an empty or a finished
    // folder.
    EXPECT_GT(midway, 0) << "no reading while the pupil was at work";
}
