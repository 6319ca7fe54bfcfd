// A pupil at work in a folder, for the register's tests: writes the pupil file, then records
// COUNT sessions as the programs do, each with its ten answers of 7x8 (five right) in the
// record of answers and its record appended to the results, and archives every STEP of them
// as the launcher does, as fast as it can or PAUSE milliseconds apart. Prints "pronto" once the
// pupil file is there.
//   registro_writer FOLDER COUNT STEP [PAUSE]
#include "core/answers.h"
#include "core/ioerror.h"
#include "core/pupil.h"
#include "core/results.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]), step = std::atoi(argv[3]), pause = argc == 5 ? std::atoi(argv[4]) : 0;
    try {
        WritePupilFile(folder, {"Marta Blu", "3B", ""});
        const QByteArray key = ResultsKey("Marta Blu");
        AnswerDatabase answers(AnswersFilePath(folder, key), AnswersFileDisplayName(key), AnswersAccess::Write);
        std::printf("pronto\n");
        std::fflush(stdout);
        for (int i = 1; i <= count; ++i) {
            AnswerBatch batch;
            batch.session = {"tab", "TABLX_2_9-15", 0, "Marta Blu", 1766000000000 + i * 60000LL};
            for (int a = 0; a < 10; ++a)
                batch.answers.push_back({batch.session.started + a * 1000, "answer", "7x8", a < 5 ? "56" : "54", "56", a < 5});
            batch.ended = batch.session.started + 20000;
            batch.recorded = true;
            answers.Write(batch);
            ResultRecord r;
            r.DateText = "20/12/26";
            r.ExerciseCode = "TABLX_2_9-15";
            r.PupilNames = " ";
            r.RightCount = i % 21;
            r.QuestionCount = 20;
            AppendResultRecord(folder, key, r);
            if (i % step == 0) ArchiveResults(folder, key);
            if (pause > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        }
    } catch (const IoError& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
    return 0;
}
