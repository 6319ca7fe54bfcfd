// Start-up of a program as the pupil sees it, measured from outside on a real X server: the
// time from starting the process to its first top-level window being mapped, to the first
// frame of that window that is not blank (not one colour), and the process's peak resident
// memory (VmHWM) a moment after that frame. Runs every program several times, in turns, and
// prints one table with each program's ratio to a bare window of its first window's size:
// the first program given (a small bare window), or the one given with --full (a bare window
// that fills the screen) for a program whose first window covers more than half the screen.
//
//   firstframe [--runs N] [--settle MS] [--timeout MS] [--workdir DIR] [--full PROGRAM] [--verbose]
//              PROGRAM...
//   (--verbose prints every run, with its start on the monotonic clock, to the error output)
//
// Drawing is watched with the DAMAGE extension: every time the server draws into the window
// the visible part is read back (XGetImage of the root) and checked, so the tool does not
// compete with the program for the server while it waits.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <dirent.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

int IgnoreXError(Display*, XErrorEvent*) { return 0; }  // a window gone between event and query

struct Run {
    double mapMs = NAN, paintMs = NAN;
    double cpuMs = NAN;  // processor time of all the program's threads up to its first frame
    long hwmKb = -1;
    int width = 0, height = 0;  // of the first window, as mapped
};

// The time every thread of the process has spent on a processor, from the scheduler's
// accounting (nanoseconds, unlike the 10 ms ticks of /proc/<pid>/stat).
double CpuMs(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return NAN;
    double ns = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(dir + "/" + e->d_name + "/schedstat");
        double onCpu = 0;
        if (in >> onCpu) ns += onCpu;
    }
    closedir(d);
    return ns / 1e6;
}

long PeakRssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            long kb = -1;
            in >> kb;
            return kb;
        }
        in.ignore(1 << 16, '\n');
    }
    return -1;
}

class Watcher {
public:
    Watcher(Display* d, bool verbose) : dpy_(d), root_(DefaultRootWindow(d)), verbose_(verbose) {
        int err = 0;
        if (!XDamageQueryExtension(dpy_, &damageEvent_, &err)) {
            std::fprintf(stderr, "firstframe: the X server has no DAMAGE extension\n");
            std::exit(2);
        }
        XSelectInput(dpy_, root_, SubstructureNotifyMask);
        XSetErrorHandler(IgnoreXError);
        XSync(dpy_, True);
    }

