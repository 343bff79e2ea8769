/*
 * Drives the TCP connection against a scripted local server. Connect takes callbacks for the
 * connect result, for received bytes and for a close, and these run on a worker thread. They write
 * into a shared, locked record, and the tests wait on that record before they judge anything. The
 * tests pin down which callback reports which ending: a failed connect goes to the connect result,
 * a close by the peer to the close callback, and the owner's own close to neither.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/TcpConnection.h"
#include "support/PollUntil.h"
#include "support/RefusingPort.h"
#include "support/ScriptedGameServer.h"

using engine::TcpConnection;
using engine::TcpConnectionPtr;
using testsupport::PollUntil;
using testsupport::ScriptedGameServer;

namespace {

// What the callbacks saw; they run on the worker, so everything is behind the lock.
struct Events {
    std::mutex mutex;
    std::condition_variable changed;
    // Empty until the connect result is in, which tells "no answer yet" apart from a refusal.
    std::optional<bool> connectOk;
    std::string connectError;
    std::string bytes;
    // Counts receive callbacks, not lines: one read may bring part of a line or several.
    size_t chunks = 0;
    int closes = 0;
    std::string closeReason;

    // The predicate runs with the mutex held, so it must read the fields directly; calling Bytes()
    // or Closes() from it would lock the same mutex twice.
    template <typename Pred>
    bool Wait(Pred pred, double seconds = 10) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return pred(*this); });
    }
    std::string Bytes() {
        std::lock_guard lock(mutex);
        return bytes;
    }
    int Closes() {
        std::lock_guard lock(mutex);
        return closes;
    }
};

// Returns whether the attempt was accepted, not whether it succeeded; the outcome arrives later in
// connectOk. Each callback holds a share of the record, so a late call on the worker still has
// somewhere to write.
bool Connect(const TcpConnectionPtr& connection, int port, const std::shared_ptr<Events>& events) {
    return connection->Connect(
        "127.0.0.1", port,
        [events](bool ok, std::string error) {
            std::lock_guard lock(events->mutex);
            events->connectOk = ok;
            events->connectError = std::move(error);
            events->changed.notify_all();
        },
        [events](const char* data, size_t size) {
            std::lock_guard lock(events->mutex);
            events->bytes.append(data, size);
            ++events->chunks;
            events->changed.notify_all();
        },
        [events](std::string reason) {
            std::lock_guard lock(events->mutex);
            ++events->closes;
            events->closeReason = std::move(reason);
            events->changed.notify_all();
        },
        10.0);
}

class TcpConnectionTest : public ::testing::Test {
protected:
    // Waits for both ends, the client's connect result and the server's accepted client, so a test
    // may use either side at once.
    TcpConnectionPtr Open() {
        auto connection = TcpConnection::Create();
        EXPECT_TRUE(Connect(connection, server.Port(), events));
        EXPECT_TRUE(events->Wait([](Events& e) { return e.connectOk.has_value(); }));
        EXPECT_EQ(events->connectOk, std::optional<bool>(true)) << events->connectError;
        EXPECT_TRUE(server.WaitForClient(10));
        return connection;
    }

    ScriptedGameServer server;
    std::shared_ptr<Events> events = std::make_shared<Events>();
};

TEST_F(TcpConnectionTest, RequestReachesServerAndScriptedReplyComesBack) {
    // One request brings two reply lines, where {n} stands for field n of the request. For "9998"
    // and "5", {1} becomes 5 and {0} becomes 9998, while {7} is past the end and becomes empty.
    // Each field is followed by CR and each line ends in CR LF, which gives the expected string
    // below.
    server.Reply("9998", {{"a003", "{1}"}, {"a010", "{0}", "{7}"}});
    auto connection = Open();
    EXPECT_TRUE(connection->IsConnected());

    ASSERT_TRUE(connection->Send("9998\r5\r\n"));
    const std::string expected = "a003\r5\r\r\na010\r9998\r\r\r\n";
    // The reply may arrive in several reads, so the wait is for its full length and not for the
    // first bytes.
    ASSERT_TRUE(events->Wait([&](Events& e) { return e.bytes.size() >= expected.size(); }));
    EXPECT_EQ(events->Bytes(), expected);
    ASSERT_TRUE(server.WaitForRequests(1, 10));
    EXPECT_EQ(server.Received()[0], (ScriptedGameServer::Fields{"9998", "5"}));
}

TEST_F(TcpConnectionTest, WritesArriveInCallOrder) {
    auto connection = Open();
    std::string sent;
    for (int i = 0; i < 300; ++i) {
        // The second field carries the sequence number that the server's list is checked against.
        std::string line = "7010\r" + std::to_string(i) + "\r\n";
        ASSERT_TRUE(connection->Send(line));
    }
    ASSERT_TRUE(server.WaitForRequests(300, 10));
    auto received = server.Received();
    for (int i = 0; i < 300; ++i) EXPECT_EQ(received[i][1], std::to_string(i));
}

TEST_F(TcpConnectionTest, RefusedConnectReportsFailureOnlyThroughConnectResult) {
    testsupport::RefusingPort closed;
    auto connection = TcpConnection::Create();
    // Accepted although the port refuses, because the refusal is known only once the worker has
    // tried.
    ASSERT_TRUE(Connect(connection, closed.Port(), events));
    ASSERT_TRUE(events->Wait([](Events& e) { return e.connectOk.has_value(); }));
    EXPECT_FALSE(*events->connectOk);
    EXPECT_FALSE(events->connectError.empty());
    EXPECT_FALSE(connection->IsConnected());

    engine::LogCapture log;
    EXPECT_FALSE(connection->Send("7000\r\n"));
    EXPECT_TRUE(log.Contains("not connected"));
    // The connection was never open, so there is nothing for the close callback to report.
    EXPECT_EQ(events->Closes(), 0);
}

TEST_F(TcpConnectionTest, BadArgumentsAndSecondConnectAreRefused) {
    engine::LogCapture log;
    auto connection = TcpConnection::Create();
    EXPECT_FALSE(Connect(connection, 0, events));
    EXPECT_FALSE(Connect(connection, 70000, events));
    EXPECT_FALSE(connection->Connect("", 80, [](bool, std::string) {}, {}, {}, 1));
    // Works on the same object, so refused arguments do not use up its one connect.
    EXPECT_TRUE(Connect(connection, server.Port(), events));
    EXPECT_FALSE(Connect(connection, server.Port(), events));
    // One error for each refused call: port 0, port 70000 (above 65535), the empty host and the
    // second connect.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
}

TEST_F(TcpConnectionTest, SplitWritesArriveAsTheSameBytes) {
    auto connection = Open();
    const std::string utf8 = "a100\r\xe6\xb8\xb8\xe6\x88\x8f\r\r\n";  // two three-byte characters
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<size_t> cuts;
    };
    // Cuts are byte offsets. In the first case the five bytes of "a100" and CR come first, so a
    // cut at 6 leaves one byte of a three-byte character in the first piece. In the last case the
    // first line is 9 bytes long, so 12 falls three bytes into the second.
    const std::vector<Case> cases = {
        {"inside a character", utf8, {6}},
        {"between CR and LF", utf8, {utf8.size() - 1}},
        {"every byte", "a003\r7\r\r\n", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"two lines, cut in the second", "a003\r1\r\r\na003\r2\r\r\n", {12}},
    };
    size_t chunksBefore = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(events->mutex);
            events->bytes.clear();
            chunksBefore = events->chunks;
        }
        // Each piece goes out once the one before has been read, so that the pieces reach the
        // client in separate reads however late its worker runs.
        std::vector<size_t> ends = c.cuts;
        // The end of the text closes the last piece, so eight cuts make nine pieces.
        ends.push_back(c.bytes.size());
        size_t start = 0;
        for (size_t end : ends) {
            server.SendRaw(c.bytes.substr(start, end - start));
            // The end offset is also the total sent so far, since the record was cleared for this
            // case.
            ASSERT_TRUE(events->Wait([&](Events& e) { return e.bytes.size() >= end; }));
            start = end;
        }
        EXPECT_EQ(events->Bytes(), c.bytes);
        std::lock_guard lock(events->mutex);
        EXPECT_GE(events->chunks - chunksBefore, 2u) << "the pieces were not read separately";
    }
}

TEST_F(TcpConnectionTest, PeerCloseFiresCloseCallbackOnce) {
    auto connection = Open();
    server.CloseClient();
    ASSERT_TRUE(events->Wait([](Events& e) { return e.closes > 0; }));
    EXPECT_FALSE(events->closeReason.empty());
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_FALSE(connection->Send("7000\r\n"));
    connection->Close();
    // Expected to run out its 0.1 seconds: closing after the peer has closed must not report a
    // second time.
    EXPECT_FALSE(events->Wait([](Events& e) { return e.closes > 1; }, 0.1));
}

TEST_F(TcpConnectionTest, CloseEndsConnectionWithoutCloseCallback) {
    auto connection = Open();
    connection->Close();
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_FALSE(connection->Send("7000\r\n"));
    // Watches the server's side, which shows that the socket was really closed and not just marked
    // so.
    EXPECT_TRUE(PollUntil([&] { return !server.ClientConnected(); }, 10));
    connection.reset();
    EXPECT_EQ(events->Closes(), 0);
}

TEST_F(TcpConnectionTest, DroppingLastHandleClosesConnection) {
    auto connection = Open();
    // No Close call here; releasing the last handle has to do the same work.
    connection.reset();
    EXPECT_TRUE(PollUntil([&] { return !server.ClientConnected(); }, 10));
}

// Close lands at every point of a busy connection: mid-burst of sends from the main
// thread, inside a receive callback, or by dropping the handle, while the server streams.
TEST(TcpConnectionStress, CloseDuringTrafficIsSafe) {
    engine::LogCapture log;  // the sends after each close log a line apiece
    // Keeps the many expected lines off the terminal; switched on again after the loop.
    engine::Log::SetStderr(false);
    ScriptedGameServer server;
    const std::string stream(128 * 1024, 'x');
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(run);
        auto events = std::make_shared<Events>();
        auto connection = TcpConnection::Create();
        auto closedByMain = std::make_shared<std::atomic<bool>>(false);
        auto lateCalls = std::make_shared<std::atomic<int>>(0);
        // A strong handle inside the connection's own callback would keep it alive, and dropping
        // the handle below would then close nothing.
        std::weak_ptr<TcpConnection> weak = connection;
        // The remainder of run by 3 picks the way of closing: 0 from the main thread during the
        // sends, 1 inside the receive callback, 2 by dropping the handle.
        bool closeInCallback = run % 3 == 1;
        ASSERT_TRUE(connection->Connect(
            "127.0.0.1", server.Port(),
            [events](bool ok, std::string) {
                std::lock_guard lock(events->mutex);
                events->connectOk = ok;
                events->changed.notify_all();
            },
            [weak, closeInCallback, closedByMain, lateCalls](const char*, size_t) {
                // The flag is set after the main thread's close has returned, so this counts
                // callbacks that start later than that.
                if (*closedByMain) ++*lateCalls;
                if (closeInCallback)
                    if (auto self = weak.lock()) self->Close();
            },
            [events](std::string) {
                std::lock_guard lock(events->mutex);
                ++events->closes;
            },
            10.0));
        ASSERT_TRUE(events->Wait([](Events& e) { return e.connectOk.has_value(); }));
        ASSERT_TRUE(*events->connectOk);
        ASSERT_TRUE(server.WaitForClient(10));
        server.SendRaw(stream);  // in one go: the client may leave at any point of it
        for (int i = 0; i < 50; ++i) {
            connection->Send("7010\r" + std::to_string(i) + "\r\n");
            // Moves the close through the burst: run 3 closes after send 3, run 60 after send 10.
            // The remaining sends then meet a closed connection.
            if (i == run % 50 && run % 3 == 0) {
                connection->Close();
                *closedByMain = true;
            }
        }
        if (run % 3 == 2) {
            connection.reset();
            *closedByMain = true;
        } else {
            // Often a repeated Close, after the one in the burst or in the callback, so it has to
            // tolerate that.
            connection->Close();
            *closedByMain = true;
        }
        // Lets the old client go first, so that the next run's WaitForClient cannot be met by it.
        ASSERT_TRUE(PollUntil([&] { return !server.ClientConnected(); }, 10));
        EXPECT_EQ(events->Closes(), 0);
        EXPECT_LE(lateCalls->load(), 1) << "more than the one callback in flight after Close";
    }
    engine::Log::SetStderr(true);
}

}  // namespace
