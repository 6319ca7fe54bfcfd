// The register's spreadsheets read back by real readers, Python's csv module and openpyxl,
// cell by cell with their types; and the register program itself, run as a user who cannot
// read one pupil's folder, writing the class's CSV.
#include "classfixture.h"

#include "esporta.h"

#include "packaging/packagetest.h"
#include "support/records.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QDate Today(2026, 12, 20);

QJsonObject ReadBack(const char* kind, const QString& file) {
    const CommandRun r = RunCommand(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READBACK), QLatin1String(kind), file});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

QList<QStringList> CsvRows(const QJsonObject& o) {
    QList<QStringList> out;
    for (const QJsonValue& row : o["rows"].toArray()) {
        QStringList cells;
        for (const QJsonValue& c : row.toArray()) cells << c.toString();
        out << cells;
    }
    return out;
}

const QStringList Header = {"Alunno", "Classe", "Cartella", "Sedute negli ultimi 7 giorni", "Sedute negli ultimi 30 giorni",
                            "Ultima seduta", "Programma dell'ultima seduta",
                            "Primi calcoli: media degli ultimi 30 giorni", "Le tabelline: media degli ultimi 30 giorni",
                            "Le 4 operazioni: media degli ultimi 30 giorni",
                            "10, 100, 1000 ed equivalenze: media degli ultimi 30 giorni",
                            "Le frazioni: media degli ultimi 30 giorni", "Andamento", "Da esercitare", "Note"};

// The fixture's rows as the CSV has them, today being the given day.
QList<QStringList> ExpectedCsv(const QDate& today) {
    const auto day = [&](int n) { return today.addDays(-n).toString("dd/MM/yyyy"); };
    const QString notPupil = QStringLiteral("non \u00E8 la cartella di un alunno: non ci sono n\u00E9 alunno.att n\u00E9 risultati");
    return {
        Header,
        {"Luca Bianchi", "3B", "bianchi-luca", "0", "10", day(15), "Le 4 operazioni", "", "", "55,0", "", "", "in miglioramento",
         "6 \u00D7 7, 7 \u00D7 8", ""},
        {"Ugo Blu", "3B", "blu-ugo", "0", "0", "", "", "", "", "", "", "", "", "", ""},
        {"documenti", "", "documenti", "", "", "", "", "", "", "", "", "", "", "", notPupil},
        {"Sara Neri", "3B", "neri-sara", "1", "1", day(3), "Primi calcoli", "100,0", "", "", "", "", "", "12 \u2212 5",
         "2 sedute illeggibili"},
        {"Anna Rossi", "3B", "rossi-anna", "2", "4", day(0), "Le frazioni", "90,0", "87,5", "", "", "70,0", "",
         "12 \u2212 5, 56 : 7, 8 \u00D7 9, 7 \u00D7 8, 6 \u00D7 7", ""},
        {"senza-nome", "", "senza-nome", "1", "1", day(1), "Le tabelline", "", "60,0", "", "", "", "", "7 \u00D7 8",
         "manca alunno.att"},
        {"Giulia Verdi", "3A", "verdi-giulia", "0", "1", day(7), "10, 100, 1000 ed equivalenze", "", "", "", "80,0", "", "in calo",
         "", "il registro delle risposte Giulia_V.risposte.db \u00E8 danneggiato: le risposte non si possono leggere"},
    };
}

class Export : public ::testing::Test {
protected:
    Export() {
        MakeFixtureClass(Folder(), Today);
        reg = ReadClass(Folder(), Today, "dd/MM/yy");
    }
    QString Folder() const { return dir.path() + "/3B"; }
    QTemporaryDir dir;
    QTemporaryDir out;
    ClassRegister reg;
};

QString Cell(const QJsonObject& c) {
    const QJsonValue v = c["v"];
    return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
}

}  // namespace

TEST_F(Export, TheCsvIsUtf8WithItsMarkSemicolonsAndDecimalCommas) {
    const QString file = out.path() + "/registro.csv";
    ExportCsv(file, reg, FolderOrder(reg));
    const QJsonObject back = ReadBack("csv", file);
    EXPECT_TRUE(back["bom"].toBool());
    EXPECT_EQ(CsvRows(back), ExpectedCsv(Today));
}

