/*
 * Presents the cards a box gave, in one of two ways chosen by the SetItemView overload. The longer
 * one schedules a flight per card and then a closing step, all driven by timed callbacks that
 * share the num and m_index counters. The shorter one places all tiles in the grid at once and
 * waits for the back button. Both read the cards through Parse and build tiles through MakeTile.
 */
#include "staff/OpenBoxParent.h"

#include <nlohmann/json.hpp>

#include "core/GameConfigs.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "hud/ServiceUpManage.h"
#include "shop/Shop.h"
#include "staff/OpenBoxItem.h"
#include "startup/assets/AssetManager.h"

ENGINE_COMPONENT(OpenBoxParent, FIELD(BackBtn), FIELD(ItemParent), FIELD(Icon), FIELD(NumBG), FIELD(Num));

namespace {

constexpr char kScreen[] = "OpenBoxParent";
constexpr engine::Vector3 kTileStart{539, -353, 0};

// The first nine places form three lines of three. The last three also supply the x values for
// centring an incomplete line: -23 for one tile, -178 and 132 for two.
constexpr float kGrid[OpenBoxParent::kSlots][2] = {
    {-333, 271},  {-23, 271},  {287, 271},  {-333, -115}, {-23, -115},  {287, -115},
    {-333, -501}, {-23, -501}, {287, -501}, {-23, -371},  {-178, -371}, {132, -371},
};

void Play(const char* key) {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioPlay(std::string(key));
}

// Looks an effect up by name under the scene object "Ccool". The result may be null, so callers
// check it.
engine::Transform* Effect(const char* name) {
    engine::SceneObject* ccool = engine::SceneObject::Find("Ccool");
    engine::Transform* t = ccool ? ccool->transform().Find(name) : nullptr;
    if (!t) engine::Log::Warning(std::string(kScreen) + ": no Ccool/" + name);
    return t;
}

}  // namespace

// FlyNext overwrites x values to centre the last line, so each view works on its own copy of the
// constant grid.
void OpenBoxParent::Awake() {
    for (int i = 0; i < kSlots; ++i) intArray[i][0] = kGrid[i][0], intArray[i][1] = kGrid[i][1];
}

void OpenBoxParent::Start() {
    engine::Button* back = BackBtn.Get();
    if (!back) return;
    engine::Ref<OpenBoxParent> self(this);
    backListener_ = back->onClick.AddListener([self] {
        if (OpenBoxParent* view = self.Get()) view->BackOnClick();
    });
    // Only the animated presentation closes the view.
    back->interactable = false;
}

void OpenBoxParent::OnDestroy() {
    if (engine::Button* b = BackBtn.Get(); b && backListener_ >= 0) b->onClick.RemoveListener(backListener_);
    backListener_ = -1;
}

// Replaces the list in received with the entries of the JSON object; on failure the list is left
// empty. ordered_json keeps the keys in the order of the text, which is the order the tiles appear
// in.
bool OpenBoxParent::Parse(const std::string& item_data) {
    received.clear();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const auto doc = nlohmann::ordered_json::parse(item_data, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warning(std::string(kScreen) + ": the cards received are not a JSON object");
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_number_integer()) {
            engine::Log::Warning(std::string(kScreen) + ": the count of card item " + key + " is not a whole number");
            // Only the faulty entry is dropped; the rest of the cards are still shown.
            continue;
        }
        received.emplace_back(key, value.get<int>());
    }
    return true;
}

// Creates and fills one tile and records it in tiles_. Null means no template was found; a tile
// whose template lacks the OpenBoxItem component is still returned, just unfilled.
engine::SceneObject* OpenBoxParent::MakeTile(engine::Transform* parent, const std::pair<std::string, int>& entry) {
    engine::SceneObject* tile = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("OpenBoxItem"));
    if (!tile) {
        engine::Log::Error(std::string(kScreen) + ": no OpenBoxItem template");
        return nullptr;
    }
    if (parent) tile->transform().SetParent(parent, false);
    tiles_.emplace_back(tile);
    if (OpenBoxItem* item = tile->GetComponent<OpenBoxItem>()) item->SetItemView(entry.first, entry.second, num);
    else engine::Log::Error(std::string(kScreen) + ": the OpenBoxItem template has no OpenBoxItem");
    return tile;
}

// The animated presentation. It returns at once, with only the callbacks scheduled. The result of
// Parse isn't needed: with nothing received no card flies and the view still finishes.
void OpenBoxParent::SetItemView(const std::string& item_data, engine::SceneObject*, const std::string& answered) {
    msg = answered;
    num = 1;
    m_index = 0;
    Parse(item_data);
    engine::Log::Info("mms=============111111===" + msg);
    if (static_cast<int>(received.size()) > kSlots) {
        std::string rest;
        for (size_t i = kSlots; i < received.size(); ++i) rest += (rest.empty() ? "" : ", ") + received[i].first;
        engine::Log::Warning(std::string(kScreen) + ": the grid has " + std::to_string(kSlots) +
                             " slots; not shown: " + rest);
        // Each flight needs a slot in the grid, so extra entries are cut here and shown_ never
        // exceeds kSlots.
        received.resize(kSlots);
    }
    shown_ = static_cast<int>(received.size());

    // Timed calls tied to the view: none runs once it is gone.
    engine::Ref<engine::Object> target(&gameObject());
    engine::Ref<OpenBoxParent> self(this);
    for (int k = 1; k <= shown_; ++k)
        engine::Tweens::Sequence()
            .InsertCallback(kFlyGap * k, [self] {
                if (OpenBoxParent* view = self.Get()) view->FlyNext();
            })
            .SetTarget(target);
    // The end is scheduled separately from the flights: five cards finish after 0.6 * 5 + 1 = 4
    // seconds, none after 1 second.
    engine::Tweens::Sequence()
        .InsertCallback(0.6f * shown_ + 1, [self] {
            if (OpenBoxParent* view = self.Get()) view->Finish();
        })
        .SetTarget(target);
}

