#pragma once
// Command-line options of the executable.
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    bool help = false;
    double seconds = -1;  // < 0: run until the game quits
    int fps = 32;
    int screenWidth = 1080;  // --screen WxH, in pixels
    int screenHeight = 1920;
    std::string dataDir;
    std::string logFile;
    std::string assetsDir;
    std::string screenshotFile;  // --screenshot FILE: a PNG of the last frame when the run ends
    bool offline = false;      // --offline: the connection is switched off
    std::string serverHost;    // --server HOST:PORT; empty: the connection's own server table
    int serverPort = 0;
    std::string mode = "AssetBundler";  // --mode: where assets come from
    std::string assetServer;   // --asset-server URL, "http(s)://host[:port]"; empty: the default
    // --dev-scene editor|drivers: a development scene (the map editor, the test drivers) in
    // place of the game; empty: the game.
    std::string devScene;

    // The scene the run opens first.
    std::string StartScene() const;
};

// Parses argv (without the program name). On failure returns nothing and sets error
// to a one-line message naming the problem.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

std::string OptionsUsage();
