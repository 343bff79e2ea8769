// The received-byte cutter: arbitrary bytes in arbitrary chunks. Oracle: cutting the same
// bytes in one chunk or in many yields the same lines, and the pending-bytes limit holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "startup/net/Client.h"

using TestStub::Common::LineCutter;

namespace {

struct Result {
    std::vector<std::string> lines;
    bool ok = true;
    size_t maxPendingSeen = 0;
};

Result Cut(const uint8_t* data, size_t size, size_t limit, const std::vector<size_t>& chunks) {
    Result r;
    LineCutter cutter(limit);
    size_t pos = 0, k = 0;
    while (pos < size && r.ok) {
        size_t n = chunks.empty() ? size : std::min(chunks[k++ % chunks.size()], size - pos);
        if (n == 0) n = 1;
        r.ok = cutter.Feed(reinterpret_cast<const char*>(data) + pos, n, [&](const std::string& l) { r.lines.push_back(l); });
        r.maxPendingSeen = std::max(r.maxPendingSeen, cutter.Pending());
        pos += n;
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the chunking and the pending limit; the rest is the stream.
    size_t chunkSeed = data[0];
    size_t limit = 16 + static_cast<size_t>(data[1]) * 64;
    data += 2;
    size -= 2;
    std::vector<size_t> chunks;
    for (size_t i = 0; i < 8; ++i) chunks.push_back(1 + ((chunkSeed * (i + 7)) % 97));

    Result whole = Cut(data, size, limit, {});
    Result pieces = Cut(data, size, limit, chunks);
    Result bytes = Cut(data, size, limit, {1});
    if (whole.ok && (!pieces.ok || !bytes.ok)) std::abort();
    if (whole.ok && (whole.lines != pieces.lines || whole.lines != bytes.lines)) std::abort();
    // While a stream is accepted, no more than the limit stays pending.
    for (const Result* r : {&whole, &pieces, &bytes})
        if (r->ok && r->maxPendingSeen > limit) std::abort();
    return 0;
}
