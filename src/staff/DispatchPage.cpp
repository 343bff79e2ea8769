/*
 * Shows the dispatch places of the unlocked maps, lets the player send two cards to one of them,
 * and recalls a dispatch or collects its reward. Awake binds the fixed buttons and builds the map
 * buttons, and InitSelectSceneDispatchPlace then redraws the places from the player's dispatch
 * records. A free place opens the details panel, where a reward option and two cards are chosen; a
 * running or finished one opens the receive panel. Both panels store the place id that the
 * requests send. Update counts the visible timers down and redraws the page when one runs out.
 */
#include "staff/DispatchPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "staff/DispatchData.h"
#include "world/MapData.h"

ENGINE_COMPONENT(DispatchPage);

namespace {

using Tables = Manager::ExcelDataHelper;
using engine::Transform;

constexpr const char* kDiamondIcon = "qw2_zjm_icon_001_zuanshi";
constexpr const char* kGoldIcon = "qw2_zjm_icon_001_meichao";
constexpr const char* kPlaceList = "MainUI/DispatchPlaceList";
constexpr const char* kMapButtonTemplate = "MainUI/SceneChangeBG/SceneScrollView/Viewport/SceneButtonInfo";
constexpr const char* kMapButtonParent = "MainUI/SceneChangeBG/SceneScrollView/Viewport/Content";
constexpr const char* kCardTemplate = "DispatchDetailsUI/BG/CardScrollView/Viewport/CardButtonInfo";
constexpr const char* kCardParent = "DispatchDetailsUI/BG/CardScrollView/Viewport/Content";
constexpr const char* kRewardIconTemplate = "MainUI/DispatchRewardInfo";
// Looked up below a place node, unlike the paths above it, which start at the page.
constexpr const char* kPlaceRewardParent = "DispatchFinish/DispatchRewardScrollView/Viewport/Content";
// The templates name these nodes Effect1 to Effect3, and further effects of a card are not drawn.
constexpr int kEffectNodes = 3;
constexpr int kRewardSlots = 3;

// The pictures and name colour of one map button, found by the map's key. A key that is not in the
// table keeps the look of the template.
struct MapLook {
    const char* key;
    const char* button;
    const char* plate;
    engine::Color name;
};
const MapLook kMapLooks[] = {
    {"map1", "qw2_pq_icon_013_xueshanjiudian01", "qw2_pq_icon_013_xueshanxuanzhong", {174 / 255.f, 93 / 255.f, 250 / 255.f, 1}},
    {"map2", "qw2_pq_icon_013_haibinjiudian01", "qw2_pq_icon_013_haibinxuanzhong", {42 / 255.f, 145 / 255.f, 250 / 255.f, 1}},
    {"map3", "qw2_pq_icon_013_jinzitajindian01", "qw2_pq_icon_013_jinzitaxuanzhong", {1, 99 / 255.f, 30 / 255.f, 1}},
};

// The picture numbers run against the scene ids: scene "1" takes 03 and scene "3" takes 01. For
// another id the null result makes the caller leave the present picture alone.
const char* PointOf(const std::string& sceneId) {
    if (sceneId == "1") return "qw2_pq_icon_013_yuandian03";
    if (sceneId == "2") return "qw2_pq_icon_013_yuandian02";
    if (sceneId == "3") return "qw2_pq_icon_013_yuandian01";
    return nullptr;
}

// Same reversed numbering as PointOf, used for the frame around a running dispatch.
const char* FrameOf(const std::string& sceneId) {
    if (sceneId == "1") return "qw2_pq_frame_013_dingwei03";
    if (sceneId == "2") return "qw2_pq_frame_013_dingwei02";
    if (sceneId == "3") return "qw2_pq_frame_013_dingwei01";
    return nullptr;
}

std::string Language() { return LocalizationManager::Instance().LanguageName(); }

std::string Cell(const std::string& table, const std::string& id, const std::string& column) {
    return Tables::Instance().GetValue(table, id, column);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    return ExtensionString::ToStrArray2(text, separator);
}

// An index past the last part gives an empty text instead of reading out of range. Place names
// depend on this: "1_102" split at '_' has the map id as part 0 and the place id as part 1.
std::string Part(const std::string& text, char separator, size_t index) {
    const auto parts = Split(text, separator);
    return index < parts.size() ? parts[index] : std::string();
}

// Null passes through, as it does in Show, SetText and SetSprite, so lookups can be chained
// without a check at each step.
Transform* Child(Transform* node, const std::string& path) { return node ? node->Find(path) : nullptr; }

void Show(Transform* node, bool on) {
    if (node) node->gameObject().SetActive(on);
}

void SetText(Transform* node, const std::string& text) {
    if (!node) return;
    if (auto* t = node->gameObject().GetComponent<engine::Text>()) t->text = text;
}

void SetSprite(Transform* node, const std::shared_ptr<engine::SpriteAtlas>& atlas, const std::string& name) {
    if (!node) return;
    auto* image = node->gameObject().GetComponent<engine::Image>();
    if (!image) return;
    // The sprite is assigned even when the lookup fails, so a reused node loses its old picture
    // instead of showing one that belongs to something else.
    image->sprite = atlas ? atlas->GetSprite(name) : std::nullopt;
    if (!image->sprite && !name.empty()) engine::Log::Warning("DispatchPage: no sprite " + name);
}

// Reward icons come from the HUD's current atlas, not from the page's own dispatch atlas.
std::shared_ptr<engine::SpriteAtlas> MainAtlas() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->CurSpAtlas : nullptr;
}

