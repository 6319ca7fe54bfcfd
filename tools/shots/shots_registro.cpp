// The class register over a class of 25 pupils with two months of sessions (most practising,
// three who stopped, one who never started, a folder without its pupil file, one with a
// damaged results file and one with a damaged record of answers; a few facts hard for all): the window, a pupil's page from a double click, the printed page
// (the PDF's first page as a picture), a school's classes, and the window before a class.
#include "shots.h"

#include "registro1.h"

#include "core/answers.h"
#include "core/pupil.h"
#include "core/results.h"
#include "ui/windowscale.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTableView>
#include <algorithm>
#include <random>

namespace {

const char* const Names[] = {
    "Giulia Rossi",   "Luca Bianchi",    "Sofia Esposito",  "Marco Romano",  "Aurora Colombo",
    "Leonardo Ricci", "Alice Marino",    "Francesco Greco", "Ginevra Bruno", "Tommaso Gallo",
    "Emma Conti",     "Riccardo De Luca", "Beatrice Mancini", "Edoardo Costa", "Vittoria Giordano",
    "Lorenzo Rizzo",  "Chiara Lombardi", "Matteo Moretti",  "Greta Barbieri", "Gabriele Fontana",
    "Martina Santoro", "Andrea Caruso",  "Anna Ferrara",    "Pietro Galli",  "Noemi Martini",
};

struct Kind {
    const char* code;
    int questions;
    bool quattro;
};
const Kind Kinds[] = {
    {"CONTAR+2_20", 15, false}, {"TABLX_2_9-15", 20, false}, {"TABL:_2_5-10", 20, false}, {"ADDIZIONI_3", 30, true},
    {"SOTTRAZ_2", 30, true},    {"MOLTIPL_4", 24, true},     {"ULMO_L2-20", 10, false},   {"FRAZ1_3-30", 12, false},
};

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// The program that writes a kind of session's answers, and one question of it: its kind of step
// and fact. A few facts are hard for the whole class, as 7 x 8 is.
const char* ProgramOfCode(const char* code) {
    const QByteArray c(code);
    if (c.startsWith("CONTAR")) return "contarello";
    if (c.startsWith("TABL")) return "tab";
    if (c.startsWith("ULMO")) return "ulmo";
    if (c.startsWith("FRAZ")) return "frazioni";
    return "quattro";
}

std::pair<QString, QString> Question(const char* code, std::mt19937& gen) {
    std::uniform_int_distribution<int> digit(2, 9), times(1, 10), small(1, 9);
    const QByteArray c(code);
    if (c.startsWith("TABLX")) return {"answer", QStringLiteral("%1x%2").arg(digit(gen)).arg(times(gen))};
    if (c.startsWith("TABL:")) {
        const int d = 2 + small(gen) % 4, q = times(gen);
        return {"answer", QStringLiteral("%1:%2").arg(d * q).arg(d)};
    }
    if (c.startsWith("CONTAR")) {
        const int a = 2 + small(gen), b = small(gen);
        return {"answer", small(gen) % 2 ? QStringLiteral("%1+%2").arg(a).arg(b) : QStringLiteral("%1-%2").arg(a + b).arg(b)};
    }
    if (c.startsWith("MOLTIPL")) return {"partial", QStringLiteral("%1x%2").arg(digit(gen)).arg(digit(gen))};
    if (c.startsWith("ADDIZIONI")) return {"digit", QStringLiteral("%1+%2").arg(small(gen)).arg(small(gen))};
    if (c.startsWith("SOTTRAZ")) {
        const int b = small(gen);
        return {"borrow", QStringLiteral("%1-%2").arg(10 + small(gen) % b).arg(b)};
    }
    if (c.startsWith("ULMO")) {
        static const char* const pairs[] = {"m>cm", "km>m", "dm>mm", "cm>m", "hm>dm"};
        return {"answer", QString::fromLatin1(pairs[small(gen) % 5])};
    }
    static const char* const parts[] = {"1/2 di 10", "3/4 di 24", "2/5 di 20", "1/3 di 12"};
    return {"answer", QString::fromLatin1(parts[small(gen) % 4])};
}

bool HardForTheClass(const QString& fact) {
    static const QStringList hard{"7x8", "8x7", "6x7", "9x6", "8x9", "56:7", "12-5", "13-6", "m>cm", "3/4 di 24"};
    return hard.contains(fact);
}

QByteArray Encode(const ResultRecord& r) {
    const auto b = r.Encode();
    return QByteArray(reinterpret_cast<const char*>(b.data()), ResultRecord::Size);
}

// Eight weeks of school days for one pupil up to stopDaysAgo days before today.
void MakePupil(const QString& folder, int n, const QDate& today, int stopDaysAgo, bool pupilFile, bool damaged,
               bool damagedAnswers) {
    std::mt19937 gen(20261220u + static_cast<unsigned>(n) * 7919u);
    const QByteArray name = Names[n];
    if (pupilFile) Write(folder + QStringLiteral("/alunno.att"), name + "\r\n3B\r\nScuola Collodi\r\n");
    const QByteArray key = ResultsKey(name);
    // Each pupil has a skill of their own in each kind, getting better or worse over the weeks.
    std::uniform_int_distribution<int> skill(55, 96), drift(-12, 18), coin(0, 99);
    int base[8], change[8];
    for (int k = 0; k < 8; ++k) {
        base[k] = skill(gen);
        change[k] = drift(gen);
    }
    QByteArray archive, latest;
    std::vector<AnswerBatch> answers;
    for (int day = 56; day >= stopDaysAgo; --day) {
        const QDate date = today.addDays(-day);
        if (date.dayOfWeek() >= 6 || coin(gen) < 35) continue;
        const int sessions = 1 + coin(gen) % 3;
        for (int s = 0; s < sessions; ++s) {
            const int k = (n + day * 3 + s * 5 + coin(gen) % 3) % 8;
            const Kind& kind = Kinds[k];
            const int wobble = coin(gen) % 15 - 7;
            const int percent = std::clamp(base[k] + change[k] * (56 - day) / 56 + wobble, 0, 100);
            ResultRecord r;
            r.DateText = date.toString(QStringLiteral("dd/MM/yy")).toLatin1();
            r.ExerciseCode = kind.code;
            r.PupilNames = " ";
            r.QuestionCount = kind.questions;
            r.RightCount = kind.questions * percent / 100;
            if (kind.quattro) {
                r.ExtraKind = 1;
                r.Extra2 = kind.questions / 2;
                r.Extra1 = (100 - percent) * r.Extra2 / 150;
                r.Extra4 = kind.questions / 5;
                r.Extra3 = coin(gen) % 3 == 0 ? 1 : 0;
            }
            (day > 10 ? archive : latest) += Encode(r);

            AnswerBatch b;
            b.session.program = QString::fromLatin1(ProgramOfCode(kind.code));
            b.session.code = QString::fromLatin1(kind.code);
            b.session.pupil = QString::fromLatin1(name);
            b.session.started = QDateTime(date, QTime(9 + s, 0)).toMSecsSinceEpoch();
            qint64 at = b.session.started;
            for (int q = 0; q < std::min(kind.questions, 20); ++q) {
                const auto [step, fact] = Question(kind.code, gen);
                AnswerRow a;
                a.at = at += 9000;
                a.step = step;
                a.fact = fact;
                a.right = coin(gen) < (HardForTheClass(fact) ? percent - 30 : std::min(98, percent + 12));
                a.typed = a.right ? QStringLiteral("1") : QStringLiteral("2");
                a.expected = QStringLiteral("1");
                a.ms = 4000 + coin(gen) * 50;
                b.answers.push_back(std::move(a));
            }
            b.ended = at;
            b.recorded = true;
            answers.push_back(std::move(b));
        }
    }
    if (damaged) latest += QByteArray(37, '\x11');
    if (!archive.isEmpty()) Write(folder + u'/' + QString::fromLatin1(key) + QStringLiteral(".rs2"), archive);
    if (!latest.isEmpty()) Write(folder + u'/' + QString::fromLatin1(key) + QStringLiteral(".rs1"), latest);
    Write(folder + QStringLiteral("/lm1.ini"), QByteArray(960, '\0'));
    const QString db = AnswersFilePath(folder, key);
    if (damagedAnswers) {
        Write(db, QByteArray("SQLite format 3") + QByteArray(4081, '\x5a'));
    } else if (!answers.empty()) {
        AnswerDatabase record(db, AnswersFileDisplayName(key), AnswersAccess::Write);
        for (const AnswerBatch& b : answers) record.Write(b);
    }
}

QString FolderName(int n) {
    QString s = QString::fromLatin1(Names[n]).toLower();
    const QStringList parts = s.split(u' ');
    return parts.mid(1).join(u'-') + u'-' + parts.first();
}

void MakeClass(const QString& folder, const QDate& today) {
    for (int n = 0; n < 25; ++n) {
        // Three who stopped two to four weeks ago, one who never started, one folder copied
        // without its pupil file, one whose latest results were torn by a crash.
        const int stop = n == 4 ? 16 : n == 11 ? 23 : n == 19 ? 30 : 0;
        const QString pupil = folder + u'/' + FolderName(n);
        if (n == 15) {
            Write(pupil + QStringLiteral("/alunno.att"), QByteArray(Names[n]) + "\r\n3B\r\nScuola Collodi\r\n");
            continue;
        }
        MakePupil(pupil, n, today, stop, n != 8, n == 21, n == 13);
    }
}

class PdfPrinter : public PrinterChooser {
public:
    explicit PdfPrinter(QString pdf) : pdf_(std::move(pdf)) {}
    bool ChoosePrinter(QPrinter& printer, QWidget*) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_);
        return true;
    }

