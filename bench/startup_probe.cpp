// Times one start of a program on an X server: from just before the program is started until
// the server maps a top-level window of that process (MapNotify on the root window, matched by
// _NET_WM_PID). At that moment the program is stopped for an instant to read the processor time
// its threads have used so far (/proc/PID/task/*/schedstat, in nanoseconds), a figure that other
// load on the machine hardly changes. Then the program settles, is ended with SIGTERM, and its
// peak resident memory is read from the kernel's accounting of the finished child (the figure
// /usr/bin/time reports).
//
// Usage: startup_probe [--settle-ms N] PROGRAM [ARGUMENTS...]   (the display from $DISPLAY)
// Prints one line: map_ms=<milliseconds> cpu_ms=<milliseconds> maxrss_kib=<KiB>

#include "tests/support/x11_atoms.h"

#include <xcb/xcb.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using testing_support::InternAtom;
using Clock = std::chrono::steady_clock;

constexpr auto kMapDeadline = std::chrono::seconds(30);

[[noreturn]] void Die(const std::string &message)
{
    std::fprintf(stderr, "startup_probe: %s\n", message.c_str());
    std::exit(1);
}

// The _NET_WM_PID of a window, or 0 when it has none.
pid_t WindowPid(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t netWmPid)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    pid_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = static_cast<pid_t>(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
    std::free(reply);
    return pid;
}

// Processor time used so far by all threads of a (stopped) process, in milliseconds.
double ProcessorMilliseconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        Die("cannot read " + tasks);
    unsigned long long nanoseconds = 0;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long onCpu = 0;
        if (schedstat >> onCpu)
            nanoseconds += onCpu;
    }
    closedir(dir);
    return static_cast<double>(nanoseconds) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    int settleMs = 500;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--settle-ms") == 0) {
        settleMs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc)
        Die("usage: startup_probe [--settle-ms N] PROGRAM [ARGUMENTS...]");

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        Die("cannot open the display");
    const int xfd = xcb_get_file_descriptor(connection);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t netWmPid = InternAtom(connection, "_NET_WM_PID");

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t *error = xcb_request_check(
            connection,
            xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        Die("cannot watch the root window");
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        Die("fork failed");
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "startup_probe: cannot run %s: %s\n", argv[first],
                     std::strerror(errno));
        _exit(127);
    }

    Clock::time_point mapped{};
    while (mapped == Clock::time_point{}) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection))
                Die("lost the display");
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
                Die("the program ended before it mapped a window");
            if (Clock::now() - start > kMapDeadline) {
                kill(child, SIGKILL);
                Die("no window within the deadline");
            }
            pollfd readable{xfd, POLLIN, 0};
            poll(&readable, 1, 50);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            const Clock::time_point now = Clock::now();
            if (map->event == root && !map->override_redirect &&
                WindowPid(connection, map->window, netWmPid) == child) {
                kill(child, SIGSTOP);
                mapped = now;
            }
        }
        std::free(event);
    }

    int stopped = 0;
    if (waitpid(child, &stopped, WUNTRACED) != child || !WIFSTOPPED(stopped))
        Die("the program did not stop when its window was mapped");
    const double cpuMs = ProcessorMilliseconds(child);
    kill(child, SIGCONT);

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        Die("lost the program");
    xcb_disconnect(connection);

    const double mapMs = std::chrono::duration<double, std::milli>(mapped - start).count();
    std::printf("map_ms=%.2f cpu_ms=%.2f maxrss_kib=%ld\n", mapMs, cpuMs, usage.ru_maxrss);
    return 0;
}
