#pragma once
// The bundle file: one file holding named, typed assets.
//
//   offset 0   4 bytes   magic "RSBN"
//          4   u32       format version (1)
//          8   u64       body size in bytes
//         16   32 bytes  SHA-256 of the body
//         48   body:     u32 name length, bundle name (UTF-8)
//                        u32 entry count, then per entry: u32 name length, name, u8 asset
//                        type, u64 payload offset (from the body's start), u64 payload size
//                        the payloads
//
// Numbers are little-endian. A file whose size, digest or entry table does not agree is
// refused, so a truncated or damaged download is never half read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class BundleFormat {
public:
    static constexpr char kMagic[4] = {'R', 'S', 'B', 'N'};
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kHeaderSize = 48;

    struct Entry {
        std::string name;
        AssetType type;
        std::string payload;
    };
    // The file's bytes; entries are written in the order given.
    static std::string Write(const std::string& bundleName, const std::vector<Entry>& entries);

    struct EntryView {
        std::string name;
        AssetType type;
        uint64_t offset;
        uint64_t size;
    };
    struct Parsed {
        std::string name;
        std::vector<EntryView> entries;
        size_t bodyStart = kHeaderSize;
    };
    // Checks and reads the entry table; false with the reason in error.
    static bool Read(std::string_view bytes, Parsed& out, std::string& error);
};

}  // namespace engine
