/*
 * Checks web addresses and records the accepted ones in a process-wide list. Open() passes the
 * address to Problem(), which returns a reason or an empty string; a refused address is logged
 * through Printable() and leaves the list alone, while an accepted one is logged as it is and
 * appended. Logging it unescaped relies on Problem() having ruled out control characters.
 */
#include "engine/host/SystemBrowser.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {
namespace {

constexpr size_t kMaxUrlLength = 2048;

std::vector<std::string>& OpenedList() {
    static std::vector<std::string> opened;
    return opened;
}

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

// The refused text may be anything; keep the log line on one line and short.
std::string Printable(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // At most 120 input bytes are shown; a line feed becomes %0A and a space %20, so the output
    // can reach three times that length plus the dots.
    for (char c : text.substr(0, 120)) {
        auto b = static_cast<unsigned char>(c);
        if (b > 0x20 && b < 0x7f) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xf];
        }
    }
    if (text.size() > 120) out += "...";
    return out;
}

// Empty when the address is acceptable, else why not.
std::string Problem(std::string_view url) {
    if (url.empty()) return "empty address";
    if (url.size() > kMaxUrlLength) return "address too long";
    // Spaces, control and non-ASCII characters must arrive percent-encoded.
    for (char c : url)
        if (c <= 0x20 || c >= 0x7f) return "invalid character in address";
    std::string_view rest;
    if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return "not an http or https address";
    // Browsers commonly read a backslash as a slash, which would end the host at a different place
    // than the split below.
    if (rest.find('\\') != std::string_view::npos) return "invalid character in address";
    // The authority ends at the first slash, question mark or hash, or at the end of the text:
    // user@host:80/a gives user@host:80.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Everything up to the last @ is user information and not part of the host, so user@host:80
    // leaves host:80.
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    // An IPv6 literal holds colons itself, so its brackets are cut off before looking for a port:
    // [::1]:8080 gives host ::1 and port 8080.
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return "malformed host";
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return "malformed host";
            port = after.substr(1);
            if (port.empty()) return "malformed port";
        }
    } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.empty()) return "malformed port";
    }
    if (host.empty()) return "no host";
    // An absent port is empty and passes, because all_of is true for an empty range; 8080 passes
    // and 80a does not.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "malformed port";
    return {};
}

}  // namespace

bool SystemBrowser::Open(const std::string& url) {
    if (std::string problem = Problem(url); !problem.empty()) {
        Log::Warning("browser: refused to open \"" + Printable(url) + "\": " + problem);
        return false;
    }
    Log::Info("browser: open " + url);
    OpenedList().push_back(url);
    return true;
}

const std::vector<std::string>& SystemBrowser::Opened() { return OpenedList(); }

void SystemBrowser::ClearOpened() { OpenedList().clear(); }

}  // namespace engine

namespace engine {
namespace {
// The record of opened pages starts empty after the process-wide reset.
const ProcessState::Slot g_processReset("opened pages", [] { SystemBrowser::ClearOpened(); }, ProcessState::kEngine, true);
}  // namespace
}  // namespace engine
