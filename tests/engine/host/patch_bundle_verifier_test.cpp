/*
 * Checks that a patch bundle is accepted only with a matching Ed25519 signature, and that each
 * refusal logs its own reason. One good bundle, key and signature are built first, and each
 * refused case then spoils one of them. The reasons matter as much as the result, because several
 * faults would otherwise look alike.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <string>
#include <vector>

#include "support/SigningKey.h"
#include "support/TempDir.h"
#include "engine/core/Log.h"
#include "engine/host/PatchBundleVerifier.h"

using engine::LogCapture;
using engine::PatchBundleVerifier;

namespace {

using Key = testsupport::SigningKey;

TEST(PatchBundleVerifier, RefusesAllButAGoodSignatureAndNamesTheReason) {
    Key key = Key::Generate("ED25519");
    Key otherKey = Key::Generate("ED25519");
    // A readable public key of the wrong type, so the refusal must come from checking the kind of
    // key and not from parsing.
    Key ecKey = Key::Generate("EC", "P-256");
    ASSERT_TRUE(key.Valid() && otherKey.Valid() && ecKey.Valid());

    // Zero bytes inside, as an assembly has: nothing may stop at the first one.
    std::string bundle("DyncDll\0PyncDll\0", 16);
    // 31 is odd, so the pattern runs through all 256 byte values, 16 times over. With the 16 bytes
    // above, the bundle has the 4112 bytes the log text names.
    for (int i = 0; i < 4096; ++i) bundle += static_cast<char>(i * 31 % 256);
    const std::string signature = key.Sign(bundle);
    ASSERT_EQ(signature.size(), 64u);

    std::string tampered = bundle;
    // Flips a single bit and leaves the length alone.
    tampered[100] ^= 0x01;
    const std::string truncated = bundle.substr(0, bundle.size() - 1);

    testsupport::TempDir dir;
    const std::string keyFile = dir.Write("keys/patch.pub.pem", key.PublicPem()).string();
    const std::string pem = key.PublicPem();

    struct Case {
        const char* name;
        // Either the PEM text itself or the path of a file holding it.
        std::string keySetting;
        std::string bundle;
        // An empty signature is reported as unsigned, while one of 63 bytes is malformed, as
        // Ed25519 signatures have 64.
        std::string signature;
        bool accepted;
        std::string logText;
    };
    const std::vector<Case> cases = {
        {"accepted, key as PEM text", pem, bundle, signature, true, "patch bundle accepted (4112 bytes)"},
        {"accepted, key from a file", keyFile, bundle, signature, true, "patch bundle accepted"},
        {"unsigned", pem, bundle, "", false, "unsigned bundle"},
        {"signed with another key", pem, bundle, otherKey.Sign(bundle), false, "signature does not match"},
        {"tampered byte", pem, tampered, signature, false, "signature does not match"},
        {"truncated bundle", pem, truncated, signature, false, "signature does not match"},
        {"empty bundle", pem, "", signature, false, "empty bundle"},
        {"truncated signature", pem, bundle, signature.substr(0, 63), false, "malformed signature (63 bytes"},
        {"empty key", "", bundle, signature, false, "no verifying key is set"},
        {"missing key file", dir.Str() + "/absent.pem", bundle, signature, false, "key file cannot be read"},
        {"garbage key", "-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n", bundle, signature,
         false, "verifying key unreadable"},
        {"key of another kind", ecKey.PublicPem(), bundle, signature, false, "not an Ed25519 key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, made before the verifier, so the warning count covers this
        // case alone.
        LogCapture log;
        PatchBundleVerifier verifier(c.keySetting);
        EXPECT_EQ(verifier.Verify(c.bundle, c.signature), c.accepted);
        EXPECT_TRUE(log.Contains(c.logText));
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_TRUE(log.Contains("patch bundle refused: "));
        }
    }
}

}  // namespace