TEST_F(Export, TheWorkbookHasTheClassAndEachProgramWithNumbersPercentagesAndDates) {
    const QString file = out.path() + "/registro.xlsx";
    ExportXlsx(file, reg, FolderOrder(reg));
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) == QStringList{"registro.xlsx"});
    const QJsonObject back = ReadBack("xlsx", file);
    EXPECT_EQ(back["sheets"].toArray().toVariantList(),
              (QVariantList{"Classe", "Primi calcoli", "Le tabelline", "Le 4 operazioni", "10, 100, 1000 ed equivalenze", "Le frazioni"}));
    const QJsonObject cells = back["cells"].toObject();

    // The class sheet: the CSV's header and, for Anna (the fifth pupil), each cell's value and type.
    const QJsonArray klass = cells["Classe"].toArray();
    ASSERT_EQ(klass.size(), 8);
    QStringList header;
    for (const QJsonValue& c : klass[0].toArray()) header << c.toObject()["v"].toString();
    EXPECT_EQ(header, Header);
    struct Typed {
        const char* value;
        const char* type;
        const char* format;
    };
    const Typed anna[] = {{"Anna Rossi", "str", "General"}, {"3B", "str", "General"}, {"rossi-anna", "str", "General"},
                          {"2", "int", "General"}, {"4", "int", "General"}, {"2026-12-20T00:00:00", "datetime", "dd/mm/yyyy"},
                          {"Le frazioni", "str", "General"}, {"0.9", "float", "0.0%"}, {"0.875", "float", "0.0%"},
                          {"", "NoneType", "General"}, {"", "NoneType", "General"}, {"0.7", "float", "0.0%"},
                          {"", "NoneType", "General"},
                          {"12 \u2212 5, 56 : 7, 8 \u00D7 9, 7 \u00D7 8, 6 \u00D7 7", "str", "General"},
                          {"", "NoneType", "General"}};
    const QJsonArray row = klass[5].toArray();
    ASSERT_EQ(row.size(), 15);
    for (int c = 0; c < 15; ++c) {
        const QJsonObject cell = row[c].toObject();
        EXPECT_EQ(Cell(cell), anna[c].value) << "column " << c;
        EXPECT_EQ(cell["t"].toString(), anna[c].type) << "column " << c;
        EXPECT_EQ(cell["f"].toString(), anna[c].format) << "column " << c;
    }
    // The folder that is no pupil's: its name and what is wrong, nothing else.
    const QJsonArray documenti = klass[3].toArray();
    EXPECT_EQ(Cell(documenti[0].toObject()), "documenti");
    EXPECT_EQ(documenti[3].toObject()["t"].toString(), "NoneType");
    EXPECT_TRUE(Cell(documenti[14].toObject()).startsWith(QStringLiteral("non \u00E8 la cartella di un alunno")));

    // The times tables' sheet: one row per pupil, the program's own figures.
    const QJsonArray tables = cells["Le tabelline"].toArray();
    ASSERT_EQ(tables.size(), 8);
    QStringList tableHeader;
    for (const QJsonValue& c : tables[0].toArray()) tableHeader << c.toObject()["v"].toString();
    EXPECT_EQ(tableHeader, (QStringList{"Alunno", "Classe", "Sedute negli ultimi 7 giorni", "Sedute negli ultimi 30 giorni",
                                         "Media degli ultimi 30 giorni", "Voto della media", "Ultima seduta", "Andamento"}));
    const auto values = [](const QJsonArray& r) {
        QStringList out;
        for (const QJsonValue& c : r) out << Cell(c.toObject()) + "|" + c.toObject()["t"].toString();
        return out;
    };
    EXPECT_EQ(values(tables[5].toArray()), (QStringList{"Anna Rossi|str", "3B|str", "1|int", "2|int", "0.875|float", "3|int",
                                                         "2026-12-18T00:00:00|datetime", "|NoneType"}));
    // Giulia's divisions are older than a month: no mean, the day of the last, in calo.
    EXPECT_EQ(values(tables[7].toArray()), (QStringList{"Giulia Verdi|str", "3A|str", "0|int", "0|int", "|NoneType", "|NoneType",
                                                         "2026-10-10T00:00:00|datetime", "in calo|str"}));
}

TEST_F(Export, TextsThatASpreadsheetWouldRunStayTextsAndSeparatorsAreQuoted) {
    const QString folder = dir.path() + "/strani";
    QDir().mkpath(folder + "/a");
    QDir().mkpath(folder + "/b");
    QFile a(folder + "/a/alunno.att");
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("=HYPERLINK(\"http://x\")\r\n4A\r\n\r\n");
    a.close();
    QFile b(folder + "/b/alunno.att");
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("Rossi; \"Anna\"\r\n+4A\r\n\r\n");
    b.close();
    const ClassRegister odd = ReadClass(folder, Today, "dd/MM/yy");
    const QString csv = out.path() + "/strani.csv";
    ExportCsv(csv, odd, FolderOrder(odd));
    const QList<QStringList> rows = CsvRows(ReadBack("csv", csv));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].mid(0, 2), (QStringList{"'=HYPERLINK(\"http://x\")", "4A"}));
    EXPECT_EQ(rows[2].mid(0, 2), (QStringList{"Rossi; \"Anna\"", "'+4A"}));

    const QString xlsx = out.path() + "/strani.xlsx";
    ExportXlsx(xlsx, odd, FolderOrder(odd));
    const QJsonArray sheet = ReadBack("xlsx", xlsx)["cells"].toObject()["Classe"].toArray();
    EXPECT_EQ(Cell(sheet[1].toArray()[0].toObject()), "=HYPERLINK(\"http://x\")");
    EXPECT_EQ(sheet[1].toArray()[0].toObject()["t"].toString(), "str");
}

