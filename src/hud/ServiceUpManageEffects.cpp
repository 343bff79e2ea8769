// The HUD's fly-in and reward effects: money flying to its counter and landing there, income
// and pay toasts, goods flying to the warehouse, confetti, the star gain, the flourish, shop
// sparkles, the card particle, and the sounds every part plays through the controller's clips.
#include <cmath>
#include <utility>

#include "core/AudioMannager.h"
#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "core/ObjectPoolManager.h"
#include "core/UiTextKeys.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "facilities/EventProgressBar.h"
#include "facilities/EverydayFinancialBalance.h"
#include "hud/EffectClip.h"
#include "hud/EffectManagement.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "startup/assets/AssetManager.h"
#include "world/MapData.h"

namespace {

// The world position of the parent of a view element, where its counter sits.
engine::Vector3 ParentPosition(engine::Component* element) {
    // A missing element yields the zero vector, so a fly-in aimed at a counter that does not exist
    // still gets a target, namely the world origin.
    if (!element) return {};
    engine::Transform* parent = element->transform().Parent();
    // A root element has no parent, so its own position stands in.
    return parent ? parent->Position() : element->transform().Position();
}

}  // namespace

// ---- Sounds ----

void ServiceUpManage::AudioPlay(const std::string& name) {
    // Each key is paired with a pointer to the clip field rather than with the clip itself. The
    // table is built once, yet every call reads the field's current value, so a clip that arrives
    // later is picked up. Keys need not equal field names: "getStar" plays uiGetStar.
    static const std::pair<const char*, Clip ServiceUpManage::*> kClips[] = {
        {"arrowshotAudio", &ServiceUpManage::arrowshotAudio},
        {"cashRegister1", &ServiceUpManage::cashRegister1},
        {"getStar", &ServiceUpManage::uiGetStar},
        {"uiCountResource", &ServiceUpManage::uiCountResource},
        {"buildSuccess", &ServiceUpManage::buildSuccess},
        {"getChips", &ServiceUpManage::getChips},
        {"eventsTouristsAppear", &ServiceUpManage::eventsTouristsAppear},
        {"eventsClearanceAppear", &ServiceUpManage::eventsClearanceAppear},
        {"eventsVipAppear", &ServiceUpManage::eventsVipAppear},
        {"eventsZzsAppear", &ServiceUpManage::eventsZzsAppear},
        {"getDiamondSound", &ServiceUpManage::getDiamondSound},
        {"getGoldSound", &ServiceUpManage::getGoldSound},
        {"getMoneySound", &ServiceUpManage::getMoneySound},
        {"uiServiceClick", &ServiceUpManage::uiServiceClick},
        {"uiCard_fly", &ServiceUpManage::uiCard_fly},
        {"uiCard_get", &ServiceUpManage::uiCard_get},
        {"uiCard_upgrate", &ServiceUpManage::uiCard_upgrate},
        {"uiCardbox_open", &ServiceUpManage::uiCardbox_open},
    };
    // An unlisted name runs off the end of the table and does nothing, without a log line, so a
    // mistyped key shows up only as silence.
    for (const auto& [key, field] : kClips) {
        if (name != key) continue;
        // A clip still loading (or missing) plays nothing.
        if (const Clip& clip = this->*field) AudioMannager::Instance()->_PlaySound(clip, true);
        // Returns on the first matching key even when its clip is empty.
        return;
    }
}

// The menu overload. A bare string literal passed to AudioPlay would land here, because C++
// prefers the built-in pointer-to-bool conversion over constructing a std::string. Callers that
// mean a clip name must pass a std::string.
void ServiceUpManage::AudioPlay(bool isOpen) {
    if (const Clip& clip = isOpen ? menuOpen : menuClose) AudioMannager::Instance()->_PlaySound(clip, true);
}

void ServiceUpManage::AudioButtonPlay() {
    if (arrowshotAudio) AudioMannager::Instance()->_PlaySound(arrowshotAudio, true);
}

// ---- Money fly-ins ----