// A click binding that replaces what the node had; a node without a button gets one.
void Rebind(Transform* node, std::function<void()> action) {
    if (!node) return;
    auto& button = node->gameObject().GetOrAddComponent<engine::Button>();
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener(std::move(action));
}

// Adds to the listeners already present and skips a node without a button. Calling it twice for
// one node would run the action twice per click, so it suits nodes that are bound once.
void AddBinding(Transform* node, std::function<void()> action) {
    if (!node) return;
    if (auto* button = node->gameObject().GetComponent<engine::Button>()) button->onClick.AddListener(std::move(action));
}

void DestroyChildren(Transform* parent, const Transform* keep = nullptr) {
    if (!parent) return;
    // The loop walks by index, so it relies on Destroy not taking the child off the list at once.
    // The child passed as keep is spared, which protects a template that lies among the copies.
    for (int i = 0; i < parent->ChildCount(); ++i) {
        Transform* c = parent->GetChild(i);
        if (c != keep) engine::SceneObject::Destroy(&c->gameObject());
    }
}

// The reward icons and counts of option row `rewardId`, in the order the panels show them.
std::vector<std::pair<std::string, std::string>> RewardsOfRow(const std::string& rewardId) {
    std::vector<std::pair<std::string, std::string>> out;
    // Pairs ids with counts by position. Ids "3#5" with counts "10" give the icon of 3 with "10"
    // and the icon of 5 with an empty count.
    auto pairs = [&](const std::string& ids, const std::string& counts, const char* facade, const char* column) {
        if (ids.empty()) return;
        const auto idList = Split(ids, '#');
        const auto countList = Split(counts, '#');
        for (size_t i = 0; i < idList.size(); ++i)
            out.emplace_back(Cell(facade, idList[i], column), i < countList.size() ? countList[i] : std::string());
    };
    pairs(Cell("CardDispatchReward", rewardId, "material_list"), Cell("CardDispatchReward", rewardId, "count_list"),
          "MaterialFacade", "icon_normal");
    const std::string zuan = Cell("CardDispatchReward", rewardId, "zuan");
    // Diamonds and gold take up a slot only when their amount is above zero.
    if (ExtensionString::ToInt(zuan) > 0) out.emplace_back(kDiamondIcon, zuan);
    const std::string gold = Cell("CardDispatchReward", rewardId, "gold");
    if (ExtensionString::ToInt(gold) > 0) out.emplace_back(kGoldIcon, gold);
    pairs(Cell("CardDispatchReward", rewardId, "item_list"), Cell("CardDispatchReward", rewardId, "item_count_list"),
          "ItemFacade", "icon");
    return out;
}

// Joins ids and counts by position into "id_count" texts: "3#5" with "10#2" gives "3_10" and
// "5_2". SelectReward splits them at '_' again.
std::vector<std::string> Entries(const std::string& ids, const std::string& counts) {
    std::vector<std::string> out;
    if (ids.empty()) return out;
    const auto idList = Split(ids, '#');
    const auto countList = Split(counts, '#');
    for (size_t i = 0; i < idList.size(); ++i)
        out.push_back(idList[i] + "_" +
                      std::to_string(ExtensionString::ToInt(i < countList.size() ? countList[i] : std::string())));
    return out;
}

// The card's dispatch-type effects at `level`, in table order.
std::vector<CardEffect> DispatchEffectsOf(const std::string& cardId, const std::string& level) {
    std::vector<CardEffect> out;
    const std::string group = Cell("Card", cardId, "effect");
    if (group.empty()) return out;
    auto& tables = Tables::Instance();
    // Of the card's effect rows only those of type "2" count here; the other types do not appear
    // on this page.
    for (const RowData* row : tables.GetRowList("CardEffect", {"group", group, "type", "2"})) {
        CardEffect e;
        e.FacadeID = tables.GetValue(row, "facade");
        e.ValueListID = tables.GetValue(row, "value_list");
        e.EffectListID = tables.GetValue(row, "effect_list");
        e.PrefixCode = Cell("CardEffectFacade", e.FacadeID, "prefix_code");
        e.Param = Part(Cell("DispatchEffect", e.EffectListID, "param"), '#', 0);
        // Without a level the number is not looked up, so the effect keeps its icon and prefix but
        // gets no value from the table.
        if (!level.empty())
            if (const RowData* value = tables.GetRow("CardValue", {"group", e.ValueListID, "level", level}))
                e.CardValueNumber = tables.GetValue(value, "number");
        out.push_back(std::move(e));
    }
    return out;
}

// Param "2" marks a percentage: prefix "+" and number "15" give "+15%", while any other Param
// gives "+15".
std::string EffectText(const CardEffect& e) { return e.PrefixCode + e.CardValueNumber + (e.Param == "2" ? "%" : ""); }

std::optional<CardData> HeldCard(int cardId) {
    const auto& list = GlobalDataManater::Instance().CardLvData;
    if (!list) return std::nullopt;
    for (const auto& json : *list) {
        // The record's id is text and the dispatch lists integers, so the integer is converted for
        // the comparison.
        CardData card(json);
        if (card.id == std::to_string(cardId)) return card;
    }
    return std::nullopt;
}

// A card found in any active record is out, whichever scene sent it. This is what locks its button
// in the card list.
bool OutOnDispatch(const std::string& cardId) {
    const auto& records = GlobalDataManater::Instance().DispatchDatas;
    if (!records) return false;
    for (const auto& r : *records) {
        // A record with scene "0" is not treated as a running dispatch; the page passes over such
        // records wherever it reads the list.
        if (r.SceneID == "0") continue;
        for (int id : r.CardList)
            if (std::to_string(id) == cardId) return true;
    }
    return false;
}

