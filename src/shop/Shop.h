#pragma once
// The shop: one long list of gift packs, diamond packs and card boxes, laid out from the
// tables, with four tabs that scroll the list to a section.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class Shop : public engine::Component {
public:
    // A list whose box section ends this high is short: tabs leave it at the top.
    static constexpr float kShortListY = -1370;
    static constexpr float kTabSeconds = 0.3f;

    bool m_go = false;
    int curIndex = 0;
    float Y1 = 0, Y2 = 0, Y3 = 0, maxY = 0, minY = 0;

    // The close button; its object is named "EscItem".
    engine::Ref<engine::Button> escButton;
    std::vector<engine::Ref<engine::Button>> tempButton;
    std::vector<engine::Ref<engine::Image>> selectIco, selectTypeIco;
    std::vector<engine::Ref<engine::Text>> selectNameTex;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> scrollViewRt, content, contentTf, rectTransRt;

    // With go the page selects tab index at once; otherwise it starts on tab 0.
    void Init(bool go, int index);
    void GOClickButton(int index);
    void OnClickButton(const std::string& sName);
    void BackOnClick();
    void OnSpeedChanged(engine::Vector2 newSpeed);
    bool ssgo() const { return m_go; }

    void Awake() override;
    void Start() override;

private:
    void Layout();
    engine::SceneObject* Make(const char* templateName, float x, float y);
    void SetContentY(float y);
    void SetSprite(engine::Image* image, const std::string& name, bool nativeSize);
};
