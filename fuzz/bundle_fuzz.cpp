// The bundle reader. The first byte picks raw bytes (a damaged or forged file) or a well-formed
// container around fuzzed entries (so the asset decoders see the bytes). Oracle: a refused
// bundle is nullptr; an accepted one lists its entries and every asset loads or is refused
// without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/Bundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetEnabled(false), true);
    (void)quiet;
    if (size < 1) return 0;
    std::string bytes;
    if (data[0] & 1) {
        bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        // Entries: [type byte][length byte][payload...] repeated.
        std::vector<engine::BundleFormat::Entry> entries;
        size_t i = 1;
        while (i + 2 <= size && entries.size() < 16) {
            auto type = static_cast<engine::AssetType>(1 + data[i] % 10);
            size_t len = std::min<size_t>(data[i + 1], size - i - 2);
            entries.push_back({"a" + std::to_string(entries.size()), type,
                               std::string(reinterpret_cast<const char*>(data + i + 2), len)});
            i += 2 + len;
        }
        bytes = engine::BundleFormat::Write("fuzzbundle", entries);
    }
    auto bundle = engine::Bundle::LoadFromMemory(std::move(bytes), "fuzz");
    if (!bundle) return 0;
    for (auto& e : bundle->Entries()) bundle->LoadAsset(e.name);
    bundle->LoadAllAssets();
    bundle->ScenePaths();
    bundle->Unload(true);
    return 0;
}
