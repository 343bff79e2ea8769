#pragma once
// The card dispatch page: map buttons choose the sending map, the places show what runs where,
// the details panel picks an option and two cards, the receive panel recalls or collects. The
// page sends the three dispatch requests and redraws only from the player state, which the
// server's pushes change.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/SpriteAtlas.h"
#include "staff/DispatchCard.h"
#include "staff/DispatchReward.h"

namespace engine {
class Button;
class SceneObject;
class Transform;
}  // namespace engine
class DispatchData;

class DispatchPage : public engine::Component {
public:
    static inline engine::Ref<DispatchPage> Instance;
    static constexpr const char* StartRequest = "703B";
    static constexpr const char* RecallRequest = "703A";
    static constexpr const char* ReceiveRequest = "703C";
    static constexpr const char* TooFewCards = "派遣卡牌数量不足";

    std::shared_ptr<engine::SpriteAtlas> dispatchAtlas;
    std::string selectScene;
    std::string selectDispatchPlaceID;
    int selectDispatchRewardID = 0;
    std::vector<DispatchReward> dispatchRewardList;
    std::shared_ptr<DispatchCard> dispatchCard1 = std::make_shared<DispatchCard>();
    std::shared_ptr<DispatchCard> dispatchCard2 = std::make_shared<DispatchCard>();

    // Selects the sending map when sceneID is not empty, then redraws the map buttons and the
    // dispatch places from GlobalDataManater::DispatchDatas.
    void InitSelectSceneDispatchPlace(const std::string& sceneID);

    // The place number of a place id: its second part split at every '0' ("203" gives 3).
    static int PlaceNumber(const std::string& placeId);
    // The map id of a "Scene" key: its second part split at every 'p' ("map2" gives "2").
    static std::string MapIdOfKey(const std::string& mapKey);
    // Whole seconds as hours:minutes:seconds, each at least two digits, hours uncapped.
    static std::string FormatCountdown(float seconds);
    // A duration in seconds as minutes in the general number format (1800 gives "30").
    static std::string Minutes(float seconds);

    // The panels' actions, as their buttons call them.
    void OpenDetails(const std::string& placeName);
    void SelectReward(int index);
    void ChooseCard(const std::shared_ptr<DispatchCard>& card);
    void SendDispatch();
    void CloseDetails();
    void OpenReceive(const std::string& placeName);
    void SendRecall();
    void SendReceive();

    // The remaining seconds of a running place of the sending map; none when not running.
    const float* RemainingTime(const std::string& placeId) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct CardEntry {
        std::shared_ptr<DispatchCard> card;
        engine::Ref<engine::SceneObject> node;
    };
    struct OptionBinding {
        engine::Ref<engine::Button> button;
        int listener = 0;
    };

    engine::Transform* Node(const std::string& path) const;
    void BindPlaces();
    void BuildMapButtons();
    void DrawRecord(engine::Transform& place, const DispatchData& record);
    void FillRewardSlots(engine::Transform& panel, const std::vector<std::pair<std::string, std::string>>& rewards);
    void ShowCardEffects(engine::Transform& icon, const DispatchCard& card);
    void FillSlot(int slot, const std::shared_ptr<DispatchCard>& card);
    void EmptySlot(int slot);
    void ShowTips(const std::string& text);
    void SendPlaceRequest(const char* id);
    void UnbindOptions();
    CardEntry* EntryOf(const std::shared_ptr<DispatchCard>& card);

    std::map<std::string, float> remainTime_;  // by place id
    std::vector<CardEntry> cardEntries_;
    std::vector<OptionBinding> optionBindings_;
    engine::Ref<engine::Button> dispatchButton_;
    int dispatchListener_ = 0;
};
