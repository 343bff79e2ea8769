// The HUD's overlays over the map: service bars over characters, wish bubbles, and at map load
// the hire tips over unstaffed areas and the countdown labels over areas under construction.
#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "characters/CurrentDesiredState.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "facilities/EventProgressBar.h"
#include "facilities/SingleFacilityItem.h"
#include "facilities/SuperpositionEarnings.h"
#include "hud/HudArguments.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "startup/assets/AssetManager.h"
#include "world/DataManager.h"
#include "world/MapData.h"
#include "world/ModelManager.h"
#include "world/RegionData.h"

namespace {

using hudargs::Arg;
using hudargs::Number;
using hudargs::Text;

// Senders store numbers in different forms, so int, double and std::string are each tried by exact
// type. A double is cut toward zero, 2.9 giving 2. An empty std::any, a float or a const char*
// matches none and throws, and the handlers here do not catch it.
int Int(const std::any& a) {
    if (const auto* i = std::any_cast<int>(&a)) return *i;
    if (const auto* d = std::any_cast<double>(&a)) return static_cast<int>(*d);
    if (const auto* s = std::any_cast<std::string>(&a)) return ExtensionString::ToInt(*s);
    throw std::bad_any_cast();
}

// A character (or a table) as senders pass it: a handle to its scene object; empty when it is
// gone.
engine::Ref<engine::SceneObject> ObjectArg(const std::any& a) {
    // The held type must be exactly this handle; a raw pointer throws. An empty handle is passed
    // on as it is, but an empty std::any throws too.
    if (const auto* o = std::any_cast<engine::Ref<engine::SceneObject>>(&a)) return *o;
    throw std::bad_any_cast();
}

// An enumeration value given as itself, its member name, its number as text, or its number.
template <class E, size_t N>
bool EnumArg(const std::any& a, const std::pair<const char*, E> (&names)[N], E& out) {
    // The forms are tried in turn: E itself, an int, a listed name, then a text of digits. Numbers
    // are cast without a look at the table, so true does not prove that out is a known member, and
    // a switch over it needs a default. On false, out keeps the caller's value.
    if (const auto* e = std::any_cast<E>(&a)) {
        out = *e;
        return true;
    }
    if (const auto* i = std::any_cast<int>(&a)) {
        out = static_cast<E>(*i);
        return true;
    }
    const std::string text = Text(a);
    for (const auto& [name, value] : names)
        if (text == name) {
            out = value;
            return true;
        }
    // The empty test is needed because std::all_of is true for an empty range, so "" would pass as
    // a number. A sign is not a digit: the text "-1" is refused, although an int of -1 is accepted
    // above.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = static_cast<E>(ExtensionString::ToInt(text));
    return true;
}

const std::pair<const char*, RegionEarnType> kEarnTypes[] = {
    {"None", RegionEarnType::None},
    {"FixTime", RegionEarnType::FixTime},
    {"Immediate", RegionEarnType::Immediate},
    {"Mixed", RegionEarnType::Mixed},
    {"Accumulate", RegionEarnType::Accumulate},
    {"SecurityCollectOne", RegionEarnType::SecurityCollectOne},
    {"SecuritySettleDone", RegionEarnType::SecuritySettleDone},
};
const std::pair<const char*, CustomType> kGuestTypes[] = {
    {"none", CustomType::none},
    {"companionGambler", CustomType::companionGambler},
};
const std::pair<const char*, DesiredState> kMoods[] = {
    {"NotHappy", DesiredState::NotHappy},         {"Happy", DesiredState::Happy},
    {"Hungry", DesiredState::Hungry},             {"WantToGamble", DesiredState::WantToGamble},
    {"ChangeTheChip", DesiredState::ChangeTheChip}, {"DrinkCoffee", DesiredState::DrinkCoffee},
    {"Angry", DesiredState::Angry},               {"GoToVipRoom", DesiredState::GoToVipRoom},
    {"Leave", DesiredState::Leave},
};

// What a page or bar hands the build callback: a handle to itself, or itself.
template <class T>
T* ItemAs(const std::any& item) {
    // std::any_cast matches the stored type exactly, so a pointer to a class derived from T yields
    // nullptr, as does a handle whose object is gone. Callers must be ready for nullptr.
    if (const auto* r = std::any_cast<engine::Ref<T>>(&item)) return r->Get();
    if (const auto* p = std::any_cast<T*>(&item)) return *p;
    return nullptr;
}

// A missing row reads as 0, just like a cell holding 0. For staff_max that leaves the area out of
// the hiring hints.
int CellInt(const std::string& table, const std::string& id, const std::string& column) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const RowData* row = tables.GetRow(table, "id", id);
    return row ? ExtensionString::ToInt(tables.GetValue(row, column)) : 0;
}

}  // namespace

