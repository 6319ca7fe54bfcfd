// The file steps of the suite run in a process of their own, so that tests can race them,
// kill them, or run them where writing fails: under a file-size limit or as another user.
//
//   results_helper [--as-nobody] [--fsize BYTES] [--stop-before] OPERATION ARGS...
//     append DIR KEY TAG FROM COUNT [PAUSE_US]   records TAG-FROM.., printing each index done
//     archive DIR KEY LIMIT                       one ArchiveResults
//     archive-loop DIR KEY LIMIT STOPFILE DROPPED [PAUSE_US]
//         archives until STOPFILE exists; the records of each ".rs3" that a rotation is about
//         to replace are first copied to DROPPED, so that a test can account for every record;
//         prints "ready" once it runs
//     pupil DIR LINE1 LINE2 LINE3                 WritePupilFile
//     settings DIR INDEX VALUE                    WriteSettingsRecord, every slot VALUE
//     read-pupil DIR                              ReadPupilFile, printing line 1
//     record DIR TAG                              what a stop records: the key from the pupil
//                                                 file, record TAG-0 appended
//     view DIR KEY EXT                            what the viewer reads, printing the count
//     read-settings DIR INDEX                     ReadSettingsRecord
//     read-suite DIR                              the voice's choice from the suite's settings
//     write-suite DIR                             the voice's choice written there
//
// --stop-before stops the process (SIGSTOP) just before the first file step, for a tracer
// that kills it after a chosen number of system calls. An IoError is printed as
// "IoError<TAB>file<TAB>reason" and ends the process with status 3.
#include "numbered.h"

#include "core/ioerror.h"
#include "core/pupil.h"
#include "core/posixfile.h"
#include "core/settings.h"
#include "core/suitesettings.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

bool stopBefore = false;

void StopHere() {
    if (stopBefore) {
        stopBefore = false;
        std::raise(SIGSTOP);
    }
}

QString Arg(char* a) { return QString::fromLocal8Bit(a); }

QByteArray ReadWhole(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Pause(std::mt19937& rng, int maxMicros) {
    if (maxMicros > 0) std::this_thread::sleep_for(std::chrono::microseconds(rng() % static_cast<unsigned>(maxMicros)));
}

int Append(char** a, int n) {
    if (n < 5) return 2;
    const QString dir = Arg(a[0]);
    const QByteArray key = a[1], tag = a[2];
    const int from = std::atoi(a[3]), count = std::atoi(a[4]);
    const int pause = n > 5 ? std::atoi(a[5]) : 0;
    std::mt19937 rng(static_cast<unsigned>(::getpid()));
    for (int i = from; i < from + count; ++i) {
        StopHere();
        AppendResultRecord(dir, key, NumberedRecord(tag, i));
        std::printf("%d\n", i);
        std::fflush(stdout);
        Pause(rng, pause);
    }
    return 0;
}

int ArchiveLoop(char** a, int n) {
    if (n < 5) return 2;
    const QString dir = Arg(a[0]);
    const QByteArray key = a[1];
    const int limit = std::atoi(a[2]);
    const QString stopFile = Arg(a[3]);
    const QString dropped = Arg(a[4]);
    const int pause = n > 5 ? std::atoi(a[5]) : 0;
    const QString rs1 = ResultsFilePath(dir, key, ".rs1"), rs2 = ResultsFilePath(dir, key, ".rs2"),
                  rs3 = ResultsFilePath(dir, key, ".rs3");
    std::mt19937 rng(static_cast<unsigned>(::getpid()));
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const bool last = QFile::exists(stopFile);
        // Only this process archives: ".rs2" and ".rs3" change only here, and ".rs1", once
        // there, stays until this process deletes it.
        if (QFile::exists(rs1)) {
            const QByteArray before2 = ReadWhole(rs2);
            const bool rotates = before2.size() / ResultRecord::Size > limit;
            if (rotates) {
                QFile log(dropped);
                if (!log.open(QIODevice::Append) || log.write(ReadWhole(rs3)) < 0 || !log.flush()) return 5;
            }
            ArchiveResults(dir, key, limit);
            if (rotates && ReadWhole(rs3) != before2) {
                std::fprintf(stderr, "the rotation did not move the whole archive to .rs3\n");
                return 6;
            }
        }
        if (last) return 0;
        Pause(rng, pause);
    }
}

int Run(const char* op, char** a, int n) {
    if (!std::strcmp(op, "append")) return Append(a, n);
    if (!std::strcmp(op, "archive-loop")) return ArchiveLoop(a, n);
    if (!std::strcmp(op, "archive") && n >= 3) {
        StopHere();
        ArchiveResults(Arg(a[0]), a[1], std::atoi(a[2]));
        return 0;
    }
    if (!std::strcmp(op, "pupil") && n >= 4) {
        StopHere();
        WritePupilFile(Arg(a[0]), {a[1], a[2], a[3]});
        return 0;
    }
    if (!std::strcmp(op, "read-pupil") && n >= 1) {
        std::printf("%s\n", ReadPupilFile(Arg(a[0])).Line1.constData());
        return 0;
    }
    if (!std::strcmp(op, "record") && n >= 2) {
        const QString dir = Arg(a[0]);
        AppendResultRecord(dir, ResultsKey(ReadPupilFile(dir).Line1), NumberedRecord(a[1], 0));
        return 0;
    }
    if (!std::strcmp(op, "view") && n >= 3) {
        FinishInterruptedArchive(Arg(a[0]), a[1]);
        const char* ext = a[2];
        std::printf("%zu\n", ReadResultsFile(ResultsFilePath(Arg(a[0]), a[1], ext), ResultsFileDisplayName(a[1], ext)).size());
        return 0;
    }
    if (!std::strcmp(op, "read-settings") && n >= 2) {
        std::printf("%d\n", ReadSettingsRecord(Arg(a[0]), std::atoi(a[1])).Slot[1]);
        return 0;
    }
    if (!std::strcmp(op, "read-suite") && n >= 1) {
        std::printf("%d\n", OpenSuiteSettings(Arg(a[0]))->value(QStringLiteral("Voice/ReadAloud"), false).toBool() ? 1 : 0);
        return 0;
    }
    if (!std::strcmp(op, "write-suite") && n >= 1) {
        const auto settings = OpenSuiteSettings(Arg(a[0]));
        settings->setValue(QStringLiteral("Voice/ReadAloud"), true);
        SaveSuiteSettings(*settings, Arg(a[0]));
        return 0;
    }
    if (!std::strcmp(op, "settings") && n >= 3) {
        SettingsRecord r;
        r.Slot.fill(std::atoi(a[2]));
        StopHere();
        WriteSettingsRecord(Arg(a[0]), std::atoi(a[1]), r);
        return 0;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    for (; i < argc && !std::strncmp(argv[i], "--", 2); ++i) {
        if (!std::strcmp(argv[i], "--stop-before")) {
            stopBefore = true;
        } else if (!std::strcmp(argv[i], "--as-nobody")) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 7;
        } else if (!std::strcmp(argv[i], "--fsize") && i + 1 < argc) {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            const rlim_t bytes = std::strtoull(argv[++i], nullptr, 10);
            const rlimit lim{bytes, bytes};
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 7;
        } else {
            return 2;
        }
    }
    if (i >= argc) return 2;
    try {
        return Run(argv[i], argv + i + 1, argc - i - 1);
    } catch (const IoError& e) {
        std::printf("IoError\t%s\t%s\n", e.FileName().toUtf8().constData(), e.Reason().toUtf8().constData());
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 4;
    }
}
