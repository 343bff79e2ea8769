#pragma once
// Map 1 on the screen for the facility tests: taps through the engine's input and the point
// of the screen where a region is hit and no control covers it.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/host/DesktopHost.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "support/BusRecorder.h"
#include "support/PollUntil.h"
#include "tests/world/Map1Fixture.h"

class GoodsAttribute;
class GoodsProperty;

namespace map1test {

class Map1Screen : public Map1World {
protected:
    Map1Screen();
    ~Map1Screen() override;
    // Logs in over the scripted server and loads map 1 on a phone-sized screen; the HUD once it
    // takes taps, or null.
    ServiceUpManage* LoadScreen();
    // Makes current a desktop host that plays every advertisement to its end, and adds the
    // start-up scene's advertisement service (which the map fixture skips), kept across loads,
    // without its second network; call before LoadScreen. The host.
    engine::DesktopHost& HostPlayingAdvertisements();
    void Tap(engine::Vector2 at);
    static engine::Vector2 Centre(const engine::RectTransform& rt);
    // A finger on the middle of a shown button; false when another control is on top there.
    bool TapButton(const engine::Button* button);
    // The requests of one id the server has taken in, in order.
    std::vector<std::vector<std::string>> ReceivedOf(const std::string& id) const;
    size_t Received(const std::string& id) const;
    std::vector<std::string> Last(const std::string& id) const;
    // Answers taken in so far to a request: server returns carrying its id.
    virtual size_t Answered(const std::string& id) const;
    // Waits on the wall clock, without a frame, until the server has the request, then takes
    // in what the server sends, a frame for each batch that has arrived, until the answer is
    // in. A fast server can answer within the frame that sent the request, which then takes
    // the answer in itself; lines of other requests may come first.
    bool TakeInAnswer(const std::string& id, size_t before);
    // Takes in the server's lines as they arrive, one frame for each batch, until `done` holds
    // (at most 50 batches, each waited for on the wall clock without a frame).
    bool TakeInUntil(const std::function<bool()>& done);

    testsupport::BusRecorder returns{GameEvents::Msg_ServerReturn};

    // The first point of a grid over the screen where the region is hit and no control covers it.
    std::optional<engine::Vector2> RegionOnScreen(const std::string& name);
    // Taps the restaurant open, shows its panel's service tab and raises the kitchen (the slot
    // selected first) from level 1 with the server's answer to level 2 taken in; the panel and
    // the kitchen, left null where a step fails the test.
    void RaiseTheKitchen(ServiceUpManage& hud, GoodsProperty*& panel, GoodsAttribute*& kitchen);
};

}  // namespace map1test
