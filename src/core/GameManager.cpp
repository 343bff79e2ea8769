/*
 * Runs one map scene: its clock, the sun and inside light, the signs for free places, rooms and
 * parking, and the hints about what can be built. Start subscribes to the bus and looks up the
 * scene's objects; the message that the map has loaded then starts InitData and lets build checks
 * through. After that Update drives the clock, and messages trigger the redraws. The figures live
 * in the shared player data and the tables, so the signs are recomputed from there. OnDisable ends
 * the subscriptions and clears the object pools and the area registry.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <limits>
#include <utility>

#include "characters/NPCPointType.h"
#include "characters/Area.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/AudioMannager.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "tasks/TTaskManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapData.h"
#include "world/ModelManager.h"
#include "world/RegionBuildType.h"
#include "world/RegionData.h"
#include "world/TipsType.h"
#include "world/WorkType.h"
#include "engine/core/ProcessState.h"

ENGINE_COMPONENT(GameManager, FIELD(m_sunColorArr), FIELD(m_insideLightColorArr));

namespace {

constexpr float kTickSeconds = GlobalDataManater::MinuteInterval;
constexpr float kTaskHintSeconds = 60;
constexpr const char* kActivityMap = "101";

// Start and OnDisable both walk this list, so a message added here is subscribed and unsubscribed
// alike. Msg_updateMapValue is absent because it is subscribed only after the map has loaded.
const char* const kMessages[] = {
    GameEvents::Msg_LoadingMapFinish, GameEvents::Msg_UpdateCurrentCapacity, GameEvents::Msg_UpdateInsideCustomNum,
    GameEvents::Msg_UpdateTotalRoomNum, GameEvents::Msg_UpdateUsedRoomNum, GameEvents::Msg_changeScene,
    GameEvents::Msg_UpdateParkNum, GameEvents::Msg_SkipNight, GameEvents::Msg_StartClean,
};

const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kRed{1, 0, 0, 1};

GlobalDataManater& Player() { return GlobalDataManater::Instance(); }
MsgDispatcher& Bus() { return MsgDispatcher::GetInstance(); }
const Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }

void Fire(const char* msg, std::vector<std::any> args = {}) { Bus().Fire(msg, args); }

// A missing object and a missing component both give null, so callers test just once.
template <class T>
T* FindIn(const char* name) {
    engine::SceneObject* obj = engine::SceneObject::Find(name);
    return obj ? obj->GetComponent<T>() : nullptr;
}

std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// An argument read as text: the senders pass the figure as a number or as its text.
std::string ArgText(const std::any& a) {
    // any_cast matches the exact type: a string literal stored as const char*, a float or a 64-bit
    // integer falls through to the throw.
    if (const auto* s = std::any_cast<std::string>(&a)) return *s;
    if (const auto* i = std::any_cast<int>(&a)) return std::to_string(*i);
    // The fraction is cut off: 3.9 reads as "3".
    if (const auto* d = std::any_cast<double>(&a)) return std::to_string(static_cast<int>(*d));
    throw std::bad_any_cast();
}

// "h_m" to minutes of the day; false unless it is exactly two whole numbers.
bool ParseTime(const std::string& text, int& minutes) {
    // "8_30" gives 510. Signs and blanks, which ToInt would take, are refused by the digit test.
    // The hour has no upper limit, so "24_00" gives 1440, one past the last minute of the day.
    const auto parts = ExtensionString::ToStrArray2(text, '_');
    if (parts.size() != 2) return false;
    for (const auto& p : parts)
        if (p.empty() || !std::all_of(p.begin(), p.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
            return false;
    minutes = ExtensionString::ToInt(parts[0]) * 60 + ExtensionString::ToInt(parts[1]);
    return true;
}

}  // namespace

// A time written as hour * 100 + minute, so 630 means 6:30. It is read from the table at each
// call; a missing cell gives 0.
int GameManager::Deploy() { return ExtensionString::ToInt(Tables().GetValue("Config", "4", "deploy")); }

void GameManager::Start() {
    m_timeCnt = 0;
    auto& player = Player();
    engine::Log::Info("PreMapid:" + player.PrevMapId);
    engine::Log::Info("CurMapid:" + player.CurMapId());
    if (engine::SceneObject* role = engine::SceneObject::Find("Text_roleName")) {
        if (auto* text = role->GetComponent<engine::Text>()) {
            m_roleText = text;
            text->text = player.UserName();
        }
        role->SetActive(false);
    }
    // From here on messages can arrive while the signs below are still unset, which is why the
    // redraw methods test their text for null.
    for (const char* msg : kMessages) Bus().Subscribe(msg, this);
    engine::Log::Info("init GameManager!!!");
    m_curInsideCustomNum = 0;

    // CapacityText, RoomText and Sun are required: when one is missing, the rest of the set-up is
    // skipped, including the first lighting and AfterStart. What was found before stays in use,
    // and the clock in Update runs on.
    try {
        m_capacityText = FindIn<engine::Text3D>("CapacityText");
        if (!m_capacityText) throw std::runtime_error("the scene has no text CapacityText");
        m_capacityText.Get()->text = std::to_string(player.GetCurMapData()->CurrentCapacity);
        m_roomText = FindIn<engine::Text3D>("RoomText");
        if (!m_roomText) throw std::runtime_error("the scene has no text RoomText");
        UpdateRoomNum();
        // Optional, as is InSideLight below; their users accept null.
        m_curParkText = FindIn<engine::Text3D>("CarNumText");
        engine::SceneObject* sun = engine::SceneObject::Find("Sun");
        if (!sun || !sun->GetComponent<engine::Light>()) throw std::runtime_error("the scene has no light Sun");
        m_sunLight = sun->GetComponent<engine::Light>();
        m_sunTf = sun;
        m_insideLight = FindIn<engine::Light>("InSideLight");
        if (engine::Light* inside = m_insideLight.Get(); inside && player.CurMapId() == "1") {
            const int layer = engine::Layers::NameToLayer("Model");
            // An unknown layer gives a negative number, which must not be used as a shift count.
            // The bit is added, so the layers already lit stay lit.
            if (layer >= 0) inside->cullingMask |= 1 << layer;
        }
        // Needs both light references, so it comes after the look-ups.
        InitSun(player.CurHour());
        StartRoutine(AfterStart());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("init gameManager error:") + e.what());
    }
}

// Waits one frame before it marks the first load as done. The flag is static and outlives this
// scene; the process-wide reset at the end of the file clears it.
engine::Routine GameManager::AfterStart() {
    co_yield engine::NextFrame{};
    if (SocketManager* socket = SocketManager::instance.Get(); socket && !socket->Connected()) socket->Disconnect();
    m_isFirstLoad = true;
}

void GameManager::Update() {
    auto& player = Player();
    m_timeCnt += engine::Time::DeltaTime();
    if (m_timeCnt >= kTickSeconds) {
        // Time beyond the tick is dropped, so a long frame moves the clock by one step and does
        // not catch up.
        m_timeCnt = 0;
        // The clock moves first, because the display and the sun below read the new time.
        player.UpdateTime();
        ShowTime();
        ChangeSun(player.CurHour(), player.CurMinute());
    }

    // The count is kept in the player data, so it goes on when a new scene object takes over. It
    // stands still during the tutorial and on maps other than "1".
    if (!Tutorial::TutorialManager::IsTutorial && player.CurMapId() == "1") {
        player.LastUpgradeTime += engine::Time::DeltaTime();
        if (player.LastUpgradeTime >= kTaskHintSeconds) {
            // Restarted even when there is no task to show, so the next try comes a full minute
            // later.
            player.LastUpgradeTime = 0;
            if (TTaskManager* tasks = TTaskManager::Instance()) {
                const auto shown = tasks->GetCurrentShowTask();
                if (!shown.empty()) Fire(GameEvents::Msg_TutorialTaskTips, {shown.front()});
            }
        }
    }

    if (m_checkTask) {
        m_checkTaskDelay += engine::Time::DeltaTime();
        if (m_checkTaskDelay > 0.5f) {
            // Cleared whether or not a task manager exists, so the request is handled once.
            m_checkTask = false;
            if (TTaskManager* tasks = TTaskManager::Instance()) tasks->InitTaskProgress();
        }
    }

    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    const bool pagesOpen = hud && hud->IsOpenShopOrCardPage();
    // The request waits while the shop or a card page is open and goes out in the first frame
    // without them; no HUD counts as closed. The flag is cleared before the message is sent, so a
    // request made by a handler is kept.
    if (player.SetCardTutorialDelay && !pagesOpen) {
        player.SetCardTutorialDelay = false;
        Fire(GameEvents::Msg_TutorialStartCard);
    }
    if (player.SetServiceTutorialDelay && !pagesOpen) {
        player.SetServiceTutorialDelay = false;
        Fire(GameEvents::Msg_TutorialStartServer);
    }
}

void GameManager::ShowTime() {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get())
        hud->SetGameTime(TwoDigits(Player().CurHour()) + ":" + TwoDigits(Player().CurMinute()));
}

void GameManager::SetLight(engine::Light* light, const std::vector<engine::Color>& colors, int index, float seconds,
                           const char* what) {
    // The inside light is optional, so a call without a light is normal.
    if (!light) return;
    if (index < 0 || index >= static_cast<int>(colors.size())) {
        engine::Log::Warning(std::string("GameManager: no ") + what + " colour " + std::to_string(index) +
                             " is set; the light keeps its colour");
        return;
    }
    // A new fade replaces one still running on the same light.
    engine::Tweens::Kill(*light);
    // The running fade was ended above in this case too; otherwise it would go on overwriting the
    // colour set here.
    if (seconds <= 0) {
        light->color = colors[index];
        return;
    }
    // The fade can outlast the light when the scene ends. The callbacks therefore hold a Ref and
    // test it: once the light is gone, reading gives a default colour and writing does nothing.
    engine::Ref<engine::Light> ref = light;
    engine::Tweens::To([ref] { return ref ? ref.Get()->color : engine::Color{}; },
                       [ref](engine::Color c) {
                           if (ref) ref.Get()->color = c;
                       },
                       colors[index], seconds)
        .SetTarget(engine::Ref<engine::Object>(light));
}

// Sets the colours for the hour at once, without a fade. The activity map is left with the light
// its scene has.
void GameManager::InitSun(int hour) {
    if (Player().CurMapId() == kActivityMap) return;
    // These values stand for the hours that no branch below matches, 18 to 23.
    int sun = 3, inside = 1;
    if (hour <= 4) sun = 3, inside = 1;
    else if (hour == 5) sun = 0, inside = 1;
    else if (hour <= 8) sun = 0, inside = 0;
    else if (hour <= 16) sun = 1, inside = 0;
    else if (hour == 17) sun = 2, inside = 0;
    SetLight(m_sunLight.Get(), m_sunColorArr, sun, 0, "sun");
    SetLight(m_insideLight.Get(), m_insideLightColorArr, inside, 0, "inside light");
}

// Starts the fades that belong to a full hour. It reacts only when the clock shows minute 0, so a
// clock that is set past an hour misses that hour's change.
void GameManager::ChangeSun(int hour, int minute) {
    if (Player().CurMapId() == kActivityMap || minute != 0) return;
    switch (hour) {
        case 5: SetLight(m_sunLight.Get(), m_sunColorArr, 0, 30, "sun"); break;
        case 6:
            SetLight(m_sunLight.Get(), m_sunColorArr, 1, 180, "sun");
            SetLight(m_insideLight.Get(), m_insideLightColorArr, 0, 5, "inside light");
            // Hours 6 and 18 also switch between day and night for the rest of the game; 5 and 16
            // only move the sun's colour.
            Fire(GameEvents::Msg_DayNightChange, {static_cast<int>(WorkType::daytime)});
            PlaySound("morning_sound");
            break;
        case 16: SetLight(m_sunLight.Get(), m_sunColorArr, 2, 60, "sun"); break;
        case 18:
            SetLight(m_sunLight.Get(), m_sunColorArr, 3, 60, "sun");
            SetLight(m_insideLight.Get(), m_insideLightColorArr, 1, 5, "inside light");
            Fire(GameEvents::Msg_DayNightChange, {static_cast<int>(WorkType::night)});
            PlaySound("night_sound");
            break;
        default: break;
    }
}

void GameManager::PlaySound(const std::string& name) {
    auto clip = Brindle::Asset::AssetManager::Instance().LoadAsset<engine::AudioClip>(GameConfigs::GetAudioPath(name));
    // Without an audio manager the loaded clip is simply released.
    if (AudioMannager* audio = AudioMannager::Instance()) audio->_PlaySound(std::move(clip), true);
}

// Returns false for each message, handled or not.
bool GameManager::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName == GameEvents::Msg_LoadingMapFinish) {
        LoadingMapFinish();
    } else if (msgName == GameEvents::Msg_UpdateCurrentCapacity) {
        UpdateAdmitNum();
    } else if (msgName == GameEvents::Msg_UpdateInsideCustomNum) {
        // A message without an argument keeps the last count and still redraws the sign. Text that
        // is not a number counts as 0.
        if (!args.empty()) m_curInsideCustomNum = ExtensionString::ToInt(ArgText(args[0]));
        UpdateAdmitNum();
    } else if (msgName == GameEvents::Msg_UpdateTotalRoomNum || msgName == GameEvents::Msg_UpdateUsedRoomNum) {
        UpdateRoomNum();
    } else if (msgName == GameEvents::Msg_changeScene) {
        if (!args.empty()) ChangeScene(ArgText(args[0]));
    } else if (msgName == GameEvents::Msg_UpdateParkNum) {
        UpdateParkNum();
    } else if (msgName == GameEvents::Msg_SkipNight) {
        SkipNight();
    } else if (msgName == GameEvents::Msg_StartClean) {
        Player().GetCurMapData()->ClearAllRoom();
    } else if (msgName == GameEvents::Msg_updateMapValue) {
        // ChangeScene clears m_isInit while the subscription lasts until OnDisable, so changes in
        // between are ignored here.
        if (m_isInit) CheckBuildTips();
    }
    return false;
}

// Opens the build checks: the flag and the subscription are set before InitData runs, so value
// changes from now on refresh the tips.
void GameManager::LoadingMapFinish() {
    m_isInit = true;
    Bus().Subscribe(GameEvents::Msg_updateMapValue, this);
    StartRoutine(InitData());
    auto& player = Player();
    engine::Log::Info("day time:" + std::to_string(player.CurHour()));
    // The activity map counts as night at any hour. Elsewhere daytime is announced from 6:00 to
    // 17:59, and nothing is sent at other hours.
    if (player.CurMapId() == kActivityMap) {
        Fire(GameEvents::Msg_DayNightChange, {static_cast<int>(WorkType::night)});
    } else if (player.CurHour() >= 6 && player.CurHour() <= 17) {
        Fire(GameEvents::Msg_DayNightChange, {static_cast<int>(WorkType::daytime)});
    }
}

engine::Routine GameManager::InitData() {
    auto& player = Player();
    const auto& tables = Tables();
    const std::shared_ptr<MapData> map = player.GetMapData(player.CurMapId());
    // A copy of the list, so a handler that adds or removes regions during the messages below
    // cannot disturb the loop.
    const std::vector<std::shared_ptr<RegionData>> regions = map->RegionDatas;
    for (const auto& region : regions) {
        Fire(GameEvents::Msg_updateEmployNum,
             {region->RegionName, region->CurEmployNum(WorkType::daytime), region->CurEmployNum(WorkType::night),
              static_cast<int>(region->CurWorkType())});
        // "8_30|22_0" opens at minute 510 and closes at 1320. A region whose cell is not two valid
        // times gets no open-state message.
        const auto times = ExtensionString::ToStrArray2(tables.GetValue("SceneArea", region->RegionId, "openTime"), '|');
        int open = 0, close = 0;
        if (times.size() != 2 || !ParseTime(times[0], open) || !ParseTime(times[1], close)) continue;
        const int now = player.TotalMinutes();
        // An opening past midnight has open > close. With "20_0|4_0", that is 1200 and 240, the
        // region is open at 23:00 (1380) and at 3:00 (180) but closed at noon (720). Equal times
        // take the second form too and mean open all day.
        const bool isOpen = open < close ? (open <= now && now < close) : (now >= open || now < close);
        Fire(GameEvents::Msg_RegionOpenState, {region->RegionName, isOpen});
    }

    Fire(GameEvents::Msg_SpecialEmploy, {std::string("manager_area")});
    if (const TableData* recharge = tables.GetTable("RechargeGoogle")) {
        for (const RowData& row : recharge->rowList) {
            // Just the rows of type "1" can announce a manager; a generalId of 1 that the player
            // has is sent as "manager_area1", after the unnumbered area above.
            if (tables.GetValue(&row, "type") != "1") continue;
            const std::string generalId = tables.GetValue(&row, "generalId");
            if (player.HaveManagerOf(ExtensionString::ToInt(generalId)))
                Fire(GameEvents::Msg_SpecialEmploy, {"manager_area" + generalId});
        }
    }

    const std::shared_ptr<MapData> cur = player.GetCurMapData();
    engine::Log::Info(std::string("isNewMap；") + (cur->IsNewUnlock ? "True" : "False"));
    // Carries the new-map mark, so it must be sent before the mark is cleared below; later loads
    // then report false. Each room takes three places off the capacity.
    Fire(GameEvents::Msg_UpdateCurrentCapacity, {cur->CurrentCapacity - cur->CurrentRoomNum * 3, cur->IsNewUnlock});
    cur->IsNewUnlock = false;

    co_yield engine::NextFrame{};
    UpdateParkNum();
    CheckBuildTips();
}

void GameManager::UpdateRoomNum() {
    engine::Text3D* text = m_roomText.Get();
    if (!text) return;
    const int n = Player().GetCurMapData()->GetReadyRoomNum();
    text->text = std::to_string(n);
    // Green as long as at least one room is ready, red at 0.
    text->color = n > 0 ? kGreen : kRed;
}

void GameManager::UpdateAdmitNum() {
    engine::Text3D* text = m_capacityText.Get();
    if (!text) return;
    const auto map = Player().GetCurMapData();
    // With capacity 50, 12 guests inside and 5 rooms the sign shows 50 - 12 - 15 = 23. With 40
    // guests the sum is -5, shown as a red 0.
    const int n = std::max(0, map->CurrentCapacity - m_curInsideCustomNum - map->CurrentRoomNum * 3);
    text->text = std::to_string(n);
    text->color = n > 0 ? kGreen : kRed;
}

void GameManager::UpdateParkNum() {
    int n = 0;
    if (auto list = PointManager::GetAllMovePointTran("parking_area", static_cast<int>(NPCPointType::NormalCarPoint))) {
        for (engine::SceneObject* obj : *list) {
            // Points without a PointRecord are not counted as free. When there is no list at all,
            // the sign shows 0.
            PointRecord* record = obj ? obj->GetComponent<PointRecord>() : nullptr;
            if (record && !record->useing) ++n;
        }
    }
    if (engine::Text3D* text = m_curParkText.Get()) text->text = std::to_string(n);
}

// Does two things in one pass over the areas: finds out whether any open area can be built now,
// for the tip and the red dot, and picks the two cheapest ones, which get their own build marks.
void GameManager::CheckBuildTips() {
    auto& player = Player();
    const auto& tables = Tables();
    const auto map = player.GetCurMapData();
    // Kept in rising order of price; FLT_MAX and an empty id mark a free slot. Prices 300, 100,
    // 200 in table order leave 300, then 100 and 300, then 100 and 200.
    std::pair<std::string, float> slots[2] = {{"", FLT_MAX}, {"", FLT_MAX}};
    bool buildable = false;
    if (const TableData* areas = tables.GetTable("SceneArea")) {
        for (const RowData& row : areas->rowList) {
            // What remains after these three tests are areas of this map with a non-zero area_type
            // that the map does not hold yet.
            if (tables.GetValue(&row, "scene_id") != player.CurMapId()) continue;
            if (ExtensionString::ToInt(tables.GetValue(&row, "area_type")) == 0) continue;
            if (map->ContrainRegion(row.id, true)) continue;
            const float price = ExtensionString::ToFloat(tables.GetValue("SceneAreaNumber", row.id, "price"));
            for (int i = 0; i < 2; ++i) {
                // The strict comparison keeps the earlier table row in front when prices are
                // equal.
                if (slots[i].second > price) {
                    // Moves the cheaper slot's old entry back before it is overwritten; for the
                    // second slot nothing moves and its entry drops out.
                    for (int j = 1; j > i; --j) slots[j] = slots[j - 1];
                    slots[i] = {row.id, price};
                    break;
                }
            }
            // Looks at each candidate, not only at the two cheapest, since a dearer area may need
            // materials that are at hand. Once one can be built, the check is no longer run.
            buildable = buildable || CheckBuildRegion(row.id);
        }
    }
    ModelManager* builder = ModelManager::Instance.Get();
    if (builder) builder->CreatTips("manager_area", TipsType::Build, buildable);
    if (UiMainInterface* ui = UiMainInterface::instance.Get()) ui->SetRedDotActive(buildable, 1);
    for (const auto& [id, price] : slots) {
        // An empty id means fewer than two candidates were found.
        if (id.empty() || !builder) continue;
        // The slots hold row ids, while the builder is addressed by the area_id of that row.
        builder->ChangeRegionBuildType(tables.GetValue("SceneArea", id, "area_id"),
                                       CheckBuildRegion(id) ? RegionBuildType::CanBuild : RegionBuildType::CanNotBuild);
    }
}

// Tests cash, then oxygen, then materials against the current map, and stops at the first that
// falls short. It only reads, so it can be called for any number of areas.
bool GameManager::CheckBuildRegion(const std::string& regionId) {
    auto& player = Player();
    const auto& tables = Tables();
    const auto map = player.GetCurMapData();
    const float price = ExtensionString::ToFloat(tables.GetValue("SceneAreaNumber", regionId, "price"));
    // Manager 1 halves the price: 1000 needs 500 in cash.
    const double need = player.HaveManagerOf(1) ? price * 0.5 : price;
    if (map->CashNum < need) return false;
    // The free oxygen may be used up exactly; only a smaller amount fails.
    if (map->MaxOxygenNum - map->OxygenNum < player.CalRegionConsume(regionId)) return false;
    const std::string mats = tables.GetValue("SceneAreaNumber", regionId, "need_material_list");
    const std::string counts = tables.GetValue("SceneAreaNumber", regionId, "need_count_list");
    // An area with either list empty needs no materials, so it can be built at this point.
    if (mats.empty() || counts.empty()) return true;
    // Names and counts are paired by position, so "a#b" with "3#5" asks for 3 of a and 5 of b.
    // Lists of different length cannot be paired and block the building.
    const auto matList = ExtensionString::ToStrArray2(mats, '#');
    const auto countList = ExtensionString::ToStrArray2(counts, '#');
    if (matList.size() != countList.size()) {
        engine::Log::Error("build mats excel data error!!!");
        return false;
    }
    for (size_t i = 0; i < matList.size(); ++i) {
        const std::string* entry = map->MaterialDic.get(matList[i]);
        if (!entry) return false;
        // The amount held is the second part of the entry: "x|7" means 7, and an entry without a
        // second part means 0.
        const auto held = ExtensionString::ToStrArray2(*entry, '|');
        const int have = held.size() > 1 ? ExtensionString::ToInt(held[1]) : 0;
        if (have < ExtensionString::ToInt(countList[i])) return false;
    }
    return true;
}

void GameManager::SkipNight() {
    auto& player = Player();
    const int deploy = Deploy();
    // Nothing is left to skip once the deploy time is reached. Both sides are hour * 100 + minute,
    // so 5:45 compares as 545.
    if (player.CurHour() * 100 + player.CurMinute() >= deploy) return;
    if (SocketManager* socket = SocketManager::instance.Get()) {
        socket->SendMsg({"703f", std::to_string(player.addId), player.CurMapId()});
        // Advanced only when a message was sent, so that the next one carries another number.
        ++player.addId;
    }
    // Stops the clock shortly before the deploy time: 630 gives 628, split into hour 6 and minute
    // 28.
    player.SetGameTime((deploy - 2) / 100, (deploy - 2) % 100);
    // The jump can pass the full hours at which ChangeSun acts, so the morning's colours, message
    // and sound are started here, with short fades of 3 seconds.
    SetLight(m_sunLight.Get(), m_sunColorArr, 1, 3, "sun");
    SetLight(m_insideLight.Get(), m_insideLightColorArr, 0, 3, "inside light");
    Fire(GameEvents::Msg_DayNightChange, {static_cast<int>(WorkType::daytime)});
    PlaySound("morning_sound");
}

void GameManager::UpdateSkipNightEvent() {
    const int t = Player().CurHour() * 100 + Player().CurMinute();
    const int deploy = Deploy();
    // State 0 means the offer is hidden, 1 that it is shown, so each message goes out once per
    // change. With a deploy time of 630 it appears from 0:00 to 6:29 and is withdrawn from 6:30 to
    // 12:29; at later hours the state stays as it is.
    if (showSkipNightState == 0) {
        if (t >= 0 && t < deploy) {
            Fire(GameEvents::Msg_ShowSkipNightEvent, {true});
            showSkipNightState = 1;
        }
    } else if (t >= deploy && t < deploy + 600) {
        if (showSkipNightState == 1) Fire(GameEvents::Msg_ShowSkipNightEvent, {false});
        showSkipNightState = 0;
    }
}

void GameManager::ChangeScene(const std::string& mapId) {
    // Cleared first, so value changes caused by the steps below no longer start build checks in a
    // scene that is about to go.
    m_isInit = false;
    // The id must belong to a map that the player data knows, as the result is used without a
    // test.
    const auto map = Player().GetMapData(mapId);
    // Income is settled and the tasks are set up from the target map's finished ones before the
    // scene load is requested.
    map->UpdateIncomeAndPay();
    if (TTaskManager* tasks = TTaskManager::Instance()) tasks->Init(map->FinishTasks);
    if (engine::Engine* e = engine::Engine::Current()) e->Scenes().LoadSceneAsync("ChangeScene");
}

void GameManager::OnApplicationPause(bool paused) {
    engine::Log::Info(std::string("focus:") + (paused ? "True" : "False"));
    if (paused) {
        // Taken from the real-time clock, because m_timeCnt and the frame times do not measure a
        // pause.
        m_pauseTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
        engine::Log::Info("focus1:" + std::to_string(m_pauseTime));
        return;
    }
    engine::Log::Info("focus2:" + std::to_string(m_pauseTime));
    const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    // A negative start marks that no pause is open, so a resume without one counts as 0 seconds.
    // Paused at 120 and resumed at 150 gives 30.
    const float pausedSeconds = m_pauseTime < 0 ? 0.f : now - m_pauseTime;
    engine::Log::Info("focus3:" + std::to_string(now));
    Player().ResetTime(pausedSeconds);
    // Sent as a double; a receiver has to read that exact type out of the std::any.
    Fire(GameEvents::Msg_AppPauseTime, {static_cast<double>(pausedSeconds)});
    // Closes the pause, so a second resume in a row does not count it again.
    m_pauseTime = -1;
}

void GameManager::OnDisable() {
    for (const char* msg : kMessages) Bus().UnSubscribe(msg, this);
    // Subscribed only in LoadingMapFinish, but removed here also when the map never finished
    // loading.
    Bus().UnSubscribe(GameEvents::Msg_updateMapValue, this);
    ObjectPoolManager::Instance().Clear();
    // The area registry belongs to this map scene.
    Area::ResetForMapEnd();
}

namespace {
// The first map's start is seen again after the process-wide reset.
const engine::ProcessState::Slot g_processReset("GameManager first load", [] { GameManager::m_isFirstLoad = false; },
                                                engine::ProcessState::kGameRegistry, true);
}  // namespace
