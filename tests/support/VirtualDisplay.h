#pragma once
// A virtual X server (Xvfb) for tests that open the game's window, so that they run the same
// with or without a desktop. The server picks a free display number itself and reports it,
// so that tests running side by side never meet on one display. While it runs, DISPLAY
// names it for this process and the programs it starts, and the window draws with the
// software renderer, so that pixels are the same on every machine; under the sanitizers
// those programs run without the leak check (see the source).
#include <string>
#include <sys/types.h>

namespace testsupport {

class VirtualDisplay {
public:
    // A screen of 1280 x 1024 unless another size is asked for.
    explicit VirtualDisplay(int width = 1280, int height = 1024);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Ok() const { return pid_ > 0 && !display_.empty(); }
    // Why it is not running (Xvfb missing, or it reported no display).
    const std::string& Error() const { return error_; }
    const std::string& Display() const { return display_; }
    // Whether the run asks for the window tests (RESORT_WINDOW_TESTS=1, as scripts/test and CI
    // set it): then a display that cannot start fails them instead of skipping them.
    static bool Required();
    // For a test that opens the window in its own process: the X libraries keep allocations of
    // their own until the process ends, so under the sanitizers this process's leak check is off
    // from here on. Programs the test starts are covered by the display itself (see the source).
    static void IgnoreWindowLibraryLeaks();

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

}  // namespace testsupport