// Launches the next card. num is its number counted from 1 and m_index its slot counted from 0;
// both move on by one per call, so call order alone decides which card goes where.
void OpenBoxParent::FlyNext() {
    const int n = shown_;
    if (num > n || m_index >= kSlots) return;
    const auto& entry = received[num - 1];
    engine::Transform* grid = ItemParent ? &ItemParent->transform() : nullptr;
    // Flying tiles hang two levels above the grid object, so their target positions are local to
    // that ancestor.
    engine::Transform* parent = grid && grid->Parent() ? grid->Parent()->Parent() : nullptr;
    if (!parent) engine::Log::Warning(std::string(kScreen) + ": the grid has no parent to fly in");

    // Centre an incomplete last line: two items take the x of rows 10 and 11, one that of row 9.
    if (n % 3 == 2 && num == n - 1 && m_index + 1 < kSlots) {
        intArray[m_index][0] = intArray[10][0];
        intArray[m_index + 1][0] = intArray[11][0];
    } else if (n % 3 == 1 && num == n) {
        intArray[m_index][0] = intArray[9][0];
    }
    // The last card is leaving, so the box effects are hidden and the trail is moved aside until
    // Finish uses it.
    if (num == n) {
        if (engine::Transform* box = Effect("UI_lihe(Clone)")) box->gameObject().SetActive(false);
        if (engine::Transform* chest = Effect("EFF_baoxiang(Clone)")) chest->gameObject().SetActive(false);
        if (engine::Transform* trail = Effect("EFF_kapai_tuowei(Clone)")) trail->SetLocalPosition({100, 0, 0});
    }

    engine::SceneObject* tile = MakeTile(parent, entry);
    ++num;
    // A failed tile still uses up its number and slot, so the cards after it keep their places.
    if (tile) {
        engine::Transform& t = tile->transform();
        t.SetLocalPosition(kTileStart);
        Play("uiCard_fly");
        t.SetLocalScale({0.1f, 0.1f, 0.1f});
        engine::Tweens::LocalMove(t, {intArray[m_index][0], intArray[m_index][1], 0}, kFlight);
        engine::Ref<engine::SceneObject> tileRef(tile);
        // The tile grows in 0.25 s, then turns over by passing through x scale 0 to -1 in 0.1 s
        // and back in 0.15 s. The card back is destroyed between the two turns, so the front is
        // what turns into view.
        engine::Tweens::Sequence()
            .Append(engine::Tweens::Scale(t, engine::Vector3{1, 1, 1}, 0.25f))
            .Append(engine::Tweens::Scale(t, engine::Vector3{-1, 1, 1}, 0.1f))
            .AppendCallback([tileRef] {
                engine::SceneObject* o = tileRef.Get();
                if (engine::Transform* back = o ? o->transform().Find("Image") : nullptr)
                    engine::SceneObject::Destroy(&back->gameObject());
            })
            .Append(engine::Tweens::Scale(t, engine::Vector3{1, 1, 1}, 0.15f))
            .SetTarget(engine::Ref<engine::Object>(tile));
    }
    ++m_index;
}

// Ends the animated presentation: closes the view, closes the shop unless the cards came as a task
// point reward, and sends the trail off.
void OpenBoxParent::Finish() {
    engine::SceneObject::Destroy(&gameObject());
    Play("uiCard_get");
    if (msg != kTaskPointReward)
        if (engine::SceneObject* page = engine::SceneObject::Find("shop(Clone)"))
            if (Shop* shop = page->GetComponent<Shop>()) shop->BackOnClick();
    engine::Transform* trail = Effect("EFF_kapai_tuowei(Clone)");
    if (!trail) return;
    trail->SetLocalPosition({0, 8, 0});
    // The closing move outlives this view, so its callback holds a Ref to Ccool itself and
    // destroys it, with the effects under it, once the trail arrives.
    engine::Ref<engine::SceneObject> ccool(engine::SceneObject::Find("Ccool"));
    engine::Tweens::LocalMove(*trail, {5, 0, 0}, 1).OnComplete([ccool] {
        if (engine::SceneObject* o = ccool.Get()) engine::SceneObject::Destroy(o);
    });
}

// The still presentation: tiles go straight into ItemParent without flights, timers or the slot
// limit. Without ItemParent they are still made, but get no parent.
void OpenBoxParent::SetItemView(const std::string& item_data) {
    if (!Parse(item_data)) return;
    engine::Transform* grid = ItemParent ? &ItemParent->transform() : nullptr;
    if (!grid) engine::Log::Warning(std::string(kScreen) + ": no ItemParent");
    for (const auto& entry : received) MakeTile(grid, entry);
}

void OpenBoxParent::BackOnClick() { engine::SceneObject::Destroy(&gameObject()); }