    Run Measure(const std::string& program, const std::string& workdir, int settleMs, int timeoutMs) {
        XSync(dpy_, True);  // drop what earlier runs left
        Run run;
        const double t0 = NowMs();
        const pid_t pid = fork();
        if (pid == 0) {
            if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(126);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::vector<std::pair<Window, Damage>> damages;
        Window shown = 0;
        bool exited = false;
        while (std::isnan(run.paintMs) && !exited) {
            const double left = t0 + timeoutMs - NowMs();
            if (left <= 0) break;
            if (!XPending(dpy_)) {
                pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
                poll(&p, 1, static_cast<int>(std::min(left, 50.0)));
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) {
                    exited = true;
                    std::fprintf(stderr, "firstframe: %s ended before its first frame (status %d)\n", program.c_str(),
                                 WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
                }
                if (!XPending(dpy_)) continue;
            }
            XEvent e;
            XNextEvent(dpy_, &e);
            const double t = NowMs() - t0;
            if (e.type == CreateNotify && e.xcreatewindow.parent == root_) {
                // Watched from its creation, so no drawing after the map is missed.
                damages.emplace_back(e.xcreatewindow.window,
                                     XDamageCreate(dpy_, e.xcreatewindow.window, XDamageReportNonEmpty));
            } else if (e.type == MapNotify && e.xmap.event == root_ && !shown && !e.xmap.override_redirect) {
                shown = e.xmap.window;
                run.mapMs = t;
                XWindowAttributes a{};
                if (XGetWindowAttributes(dpy_, shown, &a)) {
                    run.width = a.width;
                    run.height = a.height;
                }
                // Drawing comes after the map and is reported by the damage watch made at the
                // window's creation; here only the first rows are looked at, as reading back a
                // whole blank window would hold up the server, and the program with it.
                const double cpu = CpuMs(pid);
                if (!Blank(shown, 1)) {
                    run.paintMs = t;
                    run.cpuMs = cpu;
                }
            } else if (e.type == damageEvent_ + XDamageNotify) {
                const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&e);
                XDamageSubtract(dpy_, de->damage, None, None);
                if (shown && de->drawable == shown) {
                    // Time and processor time as the drawing is reported, not after the window
                    // has been read back: a larger window takes longer to read, and the
                    // program runs on meanwhile.
                    const double cpu = CpuMs(pid);
                    if (!Blank(shown)) {
                        run.paintMs = t;
                        run.cpuMs = cpu;
                    }
                }
            }
        }
        if (exited) run.cpuMs = NAN;
        if (verbose_)
            std::fprintf(stderr, "%s: start %.3f (monotonic ms), mapped +%.1f, first frame +%.1f\n", program.c_str(), t0,
                         run.mapMs, run.paintMs);
        if (!exited) {
            if (!std::isnan(run.paintMs)) usleep(static_cast<useconds_t>(settleMs) * 1000);
            run.hwmKb = PeakRssKb(pid);
            kill(pid, SIGKILL);
        }
        if (!exited) waitpid(pid, nullptr, 0);
        for (auto& [w, d] : damages) XDamageDestroy(dpy_, d);
        XSync(dpy_, True);
        return run;
    }

private:
    // One colour over the visible part of the window (or nothing visible), looking at no more
    // than the first strips of its rows. Read in strips, so a drawn window is told after its
    // first rows.
    bool Blank(Window w, int maxStrips = 1 << 20) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(dpy_, w, &a) || a.map_state != IsViewable) return true;
        const int sw = DisplayWidth(dpy_, DefaultScreen(dpy_)), sh = DisplayHeight(dpy_, DefaultScreen(dpy_));
        const int x0 = std::max(0, a.x + a.border_width), y0 = std::max(0, a.y + a.border_width);
        const int x1 = std::min(sw, a.x + a.border_width + a.width), y1 = std::min(sh, a.y + a.border_width + a.height);
        if (x1 <= x0 || y1 <= y0) return true;
        constexpr int kStrip = 64;
        bool haveFirst = false;
        unsigned long first = 0;
        for (int top = y0, strip = 0; top < y1 && strip < maxStrips; top += kStrip, ++strip) {
            const int rows = std::min(kStrip, y1 - top);
            XImage* img = XGetImage(dpy_, root_, x0, top, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(rows),
                                    AllPlanes, ZPixmap);
            if (!img) return true;
            bool blank = true;
            if (img->bits_per_pixel == 32) {  // the usual 24-bit screen: compare the colour bits directly
                const uint32_t mask = static_cast<uint32_t>(img->red_mask | img->green_mask | img->blue_mask);
                if (!haveFirst) first = *reinterpret_cast<const uint32_t*>(img->data) & mask;
                for (int y = 0; y < img->height && blank; ++y) {
                    const auto* row = reinterpret_cast<const uint32_t*>(img->data + y * img->bytes_per_line);
                    for (int x = 0; x < img->width; ++x)
                        if ((row[x] & mask) != first) {
                            blank = false;
                            break;
                        }
                }
            } else {
                if (!haveFirst) first = XGetPixel(img, 0, 0);
                for (int y = 0; y < img->height && blank; ++y)
                    for (int x = 0; x < img->width; ++x)
                        if (XGetPixel(img, x, y) != first) {
                            blank = false;
                            break;
                        }
            }
            haveFirst = true;
            XDestroyImage(img);
            if (!blank) return false;
        }
        return true;
    }

    Display* dpy_;
    Window root_;
    int damageEvent_ = 0;
    bool verbose_ = false;
};

struct Stats {
    double median = NAN, min = NAN, max = NAN;
    int failed = 0;
};

Stats Of(std::vector<double> v) {
    Stats s;
    const auto bad = std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); });
    s.failed = static_cast<int>(v.end() - bad);
    v.erase(bad, v.end());
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.min = v.front();
    s.max = v.back();
    return s;
}