// The result points into the player's dispatch list, so it must be used before that list changes.
const DispatchData* RecordOf(const std::string& placeId) {
    const auto& records = GlobalDataManater::Instance().DispatchDatas;
    if (!records) return nullptr;
    for (const auto& r : *records)
        if (r.SceneID != "0" && r.PlaceID == placeId) return &r;
    return nullptr;
}

// Seconds until the finish by server time, zero or negative once it has passed. The callers treat
// anything below 1 as finished.
int64_t LeftSeconds(const DispatchData& record) {
    return ExtensionString::ToLong(record.FinishTime) - GlobalDataManater::Instance().GetCurServerTimeStamp();
}

}  // namespace

// ---- Pure helpers ----

int DispatchPage::PlaceNumber(const std::string& placeId) { return ExtensionString::ToInt(Part(placeId, '0', 1)); }

// The key is split at 'p', so "map2" falls into "ma" and "2" and the id is "2".
std::string DispatchPage::MapIdOfKey(const std::string& mapKey) { return Part(mapKey, 'p', 1); }

// Fractions are cut off and negative times count as zero: 3725.8 gives "01:02:05". Hours are not
// wrapped into days, so 100 hours show as "100:00:00".
std::string DispatchPage::FormatCountdown(float seconds) {
    const int64_t whole = seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                  static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
    return text;
}

// The format drops trailing zeros, so 600 seconds show as "10" and 90 seconds as "1.5".
std::string DispatchPage::Minutes(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(seconds / 60.f));
    return text;
}

// The pointer leads into remainTime_, which a redraw clears, so a caller must read it at once and
// not keep it. Null means that no countdown runs at the place.
const float* DispatchPage::RemainingTime(const std::string& placeId) const {
    auto it = remainTime_.find(placeId);
    return it == remainTime_.end() ? nullptr : &it->second;
}

Transform* DispatchPage::Node(const std::string& path) const { return transform().Find(path); }

// ---- Life cycle ----

void DispatchPage::Awake() {
    // The atlas is loaded before anything is drawn, because the map buttons and places below take
    // their pictures from it.
    Instance = this;
    dispatchAtlas =
        Brindle::Asset::AssetManager::Instance().LoadAsset<engine::SpriteAtlas>(GameConfigs::GetSpriteAtlasPath("ui_dispatch"));
    if (!dispatchAtlas) engine::Log::Error("DispatchPage: the atlas ui_dispatch did not load");
    engine::Ref<DispatchPage> self(this);
    // Wraps an action so that it runs only while the page still exists; the buttons hold a Ref to
    // the page instead of a plain pointer.
    auto with = [self](auto action) {
        return [self, action] {
            if (DispatchPage* page = self.Get()) action(*page);
        };
    };
    Rebind(Node("MainUI/CloseButton"), with([](DispatchPage& p) { engine::SceneObject::Destroy(&p.gameObject()); }));
    Rebind(Node("DispatchDetailsUI/BG/CloseButton"), with([](DispatchPage& p) { p.CloseDetails(); }));
    Rebind(Node("DispatchDetailsUI/Mask"), with([](DispatchPage& p) { p.CloseDetails(); }));
    Rebind(Node("DispatchReceiveUI/BG/CloseButton"), with([](DispatchPage& p) { Show(p.Node("DispatchReceiveUI"), false); }));
    Rebind(Node("DispatchReceiveUI/Mask"), with([](DispatchPage& p) { Show(p.Node("DispatchReceiveUI"), false); }));
    Rebind(Node("DispatchReceiveUI/BG/RecallButton"), with([](DispatchPage& p) { p.SendRecall(); }));
    Rebind(Node("DispatchReceiveUI/BG/ReceiveButton"), with([](DispatchPage& p) { p.SendReceive(); }));
    Rebind(Node("TipsUI/Mask"), with([](DispatchPage& p) { Show(p.Node("TipsUI"), false); }));
    BindPlaces();
    // The map buttons have to exist before the first selection, which goes through them to show
    // the name plate of the selected map.
    BuildMapButtons();
    InitSelectSceneDispatchPlace(GlobalDataManater::Instance().CurMapId());
}

void DispatchPage::OnDestroy() {
    // Instance is cleared only if it still refers to this page, so the end of an old page does not
    // wipe out a newer one.
    if (Instance.Get() == this) Instance = nullptr;
}

void DispatchPage::BindPlaces() {
    Transform* list = Node(kPlaceList);
    if (!list) {
        engine::Log::Error("DispatchPage: the template has no place list");
        return;
    }
    engine::Ref<DispatchPage> self(this);
    for (int i = 0; i < list->ChildCount(); ++i) {
        Transform* place = list->GetChild(i);
        // The name is copied into the listeners. The handlers take the place id from it later, so
        // the node's name must keep the form map, '_', place.
        const std::string name = place->gameObject().Name();
        AddBinding(Child(place, "CanDispatch"), [self, name] {
            if (DispatchPage* p = self.Get()) p->OpenDetails(name);
        });
        // Running and finished places share one handler; OpenReceive decides from the record
        // whether to offer the recall or the reward.
        auto receive = [self, name] {
            if (DispatchPage* p = self.Get()) p->OpenReceive(name);
        };
        AddBinding(Child(place, "InDispatch/CurDispatch"), receive);
        AddBinding(Child(place, "DispatchFinish"), receive);
    }
}

