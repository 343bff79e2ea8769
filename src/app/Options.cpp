/*
 * Turns the argument strings into an Options value, or into one error message at the first
 * argument it cannot accept. ParseOptions walks the list once and hands number, size and address
 * texts to the small parsers above it, which accept a text only when it matches as a whole. Rules
 * that join two options wait until the walk is over, so the order of options on the command line
 * does not matter to them. StartScene then relies on the names the walk let through.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// from_chars stops at the first character it cannot use, so "1.5x" leaves ptr short of end and is
// refused. It also reads "inf" and "nan", which isfinite turns away. out may already be written
// when the result is false.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Five digits long, like the length limit in ParseSide; a six-digit bound would need that limit
// raised too.
constexpr int kMaxScreenSide = 16384;

bool ParseSide(std::string_view text, int& out) {
    if (text.empty() || text.size() > 5) return false;
    // from_chars would take a minus sign for an int, so digits are checked first. Five digits
    // reach 99999 at most, which fits an int and leaves the refusal to the range test.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= 1 && out <= kMaxScreenSide;
}

// "1080x1920": two whole numbers of pixels.
bool ParseScreen(const std::string& text, int& width, int& height) {
    // For "1080x1920" x is 4, giving "1080" and "1920". A second 'x' falls into the height and
    // fails there, and "1080x" fails on its empty height.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // Both sides are parsed into locals so that a bad height cannot leave a new width beside the
    // old height.
    int w = 0, h = 0;
    if (!ParseSide(std::string_view(text).substr(0, x), w) || !ParseSide(std::string_view(text).substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
}

bool ParsePort(std::string_view text, int& out) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= 1 && out <= 65535;
}

// A host name or an IPv4 address: letters, digits, dots and hyphens.
bool ValidHost(std::string_view host) {
    // 253 characters is the longest host name DNS allows in text form.
    if (host.empty() || host.size() > 253) return false;
    for (char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    return true;
}

// "host:port".
bool ParseServer(const std::string& text, std::string& host, int& port) {
    // The host may not contain a colon itself, so "::1:80" splits into "::1" and "80" and is
    // refused by ValidHost.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    std::string_view h = std::string_view(text).substr(0, colon);
    int p = 0;
    if (!ValidHost(h) || !ParsePort(std::string_view(text).substr(colon + 1), p)) return false;
    host = std::string(h);
    port = p;
    return true;
}

// "http://host[:port]" or "https://host[:port]", a trailing "/" allowed; no path, query or
// user part, since the game appends its own path.
bool ParseAssetServer(const std::string& text, std::string& out) {
    std::string_view t = text;
    // substr clamps to the text's length, so an input shorter than the scheme is compared and
    // refused without throwing. The match is case-sensitive.
    std::string_view scheme = t.substr(0, 7) == "http://" ? t.substr(0, 7) : t.substr(0, 8);
    if (scheme != "http://" && scheme != "https://") return false;
    std::string_view rest = t.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    size_t colon = rest.rfind(':');
    std::string_view host = colon == std::string_view::npos ? rest : rest.substr(0, colon);
    int port = 0;
    // The port is only checked here; its digits stay in rest and reach the result as text. A colon
    // with nothing after it is refused.
    if (!ValidHost(host) || (colon != std::string_view::npos && !ParsePort(rest.substr(colon + 1), port))) return false;
    out = std::string(scheme) + std::string(rest);
    return true;
}

}  // namespace

// A repeated option overrides its earlier value, and --help does not end the walk, so a bad
// argument after it is still an error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    std::string secondsText;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advancing i here keeps the loop from reading the value as an option. The next argument
        // is taken whatever it looks like: "--log --offline" names a log file "--offline".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seconds") {
            double n;
            if (!value(v)) return std::nullopt;
            // Negative numbers are refused because a negative length in Options means no limit. n
            // is read only after ParseNumber has succeeded.
            if (!ParseNumber(v, n) || n < 0) {
                error = "option --seconds needs a number of seconds >= 0, not '" + v + "'";
                return std::nullopt;
            }
            o.seconds = n;
            secondsText = v;
        } else if (a == "--fps") {
            double n;
            if (!value(v)) return std::nullopt;
            // "30.0" and "3e1" pass as whole numbers. The range test also keeps the cast to int
            // defined and the frame length 1.0 / fps finite.
            if (!ParseNumber(v, n) || n < 1 || n > 1000 || n != std::floor(n)) {
                error = "option --fps needs a whole frame rate from 1 to 1000, not '" + v + "'";
                return std::nullopt;
            }
            o.fps = static_cast<int>(n);
        } else if (a == "--screen") {
            if (!value(v)) return std::nullopt;
            if (!ParseScreen(v, o.screenWidth, o.screenHeight)) {
                error = "option --screen needs WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(kMaxScreenSide) +
                        ", not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--data") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.logFile)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
            // An empty name is how the rest of the program sees that no screenshot was asked for.
            if (o.screenshotFile.empty()) {
                error = "option --screenshot needs a file name";
                return std::nullopt;
            }
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--server") {
            if (!value(v)) return std::nullopt;
            if (!ParseServer(v, o.serverHost, o.serverPort)) {
                error = "option --server needs HOST:PORT with a port from 1 to 65535, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--mode") {
            if (!value(v)) return std::nullopt;
            // ModeNamed treats an unknown name as AssetBundler, so a misspelling has to be stopped
            // here.
            if (v != "Editor" && v != "AssetBundler" && v != "LocalAssetBundler") {
                error = "option --mode needs Editor, AssetBundler or LocalAssetBundler, not '" + v + "'";
                return std::nullopt;
            }
            o.mode = v;
        } else if (a == "--dev-scene") {
            if (!value(v)) return std::nullopt;
            if (v != "editor" && v != "drivers") {
                error = "option --dev-scene needs editor or drivers, not '" + v + "'";
                return std::nullopt;
            }
            o.devScene = v;
        } else if (a == "--asset-server") {
            if (!value(v)) return std::nullopt;
            if (!ParseAssetServer(v, o.assetServer)) {
                error = "option --asset-server needs an http:// or https:// address (host and port, no path), not '" +
                        v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // The run counts its frames in a long: a time with more frames than that counts with room
    // to spare (1e18, billions of years) is refused, whichever of --seconds and --fps came first.
    constexpr double kMostFrames = 1e18;
    static_assert(kMostFrames < static_cast<double>(std::numeric_limits<long>::max()) / 2);
    // With --seconds 1e16, the default 32 frames a second gives 3.2e17 and passes, while --fps
    // 1000 gives 1e19 and is refused. A product that overflows to infinity is refused as well.
    if (o.seconds >= 0 && o.seconds * o.fps > kMostFrames) {
        error = "option --seconds needs a number of seconds >= 0, not '" + secondsText + "'";
        return std::nullopt;
    }
    if (o.headless && !o.screenshotFile.empty()) {
        error = "option --screenshot needs the window: it cannot go with --headless";
        return std::nullopt;
    }
    if (o.offline && !o.serverHost.empty()) {
        error = "options --offline and --server exclude each other";
        return std::nullopt;
    }
    return o;
}

std::string Options::StartScene() const {
    if (devScene == "editor") return "MapEditor";
    if (devScene == "drivers") return "TestDrivers";
    return "Loading";
}

// The defaults are written out as text, so a changed default in Options has to be changed here
// too.
std::string OptionsUsage() {
    return "usage: resort [options]\n"
           "  --headless      no window: frames on the virtual clock, as fast as they run, nothing drawn\n"
           "  --seconds N     run N seconds of frames on the virtual clock, as fast as they run, then stop\n"
           "  --screenshot F  write a PNG of the window's last frame to F when the run ends\n"
           "  --fps N         frames a second (default 32); paced by the real clock unless --headless or --seconds\n"
           "  --screen WxH    screen (and first window) size in pixels (default 1080x1920)\n"
           "  --data DIR      persistent-data folder (default ~/.local/share/resort)\n"
           "  --assets DIR    streaming-assets folder with the packed content\n"
           "  --log FILE      append the log to FILE as well as to stderr\n"
           "  --server H:P    log in against the game server at host H, port P\n"
           "  --offline       start with the connection to the game server switched off\n"
           "  --mode M        asset load mode: AssetBundler (default), LocalAssetBundler or Editor\n"
           "  --asset-server URL  the asset server, http://host[:port] or https://host[:port]\n"
           "  --dev-scene S   open a development scene instead of the game: editor (the map editor) or\n"
           "                  drivers (the test drivers); they read the packed content\n"
           "  --help          this text\n";
}