void ServiceUpManage::StartMoneyEffect(int kind, engine::Vector3 endVec) {
    // Each kind has its own pool, named by the template's name followed by the kind digit: with
    // the fallback name, kind 1 draws from "EffectInit1". The pools must be registered under
    // exactly these names.
    const std::string pool = (getEffectInitPre ? getEffectInitPre->Name() : std::string("EffectInit")) + std::to_string(kind);
    engine::SceneObject* carrier = ObjectPoolManager::Instance().GetObject(pool);
    EffectManagement* effect = carrier ? carrier->GetComponent<EffectManagement>() : nullptr;
    if (!effect) {
        engine::Log::Warning("ServiceUpManage: no fly-in carrier in the pool " + pool);
        // The carrier is already taken from the pool at this point, so it goes back before the
        // early return.
        if (carrier) ObjectPoolManager::Instance().Recycle(carrier);
        return;
    }
    // The stored sum is treated as already including the pending amount, so the count-up starts
    // below it: with a sum of 500 and 120 pending, the counter runs from 380 to 500. Gold (kind 2)
    // sets neither value, so a reused gold carrier may hold old ones; the landing step for gold
    // does not read them.
    if (kind == 0) {
        effect->originalVal = curGreenBackSum - CurAddGreenBackVal;
        effect->targetVal = curGreenBackSum;
    } else if (kind == 1) {
        effect->originalVal = curDiamondSum - CurAddDiamondVal;
        effect->targetVal = curDiamondSum;
    }
    effect->effectType = kind;
    // Any kind other than 0 or 1 falls through to the gold templates.
    const std::vector<Template>& templates =
        kind == 0 ? getGreenBackEffectPre : (kind == 1 ? getDiamondEffectPre : getGoldEffectPre);
    engine::Canvas* main = canvas.Get();
    // Called last, once the values and the kind are on the carrier. Without a canvas the parent is
    // passed as null.
    effect->GameEffectInit(templates, main ? &main->transform() : nullptr, endVec);
}

void ServiceUpManage::DiamondOrGreenBackEffectInit(int iType) {
    // Gold is refused here because it flies to a map button rather than a counter; GoldEffectInit
    // handles it.
    if (iType != 0 && iType != 1) return;
    UiMainInterface* view = GetUiMainInterface();
    if (!view) return;
    engine::Text* counter = iType == 0 ? view->greenBackSumText.Get() : view->diamondSumText.Get();
    StartMoneyEffect(iType, ParentPosition(counter));
}

void ServiceUpManage::GreenBackEffectInit(engine::Vector3 target) { StartMoneyEffect(0, target); }

void ServiceUpManage::GoldEffectInit(bool isReserveGold) {
    UiMainInterface* view = GetUiMainInterface();
    if (!view) return;
    engine::Button* button = isReserveGold ? view->selectMapButton2.Get() : view->selectMapButton1.Get();
    // If the chosen button is absent, the gold flies to the world origin instead of being dropped.
    StartMoneyEffect(2, button ? button->transform().Position() : engine::Vector3{});
}

void ServiceUpManage::HaveReservesGoldEffectInit(engine::Vector3 target) { StartMoneyEffect(2, target); }

// The landing half of StartMoneyEffect, using the same kind numbers: 0 cash, 1 diamonds, 2 gold.
// For cash and diamonds it shows the gain, clears the pending amount and rereads the total from
// the player data, so the next fly-in starts from settled figures.
void ServiceUpManage::EffectMoveEndDataRestore(int iType, double originalVal, double targetVal) {
    auto& player = GlobalDataManater::Instance();
    if (iType == 1) {
        // Must run before the pending amount is cleared below, or it would log zero. The cast
        // drops any fraction.
        engine::Log::Info("当前获的奖励值为：" + std::to_string(static_cast<long long>(CurAddDiamondVal)));
        // The last argument is not the kind number: diamonds pass 1, but cash passes 2.
        AddEarningsSumText(originalVal, targetVal, 1);
        CurAddDiamondVal = 0;
        curDiamondSum = player.DiamondNum();
        // The explicit std::string is needed: a plain literal would select the bool overload and
        // play the menu-open sound.
        AudioPlay(std::string("getDiamondSound"));
    } else if (iType == 0) {
        AddEarningsSumText(originalVal, targetVal, 2);
        CurAddGreenBackVal = 0;
        // With no current map the cash total keeps its previous value, while the pending amount
        // has been cleared all the same.
        if (auto map = player.GetCurMapData()) curGreenBackSum = map->CashNum;
        AudioPlay(std::string("getMoneySound"));
    } else if (iType == 2) {
        AudioPlay(std::string("getGoldSound"));
    }
}

// ---- Toasts ----

