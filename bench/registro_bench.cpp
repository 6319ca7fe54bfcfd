// The class register at school size: a class folder of 30 pupils with a year of sessions each
// (200, and 20 000 answers in each pupil's record of answers), read and shown up to the window's first painted frame; and a school folder of
// 40 classes of 25 pupils listed to pick a class from, without entering a pupil's folder.
// Run on the offscreen platform, the files in the page cache after the first repetition.
#include "benchsupport.h"

#include "registro1.h"

#include "core/answers.h"
#include "core/pupil.h"
#include "core/results.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class NoPrinter : public PrinterChooser {
public:
    bool ChoosePrinter(QPrinter&, QWidget*) override { return false; }
};

class NoChoice : public RegisterChooser {
public:
    QString ChooseFolder(QWidget*, const QString&) override { return {}; }
    QString ChooseExportFile(QWidget*, const QString&) override { return {}; }
};

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

const QDate Today(2026, 12, 20);

// A year of a pupil's answers, 20 000 of them: a hundred a session of the times tables and
// first sums, a session a transaction as the programs write them. Made once and copied into
// each pupil's folder.
void MakeAnswers(const QString& file) {
    AnswerDatabase answers(file, QStringLiteral("risposte"), AnswersAccess::Write);
    for (int s = 0; s < 200; ++s) {
        AnswerBatch batch;
        batch.session = {"tab", "TABLX_2_9-15", 0, "Alunno",
                         QDateTime(Today.addDays(-(365 - s * 365 / 200)), QTime(10, 0)).toMSecsSinceEpoch()};
        for (int a = 0; a < 100; ++a) {
            const int x = 2 + (s * 31 + a * 7) % 8, y = 1 + (s * 17 + a * 3) % 10;
            const QString fact = a % 4 == 3 ? QStringLiteral("%1+%2").arg(x).arg(y) : QStringLiteral("%1x%2").arg(x).arg(y);
            const bool right = (s * 13 + a * 5) % 7 != 0;
            batch.answers.push_back({batch.session.started + a * 5000, "answer", fact,
                                     right ? "1" : "0", "1", right, 1, 4000, false});
        }
        answers.Write(batch);
    }
}

// A year of a pupil: 200 sessions of the eight kinds over the school days before today, the
// older ones archived as the launcher leaves them, and the year's answers.
void MakePupil(const QString& folder, int n, const QString& answers) {
    static const char* const codes[] = {"TABLX_2_9-15", "CONTAR+2_30", "ADDIZIONI_3", "ULMO_L2-20",
                                        "FRAZ1_3-30",   "TABL:_3_8-20", "DIVISIONI_4", "DIECI_2-20"};
    const QByteArray name = "Alunno " + QByteArray::number(n + 1) + " della classe";
    Write(folder + QStringLiteral("/alunno.att"), name + "\r\n3B\r\nScuola Collodi\r\n");
    Write(folder + QStringLiteral("/lm1.ini"), QByteArray(960, '\0'));
    QByteArray archive, latest;
    const QString key = QString::fromLatin1(ResultsKey(name));
    for (int s = 0; s < 200; ++s) {
        ResultRecord r;
        r.DateText = Today.addDays(-(365 - s * 365 / 200)).toString(QStringLiteral("dd/MM/yy")).toLatin1();
        r.ExerciseCode = codes[(s + n) % 8];
        r.PupilNames = " ";
        r.QuestionCount = 20;
        r.RightCount = 10 + (s * 7 + n) % 11;
        const auto b = r.Encode();
        (s < 180 ? archive : latest).append(reinterpret_cast<const char*>(b.data()), ResultRecord::Size);
    }
    QFile::copy(answers, folder + u'/' + key + QLatin1String(AnswersExtension));
    Write(folder + u'/' + key + QStringLiteral(".rs2"), archive);
    Write(folder + u'/' + key + QStringLiteral(".rs1"), latest);
}

struct SchoolFolders {
    SchoolFolders() {
        const QString answers = dir.path() + QStringLiteral("/risposte.db");
        MakeAnswers(answers);
        for (int p = 0; p < 30; ++p)
            MakePupil(Class() + QStringLiteral("/alunno-%1").arg(p + 1, 2, 10, QLatin1Char('0')), p, answers);
        for (int c = 0; c < 40; ++c)
            for (int p = 0; p < 25; ++p) {
                const QString pupil = QStringLiteral("%1/scuola/classe-%2/alunno-%3").arg(dir.path()).arg(c + 1).arg(p + 1);
                Write(pupil + QStringLiteral("/alunno.att"), "Alunno\r\n\r\n\r\n");
            }
    }
    QString Class() const { return dir.path() + QStringLiteral("/3B"); }
    QString School() const { return dir.path() + QStringLiteral("/scuola"); }
    QTemporaryDir dir;
};

SchoolFolders& Folders() {
    static SchoolFolders folders;
    return folders;
}

// From the teacher's choice to the table painted: every pupil's folder read, the rows made,
// the window laid out and drawn.
void BM_OpenClass30Pupils(benchmark::State& state) {
    BenchContext bc;
    bc.ctx.env.today = [] { return Today; };
    const QString folder = Folders().Class();
    NoPrinter printers;
    NoChoice chooser;
    Tregistro1f window(bc.ctx, printers, chooser, QCoreApplication::applicationDirPath());
    window.resize(1366, 768);
    window.show();
    for (auto _ : state) {
        window.OpenFolder(folder);
        if (window.Register().rows.size() != 30) state.SkipWithError("the class was not read whole");
        if (window.Register().misses.empty() || window.Register().grid.Empty()) state.SkipWithError("no answers read");
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_OpenClass30Pupils)->Unit(benchmark::kMillisecond);

// The school folder of 40 classes as the window lists it to pick from.
void BM_ListSchool40Classes(benchmark::State& state) {
    const QString school = Folders().School();
    for (auto _ : state) {
        if (KindOfFolder(school) != FolderKind::School) state.SkipWithError("not taken for a school");
        const std::vector<ClassEntry> classes = ListSchool(school);
        if (classes.size() != 40) state.SkipWithError("classes missing");
        benchmark::DoNotOptimize(classes.data());
    }
}
BENCHMARK(BM_ListSchool40Classes)->Unit(benchmark::kMillisecond);

}  // namespace
