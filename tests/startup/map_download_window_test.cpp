// The map download window: its size, speed and progress texts, and the confirm flow.
#include <gtest/gtest.h>

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "startup/MapDownloadWindow.h"
#include "startup/UpdateManager.h"
#include "startup/assets/PackedContent.h"

namespace {

using assettest::Template;

TEST(MapDownloadWindowText, SizesAndSpeeds) {
    EXPECT_EQ(MapDownloadWindow::SizeText(12.5f), "12.50M");
    // Two decimals are kept whatever the size, so a very small one reads as zero.
    EXPECT_EQ(MapDownloadWindow::SizeText(0.004f), "0.00M");
    const struct {
        int speed;
        // 1024 is the first speed shown in megabytes; 1023 is still written in kb, without
        // decimals.
        const char* text;
    } speeds[] = {{2048, "2.0M/s"}, {1024, "1.0M/s"}, {1023, "1023kb/s"}, {900, "900kb/s"}, {0, "0kb/s"}};
    for (const auto& s : speeds) {
        SCOPED_TRACE(s.speed);
        EXPECT_EQ(MapDownloadWindow::SpeedText(s.speed), s.text);
    }
    EXPECT_EQ(MapDownloadWindow::ProgressText(1.5f, 3.0f, 900), "900kb/s(1.50M / 3.00M)");
}

// The window gets no bus messages by itself. ShowAssetUI subscribes the receiver it is given, here
// the fixture, which passes each message on to the window's OnMsg and remembers when that reports
// the end.
class MapDownloadWindowTest : public ::testing::Test, public IMsgReceiver {
protected:
    MapDownloadWindowTest() {
        // Writes one template node as JSON. Components and children come in as JSON already joined
        // by commas, so an empty string gives an empty array.
        auto child = [](const std::string& name, const std::string& components, const std::string& children = "",
                        bool active = true) {
            return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
                   R"(, "components": [)" + components + R"(], "children": [)" + children + "]}";
        };
        const std::string text = R"({"type": "Text"})";
        // The window and the tests find these nodes by name. The title that must end up hidden
        // starts active and the one that must be seen starts inactive, so the test can tell that
        // the window switched them.
        std::string children = child("Image_title_cn", R"({"type": "Image"})") + "," +
                               child("Image_title_en", R"({"type": "Image"})", "", false) + "," +
                               child("Text_size", text) + "," + child("Button_ok", R"({"type": "Button"})") + "," +
                               child("Loading", "", child("Text", text) + "," + child("Slider", R"({"type": "Slider"})"),
                                     false);
        world.Pack({{"Blueprints/DownloadMapWindow.blueprint", Template("DownloadMapWindow", children)}}, world.Streaming());
        world.Start(Brindle::Asset::AssetLoadMode::LocalAssetBundler);
        canvas = &engine::SceneObject::Create("Canvas");
        // The singleton outlasts a test, so a new one keeps an earlier stopDownload out of this
        // one.
        UpdateManager::DestroyInstance();
    }
    // The bus outlives the fixture, so the subscription has to end here, or a later Fire would
    // reach a destroyed receiver.
    ~MapDownloadWindowTest() override { MsgDispatcher::GetInstance().UnSubscribe(this); }
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override {
        // Stays true once set, and the short circuit means that the window gets no further
        // messages after the end.
        finished = finished || window.OnMsg(msgName, args);
        return false;
    }
    // Needs a panel, so ShowAssetUI must have run first. The path is relative to the panel.
    engine::SceneObject& Child(const char* path) {
        auto* t = window.m_uiPanel->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }

