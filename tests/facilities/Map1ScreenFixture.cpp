/*
 * Brings map 1 up over the scripted server and plays it with injected pointer input. LoadScreen
 * comes first; the other steps work on the screen it leaves. Server traffic is awaited on the wall
 * clock without frames, and a frame is stepped once lines are queued, so a slow machine does not
 * use up game time. Requests are counted from the server's own record and answers from the
 * recorded bus messages, and TakeInAnswer holds both against a count the caller knows from before.
 */
#include "tests/facilities/Map1ScreenFixture.h"

#include <memory>

#include "facilities/GoodsAttribute.h"
#include "facilities/GoodsProperty.h"
#include "startup/platform/AdManager.h"

namespace map1test {

Map1Screen::Map1Screen() = default;

Map1Screen::~Map1Screen() {
    // Both instances are static and would carry this test's screen into the next one.
    ServiceUpManage::instance.Reset();
    UiMainInterface::instance.Reset();
}

ServiceUpManage* Map1Screen::LoadScreen() {
    engine::Screen::SetSize(1080, 1920);
    // Scripted before the load, because loading the map sends this request.
    server.Reply("703d", {{"a00a", "28733", "0", "0"}});
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    if (!LoadMap1(bus)) return nullptr;
    ServiceUpManage* hud = nullptr;
    if (!world.StepUntil([&] {
            hud = ServiceUpManage::instance.Get();
            return hud && hud->uiMainInterface && hud->isKeyDown;
        }, 10))
        return nullptr;
    // The map's load request holds the spinner over the screen until its answer is in; on a
    // loaded machine it can come after the first frames.
    if (!TakeInAnswer("703d", 0)) return nullptr;
    world.Step(3);
    return hud;
}

engine::DesktopHost& Map1Screen::HostPlayingAdvertisements() {
    auto bridge = std::make_unique<engine::DesktopHost>();
    engine::DesktopHost& host = *bridge;
    // Ownership goes to the bridge here, so the reference taken above is what the rest of the
    // method works with.
    engine::HostBridge::SetCurrent(std::move(bridge));
    host.SetDefaultAnswer("AdButton", engine::DesktopHost::Answer{"AdButtonCallBack", "0"});
    AdManager& ads = engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
    engine::SceneObject::KeepAcrossLoads(&ads.gameObject());
    ads.EnableTradPlus = false;
    return host;
}

// Press and release fall in separate frames, so each gets a world step of its own.
void Map1Screen::Tap(engine::Vector2 at) {
    engine::InputInjector::PointerMove(at);
    engine::InputInjector::PointerDown(at);
    world.Step();
    engine::InputInjector::PointerUp(at);
    world.Step();
}

engine::Vector2 Map1Screen::Centre(const engine::RectTransform& rt) {
    const engine::Rect r = rt.ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// A null or hidden button gives false without a recorded failure, so callers have to check the
// result; a covered one also records what lies on top.
bool Map1Screen::TapButton(const engine::Button* button) {
    if (!button || !button->gameObject().ActiveInHierarchy()) return false;
    const engine::Vector2 at = Centre(*button->GetComponent<engine::RectTransform>());
    const auto hits = engine::EventSystem::RaycastAll(at);
    // The topmost hit may be a child of the button, such as its label; anything outside its
    // hierarchy would take the tap instead.
    if (hits.empty() || !hits.front()->gameObject().transform().IsChildOf(&button->transform())) {
        const engine::SceneObject* top = hits.empty() ? nullptr : &hits.front()->gameObject();
        ADD_FAILURE() << "hit " << (top ? top->Name() + " under " + (top->ParentObject() ? top->ParentObject()->Name() : std::string()) : std::string("nothing"))
                      << " at " << at.x << "," << at.y;
        return false;
    }
    Tap(at);
    return true;
}

std::vector<std::vector<std::string>> Map1Screen::ReceivedOf(const std::string& id) const {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : server.Received())
        if (!r.empty() && r[0] == id) out.push_back(r);
    return out;
}

size_t Map1Screen::Received(const std::string& id) const { return ReceivedOf(id).size(); }

std::vector<std::string> Map1Screen::Last(const std::string& id) const {
    const auto all = ReceivedOf(id);
    return all.empty() ? std::vector<std::string>{} : all.back();
}

size_t Map1Screen::Answered(const std::string& id) const {
    size_t n = 0;
    for (const auto& e : returns.entries) {
        // The pointer form of any_cast gives null for an argument that is not a string, so such an
        // entry counts as nothing instead of throwing.
        const std::string* answered = e.args.empty() ? nullptr : std::any_cast<std::string>(&e.args[0]);
        n += answered && *answered == id;
    }
    return n;
}

// The same count is held against requests and answers, so earlier requests of this id must all
// have been answered: with before = 1 it waits for the second request, then for the second answer.
bool Map1Screen::TakeInAnswer(const std::string& id, size_t before) {
    if (!testsupport::PollUntil([&] { return Received(id) > before; }, 10)) return false;
    for (int batch = 0; batch < 20 && Answered(id) == before; ++batch) {
        if (!testsupport::PollUntil([&] { return Answered(id) > before || socket->QueuedLines() > 0; }, 10))
            return false;
        if (Answered(id) == before) world.Step();
    }
    return Answered(id) > before;
}

bool Map1Screen::TakeInUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 50 && !done(); ++i) {
        // When nothing arrives in time the loop ends, and done is asked once more for the result.
        if (!testsupport::PollUntil([&] { return socket->QueuedLines() > 0; }, 10)) break;
        world.Step();
    }
    return done();
}