void DispatchPage::BuildMapButtons() {
    Transform* original = Node(kMapButtonTemplate);
    Transform* parent = Node(kMapButtonParent);
    if (!original || !parent) {
        engine::Log::Error("DispatchPage: the template has no map button");
        return;
    }
    const TableData* scenes = Tables::Instance().GetTable("Scene");
    const int count = scenes ? static_cast<int>(scenes->rowList.size()) : 0;
    engine::Ref<DispatchPage> self(this);
    // Row ids are expected to run from 1 to the number of rows. With three rows "1", "2" and "3"
    // are tried, and a gap is logged and gets no button.
    for (int i = 1; i <= count; ++i) {
        if (!Tables::Instance().GetRow("Scene", std::to_string(i))) {
            engine::Log::Warning("DispatchPage: no \"Scene\" row " + std::to_string(i) + " for a map button");
            continue;
        }
        const std::string key = Cell("Scene", std::to_string(i), "mapData");
        const std::string mapId = MapIdOfKey(key);
        Transform& copy = engine::SceneObject::Instantiate(original->gameObject(), parent).transform();
        for (const MapLook& look : kMapLooks) {
            if (key != look.key) continue;
            SetSprite(Child(&copy, "SceneButton"), dispatchAtlas, look.button);
            SetSprite(Child(&copy, "SceneNameBG"), dispatchAtlas, look.plate);
            if (Transform* name = Child(&copy, "SceneNameBG/SceneName"))
                if (auto* t = name->gameObject().GetComponent<engine::Text>()) t->color = look.name;
        }
        // This text is also data: the selection compares it with selectScene to decide which
        // button shows its name plate.
        SetText(Child(&copy, "SceneID"), mapId);
        // The map's key finds the row and the language name is the column, so a language without a
        // row for this key leaves the plate blank.
        const RowData* nameRow = Tables::Instance().GetRow("Launguage", "name", key);
        SetText(Child(&copy, "SceneNameBG/SceneName"), nameRow ? Tables::Instance().GetValue(nameRow, Language()) : "");
        Show(Child(&copy, "SceneLock"), false);
        // Switched on explicitly, so the copy is visible whatever state the template is in.
        copy.gameObject().SetActive(true);
        AddBinding(Child(&copy, "SceneButton"), [self, mapId] {
            if (DispatchPage* p = self.Get()) p->InitSelectSceneDispatchPlace(mapId);
        });
    }
}

// ---- Places ----

void DispatchPage::InitSelectSceneDispatchPlace(const std::string& sceneID) {
    // An empty id keeps the present selection; Update uses this to redraw the page after a
    // countdown ends.
    if (!sceneID.empty()) selectScene = sceneID;
    // A redraw closes both panels as well, whatever caused it.
    Show(Node("DispatchDetailsUI"), false);
    Show(Node("DispatchReceiveUI"), false);
    if (Transform* buttons = Node(kMapButtonParent))
        for (int i = 0; i < buttons->ChildCount(); ++i) {
            Transform* b = buttons->GetChild(i);
            const Transform* id = Child(b, "SceneID");
            const auto* t = id ? id->gameObject().GetComponent<engine::Text>() : nullptr;
            Show(Child(b, "SceneNameBG"), t && t->text == selectScene);
        }
    Transform* list = Node(kPlaceList);
    if (!list) return;
    auto& player = GlobalDataManater::Instance();
    std::map<std::string, Transform*> shown;  // by place id
    for (int i = 0; i < list->ChildCount(); ++i) {
        Transform* place = list->GetChild(i);
        const std::string& name = place->gameObject().Name();
        const std::string mapId = Part(name, '_', 0);
        const std::string placeId = Part(name, '_', 1);
        const auto map = player.GetMapData(mapId);
        // Places of a locked map are hidden and left out of shown, so a record that names one of
        // them only gives a warning below.
        if (!map || !map->IsUnLock) {
            place->gameObject().SetActive(false);
            continue;
        }
        place->gameObject().SetActive(true);
        Show(Child(place, "CanDispatch"), false);
        Show(Child(place, "InDispatch"), false);
        Show(Child(place, "DispatchFinish"), false);
        const int open = ExtensionString::ToInt(Cell("SceneNumber", mapId, "init_place_count"));
        // A free place is offered when its map is not the selected one and its number is within
        // the map's opening count. Place "102" has number 2, the part after the '0', so it shows
        // with a count of 3 and stays hidden with a count of 1.
        Show(Child(place, "CanDispatch"), mapId != selectScene && PlaceNumber(placeId) <= open);
        shown.emplace(placeId, place);
    }
    // The countdowns are rebuilt from the records, so that none survives for a dispatch that has
    // ended.
    remainTime_.clear();
    if (!player.DispatchDatas) return;
    for (const DispatchData& record : *player.DispatchDatas) {
        if (record.SceneID == "0") continue;
        auto it = shown.find(record.PlaceID);
        if (it == shown.end()) {
            engine::Log::Warning("DispatchPage: no place " + record.PlaceID + " for a dispatch on the page");
            continue;
        }
        // Drawn after the free places, because a record replaces the "can dispatch" look that the
        // loop above may have given its place.
        DrawRecord(*it->second, record);
    }
}

