// The record of answers written from a process of its own, so that tests can run two at once,
// kill one in the middle of a transaction, or run one as another user.
//
//   answers_helper [--as-nobody] log DIR PROGRAM COUNT
//       a program's AnswerLog: COUNT answers of "7x8" (every third one wrong), the session
//       recorded, then the results record appended as the stop button does; prints
//       "told<TAB>text" for every problem told, "flushed<TAB>0|1" and "results<TAB>ok" or
//       "results<TAB>IoError<TAB>reason"
//   answers_helper write DIR BATCH BATCHES
//       BATCHES transactions of BATCH answers each straight into DIR/pupil.risposte.db,
//       printing "writing<TAB>n" as each begins and "committed<TAB>n" after each
#include "core/answerlog.h"
#include "core/answers.h"
#include "core/ioerror.h"
#include "core/results.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

int Log(const QString& dir, const QString& program, int count) {
    AnswerLog log(dir, program);
    log.OnProblem([](const QString& text) {
        std::printf("told\t%s\n", text.toUtf8().replace('\n', ' ').constData());
        std::fflush(stdout);
    });
    log.Start();
    for (int i = 0; i < count; ++i) {
        Answer a;
        a.fact = QStringLiteral("7x8");
        a.typed = i % 3 == 2 ? QStringLiteral("54") : QStringLiteral("56");
        a.expected = QStringLiteral("56");
        a.right = i % 3 != 2;
        log.Asked();
        log.Record(SessionInfo{"TABLX_2_9-15", 0}, a);
        QCoreApplication::processEvents();
    }
    log.SessionRecorded();
    const bool flushed = log.Flush(30000);
    QCoreApplication::processEvents();
    std::printf("flushed\t%d\n", flushed ? 1 : 0);
    try {
        ResultRecord r;
        r.ExerciseCode = "TABLX_2_9-15";
        r.RightCount = count - count / 3;
        r.QuestionCount = count;
        AppendResultRecord(dir, "pupil", r);
        std::printf("results\tok\n");
    } catch (const IoError& e) {
        std::printf("results\tIoError\t%s\n", e.Reason().toUtf8().constData());
    }
    log.Finish();
    return 0;
}

int Write(const QString& dir, int batch, int batches) {
    AnswerDatabase db(dir + QStringLiteral("/pupil.risposte.db"), QStringLiteral("pupil.risposte.db"), AnswersAccess::Write);
    qint64 session = 0;
    for (int n = 1; n <= batches; ++n) {
        AnswerBatch b;
        b.session = SessionRow{QStringLiteral("tab"), QStringLiteral("TABLX_2_9-15"), 0, QStringLiteral("pupil"), 1};
        b.sessionId = session;
        for (int i = 0; i < batch; ++i) {
            AnswerRow a;
            a.at = QDateTime::currentMSecsSinceEpoch();
            a.step = QStringLiteral("answer");
            a.fact = QStringLiteral("%1x%2").arg(2 + i % 8).arg(i % 11);
            a.typed = a.expected = QStringLiteral("0");
            a.right = true;
            b.answers.push_back(a);
        }
        std::printf("writing\t%d\n", n);
        std::fflush(stdout);
        session = db.Write(b);
        std::printf("committed\t%d\n", n);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    if (i < argc && !std::strcmp(argv[i], "--as-nobody")) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 7;
        ++i;
    }
    QCoreApplication app(argc, argv);
    const int n = argc - i;
    char** a = argv + i;
    try {
        if (n == 4 && !std::strcmp(a[0], "log")) return Log(QString::fromLocal8Bit(a[1]), QString::fromLocal8Bit(a[2]), std::atoi(a[3]));
        if (n == 4 && !std::strcmp(a[0], "write")) return Write(QString::fromLocal8Bit(a[1]), std::atoi(a[2]), std::atoi(a[3]));
    } catch (const IoError& e) {
        std::printf("IoError\t%s\t%s\n", e.FileName().toUtf8().constData(), e.Reason().toUtf8().constData());
        return 3;
    }
    return 2;
}