private:
    QString pdf_;
};

class NoChoice : public RegisterChooser {
public:
    QString ChooseFolder(QWidget*, const QString&) override { return {}; }
    QString ChooseExportFile(QWidget*, const QString&) override { return {}; }
};

ShotScene registro("registro", [](Shot& shot) {
    const QString school = shot.WorkDir() + QStringLiteral("/scuola");
    const QString klass = school + QStringLiteral("/3B");
    MakeClass(klass, QDate(2026, 12, 20));
    const QString pdf = shot.WorkDir() + QStringLiteral("/registro.pdf");
    PdfPrinter printers(pdf);
    NoChoice chooser;
    Tregistro1f w(shot.ctx, printers, chooser, QCoreApplication::applicationDirPath());
    ShowMaximised(&w, shot.ctx.env.available);
    shot.Save(&w, QStringLiteral("vuoto"));

    w.OpenFolder(klass);
    shot.Save(&w, QStringLiteral("registro1f"));

    // The pupil's page: Luca Bianchi's progress window.
    const auto rows = w.ShownRows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        if (rows[static_cast<size_t>(r)]->name == QLatin1String("Luca Bianchi")) w.OpenPupil(r);
    if (ProgressWindow* page = w.PupilPage()) {
        shot.Save(page->Widget(), QStringLiteral("alunno"));
        page->Widget()->close();
    }

    // The printed page, sorted by the last session: those who stopped first.
    w.Table()->sortByColumn(static_cast<int>(RegisterColumn::Ultima), Qt::AscendingOrder);
    w.stampabtnClick();
    const QString png = shot.OutFile(QStringLiteral("stampa"));
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                    QStringLiteral("-singlefile"), pdf, png.chopped(4)});
    std::printf("%s\n", qPrintable(png));

    // Two more classes beside it: the school folder lists them.
    for (const char* other : {"3A", "4B"}) {
        QDir().mkpath(school + u'/' + QLatin1String(other) + QStringLiteral("/rossi-mario"));
        Write(school + u'/' + QLatin1String(other) + QStringLiteral("/rossi-mario/alunno.att"), "Mario Rossi\r\n\r\n\r\n");
    }
    w.OpenFolder(school);
    shot.Save(&w, QStringLiteral("scuola"));
});

}  // namespace
