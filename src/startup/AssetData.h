#pragma once
// One entry of an asset list ("AssetInfo.txt"): a file below the platform folder, its MD5
// digest as text and its size in bytes.
#include <cstdint>
#include <string>

class AssetData {
public:
    std::string shortPath;  // begins with "/"
    std::string md5;
    int64_t size = 0;

    // Entries are the same file when their digests are; paths and sizes are not compared.
    bool Equal(const AssetData& other) const { return md5 == other.md5; }
};
