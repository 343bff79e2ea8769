/*
 * Runs the dialog that offers one of five event rewards, to be taken free, for an advertisement or
 * for diamonds. SetDataInit picks the kind and decides whether it is free; it must come before
 * Start, which reads curType and isFreeToReceive to price or hide the diamond button. Taps reach
 * SelectOnClick by button name, and WatchingTheGainEarnings carries out the reward. Both closing
 * paths slide the box out and end in DesSceneNode, which removes the dialog once. Delayed
 * callbacks hold a Ref, because the dialog may be gone when they run.
 */
#include "tasks/PromptDialogBox.h"

#include <any>
#include <sstream>

#include "characters/AIActionEventType.h"
#include "characters/AIActionMessage.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/UiDataManager.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Outline.h"
#include "hud/PageParts.h"
#include "hud/ServiceType.h"
#include "hud/ServiceUpManage.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdEventId.h"
#include "startup/platform/AdManager.h"
#include "tasks/EventManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapData.h"

ENGINE_COMPONENT(PromptDialogBox, FIELD(titleRtTf), FIELD(summarizeRtTf), FIELD(effectBox), FIELD(promptParent),
                 FIELD(adImg), FIELD(roleIco), FIELD(investmentText), FIELD(exchangeTiemText),
                 FIELD(busGetOffSumText), FIELD(enterKeyText), FIELD(rightText), FIELD(adPriceText),
                 FIELD(leftButton), FIELD(rightButton), FIELD(consumeButton), FIELD(dialogBoxTf));

namespace {

constexpr float kSlideSeconds = 0.3f;
constexpr double kHintDelaySeconds = 0.4;
constexpr int kKinds = 5;
const char kFreeButtonSprite[] = "qw2_common_btn_007_anniu02";

// Indexed by event kind, so the order has to follow the kinds in SetDataInit: kind 2, the bus,
// takes Reward_bus.
const AdEventId kPlacements[kKinds] = {AdEventId::Reward_sponsor, AdEventId::Reward_vip, AdEventId::Reward_bus,
                                       AdEventId::Reward_clear, AdEventId::Reward_skipNight};

ServiceUpManage* OfferHud() { return ServiceUpManage::instance.Get(); }

// Without a connection the message is dropped with a warning and not kept for later. The list must
// hold at least one field, since the warning reads the first.
void OfferSend(std::vector<std::string> fields) {
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Warning("PromptDialogBox: no connection for \"" + fields.front() + "\"");
        return;
    }
    socket->SendMsg(std::move(fields));
}

// An index outside the list hides all its items; empty references are skipped but still count as a
// position.
void ShowOnly(const std::vector<engine::Ref<engine::RectTransform>>& items, int index) {
    for (size_t i = 0; i < items.size(); ++i)
        if (engine::RectTransform* rt = items[i].Get()) rt->gameObject().SetActive(static_cast<int>(i) == index);
}

void Rebuild(const engine::Ref<engine::RectTransform>& rect) {
    if (engine::RectTransform* rt = rect.Get()) engine::Layout::RebuildNow(*rt);
}

engine::RectTransform* ChildRect(engine::Transform* parent, std::string_view path) {
    engine::Transform* child = parent ? parent->Find(path) : nullptr;
    return child ? child->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

// Without the hud the key itself is returned, so a label then reads "receive" instead of its
// translation.
std::string UiText(const std::string& name) {
    ServiceUpManage* hud = OfferHud();
    return hud ? hud->GetLanguageContent(name) : name;
}

// Whole seconds without a fraction, as the duration line shows them.
std::string SecondsText(float seconds) {
    // Default stream output leaves off trailing zeros: 30.0f gives "30" where std::to_string would
    // give "30.000000", while 2.5f still gives "2.5".
    std::ostringstream out;
    out << seconds;
    return out.str();
}

}  // namespace