void ServiceUpManage::EveryDayFinancialBalanceInit(int iIndex, int type, double sumVal, const std::string& areaId,
                                                    bool isAdd) {
    // Toasts are dropped, not queued, while the flag is off or the template has not loaded.
    if (!isEveryInit || !everydaySumPre) return;
    UiMainInterface* view = GetUiMainInterface();
    engine::RectTransform* frame = view ? view->pictureFrameRect.Get() : nullptr;
    if (!frame) {
        engine::Log::Warning("ServiceUpManage: no picture frame on the main screen for the income toast");
        return;
    }
    engine::SceneObject* made = everydaySumPre->Instantiate(&frame->transform());
    EverydayFinancialBalance* toast = made ? made->GetComponent<EverydayFinancialBalance>() : nullptr;
    if (!toast) {
        engine::Log::Error("ServiceUpManage: the template everydayFinancialBalance has no EverydayFinancialBalance");
        // The toast was instantiated rather than taken from a pool, so a bad one is destroyed, not
        // recycled.
        if (made) engine::SceneObject::Destroy(made);
        return;
    }
    // Type 1 is income and gets the register sound; every other type counts as pay. The same test
    // is handed to Init below.
    if (const Clip& clip = type == 1 ? cashRegister2 : paySalarySound) AudioMannager::Instance()->_PlaySound(clip, true);

    std::string title;
    // An area id of "-1" or an empty one means the sum belongs to no area; such a toast takes the
    // roulette title and is marked as not local before Init runs.
    if (areaId != "-1" && !areaId.empty()) {
        auto& tables = Manager::ExcelDataHelper::Instance();
        // The vector alternates column and value, so the row must match both the area id and the
        // current map; the same area id on another map is not accepted.
        const auto* row = tables.GetRow("SceneArea", std::vector<std::string>{"id", areaId, "scene_id",
                                                                              GlobalDataManater::Instance().CurMapId()});
        if (!row)
            engine::Log::Warning("ServiceUpManage: no area " + areaId + " on map " +
                                 GlobalDataManater::Instance().CurMapId() + " for the income toast");
        // The title takes two lookups: the area row gives a text key, and that key finds the
        // language row, whose column is chosen by the current language.
        const auto* text = tables.GetRow("Launguage", "name", tables.GetValue(row, "area_id"));
        title = tables.GetValue(text, UseLanguage());
    } else {
        title = GetLanguageContent(UiTextKeys::rouletteResults);
        toast->isLocalFacilities = false;
    }
    const float h = toast->GetHeightRadius();
    // Stacks the toasts by index: each step adds 2h + 20. With h = 40 and both view heights 0,
    // index 0 gives -(40 + 55) = -95 and index 1 gives -(120 + 55 + 20) = -195. The picture and
    // activity-entry heights shift the whole stack by the same amount.
    const float y = -(h * (2 * iIndex + 1) + 55 + 20 * iIndex + view->GetPictureHeightRadius() +
                      view->GetActivityEntryHeight());
    toast->Init(type == 1, sumVal, y, title, iIndex);
    // Keeps the list in step with the index. With three toasts listed, index 1 inserts before the
    // second and index 3 inserts at the end, while -1 or 4 would give an invalid iterator and is
    // appended instead.
    if (isAdd || iIndex < 0 || iIndex > static_cast<int>(eventDayAreaBalanceList.size()))
        eventDayAreaBalanceList.emplace_back(toast);
    else
        eventDayAreaBalanceList.insert(eventDayAreaBalanceList.begin() + iIndex, engine::Ref<EverydayFinancialBalance>(toast));
}

// ---- Goods, confetti, stars, construction labels ----

void ServiceUpManage::RewardGoodsEffectInit(engine::Vector3 pos, engine::Vector3 tarPos) {
    const std::string name = wuPinJiangliPre ? wuPinJiangliPre->Name() : std::string("EFF_wupinjiangli_tuowei");
    engine::SceneObject* trail = ObjectPoolManager::Instance().GetObject(name);
    if (!trail) {
        engine::Log::Info("ServiceUpManage: no pooled " + name + " for the goods trail");
        return;
    }
    // Placed at the start point before it is reparented, since a pooled trail still has the
    // position from its last flight.
    trail->transform().SetPosition(pos);
    if (engine::Canvas* main = canvas.Get()) trail->transform().SetParent(&main->transform(), true);
    // The callback runs half a second later, when the HUD or the trail may be gone, so it holds
    // Ref handles and checks them instead of keeping raw pointers.
    engine::Ref<ServiceUpManage> self(this);
    engine::Ref<engine::SceneObject> obj(trail);
    engine::Tweens::Move(trail->transform(), tarPos, 0.5f)
        .SetTarget(engine::Ref<engine::Object>(trail))
        .OnComplete([self, obj] {
            if (ServiceUpManage* hud = self.Get()) hud->RewardGoodsMoveEnd(obj);
        });
}

