/*
 * Sends POST requests, and requests with a certificate check, to a local server and compares both
 * ends. The client transfers on a worker thread, and an operation gets its result when the test
 * thread calls Poll. The server's list of requests then shows what was really sent, or that
 * nothing was. The certificate tests share a fixture whose check callback runs on the worker, so
 * its record is kept behind a mutex.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "engine/net/HttpClient.h"
#include "support/PollUntil.h"
#include "support/SelfSignedCertificate.h"
#include "support/TempDir.h"
#include "support/WebServiceServer.h"

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpRequestPtr;
using testsupport::PollUntil;
using testsupport::SelfSignedCertificate;
using testsupport::TempDir;
using testsupport::WebServiceServer;

namespace {

// Polls the client between looks at the operation, because only Poll finishes it; waiting on
// IsDone alone would run out the time.
bool Wait(HttpClient& http, const HttpRequestPtr& op, double seconds = 10) {
    return PollUntil([&] { return op->IsDone(); }, seconds, [&] { http.Poll(); });
}

HttpRequest Request(std::string url, HttpMethod method) {
    HttpRequest request;
    request.url = std::move(url);
    request.method = method;
    return request;
}

std::string BinaryBody(size_t size) {
    std::string body(size, '\0');
    // 31 and 256 have no common factor, so each run of 256 bytes holds every value once: 0, 31, 62
    // and so on, wrapping to 23 at index 9.
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 31) % 256);
    return body;
}

TEST(HttpClientPost, SendsTheBodyAsItIsAndReadsTheAnswer) {
    struct Case {
        const char* name;
        std::string body;
        engine::HttpHeaders headers;
        std::string contentType;
    };
    const std::vector<Case> cases = {
        {"json", "{\"a\":\"\xC3\xA9\"}", {}, "application/octet-stream"},
        {"zeros and every byte, past the size that would wait for 100 Continue", BinaryBody(70000), {},
         "application/octet-stream"},
        {"own content type", "a=1&b=2", {{"Content-Type", "application/x-www-form-urlencoded"}},
         "application/x-www-form-urlencoded"},
        {"empty", "", {}, "application/octet-stream"},
    };
    WebServiceServer server;
    ASSERT_TRUE(server.Listening());
    server.Answer("/answer", 201, "created");
    HttpClient http;
    // One server and one client serve all the cases, so the request list grows by one each round
    // and entry i belongs to case i.
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        auto op = http.Post(server.BaseUrl() + "/answer", c.body, 10, c.headers);
        // Blocks until a result has arrived, so the single Poll below is enough to finish the
        // operation.
        ASSERT_TRUE(http.WaitForArrival(10));
        http.Poll();
        ASSERT_TRUE(op->IsDone());
        EXPECT_EQ(op->error, "");
        EXPECT_EQ(op->status, 201);
        EXPECT_EQ(op->body, "created");
        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), i + 1);
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].path, "/answer");
        // Compared inside EXPECT_TRUE so that a mismatch does not print the 70000-byte body.
        EXPECT_TRUE(requests[i].body == c.body);
        EXPECT_EQ(requests[i].Header("Content-Type"), c.contentType);
        EXPECT_EQ(requests[i].Header("Content-Length"), std::to_string(c.body.size()));
        EXPECT_FALSE(requests[i].HasHeader("Expect"));
    }
}

TEST(HttpClientPost, WaitForArrivalEndsWithoutAResult) {
    HttpClient http;
    // Nothing was sent, so the wait can only end by its time and must return false.
    EXPECT_FALSE(http.WaitForArrival(0.05));
}

TEST(HttpClientPost, RequestsThatCannotBeSentFailWithoutTouchingAnything) {
    TempDir dir;
    auto local = dir.Write("local.txt", "local bytes");
    // Accepts whatever it is shown, so the failures below cannot come from the check's own answer.
    auto accept = [](std::string_view) { return true; };
    WebServiceServer server;
    ASSERT_TRUE(server.Listening());
    struct Case {
        const char* name;
        HttpRequest request;
    };
    std::vector<Case> cases;
    cases.push_back({"POST to a local file", Request("file://" + local.string(), HttpMethod::Post)});
    cases.push_back({"POST to a plain path", Request(local.string(), HttpMethod::Post)});
    HttpRequest plain = Request(server.BaseUrl() + "/x", HttpMethod::Get);
    plain.certificateCheck = accept;
    cases.push_back({"certificate check over plain http", plain});
    HttpRequest file = Request("file://" + local.string(), HttpMethod::Get);
    file.certificateCheck = accept;
    cases.push_back({"certificate check of a local file", file});
    HttpClient http;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto op = http.Send(c.request);
        ASSERT_TRUE(Wait(http, op));
        EXPECT_NE(op->error, "");
        // Status 0 means there was no answer at all, unlike an HTTP error status.
        EXPECT_EQ(op->status, 0);
        EXPECT_EQ(op->body, "");
    }
    // The plain http case has a reachable URL, so an empty list shows it was stopped before being
    // sent.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(testsupport::ReadFile(local), "local bytes");
}

// Runs a TLS server on a fresh self-signed certificate. The server is a pointer because it takes
// the paths of files that the constructor body has to write first. Members are destroyed in
// reverse order, so the client goes before the server, and the server before the folder with its
// certificate files.
class HttpClientCertificateCheck : public ::testing::Test {
protected:
    HttpClientCertificateCheck() {
        cert.WriteFiles(dir.Path());
        server = std::make_unique<WebServiceServer>((dir.Path() / "cert.pem").string(),
                                                    (dir.Path() / "key.pem").string());
    }

    // A check that records what it was shown (on the worker thread) and answers `accept`.
    struct Seen {
        std::mutex mutex;
        std::vector<std::string> certificates;
    };
    engine::HttpCertificateCheck Check(bool accept) {
        // The callback holds its own share of the record, so a call on the worker stays valid
        // however long the client keeps the callback. The bytes are copied because the view need
        // not outlive the call.
        return [seen = seen, accept](std::string_view der) {
            std::lock_guard lock(seen->mutex);
            seen->certificates.emplace_back(der);
            return accept;
        };
    }
    HttpRequestPtr Get(const std::string& path, engine::HttpCertificateCheck check) {
        HttpRequest request = Request(server->BaseUrl() + path, HttpMethod::Get);
        request.timeoutSeconds = 10;
        request.certificateCheck = std::move(check);
        return http.Send(std::move(request));
    }
    size_t RequestsFor(const std::string& path) const {
        size_t n = 0;
        // Each comparison adds 0 or 1, which counts the requests for this path alone.
        for (auto& r : server->Requests()) n += r.path == path;
        return n;
    }

    TempDir dir;
    SelfSignedCertificate cert;
    std::unique_ptr<WebServiceServer> server;
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    HttpClient http;
};

TEST_F(HttpClientCertificateCheck, WithoutACheckASelfSignedServerIsRefused) {
    ASSERT_TRUE(cert.Valid());
    ASSERT_TRUE(server->Listening());
    auto op = Get("/plain", nullptr);
    ASSERT_TRUE(Wait(http, op));
    EXPECT_TRUE(op->isNetworkError);
    EXPECT_EQ(op->status, 0);
    // The connection was given up before the request was sent, so the server never saw the path.
    EXPECT_EQ(RequestsFor("/plain"), 0u);
}

TEST_F(HttpClientCertificateCheck, TheCheckIsShownThePeerCertificateAndDecides) {
    ASSERT_TRUE(server->Listening());
    auto accepted = Get("/accepted", Check(true));
    ASSERT_TRUE(Wait(http, accepted));
    EXPECT_EQ(accepted->error, "");
    EXPECT_EQ(accepted->status, 200);
    EXPECT_EQ(accepted->body, "ok");
    {
        // The scope ends the lock before the next request; the check takes the same mutex on the
        // worker and would otherwise block.
        std::lock_guard lock(seen->mutex);
        ASSERT_EQ(seen->certificates.size(), 1u);
        EXPECT_TRUE(seen->certificates[0] == cert.Der());
    }

    auto refused = Get("/refused", Check(false));
    ASSERT_TRUE(Wait(http, refused));
    EXPECT_TRUE(refused->isNetworkError);
    EXPECT_EQ(refused->error, "the server's certificate was refused");
    EXPECT_EQ(refused->status, 0);
    EXPECT_EQ(refused->body, "");
    // A refusal has to come before the request goes out, not merely hide its answer.
    EXPECT_EQ(RequestsFor("/refused"), 0u);
}

TEST_F(HttpClientCertificateCheck, WhatACheckAcceptedServesNoOtherRequest) {
    ASSERT_TRUE(server->Listening());
    auto first = Get("/first", Check(true));
    ASSERT_TRUE(Wait(http, first));
    ASSERT_EQ(first->status, 200);
    // Neither its connection nor its session may carry a request that would be refused.
    auto unchecked = Get("/unchecked", nullptr);
    ASSERT_TRUE(Wait(http, unchecked));
    EXPECT_TRUE(unchecked->isNetworkError);
    auto refused = Get("/refused", Check(false));
    ASSERT_TRUE(Wait(http, refused));
    EXPECT_TRUE(refused->isNetworkError);
    EXPECT_EQ(RequestsFor("/unchecked") + RequestsFor("/refused"), 0u);
    std::lock_guard lock(seen->mutex);
    // One entry is from the first request and one from the refused one; the unchecked request adds
    // none. The second entry shows that the certificate was presented again instead of an earlier
    // approval being reused.
    EXPECT_EQ(seen->certificates.size(), 2u);
}

TEST_F(HttpClientCertificateCheck, APostRidesOnTheCheck) {
    ASSERT_TRUE(server->Listening());
    HttpRequest request = Request(server->BaseUrl() + "/post", HttpMethod::Post);
    request.requestBody = "{\"x\":1}";
    request.timeoutSeconds = 10;
    request.certificateCheck = Check(true);
    auto op = http.Send(std::move(request));
    ASSERT_TRUE(Wait(http, op));
    EXPECT_EQ(op->status, 200);
    auto requests = server->Requests();
    // Exactly one request arrives, so the check causes no extra or repeated POST.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, "{\"x\":1}");
}

}  // namespace