// Looks up the parts of the right button by path and child position, so the template must keep the
// GetAdParent branch and have the background as first child. A part that isn't found stays an
// empty reference, which later uses test for.
void PromptDialogBox::Awake() {
    engine::Button* right = rightButton.Get();
    engine::Transform* rightTf = right ? &right->transform() : nullptr;
    if (!rightTf) engine::Log::Error("PromptDialogBox: no right button");
    rightRtTf = engine::Ref<engine::RectTransform>(rightTf ? rightTf->gameObject().GetComponent<engine::RectTransform>()
                                                           : nullptr);
    adImgTf = engine::Ref<engine::RectTransform>(ChildRect(rightTf, "GetAdParent"));
    residueDegreeDataTf = engine::Ref<engine::RectTransform>(ChildRect(rightTf, "GetAdParent/Text/ResidueDegreeData"));
    engine::Transform* bg = rightTf && rightTf->ChildCount() > 0 ? rightTf->GetChild(0) : nullptr;
    rightButtonBg = engine::Ref<engine::Image>(bg ? bg->gameObject().GetComponent<engine::Image>() : nullptr);
    // This manager makes the offer free whatever its kind, because SetDataInit counts
    // isFreeToReceive as well as the saved first-free flag.
    if (GlobalDataManater::Instance().HaveManagerOf(2)) isFreeToReceive = true;
}

void PromptDialogBox::SetDataInit(int iType, const std::string& sName,
                                  std::shared_ptr<engine::SpriteAtlas> spriteAtlas, float exchangeTiemLength,
                                  float speedUp, float exchange, int getOffSum) {
    (void)sName;
    // curType later indexes kPlacements, eventId and the saved eventFirstFree flags, so a kind
    // outside 0 to 4 is refused before it is stored.
    if (iType < 0 || iType >= kKinds) {
        engine::Log::Error("PromptDialogBox: no event kind " + std::to_string(iType) + "; the dialog is not set up");
        return;
    }
    curType = iType;
    curSpriteAtlas = std::move(spriteAtlas);
    busGetOffSum = getOffSum;
    if (engine::RectTransform* panels = promptParent.Get()) {
        engine::Transform& tf = panels->transform();
        // Panels are matched by child position, so their order in the template has to follow the
        // kind numbers.
        for (int i = 0; i < tf.ChildCount(); ++i) tf.GetChild(i)->gameObject().SetActive(i == iType);
    }
    ShowOnly(titleRtTf, iType);
    ShowOnly(summarizeRtTf, iType);

    const bool free = UiDataManager::GetInstance().playerSaveData.eventFirstFree[static_cast<size_t>(iType)] ||
                      isFreeToReceive;
    // Gives the right button its free look and sets isFreeToReceive, which later makes a tap claim
    // directly instead of starting an advertisement. Kind 3 passes false and rebuilds the layout
    // itself.
    auto freeForm = [this](bool refresh) {
        if (engine::Text* t = enterKeyText.Get()) t->text = UiText("receive");
        if (engine::Image* mark = adImg.Get()) mark->gameObject().SetActive(false);
        ChangeRightButtonState(refresh);
        isFreeToReceive = true;
    };
    auto label = [this](const char* name) {
        if (engine::Text* t = enterKeyText.Get()) t->text = UiText(name);
    };
    switch (iType) {
        case 0:
            if (free) {
                freeForm(true);
            } else {
                label("receive");
                Rebuild(adImgTf);
            }
            break;
        case 2:
            // The number shown here is the one SendClickEven later passes on: with getOffSum 12
            // the text is "+12" and the CallBus message carries 12.
            if (engine::Text* t = busGetOffSumText.Get()) t->text = "+" + std::to_string(getOffSum);
            if (free) {
                freeForm(true);
            } else {
                label("receptionText");
                isFreeToReceive = false;
            }
            Rebuild(adImgTf);
            break;
        case 3:
            // Index 1 shows the second effect box and hides the others; kind 4 uses the same one.
            ShowOnly(effectBox, 1);
            if (engine::Text* t = exchangeTiemText.Get())
                t->text = SecondsText(exchangeTiemLength) + UiText("secondText");
            speedUpEffect = speedUp;
            exchangeTime = exchange;
            if (free) {
                freeForm(false);
                Rebuild(adImgTf);
            } else {
                label("videoText");
                isFreeToReceive = false;
            }
            break;
        case 4:
            ShowOnly(effectBox, 1);
            [[fallthrough]];
        default:  // 1 VIP
            if (free) {
                freeForm(true);
            } else {
                label("videoText");
                isFreeToReceive = false;
            }
            break;
    }
    // Copies the label chosen in the switch, so it has to come after it.
    SetResidueFreeSum();
    // Marks the event page as open; DesSceneNode sets it back to nullPage.
    if (ServiceUpManage* hud = OfferHud()) hud->serviceType = ServiceType::eventPromptPage;
    if (!Tutorial::TutorialManager::FingerShowing()) {
        engine::Ref<PromptDialogBox> self(this);
        Invoke(
            [self] {
                if (PromptDialogBox* d = self.Get()) d->FirstAppearance();
            },
            kHintDelaySeconds);
    }
}

