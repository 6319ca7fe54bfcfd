// The voice's thread holds the one connection to the speech server: it makes it, then says
// whatever the caller last handed it, so the caller's thread never waits for the server. The
// thread is never waited for beyond a tenth of a second: a server that hangs (its audio output
// stuck, say) keeps only that thread waiting, never the program or its end. Asking whether
// there is an Italian voice is a short connection of its own, read by hand: the server's list
// of voices is some thousands of lines, which the client library takes seconds to parse.
#include "voce.h"

#include <libspeechd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// A little slower than normal (0), on the server's scale from -100 to 100.
constexpr int kRate = -20;
// How long the program's end waits for what is being said to stop and the connection to close.
constexpr auto kEndWait = std::chrono::milliseconds(100);
// How long the asking waits for each reply of the server before it gives up.
constexpr int kAskSeconds = 10;

std::atomic<int32_t> g_state{VOCE_NOT_STARTED};
std::atomic<int32_t> g_italian{VOCE_NOT_STARTED};
std::atomic<uint32_t> g_finished{0};
std::atomic<size_t> g_speaking{0};  // the server's number of the saying under way

// What the caller hands the voice's thread. Made once and never destroyed: the thread may
// still be waiting for the server when the process ends, and nothing it uses may go first.
struct Mailbox {
    std::mutex mutex;
    std::condition_variable wake;    // words to say, or the end
    std::condition_variable closed;  // the connection is closed
    std::string words;
    bool pending = false;
    bool ending = false;
    bool done = false;
};

Mailbox& Box() {
    static Mailbox* const box = new Mailbox;
    return *box;
}

void OnEvent(size_t message, size_t, SPDNotificationType type) {
    switch (type) {
    case SPD_EVENT_BEGIN:
        g_speaking = message;
        g_state = VOCE_SPEAKING;
        break;
    case SPD_EVENT_END:
    case SPD_EVENT_CANCEL:
        ++g_finished;
        // A saying interrupted by the next one may end after the next has begun.
        if (g_speaking == message) {
            int32_t speaking = VOCE_SPEAKING;
            g_state.compare_exchange_strong(speaking, VOCE_READY);
        }
        break;
    default: break;
    }
}

void Speak() {
    Mailbox& box = Box();
    char* error = nullptr;
    SPDConnection* c = spd_open2("vindolo", program_invocation_short_name, nullptr, SPD_MODE_THREADED, nullptr,
                                 /*autospawn=*/1, &error);
    std::free(error);
    if (!c) {
        g_state = VOCE_NO_ENGINE;
        return;
    }
    c->callback_begin = c->callback_end = c->callback_cancel = &OnEvent;
    const bool set = spd_set_notification_on(c, SPD_BEGIN) == 0 && spd_set_notification_on(c, SPD_END) == 0 &&
                     spd_set_notification_on(c, SPD_CANCEL) == 0 && spd_set_language(c, "it") == 0 &&
                     spd_set_voice_rate(c, kRate) == 0 && spd_set_punctuation(c, SPD_PUNCT_NONE) == 0;
    g_state = set ? VOCE_READY : VOCE_NO_ENGINE;

    std::unique_lock<std::mutex> lock(box.mutex);
    while (set) {
        box.wake.wait(lock, [&] { return box.pending || box.ending; });
        if (box.ending) break;
        const std::string words = std::move(box.words);
        box.pending = false;
        lock.unlock();
        // The server would queue the new words behind those it is at: the pupil hears them now.
        spd_cancel(c);
        spd_say(c, SPD_TEXT, words.c_str());
        lock.lock();
    }
    lock.unlock();
    spd_cancel(c);
    spd_close(c);
    lock.lock();
    box.done = true;
    box.closed.notify_all();
}

// ---- Asking for an Italian voice

int Connect(const SPDConnectionAddress& address) {
    int fd = -1;
    if (address.method == SPD_METHOD_UNIX_SOCKET) {
        sockaddr_un to{};
        to.sun_family = AF_UNIX;
        if (!address.unix_socket_name || std::strlen(address.unix_socket_name) >= sizeof to.sun_path) return -1;
        std::strcpy(to.sun_path, address.unix_socket_name);
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
            close(fd);
            fd = -1;
        }
    } else {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(address.inet_socket_port);
        if (getaddrinfo(address.inet_socket_host ? address.inet_socket_host : "127.0.0.1", port.c_str(), &hints, &found) != 0)
            return -1;
        for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
            fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
            if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
                close(fd);
                fd = -1;
            }
        }
        freeaddrinfo(found);
    }
    if (fd < 0) return -1;
    const timeval wait{kAskSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    return fd;
}

