// The content packer: content folder in, bundles, manifest, asset list and built-in
// resources out. Exit code 0 when packed, 1 when the content has a problem, 2 for bad usage.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/ContentPacker.h"
#include "engine/assets/TextContrastCheck.h"
#include "engine/core/Log.h"

namespace {

const char* kUsage =
    "usage: packer --content DIR --out DIR --builtin FILE [--platform NAME]\n"
    "  --content DIR   the content folder (content/README.md describes it)\n"
    "  --out DIR       where the platform folder of bundles is written\n"
    "  --builtin FILE  the built-in resources bundle to write\n"
    "  --platform NAME the platform folder (default Android)\n";

}  // namespace

int main(int argc, char** argv) {
    engine::ContentPacker::Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::string* target = a == "--content" ? &o.contentDir
                              : a == "--out"   ? &o.outDir
                              : a == "--builtin" ? &o.builtinFile
                              : a == "--platform" ? &o.platform
                                                  : nullptr;
        if (!target) {
            std::fprintf(stderr, "packer: unknown option '%s' (see --help)\n", a.c_str());
            return 2;
        }
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "packer: option %s needs a value\n", a.c_str());
            return 2;
        }
        *target = args[++i];
    }
    if (o.contentDir.empty() || o.outDir.empty() || o.builtinFile.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Registrations and checks report through the report, not the engine log.
    engine::Log::SetStderr(false);
    // Shipped pages must read: the packer refuses a text that does not stand out from what is
    // drawn behind it.
    engine::ContentPacker::AddCheck(engine::TextContrastCheck::Check);
    auto report = engine::ContentPacker::Pack(o);
    if (!report.ok) {
        std::fprintf(stderr, "packer: %s\n", report.error.c_str());
        return 1;
    }
    std::printf("packer: %d bundles into %s/%s, built-in resources into %s\n", report.bundles, o.outDir.c_str(),
                o.platform.c_str(), o.builtinFile.c_str());
    return 0;
}
