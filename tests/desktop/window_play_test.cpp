// Map 1 played in the window as a person would: the game started offline the way the
// executable starts it, in a window on a virtual X server, on the virtual clock. After a game
// hour the picture shows the money figures, the characters and no colour that swamps it; the
// main screen's bottom row fits the window at the sizes a phone has; and a tap on each active
// button of the main screen, one after another through the window, leaves the game running.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/Palette.h"
#include "desktop/Window.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "desktop/FrameDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "startup/TestLauncher.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "tests/desktop/OffscreenTarget.h"
#include "tests/desktop/ScreenshotFile.h"
#include "world/DataManager.h"

namespace {

using desktop::Palette;
using desktoptest::Pixel;

constexpr double kFrame = 1.0 / 32;
// The game clock runs two game minutes a second.
constexpr double kGameHour = 30;

using Shot = desktoptest::ScreenshotFile;

// The game as the executable runs it, offline, shown in a window of the screen's size.
class PlayedInTheWindow : public ::testing::Test {
protected:
    testsupport::VirtualDisplay display{2400, 2400};  // room for a 1080 x 1920 window unscaled
    testsupport::TempDir dir;
    engine::LogCapture log;
    std::unique_ptr<desktop::Window> window;
    std::unique_ptr<engine::Engine> eng;

    void SetUp() override {
        if (!display.Ok()) {
            if (testsupport::VirtualDisplay::Required()) FAIL() << "no virtual X server: " << display.Error();
            GTEST_SKIP() << "no virtual X server: " << display.Error();
        }
        testsupport::VirtualDisplay::IgnoreWindowLibraryLeaks();
        engine::Log::SetStderr(false);
    }
    void TearDown() override {
        DataManager::DestroyInstance();
        eng.reset();
        window.reset();
        engine::BuiltinResources::Close();
    }

    // Starts the game at the screen size and runs it until the main screen shows.
    void Start(int width, int height) {
        engine::EngineSettings s;
        s.applicationData = dir.Str() + "/app";
        s.streamingAssets = dir.Str() + "/streaming";
        s.persistentData = dir.Str() + "/data";
        s.temporaryCache = dir.Str() + "/cache";
        s.preferencesFile = s.persistentData + "/prefs.json";
        std::filesystem::create_directories(s.persistentData);
        engine::ContentPacker::Options o;
        o.contentDir = std::string(RESORT_SOURCE_DIR) + "/content";
        o.outDir = s.streamingAssets;
        o.builtinFile = dir.Str() + "/builtin.bundle";
        auto report = engine::ContentPacker::Pack(o);
        ASSERT_TRUE(report.ok) << report.error;
        TestLauncher::Overrides.offline = true;
        TestLauncher::Overrides.mode = Brindle::Asset::AssetLoadMode::LocalAssetBundler;
        engine::Screen::SetSize(width, height);
        window = std::make_unique<desktop::Window>();
        std::string why;
        ASSERT_TRUE(window->Open("resort", width, height, why)) << why;
        ASSERT_EQ(engine::Screen::Width(), width);
        ASSERT_EQ(engine::Screen::Height(), height);
        window->SetSpriteFolder(s.streamingAssets + "/Sprites");
        eng = std::make_unique<engine::Engine>(s);
        ASSERT_TRUE(engine::BuiltinResources::Open(o.builtinFile));
        ASSERT_TRUE(eng->Scenes().LoadScene("Loading"));
        // Events each frame; the picture only when a test takes it (drawing every frame of a
        // game hour would only cost time).
        eng->AddHook(engine::FramePhase::FrameStart, [this] { window->PumpEvents(*eng); });
        for (int f = 0; f < 60 * 32 && !Figure("GreenBackSumText"); ++f) eng->Step(kFrame);
        ASSERT_NE(Figure("GreenBackSumText"), nullptr) << "the main screen did not show within a minute";
    }
    void Run(double seconds) { eng->RunFor(seconds, kFrame); }