// ---- Service bars ----

void ServiceUpManage::CreateEventProgressBar(const std::vector<std::any>& args) {
    // The places in args are fixed: 0 character, 1 seconds, 2 earn kind, 3 area, 4 condition or
    // count, 5 table, 6 facility, 7 guest kind, 8 in-or-out state. SecuritySettleDone differs:
    // from 5 on it holds table ids.
    const engine::Ref<engine::SceneObject> person = ObjectArg(Arg(args, 0));
    const auto seconds = static_cast<float>(Number(Arg(args, 1)));
    RegionEarnType kind = RegionEarnType::None;
    if (!EnumArg(Arg(args, 2), kEarnTypes, kind)) {
        engine::Log::Error("ServiceUpManage: a service bar of the unknown earn kind " + Text(Arg(args, 2)) +
                           " is not shown");
        return;
    }
    const std::string area = Text(Arg(args, 3));
    switch (kind) {
        case RegionEarnType::None:
            EventProgressBarInit(person, seconds, kind, area, -1, {}, "", CustomType::none, 1);
            break;
        case RegionEarnType::Immediate: {
            const int condition = Int(Arg(args, 4));
            // Index 8 exists from nine arguments on. With fewer, the short form applies: a guest
            // kind at index 7 is ignored, and the bar gets no guest kind and state 1.
            if (args.size() < 9) {
                EventProgressBarInit(person, seconds, kind, area, condition, {}, "", CustomType::none, 1);
                break;
            }
            CustomType guest = CustomType::none;
            if (!EnumArg(Arg(args, 7), kGuestTypes, guest)) {
                engine::Log::Error("ServiceUpManage: the service bar of area " + area + " names the unknown guest kind " +
                                   Text(Arg(args, 7)) + "; it is shown for no guest kind");
                guest = CustomType::none;
            }
            EventProgressBarInit(person, seconds, kind, area, condition, {}, "", guest, Int(Arg(args, 8)));
            break;
        }
        case RegionEarnType::Accumulate: {
            // The table is optional: ObjectArg would throw on an empty std::any, so that case
            // becomes an empty handle first.
            const engine::Ref<engine::SceneObject> table =
                Arg(args, 5).has_value() ? ObjectArg(Arg(args, 5)) : engine::Ref<engine::SceneObject>();
            EventProgressBarInit(person, seconds, kind, area, Int(Arg(args, 4)), table, Text(Arg(args, 6)),
                                 CustomType::none, 1);
            break;
        }
        case RegionEarnType::SecurityCollectOne:
            EventProgressBarInit(person, seconds, kind, area, Int(Arg(args, 4)), {}, Text(Arg(args, 6)),
                                 CustomType::none, 1);
            break;
        case RegionEarnType::SecuritySettleDone: {
            // The count decides how many arguments follow: 3 reads the table ids at 5, 6 and 7.
            // Zero or less leaves the list empty, and the bar is still asked for.
            const int count = Int(Arg(args, 4));
            std::vector<int> tables;
            for (int i = 0; i < count; ++i) tables.push_back(Int(Arg(args, 5 + static_cast<size_t>(i))));
            EventDeliveryInit(person, seconds, kind, area, count, std::move(tables));
            break;
        }
        case RegionEarnType::FixTime:
        case RegionEarnType::Mixed:
            // These regions are paid at their earn minutes, not through bars.
            break;
        default:
            engine::Log::Error("ServiceUpManage: a service bar of the unknown earn kind " +
                               std::to_string(static_cast<int>(kind)) + " is not shown");
            break;
    }
}