// Puts a place into one of three states: sent from another scene, running from the selected scene,
// or finished. The first shows no time and no reward, even when its time is up.
void DispatchPage::DrawRecord(Transform& place, const DispatchData& record) {
    // All states are switched off first, so each branch below only has to turn on its own nodes.
    for (const char* node :
         {"CanDispatch", "InDispatch", "InDispatch/OtherDispatch", "InDispatch/CurDispatch", "DispatchFinish"})
        Show(Child(&place, node), false);
    remainTime_.erase(record.PlaceID);
    Transform* icons = Child(&place, kPlaceRewardParent);
    // Icons of an earlier finished dispatch are removed in every case, otherwise they would pile
    // up with each redraw.
    DestroyChildren(icons);
    // The first card of the pair stands for the whole dispatch on the map.
    const std::string firstCard = record.CardList.empty() ? std::string() : std::to_string(record.CardList[0]);
    if (record.SceneID != selectScene) {
        Show(Child(&place, "InDispatch"), true);
        Show(Child(&place, "InDispatch/OtherDispatch"), true);
        SetSprite(Child(&place, "InDispatch/OtherDispatch/CardIcon"), dispatchAtlas,
                  Cell("CardFront", firstCard, "card_dispatch_icon_02"));
        if (const char* point = PointOf(record.SceneID))
            SetSprite(Child(&place, "InDispatch/OtherDispatch/Point"), dispatchAtlas, point);
        return;
    }
    // One full second or more counts as running; 0 or less falls through to the finished state.
    const int64_t left = LeftSeconds(record);
    if (left >= 1) {
        Show(Child(&place, "InDispatch"), true);
        Show(Child(&place, "InDispatch/CurDispatch"), true);
        SetSprite(Child(&place, "InDispatch/CurDispatch/CardIcon"), dispatchAtlas,
                  Cell("CardFront", firstCard, "card_dispatch_icon_01"));
        if (const char* frame = FrameOf(selectScene))
            SetSprite(Child(&place, "InDispatch/CurDispatch"), dispatchAtlas, frame);
        // Start value of the countdown, in seconds. Update lowers it by frame time, and the next
        // redraw sets it again from server time.
        remainTime_[record.PlaceID] = static_cast<float>(left);
        return;
    }
    Show(Child(&place, "DispatchFinish"), true);
    Transform* original = Node(kRewardIconTemplate);
    if (!original || !icons) return;
    const auto atlas = MainAtlas();
    // Only the picture of each reward is drawn here; the amounts appear in the receive panel.
    for (const auto& [icon, count] : RewardsOfRow(record.RewardID)) {
        Transform& copy = engine::SceneObject::Instantiate(original->gameObject(), icons).transform();
        copy.gameObject().SetActive(true);
        SetSprite(Child(&copy, "DispatchRewardImage"), atlas, icon);
    }
}

// Counts by frame time between redraws. A place takes part only while its running node is visible,
// so hidden and finished places cost little more than the check.
void DispatchPage::Update() {
    Transform* list = Node(kPlaceList);
    if (!list) return;
    bool redraw = false;
    const float dt = engine::Time::DeltaTime();
    for (int i = 0; i < list->ChildCount(); ++i) {
        Transform* place = list->GetChild(i);
        Transform* running = Child(place, "InDispatch/CurDispatch");
        if (!running || !running->gameObject().ActiveInHierarchy()) continue;
        const std::string placeId = Part(place->gameObject().Name(), '_', 1);
        float& t = remainTime_[placeId];
        // The text is written before the frame time is taken off, so it shows the value as it
        // stood at the start of the frame.
        SetText(Child(running, "TimeBG/TimeCountDown"), FormatCountdown(t));
        t -= dt;
        if (t < 0) redraw = true;
    }
    // The redraw waits until the loop is done, because it clears the map that the loop works on.
    // It happens once even if several countdowns end in the same frame.
    if (redraw) InitSelectSceneDispatchPlace("");
}

// ---- Details panel ----

void DispatchPage::UnbindOptions() {
    // The option buttons are part of the template and outlive one opening of the panel, so
    // listeners left behind would select rewards by the indexes of an earlier place.
    for (const OptionBinding& b : optionBindings_)
        if (engine::Button* button = b.button.Get()) button->onClick.RemoveListener(b.listener);
    optionBindings_.clear();
    if (engine::Button* button = dispatchButton_.Get()) button->onClick.RemoveListener(dispatchListener_);
    dispatchButton_ = nullptr;
}