void ServiceUpManage::RewardGoodsMoveEnd(engine::Ref<engine::SceneObject> obj) {
    if (engine::SceneObject* o = obj.Get()) ObjectPoolManager::Instance().Recycle(o);
}

void ServiceUpManage::CaiDaiEffRecycle(engine::Ref<engine::SceneObject> eff) {
    // The lambda captures nothing and takes the handle as a parameter on purpose. A coroutine's
    // parameters are stored in its own frame, whereas captures would live in the temporary lambda,
    // which is destroyed before the first wait ends.
    StartRoutine([](engine::Ref<engine::SceneObject> obj) -> engine::Routine {
        co_yield engine::WaitSeconds{5};
        // The pools may have been emptied meanwhile (a scene change); then there is nothing to return.
        if (engine::SceneObject* o = obj.Get()) ObjectPoolManager::Instance().Recycle(o);
    }(std::move(eff)));
}

void ServiceUpManage::FindBuildingArea(const std::string& areaName) {
    engine::Ref<ServiceUpManage> self(this);
    // The area name is passed by value, because the caller's string may no longer exist when the
    // routine resumes.
    StartRoutine([](engine::Ref<ServiceUpManage> hud, std::string area) -> engine::Routine {
        co_yield engine::WaitSeconds{0.2};
        // The HUD can be destroyed during the wait, so the handle is resolved only now.
        ServiceUpManage* h = hud.Get();
        if (!h) co_return;
        // The lookup relies on the scene naming convention: area "A1" needs an object called
        // "A1|Building".
        engine::SceneObject* building = engine::SceneObject::Find(area + "|Building");
        if (!building) {
            engine::Log::Warning("ServiceUpManage: no " + area + "|Building for the construction countdown");
            co_return;
        }
        h->BuildResidueTimeUpdate(&building->transform(), area);
    }(self, areaName));
}

void ServiceUpManage::AddStarSumEffect(engine::Transform& parentTf) {
    engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("EFF_shengxing"));
    if (!made) return;
    made->transform().SetParent(&parentTf, false);
    // Created afresh on each call rather than pooled, so it is removed by a delayed destroy.
    engine::SceneObject::Destroy(made, 1.0);
}

void ServiceUpManage::PlayLoopAudio(const std::string& audioName, bool isLoop, bool isPlay) {
    // Only the heartbeat can loop; any other name is ignored, for stopping as well as for
    // starting.
    if (audioName != "heartBeatSound" || !heartBeatSound) return;
    AudioMannager::Instance()->PlayLoopSound(heartBeatSound, isLoop, isPlay);
}

void ServiceUpManage::EarningsEffectInit(engine::Ref<engine::SceneObject> curTf, double val) {
    UiMainInterface* view = GetUiMainInterface();
    engine::RectTransform* parent = view ? view->progressBarParent.Get() : nullptr;
    if (!eventProgressBarPre || !parent) {
        engine::Log::Info("ServiceUpManage: no bar template or bar parent for the earnings figure");
        return;
    }
    // The figure borrows a bar from the pool named after the event progress bar template, so it
    // shares that pool with other users of the template.
    engine::SceneObject* obj = ObjectPoolManager::Instance().GetObject(eventProgressBarPre->Name());
    EventProgressBar* bar = obj ? obj->GetComponent<EventProgressBar>() : nullptr;
    if (!bar) {
        engine::Log::Info("ServiceUpManage: no pooled service bar for the earnings figure");
        if (obj) ObjectPoolManager::Instance().Recycle(obj);
        return;
    }
    // A pooled bar keeps the rotation and scale of its last use, so both are reset before it is
    // shown.
    obj->transform().SetLocalRotation(engine::Quaternion::Identity());
    obj->transform().SetLocalScale({1, 1, 1});
    obj->transform().SetParent(&parent->transform(), false);
    bar->DirectlyEffectEnter(std::move(curTf), val, effQianxiaosanPre, earningsSumTextPre);
}

ServiceUpManage::Template ServiceUpManage::GetCardPre(int index) const {
    // An index outside the list gives a null template, which callers must check; the card list may
    // be empty or only partly filled.
    if (index < 0 || index >= static_cast<int>(CardEffectPre.size())) return nullptr;
    return CardEffectPre[index];
}

void ServiceUpManage::EffChoumaluoruInit(engine::Transform& parentTf) {
    if (!effChoumaluoruPre) return;
    engine::SceneObject* made = effChoumaluoruPre->Instantiate(&parentTf);
    if (!made) return;
    made->transform().SetLocalPosition({0, 0, 2});
    engine::SceneObject::Destroy(made, 1.5);
}

