#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define RESORT_LSAN 1
#endif
#endif

extern char** environ;

namespace testsupport {

namespace {
constexpr const char* kServer = "/usr/bin/Xvfb";
constexpr double kStartSeconds = 30;  // a loaded machine can take a while to start the server
}  // namespace

bool VirtualDisplay::Required() {
    const char* asked = std::getenv("RESORT_WINDOW_TESTS");
    return asked && std::string(asked) == "1";
}

void VirtualDisplay::IgnoreWindowLibraryLeaks() {
#ifdef RESORT_LSAN
    __lsan_disable();
#endif
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    if (access(kServer, X_OK) != 0) {
        error_ = std::string(kServer) + " is not installed (scripts/setup-deps installs xvfb)";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe for the display number";
        return;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{kServer, "-displayfd", fd, "-screen", "0",
                                  std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, kServer, &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    close(fds[1]);
    if (pid_ <= 0) {
        close(fds[0]);
        error_ = "Xvfb did not start";
        return;
    }
    // The server writes its display number and a newline once it accepts clients.
    std::string number;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStartSeconds);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char c;
        if (read(fds[0], &c, 1) != 1) break;
        if (c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb reported no display number";
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // The window's programs load the system's X and D-Bus libraries, which leave their own
    // allocations behind at exit; under the sanitizers their leak check is off (the drawing
    // itself is leak-checked in process, off screen).
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan.empty() ? std::string() : asan + ":").append("detect_leaks=0").c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

}  // namespace testsupport
