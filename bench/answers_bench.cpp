// The record of every answer and what it costs: the key that answers in tab, from the key
// event to the window repainted, without the record and with it (log:0 and log:1, the writer
// on its thread and a real database); one answer's write into the database; the page of what
// the pupil knows for 100 000 answers, built and painted; and a pupil's database of 1 000 000
// answers opened and summarised. Run on the offscreen platform.
#include "benchsupport.h"
#include "saperepagina.h"
#include "tabprogram.h"

#include "core/answerlog.h"
#include "core/answers.h"
#include "core/facts.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void Key(QWidget* w, char c) {
    const QString text(QChar::fromLatin1(c));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c - '0'), Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + (c - '0'), Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Every answer right, the times tables from 2 to 9: the last key of each answer is timed,
// the ones before it are not.
void BM_TabAnswerKey(benchmark::State& state) {
    BenchContext b;
    std::unique_ptr<AnswerLog> log;
    if (state.range(0) != 0) {
        log = std::make_unique<AnswerLog>(b.dir.path(), QStringLiteral("tab"));
        log->Start();
        b.ctx.answers = log.get();
    }
    {
        TabProgram program(b.ctx);
        program.setup->show();
        program.setup->SpinEdit1->setValue(2);
        program.setup->SpinEdit2->setValue(9);
        program.setup->BitBtn1->click();
        QApplication::processEvents();
        Ttab1f& quiz = *program.quiz;
        const int asked = program.core.session.QuestionCount;
        for (auto _ : state) {
            state.PauseTiming();
            const QByteArray answer = quiz.ProductText;
            for (qsizetype i = 0; i + 1 < answer.size(); ++i) Key(quiz.Edit1, answer[i]);
            QApplication::processEvents();
            state.ResumeTiming();
            Key(quiz.Edit1, answer.back());
            QApplication::processEvents();  // the paints the key asked for
        }
        state.counters["answered"] = program.core.session.QuestionCount - asked;
    }
    if (log) log->Finish();
}
BENCHMARK(BM_TabAnswerKey)->ArgName("log")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One answer written as the writer writes it: a transaction of its own, on a real file.
void BM_AnswerWrite(benchmark::State& state) {
    QTemporaryDir dir;
    AnswerDatabase db(dir.filePath(QStringLiteral("b.risposte.db")), QStringLiteral("risposte"), AnswersAccess::Write);
    AnswerBatch batch;
    batch.session = {QStringLiteral("tab"), QStringLiteral("TABLX_2_9-15"), 0, QStringLiteral("Anna Rossi"), 1797758400000};
    batch.sessionId = db.Write(batch);
    qint64 at = 1797758400000;
    int n = 0;
    for (auto _ : state) {
        batch.answers.assign(1, AnswerRow{++at, QStringLiteral("answer"), TimesFactText(2 + n % 8, n % 11),
                                          QStringLiteral("12"), QStringLiteral("12"), true, 1, 1800, false});
        ++n;
        db.Write(batch);
    }
}
BENCHMARK(BM_AnswerWrite)->Unit(benchmark::kMicrosecond);

// What the window's thread pays for an answer: handing it to the writer.
void BM_AnswerRecord(benchmark::State& state) {
    BenchContext b;
    AnswerLog log(b.dir.path(), QStringLiteral("tab"));
    log.Start();
    const SessionInfo session{"TABLX_2_9-15", 0};
    Answer a;
    a.fact = QStringLiteral("7x8");
    a.typed = a.expected = QStringLiteral("56");
    a.right = true;
    for (auto _ : state) {
        log.Asked();
        log.Record(session, a);
    }
    log.Finish();
}
BENCHMARK(BM_AnswerRecord)->Unit(benchmark::kMicrosecond);

// The reader's figures for a pupil with `answers` answers of every program, as the database
// sums them up: totals per fact and per kind of step, the latest answers of each fact.
struct Summary {
    std::vector<FactTotal> totals;
    std::vector<AnswerDatabase::FactAnswers> latest;
    std::vector<StepTotal> steps;
    std::vector<SessionEntry> sessions;
};

