/*
 * Writes and reads the bundle file: a header of magic, version, body size and SHA-256 digest, then
 * a body made of the entry table followed by the payloads in the same order. Write lays out the
 * table before it knows any payload position, so it computes the table's size first. Read works
 * from the outside in, checking header, size and digest before it parses the table, and returns
 * offsets rather than payload copies, so the caller must keep the bytes.
 */
#include "engine/assets/BundleFormat.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace engine {
namespace {

// Low byte first on every platform: 0x0102 is stored as 02 01 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void PutText(std::string& out, const std::string& s) {
    PutU32(out, static_cast<uint32_t>(s.size()));
    out += s;
}

bool Sha256(std::string_view data, unsigned char (&digest)[32]) {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned int len = 0;
    return ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1 &&
           EVP_DigestUpdate(ctx.get(), data.data(), data.size()) == 1 &&
           EVP_DigestFinal_ex(ctx.get(), digest, &len) == 1 && len == 32;
}

// A cursor over bytes it does not own. A read that does not fit returns false, but Text may by
// then have moved past its length field, so callers must stop at the first failure.
class Reader {
public:
    Reader(std::string_view data, size_t pos) : data_(data), pos_(pos) {}
    bool U8(uint8_t& v) {
        if (pos_ + 1 > data_.size()) return false;
        v = static_cast<uint8_t>(data_[pos_++]);
        return true;
    }
    bool U32(uint32_t& v) {
        if (pos_ > data_.size() || data_.size() - pos_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(data_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool U64(uint64_t& v) {
        if (pos_ > data_.size() || data_.size() - pos_ < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(data_[pos_ + i])) << (8 * i);
        pos_ += 8;
        return true;
    }
    bool Text(std::string& s) {
        uint32_t n;
        // U32 has succeeded, so pos_ is at most the size and the subtraction cannot wrap, however
        // large n is.
        if (!U32(n) || data_.size() - pos_ < n) return false;
        s.assign(data_.substr(pos_, n));
        pos_ += n;
        return true;
    }
    size_t Pos() const { return pos_; }

private:
    std::string_view data_;
    size_t pos_;
};

}  // namespace

std::string BundleFormat::Write(const std::string& bundleName, const std::vector<Entry>& entries) {
    std::string table;
    PutText(table, bundleName);
    PutU32(table, static_cast<uint32_t>(entries.size()));
    size_t tableSize = table.size();
    // Per entry: name length, name, type, offset and size. For a bundle "a" with one entry "icon"
    // that is 9 + 25 = 34, so the first payload starts at offset 34 of the body. This sum must
    // change together with the loop below.
    for (auto& e : entries) tableSize += 4 + e.name.size() + 1 + 8 + 8;
    uint64_t offset = tableSize;
    for (auto& e : entries) {
        PutText(table, e.name);
        table += static_cast<char>(e.type);
        PutU64(table, offset);
        PutU64(table, e.payload.size());
        offset += e.payload.size();
    }
    std::string body = std::move(table);
    for (auto& e : entries) body += e.payload;

    unsigned char digest[32] = {};
    // The digest covers the table and payloads but not the header.
    Sha256(body, digest);
    std::string out(kMagic, 4);
    PutU32(out, kVersion);
    PutU64(out, body.size());
    out.append(reinterpret_cast<const char*>(digest), 32);
    out += body;
    return out;
}

bool BundleFormat::Read(std::string_view bytes, Parsed& out, std::string& error) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        // A short file that starts with the right magic is reported as truncated, anything else as
        // a foreign file.
        error = bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0 ? "truncated (no complete header)"
                                                                               : "not a bundle file";
        return false;
    }
    Reader header(bytes, 4);
    uint32_t version = 0;
    uint64_t bodySize = 0;
    // The results can be ignored because the header size was checked above.
    header.U32(version);
    header.U64(bodySize);
    if (version != kVersion) {
        error = "bundle format version " + std::to_string(version) + " is not supported";
        return false;
    }
    uint64_t have = bytes.size() - kHeaderSize;
    if (have < bodySize) {
        error = "truncated (" + std::to_string(have) + " of " + std::to_string(bodySize) + " body bytes)";
        return false;
    }
    if (have > bodySize) {
        error = "damaged (" + std::to_string(have - bodySize) + " bytes after the end)";
        return false;
    }
    std::string_view body = bytes.substr(kHeaderSize);
    unsigned char digest[32];
    if (!Sha256(body, digest)) {
        error = "the checksum cannot be computed";
        return false;
    }
    // The digest sits at byte 16, after 4 bytes of magic, 4 of version and 8 of body size.
    if (std::memcmp(digest, bytes.data() + 16, 32) != 0) {
        error = "damaged (checksum mismatch)";
        return false;
    }
    Reader r(body, 0);
    uint32_t count = 0;
    if (!r.Text(out.name) || !r.U32(count)) {
        error = "damaged (bad entry table)";
        return false;
    }
    // On a later failure out stays partly filled, so callers must use it only when Read returns
    // true.
    out.entries.clear();
    out.bodyStart = kHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        EntryView e;
        uint8_t type = 0;
        if (!r.Text(e.name) || !r.U8(type) || !r.U64(e.offset) || !r.U64(e.size)) {
            error = "damaged (bad entry table)";
            return false;
        }
        // Checked on the raw byte, before it is cast to the enum.
        if (!IsKnownAssetType(type)) {
            error = "entry '" + e.name + "' has the unknown asset type " + std::to_string(type);
            return false;
        }
        // Compared by subtraction because offset + size could wrap around in 64 bits. In a body of
        // 100 bytes, offset 90 with size 20 is refused, as only 10 remain.
        if (e.offset > body.size() || e.size > body.size() - e.offset) {
            error = "damaged (entry '" + e.name + "' lies outside the file)";
            return false;
        }
        e.type = static_cast<AssetType>(type);
        out.entries.push_back(std::move(e));
    }
    return true;
}

}  // namespace engine