void DispatchPage::OpenDetails(const std::string& placeName) {
    Transform* panel = Node("DispatchDetailsUI");
    if (!panel) return;
    const std::string placeId = Part(placeName, '_', 1);
    // SendDispatch reads the place from this field, so it has to be set before the panel can be
    // used.
    selectDispatchPlaceID = placeId;
    const std::string lang = Language();
    SetText(Child(panel, "BG/DispatchDetailsName"), Cell("CardDispatchPlaceFacade", placeId, "place_name_" + lang));
    SetSprite(Child(panel, "BG/DispatchDetailsBG"), dispatchAtlas,
              Cell("CardDispatchPlaceFacade", placeId, "place_image_01"));
    SetText(Child(panel, "BG/DispatchDetailsBG/DispatchDetailsText"),
            Cell("CardDispatchPlaceFacade", placeId, "place_decs_" + lang));

    // The old bindings go before the reward list is rebuilt, since their indexes refer to the old
    // list.
    UnbindOptions();
    dispatchRewardList.clear();
    const std::string rewardList = Cell("CardDispatchPlace", placeId, "reward_list");
    if (rewardList.empty()) engine::Log::Warning("DispatchPage: place " + placeId + " has no reward option");
    engine::Ref<DispatchPage> self(this);
    // An empty cell is turned into an empty list, so no option is made from a blank id.
    for (const std::string& id : rewardList.empty() ? std::vector<std::string>{} : Split(rewardList, '#')) {
        DispatchReward r;
        r.DispatchRewardID = ExtensionString::ToInt(id);
        r.Time = ExtensionString::ToFloat(Cell("CardDispatchReward", id, "time"));
        r.MaterialList = Entries(Cell("CardDispatchReward", id, "material_list"), Cell("CardDispatchReward", id, "count_list"));
        r.DiamondCount = ExtensionString::ToInt(Cell("CardDispatchReward", id, "zuan"));
        r.GoldCount = ExtensionString::ToInt(Cell("CardDispatchReward", id, "gold"));
        r.ItemList = Entries(Cell("CardDispatchReward", id, "item_list"), Cell("CardDispatchReward", id, "item_count_list"));
        dispatchRewardList.push_back(std::move(r));
        // List indexes start at 0 and the option nodes at 1: the first reward, index 0, belongs to
        // node "Time1". An option without a node stays in the list but cannot be clicked.
        const int index = static_cast<int>(dispatchRewardList.size()) - 1;
        Transform* option = Child(panel, "BG/ChoseTimeBG/Time" + std::to_string(index + 1));
        if (!option) continue;
        SetText(Child(option, "TimeText"), Minutes(dispatchRewardList.back().Time));
        if (auto* button = option->gameObject().GetComponent<engine::Button>()) {
            const int listener = button->onClick.AddListener([self, index] {
                if (DispatchPage* p = self.Get()) p->SelectReward(index);
            });
            optionBindings_.push_back({button, listener});
        }
    }

    // Card list.
    Transform* parent = Node(kCardParent);
    Transform* original = Node(kCardTemplate);
    DestroyChildren(parent, original);
    // The entries refer to the tiles just destroyed, so they are dropped before the slots are
    // emptied and the new tiles are made.
    cardEntries_.clear();
    EmptySlot(1);
    EmptySlot(2);
    const auto& held = GlobalDataManater::Instance().CardLvData;
    if (held && parent && original) {
        // Group 0 holds free cards with dispatch effects, group 1 free cards without any, and
        // group 2 cards that are out. The list shows them in that order and keeps the held order
        // within a group.
        std::vector<CardEntry> groups[3];
        for (const auto& json : *held) {
            // The tile's listener, the entry and a chosen slot share this one object. Selection
            // compares the pointers, so a copy of the card would not be recognised.
            auto card = std::make_shared<DispatchCard>();
            card->CardData = CardData(json);
            const std::string& id = card->CardData->id;
            Transform& copy = engine::SceneObject::Instantiate(original->gameObject(), parent).transform();
            copy.gameObject().SetActive(true);
            SetSprite(Child(&copy, "CardIcon"), dispatchAtlas, Cell("CardFront", id, "card_dispatch_icon_01"));
            const auto effects = DispatchEffectsOf(id, card->CardData->level);
            for (int k = 1; k <= kEffectNodes; ++k) Show(Child(&copy, "Effect" + std::to_string(k)), false);
            for (size_t k = 0; k < effects.size() && k < kEffectNodes; ++k) {
                Transform* node = Child(&copy, "Effect" + std::to_string(k + 1));
                SetSprite(node, dispatchAtlas, Cell("CardEffectFacade", effects[k].FacadeID, "attributes_icon"));
                SetText(Child(node, "EffectText"), EffectText(effects[k]));
                Show(node, true);
                // Only the effects that got a node are kept, so a chosen card shows the same ones
                // in its slot.
                card->CardEffectList.push_back(effects[k]);
            }
            Show(Child(&copy, "NoEffect"), effects.empty());
            Show(Child(&copy, "SelectImage"), false);
            const bool out = OutOnDispatch(id);
            Show(Child(&copy, "InDispatchImage"), out);
            auto& button = copy.gameObject().GetOrAddComponent<engine::Button>();
            // A card that is out stays visible but cannot be picked for a second dispatch.
            button.interactable = !out;
            button.onClick.AddListener([self, card] {
                if (DispatchPage* p = self.Get()) p->ChooseCard(card);
            });
            groups[out ? 2 : effects.empty() ? 1 : 0].push_back({card, copy.gameObject()});
        }
        for (auto& group : groups)
            for (auto& entry : group) cardEntries_.push_back(std::move(entry));
        // Lay the entries out in group order.
        int sibling = 0;
        for (auto& entry : cardEntries_)
            if (engine::SceneObject* node = entry.node.Get()) node->transform().SetSiblingIndex(sibling++);
    } else if (!held) {
        engine::Log::Info("DispatchPage: the player holds no card list");
    }
    panel->gameObject().SetActive(true);
    // The first option is chosen at the start. This also binds the send button, which has no
    // listener from this page until an option is selected.
    if (!dispatchRewardList.empty()) SelectReward(0);
}

void DispatchPage::SelectReward(int index) {
    Transform* panel = Node("DispatchDetailsUI");
    // The index must lie within the current reward list; anything else changes nothing.
    if (!panel || index < 0 || index >= static_cast<int>(dispatchRewardList.size())) return;
    const DispatchReward& r = dispatchRewardList[index];
    for (size_t n = 1; n <= dispatchRewardList.size(); ++n)
        Show(Child(panel, "BG/ChoseTimeBG/Time" + std::to_string(n) + "/Select"), static_cast<int>(n) == index + 1);
    SetText(Child(panel, "BG/RewardBG/DispatchTime"), Minutes(r.Time));
    // Builds the rewards in the same order as RewardsOfRow: materials, diamonds, gold, items. An
    // option therefore looks the same here and in the receive panel.
    std::vector<std::pair<std::string, std::string>> rewards;
    for (const auto& m : r.MaterialList)
        rewards.emplace_back(Cell("MaterialFacade", Part(m, '_', 0), "icon_normal"), Part(m, '_', 1));
    if (r.DiamondCount > 0) rewards.emplace_back(kDiamondIcon, std::to_string(r.DiamondCount));
    if (r.GoldCount > 0) rewards.emplace_back(kGoldIcon, std::to_string(r.GoldCount));
    for (const auto& item : r.ItemList)
        rewards.emplace_back(Cell("ItemFacade", Part(item, '_', 0), "icon"), Part(item, '_', 1));
    FillRewardSlots(*panel, rewards);
    // The id goes into the request, so the last option selected is the one that is sent.
    selectDispatchRewardID = r.DispatchRewardID;
    if (engine::Button* old = dispatchButton_.Get()) old->onClick.RemoveListener(dispatchListener_);
    dispatchButton_ = nullptr;
    if (Transform* send = Child(panel, "BG/DispatchButton")) {
        auto& button = send->gameObject().GetOrAddComponent<engine::Button>();
        // One listener has to remain. Without the removal, picking three options in turn would
        // send three requests with a single press.
        button.onClick.RemoveAllListeners();
        engine::Ref<DispatchPage> self(this);
        dispatchListener_ = button.onClick.AddListener([self] {
            if (DispatchPage* p = self.Get()) p->SendDispatch();
        });
        dispatchButton_ = &button;
    }
}