Summary MakeSummary(qint64 answers) {
    Summary s;
    QStringList facts;
    for (int a = 1; a <= 10; ++a)
        for (int b = 0; b <= 10; ++b) facts << TimesFactText(a, b) << DivisionFactText(a * b, a);
    for (int a = 0; a <= 20; ++a)
        for (int b = 0; b <= 10; ++b) facts << AdditionFactText(a, b) << SubtractionFactText(a + b, b);
    const qint64 each = answers / facts.size();
    qint64 at = 1797758400000;
    for (int i = 0; i < facts.size(); ++i) {
        const QString program = i < 220 ? QStringLiteral("tab") : QStringLiteral("contarello");
        FactTotal t{program, QStringLiteral("answer"), facts[i], each, each * (i % 5) / 5, 0, 0, each * 3000, at, at + i,
                    (i % 3) ? at : 0, (i % 3) == 0};
        s.totals.push_back(t);
        AnswerDatabase::FactAnswers f{facts[i], {}};
        for (int k = 0; k < RecentAnswers; ++k)
            f.latest.push_back({1, program, AnswerRow{at + i - k, QStringLiteral("answer"), facts[i], QStringLiteral("1"),
                                                      QStringLiteral("1"), (i + k) % 4 != 0, 1, 1000 + (i * 37) % 7000, false}});
        s.latest.push_back(std::move(f));
    }
    s.steps.push_back({QStringLiteral("tab"), QStringLiteral("TABLX_1_10-15"), QStringLiteral("answer"), answers / 2, answers / 3, 0, 0, 0, at});
    s.steps.push_back({QStringLiteral("contarello"), QStringLiteral("CONTAR+2_10"), QStringLiteral("answer"), answers / 2, answers / 3, 0, 0, 0, at});
    return s;
}

void BM_KnowledgeGrid(benchmark::State& state) {
    const Summary s = MakeSummary(state.range(0));
    QImage image(1000, 1400, QImage::Format_ARGB32_Premultiplied);
    QFont font = QApplication::font();
    font.setPixelSize(13);
    for (auto _ : state) {
        const Knowledge k = BuildKnowledge(s.totals, s.latest, s.steps, s.sessions);
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        benchmark::DoNotOptimize(DrawKnowledge(&p, k, image.width(), font));
    }
}
BENCHMARK(BM_KnowledgeGrid)->Arg(100000)->Unit(benchmark::kMillisecond);

// A real database of `answers` answers of every program's facts, a thousand to a session
// (each session one transaction), written once for the run.
QString BigDatabase(QTemporaryDir& dir, qint64 answers) {
    const QString path = dir.filePath(QStringLiteral("Anna_Ros.risposte.db"));
    AnswerDatabase db(path, QStringLiteral("risposte"), AnswersAccess::Write);
    const char* programs[] = {"tab", "contarello", "quattro", "ulmo", "frazioni"};
    const char* codes[] = {"TABLX_2_9-15", "CONTAR+2_10", "MOLTIPL_2", "ULMO_L1-0", "FRAZ3_2-0"};
    qint64 at = 1797758400000;
    qint64 written = 0;
    for (int s = 0; written < answers; ++s) {
        AnswerBatch b;
        const int p = s % 5;
        b.session = {QString::fromLatin1(programs[p]), QString::fromLatin1(codes[p]), 2, QStringLiteral("Anna Rossi"), at};
        for (int i = 0; i < 1000 && written < answers; ++i, ++written) {
            QString fact, step = QStringLiteral("answer");
            const int n = static_cast<int>(written % 997);
            switch (p) {
            case 0: fact = TimesFactText(2 + n % 8, n % 11); break;
            case 1: fact = n % 2 ? AdditionFactText(n % 21, n % 11) : SubtractionFactText(n % 21 + n % 11, n % 11); break;
            case 2:
                step = QString::fromLatin1(n % 3 ? Steps::Partial : Steps::Carry);
                fact = n % 3 ? TimesFactText(n % 10, (n / 10) % 10) : QString();
                break;
            case 3: fact = n % 2 ? UnitFactText(QStringLiteral("m"), QStringLiteral("cm")) : PowerFactText(QStringLiteral("x 100")); break;
            default: fact = ComplementFactText(1 + n % 9, 10); break;
            }
            b.answers.push_back(AnswerRow{at += 2000, step, fact, QStringLiteral("1"), QStringLiteral("1"), (n % 7) != 0, 1,
                                          1000 + n * 5, false});
        }
        db.Write(b);
    }
    return path;
}

void BM_ReadKnowledge(benchmark::State& state) {
    static QTemporaryDir dir;
    static const QString path = BigDatabase(dir, state.range(0));
    (void)path;
    for (auto _ : state) {
        const Knowledge k = ReadKnowledge(dir.path(), "Anna_Ros");
        if (k.answers != state.range(0)) state.SkipWithError("not every answer was read");
        benchmark::DoNotOptimize(k);
    }
}
BENCHMARK(BM_ReadKnowledge)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