std::optional<engine::Vector2> Map1Screen::RegionOnScreen(const std::string& name) {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return std::nullopt;
    // Only these layers stop the ray, but an object on any of them hides a region behind it at
    // that point.
    const int mask = engine::Layers::GetMask("Region", "Water", "CarAndBoat");
    // The points are absolute pixels, 41 rows of 26 at steps of 40, and do not scale with the
    // screen size.
    for (float y = 200; y <= 1800; y += 40)
        for (float x = 40; x <= 1040; x += 40) {
            const auto hit = engine::Physics::Raycast(cam->ScreenPointToRay(engine::Vector2{x, y}), 1000, mask);
            if (!hit || !hit->object || hit->object->Name() != name) continue;
            // The pointer has to be moved and a frame run before the UI can be asked about this
            // point, so a search moves the pointer and lets game time pass.
            engine::InputInjector::PointerMove({x, y});
            world.Step();
            if (!engine::EventSystem::IsPointerOverUI()) return engine::Vector2{x, y};
        }
    return std::nullopt;
}

void Map1Screen::RaiseTheKitchen(ServiceUpManage& hud, GoodsProperty*& panel, GoodsAttribute*& kitchen) {
    // A failed ASSERT returns from here at once. The outputs are cleared first and set only at the
    // end, so the caller gets both or neither.
    panel = nullptr;
    kitchen = nullptr;
    const std::optional<engine::Vector2> restaurant = RegionOnScreen("restaurant");
    ASSERT_TRUE(restaurant) << "the restaurant is not on the screen";
    Tap(*restaurant);
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud.goodsProperty); }, 5));
    GoodsProperty* shown = hud.goodsProperty.Get();
    ASSERT_EQ(shown->GetAreaId(), 104);
    world.Seconds(0.3);
    ASSERT_TRUE(TapButton(shown->serviceButton.Get()));
    world.Seconds(0.3);
    auto* slot = shown->contentTf->transform().GetChild(0)->gameObject().GetComponent<GoodsAttribute>();
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->CurLevel(), 1);
    server.Reply("7022", {{"a023", "28706", "104", "10400", "2"}});
    ASSERT_TRUE(TapButton(shown->levelUpButton.Get()));
    // The 0 takes this to be the first 7022 request of the test.
    ASSERT_TRUE(TakeInAnswer("7022", 0));
    panel = shown;
    kitchen = slot;
}

}  // namespace map1test
