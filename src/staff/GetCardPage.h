#pragma once
// The box opening result page: one tile per card item the server gave, revealed by sealed
// letters that fly to the tiles and open one after another. A tap hurries the reveal; the next
// one closes the page, closes the shop and lights the card button's dot when some card can now
// take its next step.
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/SpriteAtlas.h"
#include "staff/CardInfo.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class GetCardPage : public engine::Component {
public:
    // The page made last; never cleared.
    static inline engine::Ref<GetCardPage> Instance;

    static constexpr float kFirstWait = 2.5f;
    static constexpr float kLetterFlight = 0.4f;
    static constexpr float kLetterGap = 0.3f;
    static constexpr float kOpening = 1.45f;
    static constexpr float kEffectGap = 0.1f;
    static constexpr float kTileSettle = 0.3f;

    engine::Ref<engine::SceneObject> _cardItem;
    engine::Ref<engine::SceneObject> _cardContent;
    engine::Ref<engine::SceneObject> _letterArmature;
    engine::Ref<engine::SceneObject> _letterParent;
    std::shared_ptr<engine::SpriteAtlas> dispatchAtlas;
    engine::Ref<engine::SceneObject> typingAnim;
    bool isInAnim = true;

    // Shows the cards of the JSON object (card item id to count), in the order of its keys.
    void DoGetCardAnim(const std::string& cardMsg);
    // The tap area's action: hurries the reveal, or closes the page once it has ended.
    void QuickenOrCloseGetCardPage(const std::vector<std::any>& args = {});
    static CardInfo GetCardInfo(const std::string& itemID);

    // The tiles made for the entries, in order.
    std::vector<engine::Ref<engine::SceneObject>> Tiles() const { return tiles_; }

    void Awake() override;

private:
    using Entries = std::vector<std::pair<std::string, int>>;

    engine::Routine Reveal(Entries entries);
    engine::Routine Close();
    void MakeTile(const std::string& itemId, int count);
    void EndReveal();
    void LightCardDot();
    engine::Transform* Node(const std::string& path) const;

    std::vector<engine::Ref<engine::SceneObject>> tiles_;
    std::vector<engine::Ref<engine::SceneObject>> letters_;
    engine::RoutineHandle reveal_;
    bool closing_ = false;
};
