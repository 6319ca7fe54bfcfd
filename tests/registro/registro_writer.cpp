// A pupil at work in a folder, for the register's tests: writes the pupil file, then appends
// COUNT sessions as the programs record them and archives every STEP of them as the launcher
// does, as fast as it can. Prints "pronto" once the pupil file is there.
//   registro_writer FOLDER COUNT STEP
#include "core/ioerror.h"
#include "core/pupil.h"
#include "core/results.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]), step = std::atoi(argv[3]);
    try {
        WritePupilFile(folder, {"Marta Blu", "3B", ""});
        std::printf("pronto\n");
        std::fflush(stdout);
        const QByteArray key = ResultsKey("Marta Blu");
        for (int i = 1; i <= count; ++i) {
            ResultRecord r;
            r.DateText = "20/12/26";
            r.ExerciseCode = "TABLX_2_9-15";
            r.PupilNames = " ";
            r.RightCount = i % 21;
            r.QuestionCount = 20;
            AppendResultRecord(folder, key, r);
            if (i % step == 0) ArchiveResults(folder, key);
        }
    } catch (const IoError& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
    return 0;
}
