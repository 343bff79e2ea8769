// The patch start: a bundle "dll" is used only when its signature verifies, and even then no
// downloaded code runs; a second start does nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "startup/HotManager.h"
#include "startup/assets/PackedContent.h"
#include "support/SigningKey.h"

namespace {

using assettest::PackedWorld;
using Brindle::Asset::AssetLoadMode;

class HotManagerTest : public ::testing::Test {
protected:
    // The key is static, so one set by a test would still be there for the next.
    ~HotManagerTest() override { HotManager::PatchPublicKey.clear(); }
    // Packs a patch bundle into the streaming folder and returns the bundle file's path.
    std::string PackPatch() {
        // The lengths of the two contents matter: "assembly bytes" is 14 bytes and "symbols" is 7,
        // the numbers expected in the log below.
        world.Pack({{"Dlls/dll/DyncDll.bytes", "assembly bytes"}, {"Dlls/dll/PyncDll.bytes", "symbols"}},
                   world.Streaming());
        return world.Streaming() + "/Android/dlls/dll";
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is written before
        // the caller goes on. Binary mode keeps signature bytes free of newline translation.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& path) { return testsupport::ReadFile(path); }

    PackedWorld world;
};

TEST_F(HotManagerTest, WithoutABundleTheGameRunsAsShippedAndASecondStartDoesNothing) {
    // Unrelated content is packed, so that only the patch bundle is absent.
    world.Pack({{"Excel/ExcelAsset/Config.csv", "id,deploy\n3,600\n"}}, world.Streaming());
    world.Start(AssetLoadMode::LocalAssetBundler);
    HotManager::Instance().Init();
    EXPECT_TRUE(HotManager::Instance().Started());
    EXPECT_FALSE(HotManager::Instance().Verified());
    EXPECT_TRUE(world.Log().Contains("no patch bundle"));
    // Emptied so that the last check sees only what the second Init logs; the first has already
    // written "no patch bundle".
    world.Log().Clear();
    HotManager::Instance().Init();
    EXPECT_FALSE(world.Log().Contains("patch"));
}

TEST_F(HotManagerTest, OnlyABundleSignedWithThePatchKeyIsUsedAndNothingInItRuns) {
    auto key = testsupport::SigningKey::Generate("ED25519");
    auto other = testsupport::SigningKey::Generate("ED25519");
    ASSERT_TRUE(key.Valid() && other.Valid());
    const std::string bundle = PackPatch();
    world.Start(AssetLoadMode::LocalAssetBundler);
    HotManager::PatchPublicKey = key.PublicPem();

    const struct {
        const char* what;
        std::function<void()> sign;
        bool used;
    } cases[] = {
        {"no signature", [&] { std::filesystem::remove(bundle + ".sig"); }, false},
        {"another key", [&] { WriteFile(bundle + ".sig", other.Sign(ReadFile(bundle))); }, false},
        {"the patch key", [&] { WriteFile(bundle + ".sig", key.Sign(ReadFile(bundle))); }, true},
    };
    // The bundle's bytes stay the same throughout. Only the .sig file beside it changes, so the
    // signature alone decides each outcome.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A started manager ignores a further Init, so each case needs a new instance. The cache
        // is dropped too, so that nothing loaded for the case before is used again.
        HotManager::DestroyInstance();
        Brindle::Asset::AssetManager::Instance().RemoveCache();
        c.sign();
        world.Log().Clear();
        HotManager::Instance().Init();
        EXPECT_EQ(HotManager::Instance().Verified(), c.used);
        // Compares whole entries, since a text as short as "dll" could also be part of another
        // message, such as a path.
        auto line = [&](const std::string& text) {
            for (const auto& e : world.Log().Entries())
                if (e.text == text) return true;
            return false;
        };
        EXPECT_EQ(line("dll"), c.used);
        EXPECT_EQ(line("pdb"), c.used);
        EXPECT_EQ(world.Log().Contains("MemoryStream=14 bytes&MemoryStreamp=7 bytes"), c.used);
        EXPECT_EQ(world.Log().Contains("downloaded code is not run"), c.used);
        if (!c.used) {
            EXPECT_TRUE(world.Log().Contains("not signed with the patch key"));
        }
    }
}

}  // namespace
