/*
 * Brings a HUD to the state where it takes input and lets tests tap at points of the map or the
 * screen. Start has to come first: it makes the HUD, camera, control and layer that the other
 * helpers use. Region places something to tap, ScreenOf turns its position into a pointer
 * position, and Press and Release each run a frame. Pages, PageAt, Alpha and Clicks read the
 * outcome.
 */
#include "tests/hud/HudPagesFixture.h"

namespace hudtest {

// The names are pasted into the JSON unescaped, so they must not contain quotes or backslashes.
std::string PageTemplate(const std::string& root, const std::string& component) {
    return R"({"kind": "template", "root": {"name": ")" + root +
           R"(", "components": [{"type": "RectTransform"}, {"type": ")" + component + R"("}]}})";
}

HudPagesTest::HudPagesTest() = default;

HudPagesTest::~HudPagesTest() { Tutorial::TutorialManager::IsTutorial = false; }

void HudPagesTest::Start(assettest::Files extra) {
    assettest::Files files = ShippedHudFiles();
    for (const char* t : {"Blueprints/selectmapproperty.blueprint", "Blueprints/SelectMapItem.blueprint"})
        files[t] = testsupport::ShippedContent(t);
    // Copied last, so an extra file replaces a shipped one of the same path.
    for (auto& [path, text] : extra) files[path] = text;
    PackHud(files);
    hud = &MakeHud();
    world.Step();
    // The view, the click sound and the earnings template must be there before the map is reported
    // as finished.
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->uiMainInterface) && hud->arrowshotAudio && hud->earningsSumTextPre; }));
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish);
    world.Step();

    engine::Screen::SetSize(1080, 1920);
    cam = engine::Camera::Main();
    cam->transform().SetPosition({0, 50, 0});
    cam->transform().SetEulerAngles({90, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 20;
    // A control in the lower left corner.
    canvas->gameObject().AddComponent<engine::GraphicRaycaster>();
    auto& control = engine::SceneObject::Create("Control", &canvas->transform());
    auto& rt = control.AddComponent<engine::RectTransform>();
    // Anchors and pivot at zero with a size of 200 put kOnControl, at 100, 100, in the middle.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {200, 200};
    control.AddComponent<engine::Image>();
    // A negative number means the layer is not defined yet. Region looks it up by name.
    if (engine::Layers::NameToLayer("Region") < 0) engine::Layers::Define(9, "Region");
}

engine::SceneObject& HudPagesTest::Region(const std::string& name, engine::Vector3 at, const std::string& tag) {
    auto& o = engine::SceneObject::Create(name);
    o.SetTag(tag);
    o.SetLayer(engine::Layers::NameToLayer("Region"));
    o.transform().SetPosition(at);
    // A region at the origin reaches from -2 to 2 in x and z, which leaves the point of Beside
    // free.
    o.AddComponent<engine::BoxCollider>().size = {4, 1, 4};
    return o;
}

engine::Vector2 HudPagesTest::ScreenOf(engine::Vector3 world) const {
    const engine::Vector3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y};
}

engine::Vector2 HudPagesTest::Beside() const { return ScreenOf({-6, 0, 6}); }

void HudPagesTest::Press(engine::Vector2 at) {
    engine::InputInjector::PointerDown(at);
    world.Step();
}

void HudPagesTest::Release(engine::Vector2 at) {
    // Moving first makes a release away from the press a drag.
    engine::InputInjector::PointerMove(at);
    engine::InputInjector::PointerUp(at);
    world.Step();
}

void HudPagesTest::Tap(engine::Vector2 down, engine::Vector2 up) {
    Press(down);
    Release(up);
}

int HudPagesTest::Pages() const { return hud->FunctionInterfaceTf->transform().ChildCount(); }

engine::Transform* HudPagesTest::PageAt(int i) const { return hud->FunctionInterfaceTf->transform().GetChild(i); }

float HudPagesTest::Alpha() const { return hud->canvasGroup->alpha; }

// Counts sources playing the click at this moment, so one that has ended is no longer included.
int HudPagesTest::Clicks() const {
    AudioMannager* audio = AudioMannager::_instacne.Get();
    if (!audio) return 0;
    int n = 0;
    for (const auto& s : audio->audioSourceList)
        if (s && s->isPlaying() && s->clip() == hud->arrowshotAudio) ++n;
    return n;
}

}  // namespace hudtest
