#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "resort: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(OptionsUsage().c_str(), stdout);
        return 0;
    }
    if (!options->logFile.empty() && !engine::Log::OpenFile(options->logFile)) {
        std::fprintf(stderr, "resort: cannot open log file '%s'\n", options->logFile.c_str());
        return 2;
    }
    engine::Log::Info("resort: started");
    return 0;
}