namespace {

// A bar from the pool under the main screen's bar parent; nullptr (and nothing taken) when
// there is no pool or no parent.
EventProgressBar* TakeBar(ServiceUpManage& hud) {
    if (!hud.eventProgressBarPre) {
        engine::Log::Info("ServiceUpManage: the service bar has not arrived; no bar is shown");
        return nullptr;
    }
    UiMainInterface* view = hud.uiMainInterface.Get();
    engine::RectTransform* parent = view ? view->progressBarParent.Get() : nullptr;
    if (!parent) {
        engine::Log::Info("ServiceUpManage: the main screen has no bar parent; no bar is shown");
        return nullptr;
    }
    // The pool is asked by the template's name, so bars must be stored under that same name. From
    // here on an object is out of the pool, and a failure has to give it back.
    engine::SceneObject* obj = ObjectPoolManager::Instance().GetObject(hud.eventProgressBarPre->Name());
    if (!obj) {
        engine::Log::Info("ServiceUpManage: no service bar in the pool; no bar is shown");
        return nullptr;
    }
    EventProgressBar* bar = obj->GetComponent<EventProgressBar>();
    if (!bar) {
        engine::Log::Error("ServiceUpManage: the template eventProgressBar has no EventProgressBar");
        ObjectPoolManager::Instance().Recycle(obj);
        return nullptr;
    }
    obj->transform().SetLocalRotation(engine::Quaternion::Identity());
    obj->transform().SetLocalScale({1, 1, 1});
    obj->transform().SetParent(&parent->transform(), false);
    return bar;
}

}  // namespace

// When TakeBar yields nothing the request is dropped, not queued: a bar asked for before its
// template has arrived does not appear later.
void ServiceUpManage::EventProgressBarInit(engine::Ref<engine::SceneObject> personTf, float timeLength,
                                           RegionEarnType sendType, const std::string& eareId, int condition,
                                           engine::Ref<engine::SceneObject> tableTf, const std::string& facilityId,
                                           CustomType guestType, int inOroutState) {
    EventProgressBar* bar = TakeBar(*this);
    if (!bar) return;
    bar->EventProgressBarInit(personTf, timeLength, effQianxiaosanPre, earningsSumTextPre, hintBalloonsPre, sendType,
                              eareId, condition, tableTf, facilityId, guestType, inOroutState);
}

void ServiceUpManage::EventDeliveryInit(engine::Ref<engine::SceneObject> personTf, float timeLength,
                                        RegionEarnType sendType, const std::string& eareId, int _returnsTableSum,
                                        std::vector<int> tableId) {
    EventProgressBar* bar = TakeBar(*this);
    if (!bar) return;
    bar->EventProgressBarInit(personTf, timeLength, effQianxiaosanPre, earningsSumTextPre, hintBalloonsPre, sendType,
                              eareId, _returnsTableSum, std::move(tableId));
}

// className decides what a finished item is used for. "Build" overwrites the current facility
// item, even with nullptr; the two bar branches ignore an item that is gone or of another type.
// Other names have no effect.
void ServiceUpManage::OnActionBuild(const std::string& className, const std::any& item) {
    if (className == "Build") {
        curSingleFacilityItem = ItemAs<SingleFacilityItem>(item);
    } else if (className == "EventProgressBar") {
        EventProgressBar* bar = ItemAs<EventProgressBar>(item);
        if (!bar) return;
        // A bar that reports twice must be listed once: ImmediaIncomeSuccessEffectInit erases a
        // single entry per answer, so a duplicate would stay behind and could catch a later one.
        // New bars go to the end, which keeps the order that walk counts on.
        const bool listed = std::any_of(eventProgressesList.begin(), eventProgressesList.end(),
                                        [bar](const engine::Ref<EventProgressBar>& r) { return r.Get() == bar; });
        if (!listed) eventProgressesList.emplace_back(bar);
    } else if (className == "EventAccumulate") {
        EventProgressBar* bar = ItemAs<EventProgressBar>(item);
        if (!bar) return;
        // Bars of one area and facility share one label. A destroyed label leaves an empty handle,
        // which fails this test, so a new label can be built in its place.
        const bool labelled = std::any_of(superpositionEarnings.begin(), superpositionEarnings.end(),
                                          [bar](const engine::Ref<SuperpositionEarnings>& r) {
                                              const SuperpositionEarnings* label = r.Get();
                                              return label && label->areaId == bar->areaId &&
                                                     label->curFacilityId == bar->curFacilityId;
                                          });
        if (!labelled) SuperpositionEarningsInit(bar);
        engine::SceneObject::Destroy(&bar->gameObject());
    }
}

