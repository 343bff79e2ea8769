/*
 * Exercises the loading of the Excel tables from packed bundles, from the pack on disk to a cell
 * read through LocalizationManager. Each test packs CSV files into the streaming or download
 * folder, starts the asset manager in a load mode and then asks for one cell, which makes the
 * tables load on demand. Loaded tables and cached assets both persist between look-ups, so a test
 * that wants a fresh load must drop them first.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "core/LocalizationManager.h"
#include "startup/assets/AssetManager.h"
#include "startup/assets/PackedContent.h"

using assettest::Files;
using assettest::PackedWorld;
using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;
using Manager::ExcelDataHelper;

namespace {

// The ConnectFail text is the cell that differs between packs, so reading it tells which copy was
// loaded. One file ends its lines with CR LF and the other with LF, which puts both endings
// through the parser.
Files Tables(const std::string& connectFail) {
    return {
        {"Excel/ExcelAsset/UILanguage.csv",
         "id,name,English,Chinese\r\n1,ConnectFail," + connectFail + ",连接失败\r\n2,noText,No,否\r\n"},
        {"Excel/ExcelAsset/Config.csv", "id,deploy\n3,600\n4,1800\n5,30\n"},
    };
}

struct TableAssetLoad : ::testing::Test {
    PackedWorld world;
    // Finds the row by its name column, not by id, and returns the text in the current language's
    // column, here English.
    static std::string ConnectFail() {
        return LocalizationManager::Instance().GetExcelValue("UILanguage", "name", "ConnectFail");
    }
};

}  // namespace

TEST_F(TableAssetLoad, PackedCopyInTheLocalBundleMode) {
    world.Pack(Tables("Connection failed"), world.Streaming());
    world.Start(AssetLoadMode::LocalAssetBundler);
    EXPECT_EQ(ConnectFail(), "Connection failed");
    auto& tables = ExcelDataHelper::Instance();
    ASSERT_NE(tables.excelData(), nullptr);
    EXPECT_EQ(tables.excelData()->DataArray.size(), 2u);
    EXPECT_EQ(tables.GetValue("Config", "5", "deploy"), "30");
    const RowData* row = tables.GetRow("UILanguage", "2");
    ASSERT_NE(row, nullptr);
    // The table name is the file name without folder and extension.
    EXPECT_EQ(row->fileName, "UILanguage");
    // Columns keep the order of the header line, and the last one carries no trailing carriage
    // return.
    EXPECT_EQ(row->keyList, (std::vector<std::string>{"id", "name", "English", "Chinese"}));
    EXPECT_NE(AssetManager::Instance().queryCache(GameConfigs::GetExcelPath("ExcelAsset")), nullptr);
}

TEST_F(TableAssetLoad, DownloadsFirstThenThePackedCopy) {
    world.Pack(Tables("packed"), world.Streaming());
    world.Pack(Tables("downloaded"), world.Download());
    world.Start(AssetLoadMode::AssetBundler);
    EXPECT_EQ(ConnectFail(), "downloaded");
    // The loaded tables would otherwise go on answering with the downloaded text.
    ExcelDataHelper::DestroyInstance();

    std::filesystem::remove_all(world.Download());
    // The asset cache is a second layer: the downloaded asset could still be found there after its
    // file is gone.
    AssetManager::Instance().RemoveCache();
    EXPECT_EQ(ConnectFail(), "packed");
    // Cached under the download folder's path, where a later update puts the file.
    const std::string path = GameConfigs::GetExcelPath("ExcelAsset");
    // A find from the back that may start at position 0 alone tests for a prefix.
    EXPECT_EQ(path.rfind(GameConfigs::LocalABRootPath(), 0), 0u);
    EXPECT_NE(AssetManager::Instance().queryCache(path), nullptr);
}

TEST_F(TableAssetLoad, ReloadReadsTheUpdatedFileAndKeepsRowsHandedOut) {
    world.Pack(Tables("first"), world.Download());
    world.Start(AssetLoadMode::AssetBundler);
    auto& tables = ExcelDataHelper::Instance();
    // This pointer is held across the reload and must stay readable, with its old text, after new
    // tables have replaced the old.
    const RowData* before = tables.GetRow("UILanguage", "1");
    ASSERT_NE(before, nullptr);

    world.Pack(Tables("second"), world.Download());
    // No cache is cleared by the test here; the reload itself has to get past the cached asset.
    tables.ReloadAsset();
    EXPECT_EQ(ConnectFail(), "second");
    EXPECT_EQ(*before->GetValue("English"), "first");
}

TEST_F(TableAssetLoad, MissingAssetIsLoggedAndAFailedReloadKeepsTheTables) {
    world.Start(AssetLoadMode::LocalAssetBundler);
    world.Log().Clear();
    EXPECT_EQ(ConnectFail(), "");
    EXPECT_TRUE(world.Log().Contains("the table asset could not be loaded from " + GameConfigs::GetExcelPath("ExcelAsset")));
    EXPECT_TRUE(world.Log().Contains("table is null  ==== fileName = UILanguage"));
    // Gives up the instance whose load failed, so the next look-up starts a new load.
    ExcelDataHelper::DestroyInstance();

    world.Pack(Tables("kept"), world.Download());
    world.Start(AssetLoadMode::AssetBundler);
    EXPECT_EQ(ConnectFail(), "kept");
    // With the file gone the reload has nothing to read, and the tables already in memory must
    // survive it.
    std::filesystem::remove_all(world.Download());
    ExcelDataHelper::Instance().ReloadAsset();
    EXPECT_EQ(ConnectFail(), "kept");
}
