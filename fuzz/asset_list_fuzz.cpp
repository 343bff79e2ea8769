// The built-in unpack list ("UnpackAssets", the same path#md5#size lines as "AssetInfo.txt").
// Oracle: one entry per non-empty line, each below the packed root, none holding a blank or CR.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/GameConfigs.h"
#include "core/PathUtils.h"
#include "engine/core/Folders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool init = (engine::Folders::SetStreamingAssets("/packed"), GameConfigs::ResetForTests(), true);
    (void)init;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto entries = PathUtils::CopyFilesFromText(text);
    size_t expected = 0, start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        expected += end > start;
        start = end + 1;
    }
    if (entries.size() != expected) std::abort();
    const std::string& root = GameConfigs::StreamingAssetABRootPath();
    for (auto& e : entries) {
        if (e.compare(0, root.size(), root) != 0) std::abort();
        if (e.find(' ') != std::string::npos || e.find('\r') != std::string::npos) std::abort();
        if (e.find('\\') != std::string::npos) std::abort();
    }
    return 0;
}
