#pragma once
// The system browser. Nothing is opened on the desktop: accepted addresses are logged and
// recorded. Only well-formed http:// and https:// addresses are accepted, because the
// addresses come from downloaded tables. Main thread only.
#include <string>
#include <vector>

namespace engine {

class SystemBrowser {
public:
    // False, with a log line, for anything but an http or https address.
    static bool Open(const std::string& url);

    static const std::vector<std::string>& Opened();
    static void ClearOpened();
};

}  // namespace engine
