#pragma once
// The general-manager recruiting page: one manager at a time with its figure, its texts and
// an information board typed character by character; the arrows slide the view to the next.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine
class ManagerControl;

class RecruitingManagerPage : public engine::Component {
public:
    static constexpr int moveMaxIndex = 2;
    static constexpr float cameraOffsetVal = 260;
    static constexpr float SlideSeconds = 0.3f;
    static constexpr float BoardDelay = 0.2f;
    static constexpr float CharacterSeconds = 0.05f;
    // Text key prefix, picture and figure scale of each manager, by index.
    static const std::array<const char*, 3> managerName;
    static const std::array<const char*, 3> managerPicture;

    // Set in the template: the three way points of each manager (the third is its home), the
    // figures' parent, the information board and its four texts, the lower panel's four texts.
    std::vector<engine::Ref<engine::SceneObject>> wayPoints0, wayPoints1, wayPoints2;
    engine::Ref<engine::SceneObject> figureParent;
    engine::Ref<engine::SceneObject> informationBoardTf;
    std::vector<engine::Ref<engine::Text>> topPropertyText;
    std::vector<engine::Ref<engine::Text>> lowerPropertyText;

    std::array<engine::Ref<ManagerControl>, 3> managerControls;
    std::array<bool, 3> isBuy{};
    int curMoveIndex = 0;
    engine::Vector2 curMovePos{};
    bool isMove = false;
    bool isTextPrintComplete = true;
    int printIndex = 0;
    std::string printText;
    int basicOfflineTime = 0;

    // The manager text "prefix + field" in the column "desc_" + the language; empty when missing.
    static std::string ManagerText(int index, const std::string& field);
    // The description of manager `index`; the offline manager's '|' becomes its hours.
    static std::string Description(int index);
    // (base offline seconds + the offline manager's value) / 3600, whole hours.
    static int OfflineHours();

    // Sets the flag of every manager the player holds.
    void IsBuyManager();
    // -1 left, +1 right.
    void ChangeManager(int step);
    void OnClickClosed();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ShowManager(int index);
    void SetArrows();
    void PrintBoard();
    void BeginText(int index);
    void Type(float dt);
    void StopTyping();

    engine::Ref<engine::RectTransform> view_;
    int typingPhase_ = 0;  // 0 none, 1 board hidden, 2 board shown, 3 typing
    float typingTime_ = 0;
    size_t printAt_ = 0;
};