// Sends one command and reads its reply: each line is "NNN-text", the last "NNN text".
// Returns the reply's code, or -1 when the server closed or did not answer in time.
template <typename EachLine>
int Command(int fd, FILE* in, std::string_view command, EachLine each) {
    const std::string line = std::string(command) + "\r\n";
    if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) return -1;
    char* text = nullptr;
    size_t size = 0;
    int code = -1;
    for (ssize_t n; (n = getline(&text, &size, in)) >= 4;) {
        const std::string_view reply(text, static_cast<size_t>(n));
        if (reply[3] == ' ') {
            code = std::atoi(text);
            break;
        }
        each(reply.substr(4));
    }
    std::free(text);
    return code;
}

// A voice line is "name<TAB>language<TAB>variant": Italian is "it", or "it-" with a region.
bool IsItalian(std::string_view voice) {
    const size_t tab = voice.find('\t');
    if (tab == std::string_view::npos) return false;
    const std::string_view language = voice.substr(tab + 1);
    if (language.substr(0, 2) != "it") return false;
    return language.size() == 2 || std::string_view("\t-_\r\n").find(language[2]) != std::string_view::npos;
}

int32_t AskForItalian() {
    char* error = nullptr;
    SPDConnectionAddress* address = spd_get_default_address(&error);
    std::free(error);
    if (!address) return VOCE_NO_ENGINE;
    int fd = Connect(*address);
    if (fd < 0) {
        // No server yet: the client library starts one, as it would for the voice itself.
        error = nullptr;
        SPDConnection* c = spd_open2("vindolo", "voci", nullptr, SPD_MODE_SINGLE, address, /*autospawn=*/1, &error);
        std::free(error);
        if (c) {
            spd_close(c);
            fd = Connect(*address);
        }
    }
    SPDConnectionAddress__free(address);
    if (fd < 0) return VOCE_NO_ENGINE;
    FILE* in = fdopen(fd, "r");
    if (!in) {
        close(fd);
        return VOCE_NO_ENGINE;
    }
    int voices = 0;
    bool italian = false;
    // The language first: the server lists the voices of the module that speaks it.
    const auto nothing = [](std::string_view) {};
    const bool answered = Command(fd, in, "SET SELF LANGUAGE it", nothing) / 100 == 2 &&
                          Command(fd, in, "LIST SYNTHESIS_VOICES", [&](std::string_view voice) {
                              ++voices;
                              italian = italian || IsItalian(voice);
                          }) / 100 == 2;
    if (answered) Command(fd, in, "QUIT", nothing);
    std::fclose(in);
    if (!answered || voices == 0) return VOCE_NO_ENGINE;
    return italian ? VOCE_READY : VOCE_NO_ITALIAN;
}

// Runs work in a thread that nobody waits for; false when no thread can be made.
template <typename Work>
bool Detached(Work work) {
    try {
        std::thread(work).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

extern "C" {

void voce_start(void) {
    static std::once_flag once;
    std::call_once(once, [] {
        g_state = VOCE_STARTING;
        if (!Detached(&Speak)) g_state = VOCE_NO_ENGINE;
        std::atexit(&voce_end);
    });
}

int32_t voce_state(void) { return g_state; }

void voce_say(const char* words) {
    if (!words || !*words) return;
    voce_start();
    Mailbox& box = Box();
    std::lock_guard<std::mutex> lock(box.mutex);
    if (box.ending) return;
    box.words = words;
    box.pending = true;
    box.wake.notify_one();
}

uint32_t voce_finished(void) { return g_finished; }

void voce_ask(void) {
    static std::once_flag once;
    std::call_once(once, [] {
        g_italian = VOCE_STARTING;
        if (!Detached([] { g_italian = AskForItalian(); })) g_italian = VOCE_NO_ENGINE;
    });
}

int32_t voce_italian(void) { return g_italian; }

void voce_end(void) {
    Mailbox& box = Box();
    std::unique_lock<std::mutex> lock(box.mutex);
    if (box.ending) return;
    box.ending = true;
    box.wake.notify_one();
    // While the connection is being made nothing has been said: nothing to wait for.
    const int32_t state = g_state;
    if (state != VOCE_READY && state != VOCE_SPEAKING) return;
    box.closed.wait_for(lock, kEndWait, [&] { return box.done; });
}

}  // extern "C"