    static engine::Text* Figure(const std::string& name) {
        engine::SceneObject* o = engine::SceneObject::Find(name);
        return o && o->ActiveInHierarchy() ? o->GetComponent<engine::Text>() : nullptr;
    }
    std::string TakeShot(const std::string& name) {
        std::string file = (dir.Path() / name).string();
        EXPECT_TRUE(window->SaveScreenshot(file));
        return file;
    }
    // The buttons of the main screen that a finger can press now.
    static std::vector<engine::Button*> ActiveButtons(const std::string& under) {
        std::vector<engine::Button*> out;
        engine::SceneObject* root = engine::SceneObject::Find(under);
        if (!root) return out;
        for (engine::Button* b : root->GetComponentsInChildren<engine::Button>())
            if (b->gameObject().ActiveInHierarchy() && b->IsActiveAndEnabled() && b->interactable) out.push_back(b);
        return out;
    }
    void Click(float x, float y) {
        SDL_Window* shown = nullptr;
        for (Uint32 id = 1; id < 8 && !shown; ++id) shown = SDL_GetWindowFromID(id);
        ASSERT_NE(shown, nullptr);
        // Window pixels are screen pixels here (the window is at the screen's size), from the top.
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(engine::Screen::Height() - y);
            e.button.windowID = SDL_GetWindowID(shown);
            SDL_PushEvent(&e);
            eng->Step(kFrame);
        }
    }
    // Error lines, but those of a page whose template does not ship yet.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : log.Entries()) {
            if (e.level != engine::LogLevel::Error) continue;
            const bool unbuiltPage = e.text.find("cannot be opened") != std::string::npos ||
                                     e.text.find("load bundle error") != std::string::npos;
            if (!unbuiltPage) out.push_back(e.text);
        }
        return out;
    }
};

// Pixels in a box whose colour is near the text's own colour and far from what is around.
int TextPixels(const Shot& shot, const engine::Rect& r, engine::Color ink) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(shot.Height(), int(r.y + r.height)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(shot.Width(), int(r.x + r.width)); ++x)
            n += shot.At(x, y).Near(ink, 24);
    return n;
}

// The colour most pixels of a box have.
Pixel Dominant(const Shot& shot, const engine::Rect& r) {
    std::map<unsigned, int> counts;
    for (int y = std::max(0, int(r.y)); y < std::min(shot.Height(), int(r.y + r.height)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(shot.Width(), int(r.x + r.width)); ++x) {
            Pixel p = shot.At(x, y);
            ++counts[(unsigned(p.r) << 16) | (unsigned(p.g) << 8) | unsigned(p.b)];
        }
    unsigned best = 0;
    int most = -1;
    for (auto& [c, n] : counts)
        if (n > most) most = n, best = c;
    return {int(best >> 16), int((best >> 8) & 255), int(best & 255)};
}

// Separate blobs of the characters' colours: each character shape is one.
int CharacterShapes(const Shot& shot) {
    std::vector<engine::Color> colours;
    for (auto k : {Palette::CharacterKind::Guest, Palette::CharacterKind::Staff, Palette::CharacterKind::Vehicle})
        colours.push_back(Palette::CharacterColor(k));
    const int w = shot.Width(), h = shot.Height();
    std::vector<char> seen(size_t(w) * h, 0);
    auto lit = [&](int x, int y) {
        for (engine::Color c : colours)
            if (shot.At(x, y).Near(c)) return true;
        return false;
    };
    int shapes = 0;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[size_t(y) * w + x] || !lit(x, y)) continue;
            int size = 0;
            stack.push_back({x, y});
            seen[size_t(y) * w + x] = 1;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                ++size;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    int nx = px + dx, ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[size_t(ny) * w + nx] || !lit(nx, ny)) continue;
                    seen[size_t(ny) * w + nx] = 1;
                    stack.push_back({nx, ny});
                }
            }
            shapes += size >= 8;  // at least the inside of a 6-pixel shape
        }
    return shapes;
}

TEST_F(PlayedInTheWindow, AfterAGameHourTheFiguresShowAndNoColourSwampsThePicture) {
    Start(1080, 1920);
    if (HasFatalFailure()) return;
    Run(kGameHour);
    Shot shot(TakeShot("hour.png"));
    ASSERT_TRUE(shot.Ok()) << IMG_GetError();
    ASSERT_EQ(shot.Width(), 1080);
    ASSERT_EQ(shot.Height(), 1920);

    for (const char* name : {"GreenBackSumText", "DiamondSumText", "GoldText"}) {
        SCOPED_TRACE(name);
        engine::Text* figure = Figure(name);
        ASSERT_NE(figure, nullptr);
        EXPECT_FALSE(figure->text.empty());
        EXPECT_GT(TextPixels(shot, figure->ScreenRect(), figure->color), 30) << "the figure's text in its colour";
        // Text pixels only count where the box behind them is drawn in another colour.
        const engine::SceneObject* box = figure->gameObject().ParentObject();
        ASSERT_NE(box, nullptr);
        const Pixel ground = Dominant(shot, engine::RectTransform::ScreenRectOf(*box));
        EXPECT_FALSE(ground.Near(figure->color, 24)) << "the box is drawn in the text's own colour";
    }
    std::map<unsigned, int> colours;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            Pixel p = shot.At(x, y);
            ++colours[(unsigned(p.r) << 16) | (unsigned(p.g) << 8) | unsigned(p.b)];
        }
    int most = 0;
    for (auto& [c, n] : colours) most = std::max(most, n);
    EXPECT_LE(most, shot.Width() * shot.Height() / 2) << "one colour covers half the window";
}

