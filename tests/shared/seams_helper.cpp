// One step of the shared code in a process of its own, where the test process cannot take
// it: as another user, or under a locale of the system.
//
//   seams_helper [--as-nobody] settings DIR INDEX   reads record INDEX of DIR/lm1.ini
//   seams_helper record DIR YYYY MM DD              records a session of that day in DIR, with
//                                                   the date pattern of the process's locale
//
// An IoError is printed as "IoError<TAB>file<TAB>reason" and ends the process with status 3.
#include "core/ioerror.h"
#include "core/lumetvar.h"
#include "core/settings.h"

#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

class NoFeedback : public Feedback {
public:
    void voto3(int32_t, int32_t, int32_t, int32_t) override {}
    void esatto1() override {}
    void esatto2() override {}
    void esatto3() override {}
    void errore1(const QByteArray&, const QByteArray&) override {}
    void errore2(const QByteArray&) override {}
    void scaduto1(int32_t, const QByteArray&, const QByteArray&) override {}
    void messaggio1(const QByteArray&) override {}
    void getname(QByteArray&, QByteArray&, QByteArray&, uint8_t&) override {}
};

int Run(char** a, int n) {
    if (n == 3 && !std::strcmp(a[0], "settings")) {
        const SettingsRecord r = ReadSettingsRecord(QString::fromLocal8Bit(a[1]), std::atoi(a[2]));
        for (int32_t v : r.Slot) std::printf("%d ", v);
        std::printf("\n");
        return 0;
    }
    if (n == 5 && !std::strcmp(a[0], "record")) {
        Environment env = Environment::FromSystem(QSize(640, 480), QRect(0, 0, 640, 480));
        env.workDir = QString::fromLocal8Bit(a[1]);
        const QDate day(std::atoi(a[2]), std::atoi(a[3]), std::atoi(a[4]));
        env.today = [day] { return day; };
        NoFeedback feedback;
        ClockRandom random;
        LumetVar lv(env, feedback, random);
        lv.SetGradeDefaults();
        lv.RecordResult("", "", "", "TABLX_2_9-15", 1, 1, 0, 0, 0, 0, 0);
        return 0;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    if (i < argc && !std::strcmp(argv[i], "--as-nobody")) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 7;
        ++i;
    }
    try {
        return Run(argv + i, argc - i);
    } catch (const IoError& e) {
        std::printf("IoError\t%s\t%s\n", e.FileName().toUtf8().constData(), e.Reason().toUtf8().constData());
        return 3;
    }
}
