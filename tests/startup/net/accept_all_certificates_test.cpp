/*
 * Pins down when a server certificate is accepted: its public key must match the hex text in the
 * static PUB_KEY, whatever the letter case. The first test calls the check directly on EC and RSA
 * certificates, while the second hands it to an HTTP request against a local TLS server. Both
 * tests work through the same static field, so PUB_KEY has to be set before the Pinning object
 * whose check is used is built.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "startup/net/AcceptAllCertificatesSignedWithASpecificPublicKey.h"
#include "support/PollUntil.h"
#include "support/SelfSignedCertificate.h"
#include "support/TempDir.h"
#include "support/WebServiceServer.h"

using testsupport::SelfSignedCertificate;
using Pinning = AcceptAllCertificatesSignedWithASpecificPublicKey;

namespace {

std::string Lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(AcceptAllCertificatesSignedWithASpecificPublicKey, AcceptsExactlyThePinnedKeyInEitherCase) {
    for (auto type : {SelfSignedCertificate::KeyType::Ec, SelfSignedCertificate::KeyType::Rsa}) {
        SCOPED_TRACE(type == SelfSignedCertificate::KeyType::Ec ? "EC" : "RSA");
        // Two certificates of one key type make the "another key" case differ in the key alone,
        // not in the algorithm.
        SelfSignedCertificate cert(type), other(type);
        ASSERT_TRUE(cert.Valid());
        ASSERT_TRUE(other.Valid());
        std::string key = cert.PublicKeyHex();
        std::string mixed = key;
        // Lowers the characters at even positions and leaves the odd ones, so "AB3C" becomes
        // "aB3C".
        for (size_t i = 0; i < mixed.size(); i += 2) mixed[i] = static_cast<char>(std::tolower(mixed[i]));
        struct Case {
            const char* name;
            std::string pinned;
            std::string certificate;
            bool accepted;
        };
        // Cutting two hex digits removes one whole key byte, so a match on a mere prefix would
        // show up here. The empty pin must refuse a valid certificate rather than switch the check
        // off.
        const std::vector<Case> cases = {
            {"upper case", key, cert.Der(), true},
            {"lower case", Lower(key), cert.Der(), true},
            {"mixed case", mixed, cert.Der(), true},
            {"another key", other.PublicKeyHex(), cert.Der(), false},
            {"the key cut short", key.substr(0, key.size() - 2), cert.Der(), false},
            {"nothing pinned", "", cert.Der(), false},
            {"no certificate", key, "not a certificate", false},
            {"a cut certificate", key, cert.Der().substr(0, 100), false},
        };
        for (auto& c : cases) {
            SCOPED_TRACE(c.name);
            Pinning::PUB_KEY = c.pinned;
            Pinning pinning;
            EXPECT_EQ(pinning.ValidateCertificate(c.certificate), c.accepted);
            // The callable from Check() is what a request carries, so it must agree with the
            // direct call.
            EXPECT_EQ(pinning.Check()(c.certificate), c.accepted);
        }
    }
}

// The check as the engine's web requests run it, against a local TLS server.
TEST(AcceptAllCertificatesSignedWithASpecificPublicKey, PinsTheKeyOfARealServer) {
    testsupport::TempDir dir;
    SelfSignedCertificate cert, other;
    cert.WriteFiles(dir.Path());
    testsupport::WebServiceServer server((dir.Path() / "cert.pem").string(), (dir.Path() / "key.pem").string());
    ASSERT_TRUE(server.Listening());
    engine::HttpClient http;
    auto get = [&](const std::string& pinned, const std::string& path) {
        Pinning::PUB_KEY = pinned;
        engine::HttpRequest request;
        request.url = server.BaseUrl() + path;
        request.timeoutSeconds = 10;
        // The temporary Pinning object is gone after this statement, so the callable has to work
        // without it.
        request.certificateCheck = Pinning().Check();
        Pinning::PUB_KEY = "";  // the request keeps the key it was sent with
        auto op = http.Send(std::move(request));
        EXPECT_TRUE(testsupport::PollUntil([&] { return op->IsDone(); }, 10, [&] { http.Poll(); }));
        return op;
    };
    auto refused = get(other.PublicKeyHex(), "/other");
    EXPECT_TRUE(refused->isNetworkError);
    EXPECT_EQ(refused->status, 0);
    auto accepted = get(Lower(cert.PublicKeyHex()), "/pinned");
    EXPECT_EQ(accepted->error, "");
    EXPECT_EQ(accepted->status, 200);
    EXPECT_EQ(accepted->body, "ok");
    // Two requests were sent but one arrived: the refused one ended before its path reached the
    // server, which is why its status stayed 0.
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/pinned");
}

}  // namespace
