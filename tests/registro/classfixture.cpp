/*
 * Builds on disk the class folders that the register's tests read, and takes fingerprints of a
 * folder. MakeFixtureClass writes pupil files and result files as raw bytes through Write, while
 * answers go through AnswerDatabase, one session per call of WriteFixtureAnswers. The order of the
 * answers matters, because the tests' expectations depend on which answer to a fact came last.
 * MakeLargeClass makes many similar pupils by arithmetic instead, and writes no answers.
 */
#include "classfixture.h"

#include "support/records.h"

#include "core/answers.h"
#include "core/pupil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Creates the missing folders on the way. The ASSERT leaves only this function: a failed open
// marks the test as failed, but the caller goes on.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

}  // namespace

void WriteFixtureAnswers(const QString& folder, const QByteArray& key, const char* program, const char* code,
                         qint64 startMs, const std::vector<FixtureAnswer>& answers) {
    AnswerDatabase db(AnswersFilePath(folder, key), AnswersFileDisplayName(key), AnswersAccess::Write);
    AnswerBatch b;
    b.session.program = QString::fromLatin1(program);
    b.session.code = QString::fromLatin1(code);
    b.session.pupil = QString::fromLatin1(key);
    b.session.started = startMs;
    qint64 at = startMs;
    for (const FixtureAnswer& a : answers) {
        AnswerRow r;
        // The time is advanced before it is stored, so the first answer stands one second after
        // startMs, and five answers end at startMs + 5000, which becomes the session's end.
        r.at = at += 1000;
        r.step = QString::fromLatin1(a.step);
        r.fact = QString::fromLatin1(a.fact);
        r.typed = a.right ? QStringLiteral("1") : QStringLiteral("0");
        r.expected = QStringLiteral("1");
        r.right = a.right;
        r.ms = 3000;
        b.answers.push_back(r);
    }
    b.ended = at;
    b.recorded = true;
    db.Write(b);
}

// Always eight characters: 15 days before 20 December 2026 is "05/12/26".
QByteArray DaysAgo(const QDate& today, int n) { return today.addDays(-n).toString(QStringLiteral("dd/MM/yy")).toLatin1(); }

QStringList FixtureFolders() {
    return {"bianchi-luca", "blu-ugo", "documenti", "neri-sara", "rossi-anna", "senza-nome", "verdi-giulia"};
}