TEST_F(Export, AFileThatCannotBeWrittenIsAnErrorAndLeavesNothingBehind) {
    for (const char* name : {"manca/registro.csv", "manca/registro.xlsx"}) {
        EXPECT_THROW(ExportRegister(out.path() + "/" + name, reg, FolderOrder(reg)), IoError) << name;
    }
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST(ExportCommand, AsAUserWhoCannotReadOnePupilTheRestOfTheClassIsWritten) {
    QTemporaryDir dir;
    const QDate today = QDate::currentDate();
    const QString folder = dir.path() + "/3B";
    MakeFixtureClass(folder, today);
    // Pia's folder is the server's and closed to the teacher's account.
    QDir().mkpath(folder + "/gialli-pia");
    QFile pia(folder + "/gialli-pia/alunno.att");
    ASSERT_TRUE(pia.open(QIODevice::WriteOnly));
    pia.write("Pia Gialli\r\n3B\r\n\r\n");
    pia.close();
    const bool root = ::getuid() == 0;
    QFile::setPermissions(folder + "/gialli-pia", root ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner : QFile::Permissions());
    const QString outDir = dir.path() + "/fuori";
    QDir().mkpath(outDir);
    for (const QString& d : {dir.path(), outDir})
        QFile::setPermissions(d, QFile::Permissions(0x7777));
    const QStringList before = FolderPrint(folder);

    QStringList command{QStringLiteral(REGISTRO_BIN), "--esporta", outDir + "/3B.csv", folder};
    if (root) command = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups"} + command;
    const CommandRun run = RunCommand(root ? QStringLiteral("setpriv") : command.takeFirst(), command);
    QFile::setPermissions(folder + "/gialli-pia", QFile::Permissions(0x7700));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    QList<QStringList> expected = ExpectedCsv(today);
    const QStringList closed{"gialli-pia", "", "gialli-pia", "", "", "", "", "", "", "", "", "", "", "",
                             QStringLiteral("la cartella non si pu\u00F2 leggere (permesso negato)")};
    expected.insert(4, closed);  // after documenti, before neri-sara
    EXPECT_EQ(CsvRows(ReadBack("csv", outDir + "/3B.csv")), expected);
    EXPECT_EQ(FolderPrint(folder), before);
}

// Seen from outside: every system call of the register that names a file under the class
// folder, traced while it exports the class. Only opening to read, listing and looking.
TEST(ExportCommand, ItsSystemCallsOpenNothingInTheClassFolderToWriteAndChangeNothingThere) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/3B";
    MakeFixtureClass(folder, QDate::currentDate());
    // A journal left by a pupil's program that crashed in mid-answer: read from a copy elsewhere.
    {
        QFile journal(folder + "/neri-sara/Sara_Ner.risposte.db-journal");
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(512, '\x01'));
    }
    const QStringList before = FolderPrint(folder);
    const QString log = dir.path() + "/chiamate.txt";
    // The leak checker of a sanitizer build cannot work under a tracer: the traced run goes without it.
    const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", sanitizer.isEmpty() ? QByteArray("detect_leaks=0") : sanitizer + ":detect_leaks=0");
    const CommandRun run = RunCommand(
        "strace", {"-f", "-qq", "-o", log, "-e",
                   "trace=open,openat,creat,mkdir,mkdirat,unlink,unlinkat,rmdir,rename,renameat,renameat2,link,linkat,"
                   "symlink,symlinkat,chmod,fchmodat,chown,fchownat,truncate,utimensat,mknodat",
                   REGISTRO_BIN, "--esporta", dir.path() + "/3B.xlsx", folder});
    if (sanitizer.isEmpty())
        qunsetenv("ASAN_OPTIONS");
    else
        qputenv("ASAN_OPTIONS", sanitizer);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile calls(log);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    int opened = 0;
    const QByteArray inside = QFile::encodeName(folder) + '/';
    for (const QByteArray& line : calls.readAll().split('\n')) {
        if (!line.contains('"' + inside) && !line.contains('"' + QFile::encodeName(folder) + '"')) continue;
        const bool open = line.contains(" open(") || line.contains(" openat(");
        EXPECT_TRUE(open) << line.toStdString();
        EXPECT_FALSE(line.contains("O_WRONLY") || line.contains("O_RDWR") || line.contains("O_CREAT") || line.contains("O_TRUNC"))
            << line.toStdString();
        if (open && line.contains(".risposte.db\"")) ++opened;
    }
    EXPECT_GE(opened, 4);  // every pupil's record of answers was read
    EXPECT_EQ(FolderPrint(folder), before);
}
