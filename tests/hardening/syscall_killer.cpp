// Kills a process with SIGKILL at an exact point of its file steps: the process runs until it
// stops itself (results_helper --stop-before), then it is traced one system call at a time and
// killed at the chosen stop. Stops alternate between a call's entry (killed there, the call
// never happens) and its exit (the call has happened). Walking the count up from 1 kills the
// steps at every point in between.
//
//   syscall_killer STOPS PROGRAM ARGS...
// Exit status: 0 killed at that stop; 1 the program ended before it (its status printed as
// "finished N"); 2 the program could not be traced.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const long target = std::strtol(argv[1], nullptr, 10);
    const pid_t pid = ::fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        // The leak checker of a sanitized build traces the process itself at exit, which a
        // traced process cannot allow: it would fail every run that finishes.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
        ::execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    auto finished = [&]() {
        std::printf("finished %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        return 1;
    };
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {  // the stop at exec
        std::fprintf(stderr, "cannot trace: %s\n", WIFEXITED(status) ? "child exited" : std::strerror(errno));
        return 2;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));

    // Free running up to the program's own SIGSTOP; other signals go on to it.
    int deliver = 0;
    for (;;) {
        ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
        if (::waitpid(pid, &status, 0) != pid) return 2;
        if (!WIFSTOPPED(status)) return finished();
        if (WSTOPSIG(status) == SIGSTOP) break;
        deliver = WSTOPSIG(status);
    }

    deliver = 0;
    for (long stops = 0;;) {
        if (stops == target) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            std::printf("killed %ld\n", stops);
            return 0;
        }
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
        deliver = 0;
        if (::waitpid(pid, &status, 0) != pid) return 2;
        if (!WIFSTOPPED(status)) return finished();
        if (WSTOPSIG(status) == (SIGTRAP | 0x80))
            ++stops;
        else
            deliver = WSTOPSIG(status);
    }
}