// An offline start plays on the shipped start state, map 1's first regions built and staffed.
TEST_F(PlayedInTheWindow, AfterAGameHourTenCharactersShow) {
    Start(1080, 1920);
    if (HasFatalFailure()) return;
    Run(kGameHour);
    Shot shot(TakeShot("characters.png"));
    ASSERT_TRUE(shot.Ok()) << IMG_GetError();
    // How many characters the game has and how many the camera frames, for the message.
    std::set<const engine::SceneObject*> characters;
    for (engine::Renderer* r : desktop::FrameDrawer::WorldRenderers())
        if (const engine::SceneObject* c = desktop::FrameDrawer::CharacterOf(r->gameObject())) characters.insert(c);
    int walking = static_cast<int>(characters.size()), framed = 0;
    for (const engine::SceneObject* c : characters)
        if (engine::Camera* cam = engine::Camera::Main()) {
            engine::Vector3 p = cam->WorldToScreenPoint(c->transform().Position());
            framed += p.z > 0 && p.x >= 0 && p.y >= 0 && p.x < shot.Width() && p.y < shot.Height();
        }
    EXPECT_GE(CharacterShapes(shot), 10) << "characters on screen; " << walking << " characters, " << framed
                                         << " of them inside the camera's view";
}

// The bottom row of the main screen lies inside the window at a phone's sizes, half and whole.
TEST_F(PlayedInTheWindow, TheBottomRowFitsTheWindowAtPhoneSizes) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        if (eng) {
            // One run per size: the same window resized to the next.
            SDL_Window* shown = nullptr;
            for (Uint32 id = 1; id < 8 && !shown; ++id) shown = SDL_GetWindowFromID(id);
            ASSERT_NE(shown, nullptr);
            SDL_SetWindowSize(shown, w, h);
            for (int i = 0; i < 100 && engine::Screen::Width() != w; ++i) {
                SDL_PumpEvents();
                eng->Step(kFrame);
            }
            ASSERT_EQ(engine::Screen::Width(), w);
            ASSERT_EQ(engine::Screen::Height(), h);
            Run(1);
        } else {
            Start(w, h);
            if (HasFatalFailure()) return;
        }
        std::vector<engine::Button*> row = ActiveButtons("RightLowerInterface");
        ASSERT_GE(row.size(), 4u) << "the bottom row's buttons";
        for (engine::Button* b : row) {
            SCOPED_TRACE(b->gameObject().Name());
            const engine::Rect r = b->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, w);
            EXPECT_LE(r.y + r.height, h);
        }
    }
}

TEST_F(PlayedInTheWindow, ATapOnEveryActiveButtonLeavesTheGameRunning) {
    Start(1080, 1920);
    if (HasFatalFailure()) return;
    Run(2);
    const std::vector<std::string> before = Errors();
    std::vector<std::string> names;
    engine::SceneObject* row = engine::SceneObject::Find("RightLowerInterface");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->ParentObject(), nullptr);
    for (engine::Button* b : ActiveButtons(row->ParentObject()->Name())) names.push_back(b->gameObject().Name());
    ASSERT_GE(names.size(), 8u) << "the main screen's buttons";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::SceneObject* o = engine::SceneObject::Find(name);
        // A page opened by an earlier tap may cover it or have hidden it; the next tap closes it.
        if (!o || !o->ActiveInHierarchy()) continue;
        const engine::Rect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
        Click(r.x + r.width / 2, r.y + r.height / 2);
        Run(1);
        Click(4, engine::Screen::Height() / 2.0f);  // beside the pages: closes what opened
        Run(1);
        ASSERT_FALSE(eng->QuitRequested());
    }
    Run(5);
    EXPECT_FALSE(eng->QuitRequested());
    const std::vector<std::string> after = Errors();
    std::string added;
    for (size_t i = before.size(); i < after.size(); ++i) added += after[i] + "\n";
    EXPECT_EQ(added, "") << "error lines after the taps";
    EXPECT_TRUE(Figure("GreenBackSumText") != nullptr) << "the main screen still shows";
}

}  // namespace
