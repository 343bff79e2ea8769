// The login screen: the panels it shows for what the bus announces, its progress texts and
// bars, and the yes/no account dialog.
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/SceneObject.h"
#include "startup/LoginSystemInterface.h"
#include "startup/LoginWindow.h"
#include "support/World.h"

namespace {

// Builds the login screen by hand: the panels, texts and sliders as scene objects, then a window
// component wired to them. The raw pointers only serve to read results; the scene owns the
// objects.
class LoginWindowTest : public ::testing::Test {
protected:
    LoginWindowTest() {
        screen = &engine::SceneObject::Create("LoginWindow");
        // Without a parent given, the child goes directly under the screen.
        auto child = [&](const char* name, engine::SceneObject* parent = nullptr) -> engine::SceneObject& {
            return engine::SceneObject::Create(name, &(parent ? parent : screen)->transform());
        };
        login = &child("LoginPanel");
        download = &child("DownloadPanel");
        loading = &child("LoadingPanel");
        // These two start inactive, so a test that finds one active knows that an announcement
        // opened it.
        download->SetActive(false);
        loading->SetActive(false);
        tips = &child("Tips", download).AddComponent<engine::Text>();
        progress = &child("Progress", download).AddComponent<engine::Text>();
        bar = &child("Bar", download).AddComponent<engine::Slider>();
        loadBar = &child("LoadBar", loading).AddComponent<engine::Slider>();
        percent = &child("Percent", loading).AddComponent<engine::Text>();
        // Unlike the other texts, this one is not set in any field below, so the window has to
        // find it by itself. Its name is what tells it apart.
        unpack = &child("Text_unPackTips").AddComponent<engine::Text>();
        // The fields are set before the component wakes, as a template does.
        auto window = std::make_unique<LoginWindow>();
        window->m_loginPanel = engine::Ref<engine::SceneObject>(login);
        window->m_downloadPanel = engine::Ref<engine::SceneObject>(download);
        window->m_downloadTips = engine::Ref<engine::Text>(tips);
        window->m_downloadProgress = engine::Ref<engine::Text>(progress);
        window->m_downloadSlider = engine::Ref<engine::Slider>(bar);
        window->m_loadingPanel = engine::Ref<engine::SceneObject>(loading);
        window->m_loadingSlider = engine::Ref<engine::Slider>(loadBar);
        window->m_loadingProgress = engine::Ref<engine::Text>(percent);
        // Taken before the move below, which empties the local pointer and makes the screen the
        // owner.
        this->window = window.get();
        screen->AddComponent(std::move(window));
    }
    // std::any keeps the exact type, so texts are wrapped as std::string by the callers; a bare
    // literal would arrive as const char* and not match a cast to std::string.
    void Fire(const char* msg, std::vector<std::any> args = {}) { MsgDispatcher::GetInstance().Fire(msg, args); }