// Connects the buttons and prices the diamond button. The node name is captured by value and
// decides the action in SelectOnClick, so renaming a button node in the template would leave its
// taps without effect.
void PromptDialogBox::Start() {
    engine::Ref<PromptDialogBox> self(this);
    for (engine::Ref<engine::Button>* ref : {&leftButton, &rightButton, &consumeButton}) {
        engine::Button* b = ref->Get();
        if (!b) continue;
        const std::string name = b->gameObject().Name();
        listeners_.emplace_back(*ref, b->onClick.AddListener([self, name] {
            if (PromptDialogBox* d = self.Get()) d->SelectOnClick(name);
        }));
    }
    // The slide ends at the mirror image of the starting x: a box resting at 300 leaves towards
    // -300.
    if (engine::RectTransform* rt = dialogBoxTf.Get()) endX = -rt->anchoredPosition.x;
    engine::Button* consume = consumeButton.Get();
    if (isFreeToReceive) {
        if (consume) consume->gameObject().SetActive(false);
    } else {
        auto& tables = Manager::ExcelDataHelper::Instance();
        const std::string& rowId = eventId[static_cast<size_t>(curType)];
        const RowData* row = tables.GetRow("Cost", "id", rowId);
        if (!row) engine::Log::Warning("PromptDialogBox: no Cost row " + rowId);
        const int price = ExtensionString::ToInt(tables.GetValue(row, "numValue"));
        if (engine::Text* t = adPriceText.Get()) t->text = "<size=24>×</size>" + std::to_string(price);
        ServiceUpManage* hud = OfferHud();
        // Having exactly the price is enough: at a price of 20, a player with 19 diamonds gets the
        // grey icon and a button that takes no taps, one with 20 does not.
        if (consume && hud && hud->curDiamondSum < price) {
            engine::Transform& tf = consume->transform();
            engine::Image* icon = tf.ChildCount() > 0 ? tf.GetChild(0)->gameObject().GetComponent<engine::Image>() : nullptr;
            if (icon) {
                // The material belongs to the hud and is shared, so this shader name also holds
                // for whatever else uses it.
                if (hud->curUiGray) hud->curUiGray->shaderName = "UI/Gray";
                icon->material = hud->curUiGray;
            }
            if (engine::Image* own = consume->GetComponent<engine::Image>()) own->raycastTarget = false;
        }
    }
}

void PromptDialogBox::OnDestroy() {
    // Each listener id belongs to its own button, and a button destroyed earlier is skipped.
    for (auto& [button, id] : listeners_)
        if (engine::Button* b = button.Get()) b->onClick.RemoveListener(id);
    listeners_.clear();
    // A hint asked for by this dialog never outlives it.
    if (isFingersOpen)
        if (Tutorial::TutorialManager* tutorial = Tutorial::TutorialManager::Instance.Get()) tutorial->HideFinger();
    isFingersOpen = false;
}

void PromptDialogBox::SelectOnClick(const std::string& buttonName) {
    if (ServiceUpManage* hud = OfferHud()) hud->AudioButtonPlay();
    if (buttonName == "LeftButton") {
        // Declining starts the slide first, then tells the owner, then turns off further taps on
        // the left and right buttons while the box is moving.
        SendSucceedLevel();
        if (adOnClickBack) adOnClickBack(curType, "Left");
        SetButtonClose();
    } else if (buttonName == "RightButton") {
        if (isFingersOpen)
            if (Tutorial::TutorialManager* tutorial = Tutorial::TutorialManager::Instance.Get()) tutorial->HideFinger();
        if (isFreeToReceive) {
            WatchingTheGainEarnings(0);
        } else if (AdManager* ads = AdManager::instance.Get()) {
            // This only asks for the advertisement; nothing is claimed and the dialog stays open
            // at this point.
            ads->AdButtonClick(kPlacements[curType]);
        } else {
            engine::Log::Warning("PromptDialogBox: no advertisement service; the offer stays open");
        }
    } else if (buttonName == "consumeButton") {
        // One diamond request at a time: a second tap would spend twice.
        if (diamondSent_) {
            engine::Log::Info("PromptDialogBox: the diamond request is out; tap ignored");
            return;
        }
        diamondSent_ = true;
        // The second field tells the ways of paying apart: "1" for diamonds here, "0" for the
        // claim sent by WatchingTheGainEarnings.
        OfferSend({"7052", "1", std::to_string(curType)});
    }
}

