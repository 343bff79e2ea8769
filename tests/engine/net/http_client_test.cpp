/*
 * Runs the HTTP client against local servers, files and closed ports, and checks results,
 * progress, limits, logging and shutdown. A worker thread does the transfers, while Poll hands
 * finished results to their operations and runs the callbacks on the calling thread. Tests
 * therefore start operations, poll until they are done, and then compare them with what the server
 * recorded. Where timing matters, a scripted peer, a stalled path or a blocked log sink holds the
 * transfer at a known point. The engine test leaves the polling to the world's frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "support/HttpAssetServer.h"
#include "support/PollUntil.h"
#include "support/RefusingPort.h"
#include "support/ScriptedGameServer.h"
#include "support/TempDir.h"

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpRequestPtr;
using testsupport::HttpAssetServer;
using testsupport::PollUntil;
using testsupport::ReadFile;
using testsupport::ScriptedGameServer;
using testsupport::TempDir;

namespace {

// Builds four mebibytes on first use and shares them afterwards. The pattern starts 0, 138, 25 and
// repeats every 251 bytes, which does not line up with blocks of a power-of-two size, so a block
// that is lost or swapped changes the contents.
const std::string& BigBytes() {
    static const std::string bytes = [] {
        std::string b(4 * 1024 * 1024, '\0');
        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>((i * 7919) % 251);
        return b;
    }();
    return bytes;
}

class HttpClientTest : public ::testing::Test {
protected:
    // The server member is already running over the folder when this body writes the file, so
    // files are looked up when asked for. Tests that write theirs later rely on the same thing.
    HttpClientTest() { dir.Write("site/Android/a.txt", "hello"); }
    void WriteBig() { dir.Write("site/Android/big.bin", BigBytes()); }

    // Polls between looks at the operation, since nothing else would finish it.
    bool Wait(const HttpRequestPtr& op, double seconds = 5) {
        return PollUntil([&] { return op->IsDone(); }, seconds, [&] { http.Poll(); });
    }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    // The order matters: the server is built from the folder's path, and the client is destroyed
    // first, while the server and folder still exist.
    TempDir dir;
    HttpAssetServer server{dir.Path() / "site"};
    HttpClient http;
};

TEST_F(HttpClientTest, GetSendsHeadersAndFinishesOnlyInPoll) {
    auto op = http.Get(Url("/Android/a.txt"), 5, {{"Cache-Control", "no-cache"}});
    // The worker may well be done, but nothing reaches the operation before Poll.
    ASSERT_TRUE(PollUntil([&] { return op->BytesReceived() == 5; }, 5));
    // All five bytes are counted by now; the pause lets the worker finish the transfer too, so a
    // completion made outside Poll would show up here.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(http.Pending(), 1u);

    auto testThread = std::this_thread::get_id();
    bool completedHere = false;
    // Compares thread ids to prove that callbacks run on the thread that calls Poll and not on the
    // worker.
    op->OnCompleted([&] { completedHere = std::this_thread::get_id() == testThread; });
    ASSERT_TRUE(Wait(op));
    EXPECT_TRUE(completedHere);
    EXPECT_EQ(op->status, 200);
    EXPECT_EQ(op->body, "hello");
    // Asked for in lower case here and in mixed case in the HEAD test, so the look-up must ignore
    // case.
    EXPECT_EQ(op->Header("content-length"), "5");
    EXPECT_FALSE(op->isNetworkError);
    EXPECT_FALSE(op->isTimeout);
    EXPECT_EQ(op->error, "");
    // An operation counts as pending until Poll has delivered it, not just until its transfer
    // ends.
    EXPECT_EQ(http.Pending(), 0u);

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/Android/a.txt");
    EXPECT_EQ(requests[0].Header("cache-control"), "no-cache");
}

TEST_F(HttpClientTest, HeadGivesStatusAndHeadersWithoutBody) {
    auto op = http.Head(Url("/Android/a.txt"), 5);
    auto missing = http.Head(Url("/Android/none.txt"), 5);
    ASSERT_TRUE(Wait(op));
    ASSERT_TRUE(Wait(missing));
    EXPECT_EQ(op->status, 200);
    EXPECT_EQ(op->body, "");
    // The length describes the body a GET would bring, so it is 5 although no body came.
    EXPECT_EQ(op->Header("Content-Length"), "5");
    EXPECT_EQ(missing->status, 404);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0].method, "HEAD");
}

// Keeps the kinds of failure distinct. An answer of 404 is a normal result with an empty error.
// Without an answer the status is 0 and the error is set, with one flag for network trouble,
// another for a time-out, and neither when the request itself was unacceptable.
TEST_F(HttpClientTest, FailuresAreToldApart) {
    testsupport::RefusingPort closed;
    // The fixture wrote this file, so its 404 comes from the marking and not from a missing file.
    server.NotFound("/Android/a.txt");
    server.Stall("/Android/slow.txt", 10);
    dir.Write("site/Android/slow.txt", "late");
    // Lies beside the served folder, which is where the encoded ".." in the case below would lead
    // if it were followed.
    dir.Write("secret.txt", "outside");

    struct Case {
        const char* name;
        std::string url;
        engine::HttpHeaders headers;
        int status;
        bool networkError;
        bool timeout;
        bool hasError;
    };
    const std::vector<Case> cases = {
        {"marked not found", Url("/Android/a.txt"), {}, 404, false, false, false},
        {"missing file", Url("/Android/none.txt"), {}, 404, false, false, false},
        {"path outside the folder", Url("/%2e%2e/secret.txt"), {}, 404, false, false, false},
        {"stalled past the time-out", Url("/Android/slow.txt"), {}, 0, false, true, true},
        {"refused", "http://127.0.0.1:" + std::to_string(closed.Port()) + "/a.txt", {}, 0, true, false, true},
        {"scheme not served", "ftp://127.0.0.1/a.txt", {}, 0, false, false, true},
        {"header with a line break", Url("/Android/b.txt"), {{"X-A", "b\r\nX-B: c"}}, 0, false, false, true},
    };
    // The stalled request gets a short time-out, every other one a time-out a loaded machine
    // never reaches; the stall outlasts both, so only the time-out can end it.
    auto start = std::chrono::steady_clock::now();
    std::vector<HttpRequestPtr> ops;
    // All requests are sent before the first Poll, so they overlap and the stalled one must not
    // hold up the others. The empty last field keeps the body in memory.
    for (auto& c : cases) ops.push_back(http.Send({c.url, HttpMethod::Get, c.headers, c.timeout ? 1.0 : 30.0, ""}));
    ASSERT_TRUE(PollUntil([&] { return http.Pending() == 0; }, 30, [&] { http.Poll(); }));
    // The bound is below the 10-second stall, so waiting the stall out would fail the test.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(9));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(ops[i]->status, cases[i].status);
        EXPECT_EQ(ops[i]->isNetworkError, cases[i].networkError);
        EXPECT_EQ(ops[i]->isTimeout, cases[i].timeout);
        EXPECT_EQ(!ops[i]->error.empty(), cases[i].hasError) << ops[i]->error;
    }
    // The line break would have smuggled in a second header, so the request must be dropped before
    // it reaches the server.
    for (auto& r : server.Requests()) EXPECT_NE(r.path, "/Android/b.txt") << "a request with a bad header went out";
}

TEST_F(HttpClientTest, LargeFileCountsEveryByte) {
    WriteBig();
    auto op = http.Get(Url("/Android/big.bin"), 10);
    float lastProgress = 0;
    bool monotonic = true;
    ASSERT_TRUE(PollUntil([&] { return op->IsDone(); }, 10, [&] {
        http.Poll();
        // Sampled after each Poll; one step backwards leaves the flag false for the rest of the
        // transfer.
        monotonic = monotonic && op->Progress() >= lastProgress;
        lastProgress = op->Progress();
    }));
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(op->status, 200);
    EXPECT_EQ(op->BytesReceived(), BigBytes().size());
    EXPECT_TRUE(op->body == BigBytes());
}

// A raw peer sends half the body and waits, so the live count can be seen mid-transfer.
TEST_F(HttpClientTest, BytesReceivedAndProgressUpdateWhileTheBodyArrives) {
    ScriptedGameServer peer;
    auto op = http.Get("http://127.0.0.1:" + std::to_string(peer.Port()) + "/x", 5);
    ASSERT_TRUE(peer.WaitForRequests(1, 3));
    EXPECT_EQ(peer.Received()[0][0], "GET /x HTTP/1.1");
    peer.SendRaw("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(400, 'a'));
    // 400 of 1000 bytes is a progress of 0.4, which lies between the 0.3 here and the 0.5 below.
    ASSERT_TRUE(PollUntil([&] { return op->BytesReceived() == 400 && op->Progress() > 0.3f; }, 3,
                          [&] { http.Poll(); }));
    EXPECT_FALSE(op->IsDone());
    EXPECT_LT(op->Progress(), 0.5f);
    // Completes the promised 1000 bytes; until then the operation must stay open.
    peer.SendRaw(std::string(600, 'b'));
    ASSERT_TRUE(Wait(op));
    EXPECT_EQ(op->status, 200);
    EXPECT_EQ(op->body, std::string(400, 'a') + std::string(600, 'b'));
}

TEST_F(HttpClientTest, ATransferThatStopsMovingFailsAsTimedOut) {
    ScriptedGameServer peer;
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/x";
    request.stallSeconds = 1;  // no overall time-out: only the stall can end it
    auto op = http.Send(request);
    ASSERT_TRUE(peer.WaitForRequests(1, 3));
    // Promises 1000 bytes, sends 400 and then goes silent with the connection still open, so
    // neither an end of the body nor a disconnect can finish the transfer.
    peer.SendRaw("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(400, 'a'));
    ASSERT_TRUE(Wait(op, 15));
    EXPECT_TRUE(op->isTimeout);
    EXPECT_FALSE(op->error.empty());
    // The count keeps what had arrived before the failure.
    EXPECT_EQ(op->BytesReceived(), 400u);
}

TEST_F(HttpClientTest, BodyToFileReplacesTargetOnlyOnSuccess) {
    WriteBig();
    auto target = dir.Path() / "out.bin";
    auto kept = dir.Write("kept.bin", "old bytes");
    auto ok = http.Send({Url("/Android/big.bin"), HttpMethod::Get, {}, 10, target.string()});
    // This target already has contents, and a 404 must leave them alone instead of replacing them
    // with the error answer.
    auto failed = http.Send({Url("/Android/none.bin"), HttpMethod::Get, {}, 10, kept.string()});
    ASSERT_TRUE(Wait(ok, 10));
    ASSERT_TRUE(Wait(failed));
    EXPECT_EQ(ok->status, 200);
    // The bytes went to the file, so the body stays empty while BytesReceived still counts them.
    EXPECT_EQ(ok->body, "");
    EXPECT_EQ(ok->BytesReceived(), BigBytes().size());
    EXPECT_TRUE(ReadFile(target) == BigBytes());
    EXPECT_EQ(failed->status, 404);
    EXPECT_EQ(ReadFile(kept), "old bytes");
    // Both targets lie directly in this folder, so a partial file left next to either of them
    // would be found.
    for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST_F(HttpClientTest, OverrideServesOtherBytes) {
    // The file on disk still says "hello"; the override has to win over it.
    server.Override("/Android/a.txt", "not hello");
    auto op = http.Get(Url("/Android/a.txt"), 5);
    ASSERT_TRUE(Wait(op));
    EXPECT_EQ(op->status, 200);
    EXPECT_EQ(op->body, "not hello");
}

// Local reads use HTTP's status numbers: 200 for a file, 404 for a missing file or a folder. A
// file URL is percent-decoded, so "a%20b.txt" finds "a b.txt", while a plain path is given with
// the space itself. A file URL without an absolute path gets status 0, because it was never looked
// up as a file.
TEST_F(HttpClientTest, LocalFilesReadLikeAServer) {
    auto plain = dir.Write("streaming/Android/a b.txt", "local bytes");
    auto root = (dir.Path() / "streaming").string();
    struct Case {
        const char* name;
        std::string url;
        HttpMethod method;
        int status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"file url", "file://" + root + "/Android/a%20b.txt", HttpMethod::Get, 200, "local bytes"},
        {"plain absolute path", plain.string(), HttpMethod::Get, 200, "local bytes"},
        {"head", "file://" + root + "/Android/a%20b.txt", HttpMethod::Head, 200, ""},
        {"missing file", "file://" + root + "/Android/none.txt", HttpMethod::Get, 404, ""},
        {"folder", "file://" + root + "/Android", HttpMethod::Get, 404, ""},
        {"relative file url", "file://streaming/a.txt", HttpMethod::Get, 0, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto op = http.Send({c.url, c.method, {}, 5, ""});
        ASSERT_TRUE(Wait(op));
        EXPECT_EQ(op->status, c.status);
        EXPECT_EQ(op->body, c.body);
        EXPECT_FALSE(op->isNetworkError);
        // HEAD on a local file counts no bytes, since its expected body is empty.
        EXPECT_EQ(op->BytesReceived(), c.body.size());
    }
}

TEST_F(HttpClientTest, DestroyingClientAbortsStalledTransferPromptly) {
    server.Stall("/Android/a.txt", 10);
    // A client of its own, so that the test can destroy it at a chosen moment; the fixture's
    // client lives until the end.
    auto client = std::make_unique<HttpClient>();
    auto op = client->Get(Url("/Android/a.txt"));
    // Waits until the server has the request, so that the client is destroyed in the middle of the
    // stall and not before connecting.
    ASSERT_TRUE(PollUntil([&] { return !server.Requests().empty(); }, 10));
    auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // well before the stall ends
    // The caller's handle outlives the client, but with no further Poll the operation is never
    // finished.
    EXPECT_FALSE(op->IsDone());
}

// A callback that throws, of either kind, must not cost the rest of the batch (nor the
// other callbacks of its own operation) their results.
TEST_F(HttpClientTest, ACallbackThatThrowsCostsNoOtherOperationItsResult) {
    auto local = dir.Write("streaming/b.txt", "local");
    auto first = http.Get(Url("/Android/a.txt"), 5);
    auto second = http.Get(local.string(), 5);
    auto third = http.Get(Url("/Android/none.txt"), 5);
    int ran = 0;
    first->OnCompleted([] { throw std::runtime_error("receiver broke"); });
    first->OnCompleted([&] { ++ran; });
    // An int is not a std::exception, so a handler for that type alone would let this one escape
    // from Poll.
    second->OnCompleted([] { throw 7; });
    third->OnCompleted([&] { ++ran; });
    // Waits without polling, so all three results are queued and a single Poll has to deliver them
    // past both throws.
    ASSERT_TRUE(PollUntil([&] { return http.Arrived() == 3; }, 5));  // one batch

    engine::LogCapture log;
    http.Poll();
    EXPECT_TRUE(first->IsDone() && second->IsDone() && third->IsDone());
    // One count comes from the second callback of the first operation, the other from the third
    // operation.
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(first->body, "hello");
    EXPECT_EQ(second->body, "local");
    EXPECT_EQ(third->status, 404);
    EXPECT_EQ(http.Pending(), 0u);
    EXPECT_EQ(log.Count("completion callback failed"), 2u);
}

// The limit is inclusive: a body of exactly that size passes and one byte more fails. It covers
// served and local bodies alike, but only those kept in memory; a body written to a file may
// exceed it, as the cases with a limit of 1024 show.
TEST_F(HttpClientTest, BodiesKeptInMemoryAreBounded) {
    WriteBig();
    auto localBig = (dir.Path() / "site/Android/big.bin").string();
    auto target = dir.Path() / "out.bin";
    const size_t big = BigBytes().size();
    struct Case {
        const char* name;
        std::string url;
        std::string bodyFile;
        size_t limit;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"served, over the limit", Url("/Android/big.bin"), "", big - 1, true},
        {"served, at the limit", Url("/Android/big.bin"), "", big, false},
        {"served to a file, the limit does not count", Url("/Android/big.bin"), target.string(), 1024, false},
        {"local, over the limit", localBig, "", big - 1, true},
        {"local file url, over the limit", "file://" + localBig, "", 1024, true},
        {"local, at the limit", localBig, "", big, false},
        {"local to a file, the limit does not count", localBig, target.string(), 1024, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that a message from an earlier case cannot satisfy this
        // one.
        engine::LogCapture log;
        HttpRequest request{c.url, HttpMethod::Get, {}, 10, c.bodyFile};
        request.maxBodyBytes = c.limit;
        auto op = http.Send(request);
        ASSERT_TRUE(Wait(op, 10));
        EXPECT_EQ(!op->error.empty(), c.fails) << op->error;
        // Going over the limit is the client's own decision and is not reported as network
        // trouble.
        EXPECT_FALSE(op->isNetworkError);
        if (c.fails) {
            EXPECT_EQ(op->body, "");
            EXPECT_TRUE(log.Contains("body larger than " + std::to_string(c.limit) + " bytes"));
        } else {
            EXPECT_EQ(op->status, 200);
            EXPECT_TRUE((c.bodyFile.empty() ? op->body : ReadFile(target)) == BigBytes());
        }
    }
    EXPECT_EQ(HttpRequest{}.maxBodyBytes, HttpRequest::kDefaultMaxBodyBytes);
}

}  // namespace

// Holds the worker inside one of its own log lines, as a long name look-up would, while
// the main thread destroys the client.
TEST(HttpClientWorker, DestroyingTheClientNeverWaitsForItsWorker) {
    // The sink sets holding while it keeps the worker inside a log line, and the test sets release
    // to let it go. Both flags are guarded by the mutex.
    struct Hold {
        std::mutex mutex;
        std::condition_variable changed;
        bool holding = false;
        bool release = false;
    };
    // Shared with the sink, because the worker may still be inside it after the client is gone.
    auto hold = std::make_shared<Hold>();
    auto mainThread = std::this_thread::get_id();
    int sink = engine::Log::AddSink([hold, mainThread](engine::LogLevel, const std::string& text) {
        // Lines from the main thread pass straight through; holding one of those would block the
        // test itself.
        if (std::this_thread::get_id() == mainThread || text.find("ftp://held/") == std::string::npos) return;
        std::unique_lock lock(hold->mutex);
        hold->holding = true;
        hold->changed.notify_all();
        // The wait gives up the mutex, so the test can read the flags meanwhile. The time limit
        // lets the worker go on even if release never comes.
        hold->changed.wait_for(lock, std::chrono::seconds(5), [&] { return hold->release; });
        hold->holding = false;
    });
    auto client = std::make_unique<HttpClient>();
    auto op = client->Get("ftp://held/a.txt");
    {
        std::unique_lock lock(hold->mutex);
        ASSERT_TRUE(hold->changed.wait_for(lock, std::chrono::seconds(5), [&] { return hold->holding; }));
    }
    // If this waited for the worker, it would return only after the sink's wait had run out and
    // holding was false again, which is what stillHeld detects.
    client.reset();
    bool stillHeld = false;
    {
        std::lock_guard lock(hold->mutex);
        stillHeld = hold->holding;
        hold->release = true;
        hold->changed.notify_all();
    }
    engine::Log::RemoveSink(sink);
    EXPECT_TRUE(stillHeld) << "the destructor waited for the worker";
    EXPECT_FALSE(op->IsDone());
}

#include "engine/core/Component.h"
#include "support/World.h"

namespace {
// The URL is taken by value because the coroutine runs on after the caller's temporary string is
// gone. The pointer is not copied that way: its target must outlive the routine.
engine::Routine FetchInRoutine(std::string url, std::string* out) {
    auto op = engine::Engine::Current()->Http().Get(url, 30);
    // Suspends until the operation is done, so the output stays empty until status and body can be
    // read.
    co_yield op;
    *out = std::to_string(op->status) + ":" + op->body;
}
}  // namespace

TEST(HttpClientEngine, RoutinesWaitOnRequestsPolledByTheFrames) {
    testsupport::TempDir dir;
    dir.Write("Android/AssetInfo.txt", "/a#b#1\n");
    testsupport::HttpAssetServer server(dir.Str());
    testsupport::World world;
    struct Host : engine::Component {};
    auto& host = engine::SceneObject::Create("h").AddComponent<Host>();
    std::string got;
    host.StartRoutine(FetchInRoutine(server.BaseUrl() + "/Android/AssetInfo.txt", &got));
    // The test never calls Poll itself; stepping the world has to do it, or the routine would not
    // resume.
    EXPECT_TRUE(world.StepUntil([&] { return !got.empty(); }, 30));
    EXPECT_EQ(got, "200:/a#b#1\n");
}

TEST(HttpClientLog, QueryStringsStayOutOfTheLog) {
    engine::LogCapture log;
    engine::HttpClient client;
    // The connection is expected to fail, so the log lines for a failed request are covered as
    // well.
    auto op = client.Get("http://127.0.0.1:1/login?id_cellphone=secret-device", 30);
    ASSERT_TRUE(testsupport::PollUntil([&] { return op->IsDone(); }, 30, [&] { client.Poll(); }));
    EXPECT_TRUE(op->isNetworkError);
    EXPECT_FALSE(log.Contains("secret-device"));
    // The marker shows that the URL was logged with its query replaced, and not that logging was
    // simply skipped.
    EXPECT_TRUE(log.Contains("?<redacted>"));
}
