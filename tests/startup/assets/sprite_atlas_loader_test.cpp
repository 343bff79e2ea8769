/*
 * Checks that the engine's requests for sprite atlases are answered from packed content while a
 * loader component is alive, and that no handler is left once its object or the whole engine is
 * gone. The first test packs one atlas, starts the asset manager and then adds the loader; the
 * second ends the world and asks again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/GameConfigs.h"
#include "engine/assets/SpriteAtlasRequests.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "startup/assets/PackedContent.h"
#include "startup/assets/SpriteAtlasLoader.h"

using assettest::PackedWorld;
using Brindle::Asset::AssetLoadMode;

TEST(SpriteAtlasLoader, AnswersLateBoundAtlasRequestsThroughTheAssetManager) {
    PackedWorld w;
    w.Pack({{"Atlas/UI.atlas", R"({"sprites": [{"name": "icon", "size": [64, 32]}]})"}}, w.Streaming());
    auto& m = w.Start(AssetLoadMode::LocalAssetBundler);
    auto& holder = engine::SceneObject::Create("SpriteAtlasLoader");
    holder.AddComponent<Brindle::Asset::SpriteAtlasLoader>();
    EXPECT_TRUE(holder.GetScene()->IsPersistent());
    ASSERT_TRUE(engine::SpriteAtlasRequests::HasHandler());

    struct Case {
        const char* tag;
        bool found;
    } cases[] = {{"UI", true}, {"Missing", false}};
    // A tag that is not packed must still be answered: one call with an empty pointer.
    for (auto& c : cases) {
        SCOPED_TRACE(c.tag);
        int calls = 0;
        std::shared_ptr<engine::SpriteAtlas> atlas;
        EXPECT_TRUE(engine::SpriteAtlasRequests::Request(c.tag, [&](std::shared_ptr<engine::SpriteAtlas> a) {
            ++calls;
            atlas = a;
        }));
        EXPECT_EQ(calls, 1);  // at once, not in a later frame
        EXPECT_EQ(static_cast<bool>(atlas), c.found);
        EXPECT_TRUE(w.Log().Contains(std::string("图集名：") + c.tag));
        if (atlas) {
            EXPECT_TRUE(atlas->GetSprite("icon").has_value());
        }
    }
    // The atlas stays in the manager's cache under the path that its tag gives.
    EXPECT_NE(m.queryCache(GameConfigs::GetSpriteAtlasPath("UI")), nullptr);

    // Gone with its object: the engine no longer asks it.
    engine::SceneObject::Destroy(&holder);
    // One frame runs between Destroy and the check, so the test does not claim that the handler
    // goes any sooner.
    w.Step();
    EXPECT_FALSE(engine::SpriteAtlasRequests::HasHandler());
}

TEST(SpriteAtlasLoader, TheHandlerEndsWithTheEngine) {
    {
        // The world needs this inner scope: the check below must run after its destructor.
        PackedWorld w;
        w.Start(AssetLoadMode::LocalAssetBundler);
        engine::SceneObject::Create("SpriteAtlasLoader").AddComponent<Brindle::Asset::SpriteAtlasLoader>();
        ASSERT_TRUE(engine::SpriteAtlasRequests::HasHandler());
    }
    // No engine, no asset manager: a request must find no handler rather than make one.
    EXPECT_FALSE(engine::SpriteAtlasRequests::HasHandler());
}