// Carries out the reward and closes the dialog. Only sendType 0 sends the 7052 claim; other values
// skip that request but still run the callback, the slide and the event's own action. Clearing
// diamondSent_ lets a diamond request go out again.
void PromptDialogBox::WatchingTheGainEarnings(int sendType) {
    if (sendType == 0) OfferSend({"7052", "0", std::to_string(curType)});
    diamondSent_ = false;
    if (adOnClickBack) adOnClickBack(curType, "Right");
    SendSucceedLevel();
    SendClickEven();
}

// Slides the box out in 0.3 seconds and removes the dialog at the end. It can be called twice for
// one claim, by WatchingTheGainEarnings and again by SendClickEven for kinds 2 to 4, so the
// running tween is killed before a new one starts.
void PromptDialogBox::SendSucceedLevel() {
    engine::RectTransform* rt = dialogBoxTf.Get();
    if (!rt) {
        engine::Log::Error("PromptDialogBox: no dialog rectangle; removed without sliding");
        DesSceneNode();
        return;
    }
    engine::Ref<PromptDialogBox> self(this);
    engine::Tweens::Kill(static_cast<const engine::Object&>(*rt));
    engine::Tweens::AnchorPos(*rt, {endX, rt->anchoredPosition.y}, kSlideSeconds).OnComplete([self] {
        if (PromptDialogBox* d = self.Get()) d->DesSceneNode();
    });
}

// Performs what the chosen kind grants, then uses up its first-free flag. Kinds 0 and 1 send a
// request, kind 2 calls the bus, and kinds 3 and 4 only close the dialog here.
void PromptDialogBox::SendClickEven() {
    engine::Log::Info("randEvent Type:" + std::to_string(curType));
    ServiceUpManage* hud = OfferHud();
    // Only kinds 0 and 1 depend on the map. For the others, or without a map, activity is false
    // and the ordinary branch applies.
    std::shared_ptr<::MapData> map = curType <= 1 ? GlobalDataManater::Instance().GetCurMapData() : nullptr;
    const bool activity = map && map->IsActivityScene;
    const std::string activityId = map ? std::to_string(map->ActivityID) : std::string("0");
    const std::string doubleIncome = "1";
    switch (curType) {
        case 0: {
            const std::string id = activity ? "706a" : "702b";
            if (activity)
                OfferSend({id, "1", activityId});
            else
                OfferSend({id, "1"});
            if (hud) hud->SetResendSendSaveData(id, "1", "");
            break;
        }
        case 1: {
            const std::string id = activity ? "7069" : "702a";
            // The activity id comes before the value here, but after it in the kind 0 request, so
            // the two field lists are not interchangeable.
            if (activity)
                OfferSend({id, activityId, doubleIncome});
            else
                OfferSend({id, doubleIncome});
            if (hud) hud->SetResendSendSaveData(id, doubleIncome, "");
            break;
        }
        case 2:
            SendSucceedLevel();
            if (EventManager* events = hud ? hud->eventManager.Get() : nullptr) events->GoToTheLocationArea(2);
            MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent,
                                              AIActionMessage::WithNumber(AIActionEventType::CallBus, busGetOffSum));
            break;
        default:
            SendSucceedLevel();
            break;
    }
    UiDataManager& ui = UiDataManager::GetInstance();
    bool& firstFree = ui.playerSaveData.eventFirstFree[static_cast<size_t>(curType)];
    // The flag is cleared and saved on the first claim of this kind, so the save is written only
    // when something changed.
    if (firstFree) {
        firstFree = false;
        ui.SaveDataToPlayerPrefs();
    }
}