    testsupport::World world;
    engine::SceneObject* screen = nullptr;
    engine::SceneObject *login = nullptr, *download = nullptr, *loading = nullptr;
    engine::Text *tips = nullptr, *progress = nullptr, *percent = nullptr, *unpack = nullptr;
    engine::Slider *bar = nullptr, *loadBar = nullptr;
    LoginWindow* window = nullptr;
};

TEST(LoginWindowText, DownloadProgress) {
    const struct {
        float done, total;
        int speed;
        const char* text;
    } cases[] = {
        {3.5f, 10, 1536, "1.5M/s(3.50M / 10.00M)"},
        {1, 10, 800, "800kb/s(1.00M / 10.00M)"},
        {1, 10, 1024, "1.0M/s(1.00M / 10.00M)"},
        {12.3f, 10, 0, "0kb/s(10.00M / 10.00M)"},
    };
    // From 1024 up the speed is divided by 1024 and shown with one decimal, so 1536 gives 1.5M/s;
    // below that it stays a whole number of kb. An amount above the total is cut to it, so 12.3 of
    // 10 reads 10.00M.
    for (const auto& c : cases) EXPECT_EQ(LoginWindow::DownloadProgressText(c.done, c.total, c.speed), c.text);
}

TEST_F(LoginWindowTest, PanelsFollowTheAnnouncements) {
    // A single argument is a finished text: it goes into the progress line as it is and the tips
    // line is hidden.
    Fire(GameEvents::Msg_DownloadProgress, {std::string("unpacking 3/10")});
    EXPECT_TRUE(download->ActiveSelf());
    EXPECT_FALSE(tips->gameObject().ActiveSelf());
    EXPECT_EQ(progress->text, "unpacking 3/10");

    // Four arguments are the tip, the amount done, the total and the speed. The amounts arrive as
    // strings here, and 12.3 of 10 is cut to the total, which puts the bar at 1.
    Fire(GameEvents::Msg_DownloadProgress, {std::string("Downloading"), std::string("12.3"), std::string("10"), 2048});
    EXPECT_TRUE(tips->gameObject().ActiveSelf());
    EXPECT_EQ(tips->text, "Downloading");
    EXPECT_EQ(progress->text, "2.0M/s(10.00M / 10.00M)");
    EXPECT_FLOAT_EQ(bar->value, 1);

    Fire(GameEvents::Msg_Login, {true});
    EXPECT_FALSE(login->ActiveSelf());

    Fire(GameEvents::Msg_DownloadFinish, {true});
    EXPECT_TRUE(loading->ActiveSelf());
    EXPECT_FALSE(download->ActiveSelf());
    EXPECT_TRUE(unpack->gameObject().ActiveSelf());
    // After the downloads, update texts and progress change nothing.
    Fire(GameEvents::Msg_DownloadProgress, {std::string("late")});
    Fire(GameEvents::Msg_ShowLoadingContent, {std::string("late")});
    EXPECT_EQ(progress->text, "2.0M/s(10.00M / 10.00M)");
    EXPECT_FALSE(download->ActiveSelf());

    // The percentage is cut, not rounded: 2 of 3 is 66.67 and shows 66%, while the bar keeps the
    // full fraction.
    for (auto [loaded, shown] : {std::pair{1, "33%"}, {2, "66%"}, {3, "100%"}}) {
        Fire(GameEvents::Msg_LoadingProgress, {loaded, 3});
        EXPECT_EQ(percent->text, shown);
        EXPECT_FLOAT_EQ(loadBar->value, static_cast<float>(loaded) / 3.f);
    }
    // With nothing to load there is nothing to divide by, and the window shows the work as done.
    Fire(GameEvents::Msg_LoadingProgress, {0, 0});
    EXPECT_EQ(percent->text, "100%");
}

TEST_F(LoginWindowTest, UnpackNoticeHidesWhenUnpackingEnds) {
    // The message carries no arguments; the notice is the window's own text.
    Fire(GameEvents::Msg_ShowUnpackTips);
    EXPECT_TRUE(unpack->gameObject().ActiveSelf());
    EXPECT_EQ(unpack->text, "Resources are currently being loaded, not downloading, and do not consume data.");
    Fire(GameEvents::msg_UnpackFinish);
    EXPECT_FALSE(unpack->gameObject().ActiveSelf());
}

TEST(LoginSystemInterfaceTest, AnswersReachTheOwnerAndThePagesFollowTheQuestion) {
    testsupport::World world;
    auto& dialog = engine::SceneObject::Create("loginSystemInterface");
    auto& ui = dialog.AddComponent<LoginSystemInterface>();
    std::vector<engine::SceneObject*> pages;
    // The order counts, because the dialog picks pages by index: 1 is opened by the first frame
    // and 2 by SetItemInterfaceOpen(false).
    for (const char* name : {"GameCenter", "GooglePlay", "SignOut"}) {
        auto& page = engine::SceneObject::Create(name, &dialog.transform());
        ui.itemPage.emplace_back(&page.AddComponent<engine::RectTransform>());
        page.SetActive(false);
        pages.push_back(&page);
    }
    auto& yes = engine::SceneObject::Create("Yes", &dialog.transform()).AddComponent<engine::Button>();
    ui.yesButton = engine::Ref<engine::Button>(&yes);
    // The pages and the button are set before this frame, in which the dialog opens page 1 and
    // then hides itself. ActiveSelf reads a page's own switch, so the page counts as active under
    // a hidden dialog.
    world.Step();
    EXPECT_FALSE(dialog.ActiveSelf());  // hidden after its first frame
    EXPECT_TRUE(pages[1]->ActiveSelf());

    // Asking a new question shows the dialog again and closes the page of the one before.
    ui.SetItemInterfaceOpen(false);
    EXPECT_TRUE(dialog.ActiveSelf());
    EXPECT_FALSE(pages[1]->ActiveSelf());
    EXPECT_TRUE(pages[2]->ActiveSelf());

    std::vector<bool> answers;
    ui.selectOnClick = [&](bool yesAnswer) { answers.push_back(yesAnswer); };
    // One click gives exactly one answer, then closes the dialog and its pages, so the next
    // question starts with none open.
    yes.Click();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(dialog.ActiveSelf());
    for (auto* p : pages) EXPECT_FALSE(p->ActiveSelf());
}

}  // namespace