    // Declared before the window and so destroyed after it: the window's reference to its panel
    // goes while the engine is still there.
    assettest::PackedWorld world;
    engine::SceneObject* canvas = nullptr;
    MapDownloadWindow window;
    bool finished = false;
};

TEST_F(MapDownloadWindowTest, ShowsTheSizeThenTheProgressOnceConfirmed) {
    window.ShowAssetUI(12.5f, this);
    ASSERT_TRUE(window.m_uiPanel);
    EXPECT_EQ(window.m_uiPanel->transform().Parent(), &canvas->transform());
    EXPECT_EQ(Child("Text_size").GetComponent<engine::Text>()->text, "12.50M");
    EXPECT_FALSE(Child("Image_title_cn").ActiveSelf());  // the game speaks English
    EXPECT_TRUE(Child("Image_title_en").ActiveSelf());
    EXPECT_TRUE(MsgDispatcher::GetInstance().Check(GameEvents::Msg_DownloadProgress, this));
    EXPECT_TRUE(MsgDispatcher::GetInstance().Check(GameEvents::Msg_DownloadFinish, this));

    // Set first so that the click has something to change: starting the downloads clears it.
    UpdateManager::Instance().stopDownload = true;
    Child("Button_ok").GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(UpdateManager::Instance().stopDownload);  // the downloads were started
    EXPECT_FALSE(Child("Button_ok").ActiveSelf());
    EXPECT_TRUE(Child("Loading").ActiveSelf());

    const struct {
        double cur, total;
        int speed;
        const char* text;
        float slider;
    } steps[] = {
        {1.5, 3.0, 2048, "2.0M/s(1.50M / 3.00M)", 0.5f},
        {3.25, 3.0, 900, "900kb/s(3.00M / 3.00M)", 1.0f},  // above the total: shown as full
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        // The amounts travel as doubles and the speed as an int. The slider takes done over total,
        // so 1.5 of 3.0 gives 0.5.
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_DownloadProgress,
                                          {std::string("tips"), s.cur, s.total, s.speed});
        EXPECT_EQ(Child("Loading/Text").GetComponent<engine::Text>()->text, s.text);
        EXPECT_FLOAT_EQ(Child("Loading/Slider").GetComponent<engine::Slider>()->value, s.slider);
    }
    // The unpacker's one-argument progress leaves the window as it is.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_DownloadProgress, {std::string("Unpacking Assets...(1/2)")});
    EXPECT_EQ(Child("Loading/Text").GetComponent<engine::Text>()->text, "900kb/s(3.00M / 3.00M)");
    EXPECT_FALSE(finished);
    // The window reports the end even though the argument is false.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_DownloadFinish, {false});
    EXPECT_TRUE(finished);
}

TEST_F(MapDownloadWindowTest, AWindowLeftFromAnEarlierSwitchIsResetToItsConfirmState) {
    window.ShowAssetUI(1, this);
    engine::SceneObject* first = window.m_uiPanel.Get();
    Child("Button_ok").GetComponent<engine::Button>()->onClick.Invoke();
    // Drops the subscriptions of the first showing, so the last check proves that ShowAssetUI
    // subscribes again for a window it reuses.
    MsgDispatcher::GetInstance().UnSubscribe(this);

    // The nearest float lies slightly above 2.345, so two decimals give 2.35.
    window.ShowAssetUI(2.345f, this);
    EXPECT_EQ(window.m_uiPanel.Get(), first);
    EXPECT_TRUE(Child("Button_ok").ActiveSelf());
    EXPECT_FALSE(Child("Loading").ActiveSelf());
    EXPECT_EQ(Child("Text_size").GetComponent<engine::Text>()->text, "2.35M");
    EXPECT_TRUE(MsgDispatcher::GetInstance().Check(GameEvents::Msg_DownloadFinish, this));

    // Gone with its scene: the next switch makes a new one.
    engine::SceneObject::Destroy(first);
    // The old panel goes by the end of this frame, which leaves the window's reference empty; only
    // then does ShowAssetUI have to make a new one.
    world.Step();
    window.ShowAssetUI(1, this);
    ASSERT_TRUE(window.m_uiPanel);
    EXPECT_NE(window.m_uiPanel.Get(), first);
}

}  // namespace