void PromptDialogBox::DesSceneNode() {
    // A second call must do nothing: it would reset serviceType again, even if another page had
    // set it by then.
    if (destroyed_) return;
    destroyed_ = true;
    ServiceUpManage* hud = OfferHud();
    if (hud) hud->serviceType = ServiceType::nullPage;
    // For kind 0 this runs however the dialog was closed, by claiming or by declining.
    if (curType == 0 && UiDataManager::GetInstance().playerSaveData.isEventFirstAppearance) {
        if (isFingersOpen)
            if (Tutorial::TutorialManager* tutorial = Tutorial::TutorialManager::Instance.Get()) tutorial->HideFinger();
        isFingersOpen = false;
        if (EventManager* events = hud ? hud->eventManager.Get() : nullptr) events->SetFirstAppearanceSave();
    }
    engine::SceneObject::Destroy(&gameObject());
}

// Restyles the right button for a free claim. If the sprite is missing the old background stays,
// while the text style is still applied and the advertisement mark hidden.
void PromptDialogBox::ChangeRightButtonState(bool isRefresh) {
    ServiceUpManage* hud = OfferHud();
    if (engine::Image* bg = rightButtonBg.Get(); bg && hud) {
        if (std::optional<engine::Sprite> sprite = hud->GetCurSprite(kFreeButtonSprite))
            bg->sprite = sprite;
        else
            engine::Log::Warning(std::string("PromptDialogBox: no sprite ") + kFreeButtonSprite);
    }
    if (engine::Text* t = rightText.Get()) {
        t->color = engine::Color(1, 1, 1, 1);
        t->fontSize = 40;
        if (engine::Outline* outline = t->GetComponent<engine::Outline>()) {
            outline->effectDistance = {2, -2};
            // Colour parts run from 0 to 1, so the 0 to 255 values are divided: 203 becomes about
            // 0.8. The f suffix keeps this from being integer division, which would give 0.
            outline->effectColor = engine::Color(203 / 255.f, 95 / 255.f, 15 / 255.f, 1);
        }
    }
    if (engine::Image* mark = adImg.Get()) mark->gameObject().SetActive(false);
    if (isRefresh) Rebuild(adImgTf);
}

void PromptDialogBox::SetResidueFreeSum() {
    engine::Text* source = enterKeyText.Get();
    if (engine::Text* t = rightText.Get(); t && source) t->text = source->text;
    Rebuild(residueDegreeDataTf);
}

// Runs 0.4 seconds after SetDataInit and reads the flags only then, so a bus offer claimed in
// between has already lost its first-free flag and gets no finger.
void PromptDialogBox::FirstAppearance() {
    const PlayerSaveData& save = UiDataManager::GetInstance().playerSaveData;
    const bool hint = (curType == 2 && save.eventFirstFree[2]) || (curType == 0 && save.isEventFirstAppearance);
    if (!hint) return;
    Tutorial::TutorialManager* tutorial = Tutorial::TutorialManager::Instance.Get();
    engine::Button* right = rightButton.Get();
    if (!tutorial || !right) return;
    engine::Ref<engine::SceneObject> node(&right->gameObject());
    tutorial->ShowFinger(node, node, false, -100, false);
    // Records that the finger was asked for by this dialog, so that closing hides it and leaves a
    // finger shown by others alone.
    isFingersOpen = true;
}

// Turns off the images' raycast target, which stops taps without changing how the buttons look.
void PromptDialogBox::SetButtonClose() {
    for (engine::Button* b : {leftButton.Get(), rightButton.Get()})
        if (engine::Image* image = b ? b->GetComponent<engine::Image>() : nullptr) image->raycastTarget = false;
}

// Needs the atlas handed over in SetDataInit; before that, or without an icon image, the call does
// nothing. An unknown name keeps the current icon.
void PromptDialogBox::SetIcoSprite(const std::string& sName) {
    engine::Image* ico = roleIco.Get();
    if (!ico || !curSpriteAtlas) return;
    if (std::optional<engine::Sprite> sprite = curSpriteAtlas->GetSprite(sName))
        ico->sprite = sprite;
    else
        engine::Log::Warning("PromptDialogBox: no sprite " + sName + " in the atlas");
}
