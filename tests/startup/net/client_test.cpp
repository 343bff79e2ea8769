/*
 * Tests how the game connection turns a byte stream into lines and reports its state. LineCutter
 * is fed the same bytes in different chunk sizes and must give the same lines, within a limit on
 * unfinished bytes. Client is then run against a scripted local server, and its received lines,
 * connect result and errors all come through MessageHandler, which the tests collect in Lines. The
 * handler has to be set before BeginConnect, and the tests wait for the connect result before they
 * rely on the connection.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "startup/net/Client.h"
#include "support/PollUntil.h"
#include "support/RefusingPort.h"
#include "support/ScriptedGameServer.h"

using TestStub::Common::Client;
using TestStub::Common::LineCutter;

namespace {

// Feeds the bytes in chunks whose sizes repeat in a cycle: sizes {2, 3} split 7 bytes into 2, 3
// and 2. An empty list means one chunk with everything. A size of 0 must not be passed, since pos
// would then stop moving.
std::vector<std::string> Cut(const std::string& bytes, const std::vector<size_t>& chunkSizes, size_t maxPending,
                             bool* ok = nullptr) {
    LineCutter cutter(maxPending);
    std::vector<std::string> lines;
    size_t pos = 0, k = 0;
    bool good = true;
    while (pos < bytes.size()) {
        size_t n = chunkSizes.empty() ? bytes.size() : std::min(chunkSizes[k++ % chunkSizes.size()], bytes.size() - pos);
        // Feed stands left of && so that later chunks are still fed after a failure, while good
        // stays false once it has become false.
        good = cutter.Feed(bytes.data() + pos, n, [&](const std::string& l) { lines.push_back(l); }) && good;
        pos += n;
    }
    if (ok) *ok = good;
    return lines;
}

// Collects lines under a lock, so a handler may add while the test thread polls.
struct Lines {
    std::mutex mutex;
    std::vector<std::string> lines;
    void Add(const std::string& l) {
        std::lock_guard lock(mutex);
        lines.push_back(l);
    }
    std::vector<std::string> Get() {
        std::lock_guard lock(mutex);
        return lines;
    }
    bool Has(const std::string& l) {
        // Searches a copy taken by Get. Holding the lock here while calling Get would deadlock,
        // because std::mutex is not recursive.
        auto all = Get();
        return std::find(all.begin(), all.end(), l) != all.end();
    }
};

}  // namespace

// The byte just before CR LF is dropped along with them, so "a003\r7\r\r\n" gives "a003\r7" and
// "x\r\n" gives an empty text. A bare CR LF gives no line at all.
TEST(LineCutter, CutsServerLinesWhateverTheChunks) {
    std::string big(40000, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"heartbeat answer", "a003\r7\r\r\n", {"a003\r7"}},
        {"two lines", "a003\r1\r\r\na023\r28706\r\r\n", {"a003\r1", "a023\r28706"}},
        {"empty line is skipped", "\r\na003\r2\r\r\n", {"a003\r2"}},
        {"one byte before CR LF gives an empty text", "x\r\n", {""}},
        {"unterminated rest waits", "a003\r1\r\r\na00a\r2", {"a003\r1"}},
        {"long line", "a002\r" + big + "\r\r\n", {"a002\r" + big}},
        {"utf-8 text", "a010\r\xE4\xBD\xA0\xE5\xA5\xBD\r\r\n", {"a010\r\xE4\xBD\xA0\xE5\xA5\xBD"}},
        {"broken utf-8 becomes a replacement", "a010\r\xC3\x28\r\r\n", {"a010\r\xEF\xBF\xBD("}},
    };
    for (auto& c : cases) {
        // Chunks of one byte separate CR from LF and split the UTF-8 sequences, so state has to
        // survive between calls to Feed.
        for (auto chunks : std::vector<std::vector<size_t>>{{}, {1}, {2, 3}, {7}, {4096}}) {
            SCOPED_TRACE(std::string(c.name) + " chunks of " + (chunks.empty() ? "all" : std::to_string(chunks[0])));
            EXPECT_EQ(Cut(c.bytes, chunks, LineCutter::kDefaultMaxPending), c.lines);
        }
    }
}

TEST(LineCutter, BufferDoublesNearItsEndAndPendingBytesAreBounded) {
    LineCutter cutter;
    // 128 bytes short of full is already close enough to the end for the buffer to double, even
    // though no line has ended.
    std::string almost(LineCutter::kInitialBuffer - 128, 'y');
    cutter.Feed(almost.data(), almost.size(), [](const std::string&) {});
    EXPECT_EQ(cutter.BufferSize(), 2 * LineCutter::kInitialBuffer);

    bool ok = true;
    // The pending bytes grow 64, 128, 192, 256, so the fourth chunk passes the limit of 200.
    auto lines = Cut(std::string(300, 'z'), {64}, 200, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(lines.empty());
    // A long line that ends within the limit is fine.
    lines = Cut(std::string(150, 'z') + "\r\r\n", {64}, 200, &ok);
    // These 153 bytes arrive as 64, 64 and 25 and stay below the limit until the line ends.
    EXPECT_TRUE(ok);
    EXPECT_EQ(lines.size(), 1u);
}

TEST(Client, TalksToTheServerAndReportsConnectAndLoss) {
    testsupport::ScriptedGameServer server;
    // "{0}" is filled with the first field of the request, which is why the answer is awaited as
    // "a002\r7000\rok".
    server.Reply("7000", {{"a002", "{0}", "ok"}});
    Lines got;
    Client client;
    client.MessageHandler = [&](const std::string& l) { got.Add(l); };
    client.BeginConnect("127.0.0.1", server.Port());
    // "0\r1" reports a made connection and "0\r0" a failed one. Sending waits for it, as a request
    // without a connection is dropped.
    ASSERT_TRUE(testsupport::PollUntil([&] { return got.Has("0\r1"); }, 5));
    EXPECT_TRUE(client.Connected());
    client.Send({"7000", " "});
    ASSERT_TRUE(testsupport::PollUntil([&] { return got.Has("a002\r7000\rok"); }, 5));
    ASSERT_TRUE(server.WaitForRequests(1, 5));
    EXPECT_EQ(server.Received()[0], (std::vector<std::string>{"7000", " "}));
    EXPECT_EQ(Client::BuildLine({"7000", "abc"}), "7000\rabc\r\n");

    // A field with a line break would forge a request: refused, and the next one goes on.
    client.Send({"7000", "a\r\n9998"});
    client.Send({"7000", "b\rc"});
    client.Send({"9998", "1"});
    // Requests on one connection arrive in order, so had either refused request gone out, it would
    // have been received ahead of "9998".
    ASSERT_TRUE(server.WaitForRequests(2, 5));
    EXPECT_EQ(server.Received().size(), 2u);
    EXPECT_EQ(server.Received()[1], (std::vector<std::string>{"9998", "1"}));

    server.SendSplit("a003\r5\r\r\n", {5, 8});  // inside a field and between CR and LF
    ASSERT_TRUE(testsupport::PollUntil([&] { return got.Has("a003\r5"); }, 5));
    server.CloseClient();
    ASSERT_TRUE(testsupport::PollUntil([&] { return got.Has("error\rserver disconnected!"); }, 5));
    auto all = got.Get();
    // A split line must be delivered once, not again when its last piece arrives.
    EXPECT_EQ(std::count(all.begin(), all.end(), "a003\r5"), 1);
}

TEST(Client, RefusedConnectAndEndlessLine) {
    // Declared ahead of the client that writes into it through the handler, so it outlives that
    // client.
    Lines refused;
    {
        testsupport::RefusingPort closed;
        Client client;
        client.MessageHandler = [&](const std::string& l) { refused.Add(l); };
        client.BeginConnect("127.0.0.1", closed.Port());
        ASSERT_TRUE(testsupport::PollUntil([&] { return refused.Has("0\r0"); }, 5));
        EXPECT_FALSE(client.Connected());
        client.Send({"7000", "x"});  // dropped quietly: nothing to write to
    }
    testsupport::ScriptedGameServer server;
    Lines got;
    Client client;
    // Set before connecting, so that the limit is in place when the first bytes arrive.
    client.maxPendingBytes = 1000;
    client.MessageHandler = [&](const std::string& l) { got.Add(l); };
    client.BeginConnect("127.0.0.1", server.Port());
    ASSERT_TRUE(testsupport::PollUntil([&] { return got.Has("0\r1"); }, 5));
    // 5000 bytes without a line end pass the limit of 1000, which must end the connection instead
    // of buffering on.
    server.SendRaw(std::string(5000, 'q'));
    ASSERT_TRUE(testsupport::PollUntil(
        [&] {
            for (auto& l : got.Get())
                if (l.rfind("error\r", 0) == 0) return true;
            return false;
        },
        5));
    // Polled because the error line may be seen before the connected state changes.
    EXPECT_TRUE(testsupport::PollUntil([&] { return !client.Connected(); }, 5));
}
