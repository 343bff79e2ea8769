#pragma once
// A second way to show what a card box gave: the cards fly one by one out of the opened gift
// box into a grid of up to twelve slots, turn over, and the view closes with the card trail.
// The opener provides the "Ccool" object with the gift box and its effects.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class OpenBoxParent : public engine::Component {
public:
    static constexpr int kSlots = 12;
    static constexpr float kFlyGap = 0.5f;
    static constexpr float kFlight = 0.5f;
    // The request whose answer leaves the shop open.
    static constexpr char kTaskPointReward[] = "706e";

    engine::Ref<engine::Button> BackBtn;
    engine::Ref<engine::SceneObject> ItemParent;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::SceneObject> NumBG;
    engine::Ref<engine::Text> Num;

    // The local (x, y) of the grid's slots; the last three also give the x of an incomplete
    // last line's items.
    float intArray[kSlots][2] = {};

    // The presentation running: the entries in the order of their keys, the next item's
    // number (from 1) and slot (from 0), and the request answered.
    std::vector<std::pair<std::string, int>> received;
    int num = 1;
    int m_index = 0;
    std::string msg;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init() {}
    // The animated presentation; obj is not used.
    void SetItemView(const std::string& item_data, engine::SceneObject* obj, const std::string& msg);
    // The plain presentation: one tile per entry under the grid, no animation, no closing.
    void SetItemView(const std::string& item_data);
    void BackOnClick();

    // The tiles made so far, in order.
    const std::vector<engine::Ref<engine::SceneObject>>& Tiles() const { return tiles_; }

private:
    bool Parse(const std::string& item_data);
    engine::SceneObject* MakeTile(engine::Transform* parent, const std::pair<std::string, int>& entry);
    void FlyNext();
    void Finish();

    std::vector<engine::Ref<engine::SceneObject>> tiles_;
    int shown_ = 0;
    int backListener_ = -1;
};