std::string Base(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10, settleMs = 500, timeoutMs = 15000;
    std::string workdir, full;
    bool verbose = false;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (a == "--settle" && i + 1 < argc) settleMs = std::atoi(argv[++i]);
        else if (a == "--timeout" && i + 1 < argc) timeoutMs = std::atoi(argv[++i]);
        else if (a == "--workdir" && i + 1 < argc) workdir = argv[++i];
        else if (a == "--full" && i + 1 < argc) full = argv[++i];
        else if (a == "--verbose") verbose = true;
        else programs.push_back(a);
    }
    for (auto& p : programs) {  // the programs run in the work folder: absolute paths
        if (char* real = realpath(p.c_str(), nullptr)) {
            p = real;
            std::free(real);
        }
    }
    if (programs.empty() || runs < 1) {
        std::fprintf(stderr,
                     "usage: firstframe [--runs N] [--settle MS] [--timeout MS] [--workdir DIR] [--full PROGRAM] "
                     "PROGRAM...\n");
        return 2;
    }
    // The full-screen bare window second, beside the small one.
    size_t fullIndex = 0;
    if (!full.empty()) {
        if (char* real = realpath(full.c_str(), nullptr)) {
            full = real;
            std::free(real);
        }
        programs.insert(programs.begin() + 1, full);
        fullIndex = 1;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "firstframe: cannot open the display\n");
        return 2;
    }
    Watcher watcher(dpy, verbose);

    // One run of each not counted (caches, fonts), then the programs in turns, so that a
    // machine that drifts slows all of them alike.
    for (const auto& p : programs) watcher.Measure(p, workdir, 0, timeoutMs);
    std::vector<std::vector<Run>> all(programs.size());
    for (int r = 0; r < runs; ++r)
        for (size_t i = 0; i < programs.size(); ++i) all[i].push_back(watcher.Measure(programs[i], workdir, settleMs, timeoutMs));

    std::vector<Stats> map(programs.size()), paint(programs.size()), cpu(programs.size()), rss(programs.size());
    std::vector<std::pair<int, int>> size(programs.size());
    for (size_t i = 0; i < programs.size(); ++i) {
        std::vector<double> m, p, c, h;
        for (const Run& run : all[i]) {
            if (run.width > 0 && size[i].first == 0) size[i] = {run.width, run.height};
            m.push_back(run.mapMs);
            p.push_back(run.paintMs);
            c.push_back(run.cpuMs);
            h.push_back(run.hwmKb < 0 ? NAN : run.hwmKb / 1024.0);
        }
        map[i] = Of(m);
        paint[i] = Of(p);
        cpu[i] = Of(c);
        rss[i] = Of(h);
    }

    // Each program beside the bare window of its first window's size.
    const long screenArea = long{DisplayWidth(dpy, DefaultScreen(dpy))} * DisplayHeight(dpy, DefaultScreen(dpy));
    auto beside = [&](size_t i) -> size_t {
        if (i == 0 || i == fullIndex) return i;
        const long area = long{size[i].first} * size[i].second;
        return fullIndex && 2 * area > screenArea ? fullIndex : 0;
    };
    std::printf("| program | first window | mapped ms (median, min-max) | first frame ms (median, min-max) "
                "| CPU ms to first frame (median) | peak RSS MiB (median, min-max) | beside | frame ratio | memory ratio |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    bool allMet = true, allShown = true;
    for (size_t i = 0; i < programs.size(); ++i) {
        const size_t ref = beside(i);
        const bool reference = ref == i;
        const double fr = paint[i].median / paint[ref].median, mr = rss[i].median / rss[ref].median;
        const bool met = reference || (fr <= 1.25 && mr <= 1.3);
        allMet = allMet && met;
        allShown = allShown && paint[i].failed == 0;
        std::printf("| %s | %dx%d | %.1f (%.1f-%.1f) | %.1f (%.1f-%.1f) | %.1f | %.1f (%.1f-%.1f) | %s | %.2f%s | %.2f%s |",
                    Base(programs[i]).c_str(), size[i].first, size[i].second, map[i].median, map[i].min, map[i].max,
                    paint[i].median, paint[i].min, paint[i].max, cpu[i].median, rss[i].median, rss[i].min, rss[i].max,
                    reference ? "-" : Base(programs[ref]).c_str(), fr, !reference && fr > 1.25 ? " (goal 1.25)" : "", mr,
                    !reference && mr > 1.3 ? " (goal 1.3)" : "");
        if (paint[i].failed) std::printf(" %d of %d runs showed no frame", paint[i].failed, runs);
        std::printf("\n");
    }
    std::printf("\n%d counted runs of each after one warm-up, in turns; memory read %d ms after the first frame.\n", runs,
                settleMs);
    std::printf("Each program beside the bare window of its first window's size: %s for a first window that covers "
                "more than half the screen, %s for the others.\n",
                fullIndex ? Base(programs[fullIndex]).c_str() : Base(programs[0]).c_str(), Base(programs[0]).c_str());
    std::printf("Start-up goals (first frame within 1.25 x, peak memory within 1.3 x that bare window): %s.\n",
                allMet ? "all met" : "NOT ALL MET");
    XCloseDisplay(dpy);
    return allShown ? 0 : 1;  // a missed goal is a figure to read, not a failed measurement
}