void DispatchPage::FillRewardSlots(Transform& panel, const std::vector<std::pair<std::string, std::string>>& rewards) {
    // Slots that this option does not fill must not keep the icon or count of the former one.
    for (int n = 1; n <= kRewardSlots; ++n) {
        Transform* slot = Child(&panel, "BG/RewardBG/Reward" + std::to_string(n));
        Show(Child(slot, "RewardIcon"), false);
        Show(Child(slot, "RewardCountText"), false);
    }
    if (rewards.size() > kRewardSlots)
        engine::Log::Warning("DispatchPage: an option with more than three rewards shows its first three");
    const auto atlas = MainAtlas();
    for (size_t i = 0; i < rewards.size() && i < kRewardSlots; ++i) {
        Transform* slot = Child(&panel, "BG/RewardBG/Reward" + std::to_string(i + 1));
        SetSprite(Child(slot, "RewardIcon"), atlas, rewards[i].first);
        SetText(Child(slot, "RewardCountText"), rewards[i].second);
        Show(Child(slot, "RewardIcon"), true);
        Show(Child(slot, "RewardCountText"), true);
    }
}

// Draws stored effects onto a slot icon. It needs only the effect list, so the receive panel can
// pass a card that has no held record.
void DispatchPage::ShowCardEffects(Transform& icon, const DispatchCard& card) {
    for (int k = 1; k <= kEffectNodes; ++k) Show(Child(&icon, "Effect" + std::to_string(k)), false);
    for (size_t k = 0; k < card.CardEffectList.size() && k < kEffectNodes; ++k) {
        const CardEffect& e = card.CardEffectList[k];
        Transform* node = Child(&icon, "Effect" + std::to_string(k + 1));
        SetSprite(node, dispatchAtlas, Cell("CardEffectFacade", e.FacadeID, "attributes_icon"));
        SetText(Child(node, "EffectText"), EffectText(e));
        Show(node, true);
    }
}

// Finds the tile by pointer, not by card id. The result points into cardEntries_ and is good only
// until the list is rebuilt.
DispatchPage::CardEntry* DispatchPage::EntryOf(const std::shared_ptr<DispatchCard>& card) {
    for (auto& e : cardEntries_)
        if (e.card == card) return &e;
    return nullptr;
}

// An empty slot holds a new DispatchCard without a record rather than a null pointer, so the other
// methods can test CardData directly.
void DispatchPage::EmptySlot(int slot) {
    (slot == 1 ? dispatchCard1 : dispatchCard2) = std::make_shared<DispatchCard>();
    Transform* icon = Node("DispatchDetailsUI/BG/DispatchCardBG/Card" + std::to_string(slot) + "/CardIcon");
    for (int k = 1; k <= kEffectNodes; ++k) Show(Child(icon, "Effect" + std::to_string(k)), false);
    Show(icon, false);
}

// The card must have its record, since the id is read from it without a check; ChooseCard makes
// sure of that.
void DispatchPage::FillSlot(int slot, const std::shared_ptr<DispatchCard>& card) {
    (slot == 1 ? dispatchCard1 : dispatchCard2) = card;
    if (CardEntry* e = EntryOf(card)) Show(Child(e->node.Get() ? &e->node.Get()->transform() : nullptr, "SelectImage"), true);
    Transform* icon = Node("DispatchDetailsUI/BG/DispatchCardBG/Card" + std::to_string(slot) + "/CardIcon");
    if (!icon) return;
    SetSprite(icon, dispatchAtlas, Cell("CardFront", card->CardData->id, "card_dispatch_icon_01"));
    ShowCardEffects(*icon, *card);
    Show(icon, true);
    engine::Ref<DispatchPage> self(this);
    // Replaces the listener of the card that was here before. A click on the slot goes through
    // ChooseCard, which finds the card placed and takes it out again.
    Rebind(icon, [self, card] {
        if (DispatchPage* p = self.Get()) p->ChooseCard(card);
    });
}

void DispatchPage::ChooseCard(const std::shared_ptr<DispatchCard>& card) {
    if (!card || !card->CardData) return;
    // A card already placed is taken out instead of being added twice. With A and B chosen, a
    // click on A frees slot 1, and the next card goes there while B keeps slot 2.
    for (int slot : {1, 2}) {
        if ((slot == 1 ? dispatchCard1 : dispatchCard2) != card) continue;
        EmptySlot(slot);
        if (CardEntry* e = EntryOf(card))
            if (engine::SceneObject* node = e->node.Get()) Show(Child(&node->transform(), "SelectImage"), false);
        return;
    }
    // With both slots full a further card is ignored; the player has to take one out first.
    if (dispatchCard1->CardData && dispatchCard2->CardData) return;
    FillSlot(dispatchCard1->CardData ? 2 : 1, card);
}

