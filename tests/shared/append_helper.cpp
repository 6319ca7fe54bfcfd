// Appends count records coded "<tag>-<i>" to the pupil's ".rs1" in dir, as a program that
// stops a session does: used to race several processes against each other.
#include "core/results.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QByteArray key = argv[2];
    const QByteArray tag = argv[3];
    const int count = std::atoi(argv[4]);
    for (int i = 0; i < count; ++i) {
        ResultRecord r;
        r.DateText = "20/12/26";
        r.ExerciseCode = tag + '-' + QByteArray::number(i);
        r.PupilNames = " ";
        r.RightCount = i;
        r.QuestionCount = i + 1;
        try {
            AppendResultRecord(dir, key, r);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return 0;
}
