/*
 * Holds a tile's references to its images, texts, transforms and buttons beside the values that go
 * with them, so one component has all it needs to redraw itself. MapInit takes what differs from
 * tile to tile. A Ref does not own its target: Get() gives null once the object is gone, so test
 * the result before using it.
 */
#pragma once
// One tile of the map selection screen: the map's picture, name, stars, cash and offline time
// left, in one of four states (current, open, can be opened, needs stars).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

// Forward declarations are enough because the header uses these types only through pointers and
// Ref; code that calls their members must include their own headers.
class CostConfirmationPage;
class SelectMapProperty;
class ServiceUpManage;

class SelectMapItem : public engine::Component {
public:
    engine::Ref<engine::Image> mapIco;
    engine::Ref<engine::Image> lockIco;
    engine::Ref<engine::Image> greenBackIco;
    engine::Ref<engine::RectTransform> starLevel;
    engine::Ref<engine::RectTransform> plaintIco;
    engine::Ref<engine::RectTransform> askTextParent;
    engine::Ref<engine::RectTransform> sceleImage;
    engine::Ref<engine::RectTransform> lockAndTimeTf;
    engine::Ref<engine::RectTransform> selectButton;
    engine::Ref<engine::RectTransform> openUpButton;
    engine::Ref<engine::Button> dispatchBut;
    // The length is not fixed by the type, so an index derived from a star count must be kept
    // below size().
    std::vector<engine::Ref<engine::RectTransform>> starTf;
    engine::Ref<engine::Text> askSumText;
    engine::Ref<engine::Text> greenBackText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> describeText;
    engine::Ref<engine::Text> timeText;
    int mapId = 0;
    // Stays empty until CreateDispatchOnClick sets it, and a second call replaces the first
    // handler. Calling an empty std::function throws, so check it first.
    std::function<void(const std::string&)> createAction;
    int mapIndex = 0;
    int curMapStarLevel = 0;
    int curMapAskStarSum = 0;
    int remainingOfflineTime = 0;
    int starSumIndex = 0;
    int surplusVal = 0;
    engine::Ref<engine::Image> mapItemIco;
    engine::Ref<engine::Image> mapBg;
    engine::Ref<engine::Image> greenBackImage;
    engine::Ref<engine::Button> startBusiness;
    engine::Ref<engine::Button> leaveForButton;
    // Shared ownership: the material lives at least as long as this tile holds it, and a property
    // changed through this pointer is changed for the other holders too.
    std::shared_ptr<engine::Material> curUiGray;
    engine::Ref<ServiceUpManage> serviceUpManage;
    // The float divisors matter: 116 / 255 in integers would be 0, while 116 / 255.f gives about
    // 0.455.
    engine::Color colorGray{116 / 255.f, 109 / 255.f, 144 / 255.f, 1};
    bool isTimeCount = false;
    float timeRefresh = 0;
    int64_t dataTime = 0;  // seconds of offline earning left, as shown
    engine::Ref<engine::SceneObject> gb;
    engine::Ref<CostConfirmationPage> costConfirmationPage;

    // Several arguments are plain ints, so a swapped index and map id still compile. The sprite
    // may be std::nullopt.
    void MapInit(int index, int curMapIndex, std::optional<engine::Sprite> mapIcoSprite,
                 std::shared_ptr<engine::Material> uiGray, SelectMapProperty* mapPropertyScr,
                 ServiceUpManage* _serviceUpManage, int _mapId, int starCondition);
    void CreateDispatchOnClick(std::function<void(const std::string&)> onClick) { createAction = std::move(onClick); }
    void CreateUiInterfaceOnClick(const std::string& buttonName);
    void OnClickLoadMap(int iMapId);
    void ConfirmOnClick();
    // Below 10 at most one decimal, from 10 on thousands separators and at most two
    // decimals; halves round away from zero.
    static void SetFormatOut(engine::Text* tText, double val);
    static std::string FormatCash(double val);
    void ReadDataOfflineTime();
    void SetUiToGray();
    void StarSumRender(SelectMapProperty* mapPropertyScr);
    // Hours (at least two digits), minutes and seconds.
    static std::string FormatSpan(int64_t seconds);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Bind(engine::Button* button, std::function<void()> handler);
    // The optional result lets a name without a sprite be reported, so test it before use.
    std::optional<engine::Sprite> Sprite(const std::string& name) const;
    void SetFrame(const std::string& spriteName);

    std::vector<std::pair<engine::Ref<engine::Button>, int>> listeners_;
};