void ServiceUpManage::DelListEventProgressBar(EventProgressBar* eventBarScr) {
    // Bars destroyed with the pools leave empty entries; they go too.
    std::erase_if(eventProgressesList,
                  [eventBarScr](const engine::Ref<EventProgressBar>& r) { return !r || r.Get() == eventBarScr; });
}

void ServiceUpManage::ImmediaIncomeSuccessEffectInit(const std::string& areaId, double sumVal, int itenIndex) {
    // Answers come back about in the order of their requests: the match is near the front, and
    // the walk stops there. Bars destroyed with the pools are dropped on the way.
    for (auto it = eventProgressesList.begin(); it != eventProgressesList.end();) {
        // Index, area and isParticlePlay must all agree. With a dead entry, then index 4, then
        // index 7 in the list, an answer for 7 erases the first, passes the second and plays the
        // effect on the third. An answer without a match shows nothing.
        EventProgressBar* bar = it->Get();
        if (!bar) {
            it = eventProgressesList.erase(it);
            continue;
        }
        if (bar->Index() != itenIndex || !bar->isParticlePlay || bar->areaId != areaId) {
            ++it;
            continue;
        }
        // The entry is taken out before InitEffecta runs, so no iterator is in use if that call
        // changes the list. The pointer in bar was read earlier and does not depend on the entry.
        eventProgressesList.erase(it);
        bar->InitEffecta(sumVal);
        return;
    }
}

// ---- Wish bubbles ----

void ServiceUpManage::CurrentDesiredStateMessage(const std::vector<std::any>& args) {
    DesiredState mood = DesiredState::NotHappy;
    if (!EnumArg(Arg(args, 0), kMoods, mood)) {
        engine::Log::Error("ServiceUpManage: a wish bubble of the unknown wish " + Text(Arg(args, 0)) + " is not shown");
        return;
    }
    CurrentDesiredStateInit(mood, ObjectArg(Arg(args, 1)));
}

void ServiceUpManage::CurrentDesiredStateInit(DesiredState curMood, engine::Ref<engine::SceneObject> roleTf) {
    UiMainInterface* view = uiMainInterface.Get();
    engine::RectTransform* parent = view ? view->progressBarParent.Get() : nullptr;
    if (!CurrentDesiredStatePre || !parent) {
        engine::Log::Info("ServiceUpManage: no wish bubble template or bar parent; no bubble is shown");
        return;
    }
    // Bubbles are instantiated from the template, not drawn from the pool like the service bars,
    // so an unusable one is destroyed below and not recycled.
    engine::SceneObject* made = CurrentDesiredStatePre->Instantiate();
    if (!made) return;
    made->transform().SetParent(&parent->transform(), false);
    CurrentDesiredState* bubble = made->GetComponent<CurrentDesiredState>();
    if (!bubble) {
        engine::Log::Error("ServiceUpManage: the template currentDesiredState has no CurrentDesiredState");
        engine::SceneObject::Destroy(made);
        return;
    }
    bubble->SetStateInit(curMood, roleTf, CurSpAtlas, canvas);
}

// ---- Map-load hints ----

