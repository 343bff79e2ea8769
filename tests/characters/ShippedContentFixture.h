#pragma once
// Character tests on the shipped content, packed as the build packs it: the built-ins (the
// animator controllers) open and the tables loaded from the packed content.
#include <gtest/gtest.h>

#include <string>

#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "engine/assets/BuiltinResources.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "support/ShippedContent.h"
#include "tests/characters/CharactersFixture.h"

namespace charactertest {

class ShippedContentTest : public CharactersTest {
protected:
    ShippedContentTest() {
        using Brindle::Asset::AssetLoadMode;
        GameConfigs::ResetForTests();
        Brindle::Asset::AssetBundleLoader::ResetManifestForTests();
        Manager::ExcelDataHelper::DestroyInstance();
        const std::string builtin = world.Dir().Str() + "/builtin.bundle";
        auto report = testsupport::PackShippedContent(world.Dir().Str() + "/streaming", builtin);
        EXPECT_TRUE(report.ok) << report.error;
        EXPECT_TRUE(engine::BuiltinResources::Open(builtin));
        GameConfigs::LoadAssetMode = AssetLoadMode::LocalAssetBundler;
        Brindle::Asset::AssetManager::Instance().InitMode(AssetLoadMode::LocalAssetBundler, -120, 100);
        Manager::ExcelDataHelper::Instance().LoadExcelAsset();
    }
};

}  // namespace charactertest