// The expected rows, sentences and grid cells in registro_data_test.cpp are worked out from these
// values, so a change to a date, a mark or the order of answers here has to be carried over there.
void MakeFixtureClass(const QString& classFolder, const QDate& today) {
    const auto at = [&](const char* folder, const char* file) { return QDir(classFolder).filePath(QStringLiteral("%1/%2").arg(folder, file)); };
    const auto d = [&](int n) { return DaysAgo(today, n); };

    std::vector<ResultRecord> luca;
    // The oldest comes first: i = 0 is 24 days ago with 20 of 100, i = 9 is 15 days ago with 90 of
    // 100.
    for (int i = 0; i < 10; ++i)
        luca.push_back(Record(d(24 - i).constData(), "ADDIZIONI_3", i < 5 ? 20 : 90, 100, 3, 10, 1, 5, 1));
    Write(at("bianchi-luca", "alunno.att"), "Luca Bianchi\r\n3B\r\nScuola Rodari\r\n");
    Write(at("bianchi-luca", "Luca_Bia.rs1"), Bytes(luca));
    const auto folder = [&](const char* f) { return QDir(classFolder).filePath(QString::fromLatin1(f)); };
    // Ten in the morning, local time, fifteen days before today. Other sessions of answers are set
    // one or two hours after it.
    const qint64 ms = QDateTime(today.addDays(-15), QTime(10, 0)).toMSecsSinceEpoch();
    WriteFixtureAnswers(folder("bianchi-luca"), "Luca_Bia", "quattro", "PER_2", ms,
                        {{"partial", "7x8", true}, {"digit", "9+5", true}, {"partial", "7x8", false},
                         {"partial", "6x7", false}, {"digit", "9+5", true}});

    Write(at("blu-ugo", "alunno.att"), "Ugo Blu\r\n3B\r\nScuola Rodari\r\n");
    Write(at("blu-ugo", "lm1.ini"), QByteArray(960, '\0'));

    Write(at("documenti", "note.txt"), "Le cartelle degli alunni sono accanto a questa.\n");

    Write(at("neri-sara", "alunno.att"), "Sara Neri\r\n3B\r\nScuola Rodari\r\n");
    WriteFixtureAnswers(folder("neri-sara"), "Sara_Ner", "contarello", "CONTAR-1_10", ms + 3600000,
                        {{"answer", "7+5", true}, {"answer", "12-5", false}});
    // One good record, one of 0 out of 0, and 30 bytes too few for a record: the last two make up
    // the "2 sedute illeggibili" the test expects.
    Write(at("neri-sara", "Sara_Ner.rs1"),
          Bytes({Record(d(3).constData(), "CONTAR-1_10", 10, 10), Record(d(3).constData(), "CONTAR-1_10", 0, 0)}) +
              QByteArray(30, '\x05'));

    Write(at("rossi-anna", "alunno.att"), "Anna Rossi\r\n3B\r\nScuola Rodari\r\n");
    Write(at("rossi-anna", "Anna_Ros.rs2"),
          Bytes({Record(d(49).constData(), "TABLX_2_9-15", 12, 20), Record(d(35).constData(), "TABLX_2_9-15", 14, 20)}));
    Write(at("rossi-anna", "Anna_Ros.rs1"),
          Bytes({Record(d(25).constData(), "CONTAR+2_30", 9, 10), Record(d(10).constData(), "TABLX_2_9-15", 17, 20),
                 Record(d(2).constData(), "TABLX_2_9-15", 18, 20), Record(d(0).constData(), "FRAZ1_3-30", 7, 10)}));

    // 56:7 and 7x8 are separate facts for practice but share one cell of the class grid. 6x7 ends
    // right, so it is not counted as missed although it was wrong once.
    WriteFixtureAnswers(folder("rossi-anna"), "Anna_Ros", "tab", "TABLX_2_9-15", ms,
                        {{"answer", "3x4", true}, {"answer", "3x4", true}, {"answer", "3x4", true},
                         {"answer", "3x4", true}, {"answer", "7x8", true}, {"answer", "8x9", false},
                         {"answer", "7x8", false}, {"answer", "6x7", false}, {"answer", "6x7", true},
                         {"answer", "56:7", false}, {"answer", "7x8", false}});
    WriteFixtureAnswers(folder("rossi-anna"), "Anna_Ros", "contarello", "CONTAR+2_30", ms + 7200000,
                        {{"answer", "12-5", false}});
    Write(at("senza-nome", "Marco_Ne.rs1"), Bytes({Record(d(1).constData(), "TABLX_5_5-0", 6, 10)}));
    WriteFixtureAnswers(folder("senza-nome"), "Marco_Ne", "tab", "TABLX_5_5-0", ms, {{"answer", "7x8", false}, {"answer", "6x7", true}});

    std::vector<ResultRecord> giulia;
    // All ten lie more than 30 days back, so they give a trend but no mean for the last 30 days.
    for (int i = 0; i < 10; ++i) giulia.push_back(Record(d(80 - i).constData(), "TABL:_3_3-10", i < 5 ? 10 : 3, 10));
    Write(at("verdi-giulia", "alunno.att"), "Giulia Verdi\r\n3A\r\nScuola Rodari\r\n");
    Write(at("verdi-giulia", "Giulia_V.rs2"), Bytes(giulia));
    Write(at("verdi-giulia", "Giulia_V.rs1"), Bytes({Record(d(7).constData(), "ULMO_L2-20", 8, 10)}));
    // Damaged: a file server that lost its pages.
    Write(at("verdi-giulia", "Giulia_V.risposte.db"), QByteArray("SQLite format 3") + QByteArray(4081, '\x5a'));
}

QStringList FolderPrint(const QString& folder) {
    QStringList out;
    // Hidden and system entries are included, so that dot files and broken links left behind show
    // up too.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat describes a link itself and not its target.
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        // The time of change goes down to nanoseconds, so a file rewritten with the same bytes
        // still differs. A file created and removed again in a subfolder shows in that subfolder's
        // time. The access time is left out, since mere reading may move it.
        QString line = QStringLiteral("%1 %2 %3 %4.%5").arg(QDir(folder).relativeFilePath(path)).arg(st.st_size)
                           .arg(st.st_mode, 0, 8).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
        // Only regular files are opened; opening a pipe, for one, could block.
        if (S_ISREG(st.st_mode)) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                line += u' ' + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        }
        out << line;
    }
    // The iterator promises no order, and two prints are compared as lists.
    out.sort();
    return out;
}

void MakeLargeClass(const QString& classFolder, const QDate& today, int pupils) {
    static const char* const codes[] = {"TABLX_2_9-15", "CONTAR+2_30", "ADDIZIONI_3", "ULMO_L2-20", "FRAZ1_3-30"};
    for (int p = 0; p < pupils; ++p) {
        const QString folder = QDir(classFolder).filePath(QStringLiteral("alunno-%1").arg(p + 1, 2, 10, QLatin1Char('0')));
        const QByteArray name = "Alunno " + QByteArray::number(p + 1);
        Write(folder + QStringLiteral("/alunno.att"), name + "\r\n3B\r\n\r\n");
        std::vector<ResultRecord> records;
        // The dates run from a year ago to almost today: for the first pupil s = 0 is 365 days ago
        // and s = 199 is 365 - 363 = 2 days ago, with p % 3 shifting others by a day or two. The
        // marks go from 10 to 20 out of 20, and the codes rotate from a different start for
        // neighbouring pupils.
        for (int s = 0; s < 200; ++s)
            records.push_back(Record(DaysAgo(today, 365 - s * 365 / 200 + p % 3).constData(), codes[(s + p) % 5],
                                     10 + (s * 7 + p) % 11, 20));
        Write(folder + QStringLiteral("/") + QString::fromLatin1(ResultsKey(name)) + QStringLiteral(".rs1"), Bytes(records));
    }
}