engine::Transform* ServiceUpManage::BuildResidueTimeUpdate(engine::Transform* tfVec, const std::string& areaName) {
    engine::SceneObject* made =
        Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("superpositionEarnings"));
    if (!made) {
        engine::Log::Info("ServiceUpManage: no label superpositionEarnings for the construction of " + areaName);
        return nullptr;
    }
    // The label carries the bare area name and hangs under the HUD's own transform, because
    // DispatchTap finds it there by that name and hands it to the building page. Change the name
    // or the parent and the page gets no label.
    made->SetName(areaName);
    made->transform().SetParent(&transform(), false);
    engine::Transform* anchor = tfVec ? tfVec->Find("TextPoint") : nullptr;
    if (SuperpositionEarnings* label = made->GetComponent<SuperpositionEarnings>())
        label->Init(canvas, engine::Ref<engine::SceneObject>(anchor ? &anchor->gameObject() : nullptr), areaName);
    else
        engine::Log::Error("ServiceUpManage: the label superpositionEarnings has no SuperpositionEarnings");
    return &made->transform();
}

void ServiceUpManage::IsAppearStaffRecruitmentHint() {
    std::shared_ptr<::MapData> map = GlobalDataManater::Instance().GetCurMapData();
    if (!map) return;
    std::shared_ptr<::MapDetails> details = DataManager::Instance().MapDetails;
    auto& tables = Manager::ExcelDataHelper::Instance();
    // A copy: the hint's calls may change the map's list.
    const auto regions = map->RegionDatas;
    for (const std::shared_ptr<RegionData>& region : regions) {
        if (!region) continue;
        const std::string& name = region->RegionName;
        // Both tables are keyed by the region id. A staff_max below 1 leaves the area out of the
        // hiring tests; staff_check then picks which of the two shortage tests applies.
        const int staffCheck = CellInt("SceneArea", region->RegionId, "staff_check");
        const int staffMax = CellInt("SceneAreaNumber", region->RegionId, "staff_max");
        const int day = region->CurEmployNum(WorkType::daytime);
        const int night = region->CurEmployNum(WorkType::night);
        if (staffMax >= 1) {
            bool tip = false;
            if (staffCheck == 1) {
                // need counts the area's items with a ModelLevel above 0 whose row has table_dec
                // 1. Without map details or matching items it stays 0, and since even a head count
                // of 0 is not below that, no tip appears.
                int need = 0;
                if (details)
                    if (const ItemDetailsList* items = details->MapItemDetails.get(name))
                        for (const auto& item : *items) {
                            if (!item || item->ModelLevel <= 0) continue;
                            const RowData* row = tables.GetRow("SceneAreaItemLvModel", "id", std::to_string(item->ItemID));
                            if (row && ExtensionString::ToInt(tables.GetValue(row, "table_dec")) == 1) ++need;
                        }
                // Both shifts must be short: with need 3, day 2 and night 1 give a tip, while day
                // 2 and night 3 do not.
                tip = day < need && night < need;
            } else {
                tip = day < 1 && night < 1;
                // Sent with or without a tip, but not for areas with staff_check 1. The half is an
                // integer division: staff_max 5 gives 2, so two day workers send 1 and one sends
                // 0.
                if (name == "service_table")
                    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_BunnyGirlState,
                                                      {std::any(day >= staffMax / 2 ? 1 : 0)});
            }
            if (tip) {
                if (ModelManager* models = ModelManager::Instance.Get())
                    models->CreatTips(name, TipsType::Hire, true);
                else
                    engine::Log::Warning("ServiceUpManage: no scene builder to put up the hire tip of " + name);
                MapAreaHiringStatus(name, 1);
            }
        }
        // This stands outside the staff_max test, so an area that takes no staff still gets its
        // countdown. The marker is found by the area|Building name that TapTargetOf also splits;
        // if the scene has none, no label is made.
        if (region->SurplusBuildTime > 0) {
            if (engine::SceneObject* building = engine::SceneObject::Find(name + "|Building"))
                BuildResidueTimeUpdate(&building->transform(), name);
        }
    }
}