void ServiceUpManage::SetRandomEventEffectInit(int index, engine::Vector3 pos, engine::Transform& parentTf) {
    // The slot itself is tested as well as the range, since a valid index can still hold a
    // template that has not loaded.
    if (index < 0 || index >= static_cast<int>(randomEventEffectPre.size()) || !randomEventEffectPre[index]) {
        engine::Log::Warning("ServiceUpManage: no random-event effect " + std::to_string(index));
        return;
    }
    if (engine::SceneObject* made = randomEventEffectPre[index]->Instantiate(&parentTf))
        made->transform().SetLocalPosition(pos);
}

void ServiceUpManage::UiFlourishEffectAnimInit(engine::Transform& parentTf, float x, float y) {
    if (!uiFlourishAnimPre) {
        engine::Log::Info("ServiceUpManage: the flourish template has not arrived; no flourish");
        return;
    }
    engine::SceneObject* made = uiFlourishAnimPre->Instantiate(&parentTf);
    if (!made) return;
    // Without a RectTransform the flourish still appears, but x and y are ignored.
    if (auto* rect = made->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {x, y};
}

void ServiceUpManage::ShopPropEffectInit(int propType, engine::Transform& parentTf, engine::RectTransform* scrollViewRt,
                                         bool isMany) {
    // Fixes the order of the shop list: a nonzero propType uses slot 0 for one item and 1 for
    // many; propType 0 uses slot 2 for one and 3 for many.
    const size_t index = propType != 0 ? (isMany ? 1 : 0) : (isMany ? 3 : 2);
    const Template pre = index < shopEffectPre.size() ? shopEffectPre[index] : nullptr;
    if (!pre) {
        engine::Log::Warning("ServiceUpManage: no shop effect " + std::to_string(index));
        return;
    }
    // Instantiated without a parent so that the clip gets its scroll view and canvas before the
    // effect joins the shop's hierarchy.
    engine::SceneObject* made = pre->Instantiate();
    if (!made) return;
    if (auto* clip = made->GetComponent<EffectClip>()) {
        engine::Canvas* main = canvas.Get();
        clip->SetInit(scrollViewRt, main ? &main->transform() : nullptr);
    } else {
        engine::Log::Warning("ServiceUpManage: the shop effect " + pre->Name() + " has no EffectClip; it shows unclipped");
    }
    made->transform().SetParent(&parentTf, false);
}

void ServiceUpManage::PlayGetCardParticle() {
    // Slot 2 of the card effects is the flying particle, so the list needs at least three entries
    // for anything to show.
    const Template pre = GetCardPre(2);
    UiMainInterface* view = GetUiMainInterface();
    if (!pre || !view) {
        engine::Log::Info("ServiceUpManage: no card effect or main screen for the card particle");
        return;
    }
    engine::SceneObject* made = pre->Instantiate();
    if (!made) return;
    engine::Transform& viewTf = view->transform();
    made->transform().SetParent(&viewTf, true);
    made->transform().SetLocalPosition({0, 0, -501});
    // The card button may sit deeper in the view than the particle; its place is taken in the
    // particle's own parent, which is the button's local position when it is a direct child.
    if (engine::Button* card = view->cardButton.Get())
        engine::Tweens::LocalMove(made->transform(), viewTf.InverseTransformPoint(card->transform().Position()), 2.0f)
            .SetTarget(engine::Ref<engine::Object>(made));
    else
        engine::Log::Warning("ServiceUpManage: the main screen has no card button; the card particle stays where it is");
    // The removal delay of 2 seconds matches the length of the move above, so the particle
    // vanishes on arrival; change the two together. It is scheduled without a card button too, so
    // a stationary particle is also cleared away.
    DestroyCardEff(engine::Ref<engine::SceneObject>(made));
}

void ServiceUpManage::DestroyCardEff(engine::Ref<engine::SceneObject> obj) {
    StartRoutine([](engine::Ref<engine::SceneObject> eff) -> engine::Routine {
        co_yield engine::WaitSeconds{2};
        // The particle may already have been destroyed along with the main screen it hangs under,
        // hence the check.
        if (engine::SceneObject* o = eff.Get()) engine::SceneObject::Destroy(o);
    }(std::move(obj)));
}

engine::Transform* ServiceUpManage::VipButtonEffectInit() {
    engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("EFF_VIP"));
    if (!made) {
        engine::Log::Info("ServiceUpManage: VipButtonEffectInit has no effect EFF_VIP");
        return nullptr;
    }
    // The effect is returned with no parent set and no removal scheduled, so the caller has to
    // place it and dispose of it, and must handle a null result.
    return &made->transform();
}
