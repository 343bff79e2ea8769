// The model folder browser: folders and model templates read from the model folder, refused
// folder names, first-level rows, unfolding into sub-rows, the folder path a row reports, and
// the thumbnails of a chosen folder.
#include <gtest/gtest.h>

#include <fstream>

#include "devtools/CheckGravity.h"
#include "devtools/ItemAction.h"
#include "devtools/ReadResources.h"
#include "devtools/UIGeneralFloder.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/devtools/PlaceSceneFixture.h"
#include "world/Model.h"

namespace {

using engine::SceneObject;
using placescenetest::PlaceSceneTest;

// Gives one "object name:folder name" string per live row, in child order. A row already marked
// for destruction may still hang under the content, so it is skipped; otherwise a list that has
// just been replaced would show old and new rows together. A live row without an ItemAction would
// be dereferenced as null here.
std::vector<std::string> RowNames(const engine::Transform& content) {
    std::vector<std::string> out;
    for (int i = 0; i < content.ChildCount(); ++i) {
        SceneObject& row = content.GetChild(i)->gameObject();
        if (row.IsDestroying()) continue;
        out.push_back(row.Name() + ":" + row.GetComponent<ItemAction>()->GetFloderName());
    }
    return out;
}

// Sub-rows hang under the content of the row's own BlueprintScroll, not under the row itself. The
// test also calls this for a folded row, so the lookup has to reach a scroll object that is
// inactive.
engine::Transform& SubContent(SceneObject& row) {
    return row.transform().Find("BlueprintScroll")->gameObject().GetComponent<engine::ScrollRect>()->content->transform();
}

std::string SwitchText(SceneObject& row) {
    return row.transform().Find("Btn_switch/Text")->gameObject().GetComponent<engine::Text>()->text;
}

TEST_F(PlaceSceneTest, FoldersAreListedAndMadeWhenMissing) {
    Start();
    Folder("A");
    // Creates B and B1 in one go. Listing the root below must still give just A and B, because a
    // read covers a single level.
    Folder("B/B1");
    engine::LogCapture log;
    EXPECT_EQ(ReadResources::ReadGeneralFloder(""), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(log.Count("读取文件夹:A的资源"), 1u);
    EXPECT_EQ(log.Count("读取文件夹:B的资源"), 1u);
    EXPECT_EQ(ReadResources::ReadGeneralFloder("B"), std::vector<std::string>{"B1"});

    // Reading a folder that does not exist returns an empty list but also creates the folder, so
    // the read has a side effect on the disk.
    EXPECT_TRUE(ReadResources::ReadGeneralFloder("C").empty());
    EXPECT_TRUE(log.Contains("not exit:" + dir.Str() + "/Model/C/   create..."));
    EXPECT_TRUE(engine::Files::IsDirectory(dir.Str() + "/Model/C"));
}

TEST_F(PlaceSceneTest, FolderNamesThatLeaveTheModelFolderAreRefused) {
    Start();
    // Covers parent steps, an absolute path, an empty part in the middle or at the end, and a
    // backslash. "A/.." would end up inside the model folder again and is refused all the same.
    for (const char* name : {"..", "A/..", "../A", "/tmp", "A//B", "A\\B", "A/"}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        EXPECT_TRUE(ReadResources::ReadGeneralFloder(name).empty());
        EXPECT_TRUE(ReadResources::ReadFiles(name).empty());
        // An empty list could also mean an empty or missing folder, so the log is what proves the
        // refusal: one line from each of the two readers makes 2.
        EXPECT_EQ(log.Count("refused folder name"), 2u);
    }
    EXPECT_TRUE(ReadResources::IsConfinedFolder("A/B1"));
}

TEST_F(PlaceSceneTest, AFoldersTemplatesAreReadAndAMissingFolderIsReported) {
    Start();
    Folder("chairs", {"chair01", "chair02"});
    // A file with another extension is passed over, while the template that cannot be parsed is
    // named in the log. Neither stops the two good ones from loading, hence a size of 2.
    std::ofstream(dir.Str() + "/Model/chairs/chair03.FBX") << "not ours";
    std::ofstream(dir.Str() + "/Model/chairs/broken.blueprint") << "{";
    engine::LogCapture log;
    const auto templates = ReadResources::ReadFiles("chairs");
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[0]->Name(), "chair01");
    EXPECT_EQ(templates[1]->Name(), "chair02");
    EXPECT_FALSE(templates[0]->ActiveInHierarchy());
    EXPECT_TRUE(log.Contains("broken.blueprint"));

    EXPECT_TRUE(ReadResources::ReadFiles("tables").empty());
    // The capture was opened before the first read, so this single warning is the total for both
    // reads, the broken template included.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("not exit:" + dir.Str() + "/Model/tables/"));
}

TEST_F(PlaceSceneTest, TopFoldersMakeRowsThatUnfoldIntoSubRowsAndReportTheirPath) {
    // The folders go on disk before Start(), unlike in the reader tests above, so that they exist
    // when the browser's rows are made.
    Folder("A/A1");
    Folder("A/A2");
    Folder("B");
    Start();
    Button("Btn_edit");  // the panel shows, and its rows start
    // The controller wired the browser once the templates had loaded.
    engine::Transform& top = *Find("Canvas/GeneralFloder").transform().Find("Viewport/Content");
    EXPECT_EQ(RowNames(top), (std::vector<std::string>{"item_01_First:A", "item_01_First:B"}));
    SceneObject& a = top.GetChild(0)->gameObject();
    SceneObject& b = top.GetChild(1)->gameObject();
    // The switch button is hidden even though A has sub-folders, so the test calls the switch
    // listener directly instead of clicking.
    EXPECT_FALSE(a.transform().Find("Btn_switch")->gameObject().ActiveSelf());

    std::vector<std::string> chosen;
    browser->SetReceiveFloderItemBtnCallback([&chosen](const std::string& path, const CreateBlueprintCallback&) {
        chosen.push_back(path);
    });
    a.GetComponent<ItemAction>()->SwitchBtnListener();
    world.Step();
    EXPECT_EQ(RowNames(SubContent(a)), (std::vector<std::string>{"item_01_Second:A1", "item_01_Second:A2"}));
    EXPECT_EQ(SwitchText(a), "-");
    EXPECT_TRUE(a.transform().Find("BlueprintScroll")->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(a.GetComponent<engine::RectTransform>()->sizeDelta.y, 240);

    // A sub-row reports the outer row's folder, "/" and its own; the rows made before the
    // handler changed (A, by the controller's wiring) keep the handler they were given.
    SceneObject& a1 = SubContent(a).GetChild(0)->gameObject();
    a1.transform().Find("Btn_floder")->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    a.transform().Find("Btn_floder")->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(chosen, std::vector<std::string>{"A/A1"});
    a.GetComponent<ItemAction>()->SetFloderBtnCallback([&chosen](const std::string& path, const CreateBlueprintCallback&) {
        chosen.push_back(path);
    });
    a.transform().Find("Btn_floder")->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(chosen, (std::vector<std::string>{"A/A1", "A"}));

    // B has no sub-folders: only the switch texts change, A's sub-rows stay.
    b.GetComponent<ItemAction>()->SwitchBtnListener();
    world.Step();
    EXPECT_EQ(SwitchText(b), "-");
    EXPECT_EQ(RowNames(SubContent(a)).size(), 2u);

    // Folding A back.
    a.GetComponent<ItemAction>()->SwitchBtnListener();
    EXPECT_EQ(SwitchText(a), "+");
    EXPECT_FALSE(a.transform().Find("BlueprintScroll")->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(a.GetComponent<engine::RectTransform>()->sizeDelta.y, 40);

    // A new unfold with sub-folders replaces every earlier sub-row.
    Folder("B/B1");
    // B was left marked as unfolded by its earlier switch, though it had nothing to show. Without
    // this reset the next switch would fold it instead of looking for sub-folders.
    b.GetComponent<ItemAction>()->unfold = false;
    b.GetComponent<ItemAction>()->SwitchBtnListener();
    world.Step();
    EXPECT_TRUE(RowNames(SubContent(a)).empty());
    EXPECT_EQ(RowNames(SubContent(b)), std::vector<std::string>{"item_01_Second:B1"});
}

TEST_F(PlaceSceneTest, AChosenFolderShowsItsModelsAsThumbnails) {
    Folder("chairs", {"chair01", "chair02"});
    Start();
    Button("Btn_edit");
    engine::Transform& top = *Find("Canvas/GeneralFloder").transform().Find("Viewport/Content");
    ASSERT_EQ(top.ChildCount(), 1);
    auto& row = *top.GetChild(0)->gameObject().GetComponent<ItemAction>();
    row.FloderBtnListener();
    world.Step();
    const auto list = ModelList();
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(row.blueprintBtnList.size(), 2u);
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i]->Name(), "Item(Clone)");
        // The item has a child of its own at index 0; the model is added behind it at index 1.
        ASSERT_EQ(list[i]->transform().ChildCount(), 2);
        SceneObject& model = list[i]->transform().GetChild(1)->gameObject();
        // The row's list and the thumbnail panel refer to the same objects, not to separate
        // copies.
        EXPECT_EQ(&model, row.blueprintBtnList[i].Get());
        // The displayed scale and the StartScale kept on the Model component differ, 1 against 3,
        // so neither can stand in for the other.
        EXPECT_EQ(model.transform().LocalScale(), (engine::Vector3{1, 1, 1}));
        EXPECT_EQ(model.GetComponent<Model>()->StartScale, (engine::Vector3{3, 3, 3}));
        EXPECT_TRUE(model.GetComponent<engine::MeshCollider>()->convex);
        EXPECT_NE(model.GetComponent<CheckGravity>(), nullptr);
        EXPECT_EQ(model.Layer(), 5);
    }
    // A second choice replaces the thumbnails; an empty list changes nothing.
    row.FloderBtnListener();
    world.Step();
    // Still 2 and not 4: the earlier thumbnails are gone once the world has stepped.
    EXPECT_EQ(ModelList().size(), 2u);
    BlueprintList none;
    row.CreateBlueprints(&none);
    row.CreateBlueprints(nullptr);
    world.Step();
    EXPECT_EQ(ModelList().size(), 2u);
}

}  // namespace
