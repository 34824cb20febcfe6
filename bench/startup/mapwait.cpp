// Times one start for bench/startup.sh by the X server's own MapNotify event instead of a
// polling loop:   bench_startup_mapwait TITLE PROGRAM [ARGUMENTS...]
// Watches the root window's children, starts PROGRAM (its output dropped), and takes the
// time from just before the fork to the MapNotify of the first window titled exactly TITLE.
// A second later it reads the program's resident memory, stops it and prints
// "MILLISECONDS KIB" (at once with LERNOVA_MAPWAIT_AT_MAP set). Exits 1 (saying why) when the program ends first or 30 s pass.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& why, pid_t child) {
    std::fprintf(stderr, "bench_startup_mapwait: %s\n", why.c_str());
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    std::exit(1);
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(x, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string Title(xcb_connection_t* x, xcb_window_t window, xcb_atom_t netName, xcb_atom_t utf8) {
    using Name = std::pair<xcb_atom_t, xcb_atom_t>;
    for (const auto& [property, type] : {Name{netName, utf8}, Name{XCB_ATOM_WM_NAME, XCB_ATOM_ANY}}) {
        const xcb_get_property_cookie_t cookie = xcb_get_property(x, 0, window, property, type, 0, 256);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(x, cookie, nullptr), &std::free);
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               static_cast<size_t>(xcb_get_property_value_length(reply.get())));
    }
    return {};
}

long ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) Fail("usage: bench_startup_mapwait TITLE PROGRAM [ARGUMENTS...]", 0);
    const std::string title = argv[1];
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) Fail("cannot reach the X server", 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netName = Atom(x, "_NET_WM_NAME");  // a round trip: the mask is in force
    const xcb_atom_t utf8 = Atom(x, "UTF8_STRING");

    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child < 0) Fail("cannot fork", 0);
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(argv[2], argv + 2);
        ::_exit(127);
    }

    const Clock::time_point deadline = start + std::chrono::seconds(30);
    pollfd watch{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(x), &std::free);
        if (!event) {
            if (xcb_connection_has_error(x)) Fail("the X connection broke", child);
            if (::waitpid(child, nullptr, WNOHANG) == child) Fail(std::string(argv[2]) + " ended first", 0);
            if (Clock::now() > deadline) Fail("no window \"" + title + "\" within 30 s", child);
            ::poll(&watch, 1, 50);
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        if (Title(x, map->window, netName, utf8) != title) continue;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // LERNOVA_MAPWAIT_AT_MAP=1 stops it at once (for callgrind's count up to the window).
        if (std::getenv("LERNOVA_MAPWAIT_AT_MAP") == nullptr) std::this_thread::sleep_for(std::chrono::seconds(1));
        const long kib = ResidentKib(child);
        ::kill(child, SIGTERM);
        for (int tries = 0; tries < 50 && ::waitpid(child, nullptr, WNOHANG) != child; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::printf("%.1f %ld\n", ms, kib);
        return 0;
    }
}