void DispatchPage::ShowTips(const std::string& text) {
    SetText(Node("TipsUI/BG/TipsText"), text);
    Show(Node("TipsUI"), true);
}

void DispatchPage::SendDispatch() {
    // Both slots must be filled. The slot objects exist from the moment the details panel was
    // opened, which is also what binds this handler.
    if (!dispatchCard1->CardData || !dispatchCard2->CardData) {
        ShowTips(TooFewCards);
        engine::Log::Error(TooFewCards);
        return;
    }
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Error("DispatchPage: no connection to send the dispatch");
        return;
    }
    auto& player = GlobalDataManater::Instance();
    // The server reads these by position: request, running number, scene, place, reward, then the
    // fixed "2" and the two card ids.
    socket->SendMsg({StartRequest, std::to_string(player.addId), selectScene, selectDispatchPlaceID,
                     std::to_string(selectDispatchRewardID), "2", dispatchCard1->CardData->id, dispatchCard2->CardData->id});
    // The running number moves on only after a request has gone out, so a send without a
    // connection does not use one up.
    ++player.addId;
    // With the slots emptied, another press before the server answers shows the tip instead of
    // sending the same dispatch again.
    dispatchCard1 = std::make_shared<DispatchCard>();
    dispatchCard2 = std::make_shared<DispatchCard>();
}

void DispatchPage::CloseDetails() {
    // Takes the listeners off with the panel, so a hidden panel leaves no option or send binding
    // behind.
    UnbindOptions();
    Show(Node("DispatchDetailsUI"), false);
}

// ---- Receive panel ----

void DispatchPage::OpenReceive(const std::string& placeName) {
    Transform* panel = Node("DispatchReceiveUI");
    if (!panel) return;
    const std::string placeId = Part(placeName, '_', 1);
    // The recall and receive requests both take their place from this field.
    selectDispatchPlaceID = placeId;
    // The panel is reused for different places, so slots and effects of the last one are hidden
    // before the new ones are drawn.
    for (int n = 1; n <= kRewardSlots; ++n) {
        Transform* slot = Child(panel, "BG/RewardBG/Reward" + std::to_string(n));
        Show(Child(slot, "RewardIcon"), false);
        Show(Child(slot, "RewardCountText"), false);
    }
    for (int n = 1; n <= 2; ++n) {
        Transform* icon = Child(panel, "BG/DispatchCardBG/Card" + std::to_string(n) + "/CardIcon");
        for (int k = 1; k <= kEffectNodes; ++k) Show(Child(icon, "Effect" + std::to_string(k)), false);
    }
    const std::string lang = Language();
    SetText(Child(panel, "BG/DispatchReceiveName"), Cell("CardDispatchPlaceFacade", placeId, "place_name_" + lang));
    SetSprite(Child(panel, "BG/DispatchReceiveBG"), dispatchAtlas, Cell("CardDispatchPlaceFacade", placeId, "place_image_02"));
    SetText(Child(panel, "BG/DispatchReceiveBG/DispatchReceiveText"),
            Cell("CardDispatchPlaceFacade", placeId, "place_decs_" + lang));
    // Without a record the method ends before the panel is switched on, so no empty panel appears.
    const DispatchData* record = RecordOf(placeId);
    if (!record) {
        engine::Log::Warning("DispatchPage: no dispatch at place " + placeId);
        return;
    }
    // The same limit as in DrawRecord: with 1 second left the recall button shows, with 0 the
    // receive button. One of the two is visible, not both.
    const bool finished = LeftSeconds(*record) < 1;
    Show(Child(panel, "BG/ReceiveButton"), finished);
    Show(Child(panel, "BG/RecallButton"), !finished);
    SetText(Child(panel, "BG/RewardBG/DispatchTime"),
            Minutes(ExtensionString::ToFloat(Cell("CardDispatchReward", record->RewardID, "time"))));
    FillRewardSlots(*panel, RewardsOfRow(record->RewardID));
    for (size_t n = 0; n < record->CardList.size() && n < 2; ++n) {
        Transform* icon = Child(panel, "BG/DispatchCardBG/Card" + std::to_string(n + 1) + "/CardIcon");
        if (!icon) continue;
        const std::string id = std::to_string(record->CardList[n]);
        SetSprite(icon, dispatchAtlas, Cell("CardFront", id, "card_dispatch_icon_01"));
        // A temporary card that only carries the effects to ShowCardEffects. If the player does
        // not hold the card, the level is empty and the effects show without a table value.
        DispatchCard card;
        const auto held = HeldCard(record->CardList[n]);
        card.CardEffectList = DispatchEffectsOf(id, held ? held->level : std::string());
        ShowCardEffects(*icon, card);
        Show(icon, true);
    }
    panel->gameObject().SetActive(true);
}

// Shared by recall and receive, which differ only in the request id. Both work on the place last
// opened, and the running number is counted up after the send as in SendDispatch.
void DispatchPage::SendPlaceRequest(const char* id) {
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Error(std::string("DispatchPage: no connection to send ") + id);
        return;
    }
    auto& player = GlobalDataManater::Instance();
    socket->SendMsg({id, std::to_string(player.addId), selectDispatchPlaceID});
    ++player.addId;
}

void DispatchPage::SendRecall() { SendPlaceRequest(RecallRequest); }

void DispatchPage::SendReceive() { SendPlaceRequest(ReceiveRequest); }
