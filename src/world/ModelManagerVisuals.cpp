// The scene builder's region visuals and model interactions: tips icons, build-state, open,
// occupancy and dirt markers, roofs, lamps, way-point effects and the cable-car hand-out.
#include <algorithm>

#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "characters/PointRecord.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "production/GetMaterialTips.h"
#include "world/DataManager.h"
#include "world/Model.h"
#include "world/ModelConfig.h"
#include "world/ModelManager.h"

namespace {

// Returns its own copy, so callers may keep the id after the current map changes. The id selects
// both the roof path and the roof-piece table.
std::string CurMap() { return GlobalDataManater::Instance().CurMapId(); }

// Ties a region's name to the scene object that covers it. The piece name is looked up below
// RoofNode(), so it must match the scene exactly, spaces included.
struct RoofPiece {
    std::string region;
    std::string piece;
    bool outdoor = false;  // no highlight object
};

// Builds a run of pairs whose region and piece numbers rise together. Numbered("nroom_",
// "DC2_VIP_qiang", 1, 4, 1, 2) gives nroom_1 with DC2_VIP_qiang01 up to nroom_4 with
// DC2_VIP_qiang04. Both ends are included, and from greater than to gives an empty list.
std::vector<RoofPiece> Numbered(const char* regionPrefix, const char* piecePrefix, int from, int to, int firstPiece,
                                int width = 3) {
    std::vector<RoofPiece> out;
    for (int i = from; i <= to; ++i) {
        // The piece number starts at firstPiece whatever from is, and zeros are then put in front
        // up to width: with the default width, 3 becomes "003". The region number is never padded.
        std::string n = std::to_string(firstPiece + i - from);
        while (static_cast<int>(n.size()) < width) n = "0" + n;
        out.push_back({regionPrefix + std::to_string(i), piecePrefix + n});
    }
    return out;
}

// The table is built on the first call and lives until the program ends, so references and
// pointers into it stay valid. An unknown map gets a shared empty list, which lets callers loop
// without a test.
const std::vector<RoofPiece>& RoofPieces(const std::string& map) {
    static const std::map<std::string, std::vector<RoofPiece>> table = [] {
        std::map<std::string, std::vector<RoofPiece>> t;
        // Piece numbers need not follow region numbers: triple_room_1 to triple_room_4 run down
        // from 009 to 006, so these pairs are spelled out.
        t["1"] = {{"bar", "QW_JB_wudingqiang"},
                  {"room_1", "QW_K_wudingqiang001"},
                  {"room_2", "QW_K_wudingqiang002"},
                  {"double_room_1", "QW_K_wudingqiang003"},
                  {"double_room_2", "QW_K_wudingqiang004"},
                  {"double_room_3", "QW_K_wudingqiang005"},
                  {"triple_room_1", "QW_K_wudingqiang009"},
                  {"triple_room_2", "QW_K_wudingqiang008"},
                  {"triple_room_3", "QW_K_wudingqiang007"},
                  {"triple_room_4", "QW_K_wudingqiang006"}};
        auto& m2 = t["2"];
        // This assignment replaces the whole list, so it has to come before the push_back calls
        // that extend it.
        m2 = {{"local_store", "QW2_HWW_wuding"}};
        for (auto& p : Numbered("luxury_triple_room_", "QW2_QZF_qiang", 1, 4, 1)) m2.push_back(p);
        for (auto& p : std::vector<RoofPiece>{{"luxury_double_room_1", "QW2_TF_wuding003"},
                                              {"luxury_double_room_2", "QW2_TF_wuding006"},
                                              {"luxury_double_room_3", "QW2_TF_wuding002"},
                                              {"luxury_double_room_4", "QW2_TF_wuding005"},
                                              {"luxury_double_room_5", "QW2_TF_wuding001"},
                                              {"luxury_double_room_6", "QW2_TF_wuding004"},
                                              {"rest_area", "QW2_X_wuding"}})
            m2.push_back(p);
        for (auto& p : Numbered("double_room_", "QW3_DCF_wuding", 1, 5, 1)) m2.push_back(p);
        for (auto& p : Numbered("triple_room_", "QW3_SCF_wuding", 1, 5, 1)) m2.push_back(p);
        // The outdoor flag makes GetRegionColliderByName pass over these pieces and use the
        // region's own node. ShowRegionColliderAndItem ignores the flag and hides them like the
        // others.
        m2.push_back({"bar", "OutDoorBar", true});
        m2.push_back({"dive_area", "OutDoorDiveArea", true});
        m2.push_back({"surf_area", "OutDoorSurfArea", true});
        auto& m3 = t["3"];
        m3 = {{"restaurant", "DC2_CT_qiang"}, {"manager_area", "DC2_J_qiang01"}, {"bar", "DC2_JB_qiang"},
              {"oxygen_room", "DC2_Y_qiang01"}};
        for (auto& p : Numbered("nroom_", "DC2_VIP_qiang", 1, 4, 1, 2)) m3.push_back(p);
        // nroom_5 to nroom_8 count down from 08 to 05, and viproom_3 and viproom_4 are crossed
        // over. Numbered() only counts upwards, so it can't produce these.
        for (auto& p : std::vector<RoofPiece>{{"nroom_5", "DC2_VIP_qiang08"},
                                              {"nroom_6", "DC2_VIP_qiang07"},
                                              {"nroom_7", "DC2_VIP_qiang06"},
                                              {"nroom_8", "DC2_VIP_qiang05"},
                                              {"viproom_1", "DC2_SVIP_qiang01"},
                                              {"viproom_2", "DC2_SVIP_qiang02"},
                                              {"viproom_3", "DC2_SVIP_qiang04"},
                                              {"viproom_4", "DC2_SVIP_qiang03"}})
            m3.push_back(p);
        auto& m4 = t["4"];
        m4 = {{"bar", "DC4_JB_wudingwai01"}};
        for (auto& p : Numbered("nroom_", "DC4_VIP_wudingwai", 1, 3, 1, 2)) m4.push_back(p);
        for (auto& p : std::vector<RoofPiece>{{"guest_room", "DC4_K_wudingwai01"},
                                              {"viproom_1", "DC4_SVIP_wudingwai02"},
                                              {"viproom_2", "DC4_SVIP_wudingwai01"},
                                              {"hot_spring", "DC4_WQ_chushidixing001"}})
            m4.push_back(p);
        t["5"] = {{"bar", "DC5_JB_qian"},         {"future_race", "DC5_SC_qiangti"},
                  {"shuttle_time", "DC5_SGJ_qiangti"}, {"viproom_1", "DC5_SVIP_qiangti01"},
                  {"viproom_2", "DC5_SVIP_qiangti02"}, {"guest_room_1", "DC5_K_qiangti01"},
                  {"guest_room_2", "DC5_K_qiangti02"}, {"nroom_1", "DC5_VIP_qiangti01"},
                  {"nroom_2", "DC5_VIP_qiangti02"},    {"nroom_3", "DC5_VIP_fang03qiangti"},
                  {"nroom_4", "DC5_VIP_fang04qiangti"}, {"nroom_5", "DC5_VIP_qiangti05"},
                  {"nroom_6", "DC5_VIP_qiangti06"}};
        // The piece for viproom_1 ends in a space and a 1; that ending is all that sets it apart
        // from the piece for viproom_2.
        t["101"] = {{"bar", "DC6_JB_wudingqiang01"},       {"secret_room", "DC6_G_chouqiangwuding01"},
                    {"dance_hall", "DC6_WH_wuding01"},     {"viproom_1", "DC6_VIP_wudingqiang01 1"},
                    {"viproom_2", "DC6_VIP_wudingqiang01"}, {"guest_room_1", "DC6_K_wudingqiang01"},
                    {"guest_room_2", "DC6_K_wudingqiang02"}, {"nroom_1", "DC6_G_xiaobaojianqiang02"},
                    {"nroom_2", "DC6_G_xiaobaojianqiang01"}};
        return t;
    }();
    static const std::vector<RoofPiece> none;
    auto it = table.find(map);
    return it == table.end() ? none : it->second;
}

// Gives the first entry with exactly this region name, or nullptr if the map or the region isn't
// in the table. The pointer leads into the static table, so it can be kept.
const RoofPiece* FindRoofPiece(const std::string& map, const std::string& region) {
    for (const RoofPiece& p : RoofPieces(map))
        if (region == p.region) return &p;
    return nullptr;
}

// The texts are compared with the state part of marker names in the scene, so they must change
// together with those names. A value outside the enum gives an empty text, which matches no marker
// that has a state.
const char* BuildTypeName(RegionBuildType type) {
    switch (type) {
        case RegionBuildType::Null: return "Null";
        case RegionBuildType::CanNotBuild: return "CanNotBuild";
        case RegionBuildType::CanBuild: return "CanBuild";
        case RegionBuildType::Building: return "Building";
    }
    return "";
}

// The name split at '|': region and state, when there are at least two parts.
bool MarkerOf(const std::string& name, const std::string& region, std::string* state) {
    // For region "bar", the name "bar|Open" gives the state "Open", and so does "bar|Open|2",
    // because anything after a second '|' is dropped.
    size_t bar = name.find('|');
    // The whole part before the '|' must equal the region, so "room_1" does not pick up
    // "room_10|Open". On failure *state is left as it was.
    if (bar == std::string::npos || name.compare(0, bar, region) != 0 || bar != region.size()) return false;
    size_t next = name.find('|', bar + 1);
    *state = name.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
    return true;
}

// Lists everything below root, without root itself, before the caller acts on it. Callers switch
// objects or start routines in their loops, and this way they don't do so in the middle of the
// tree walk. With includeInactive the list also holds objects that are switched off.
std::vector<engine::SceneObject*> Descendants(engine::SceneObject& root, bool includeInactive) {
    std::vector<engine::SceneObject*> out;
    root.VisitTree(includeInactive, [&](const engine::SceneObject& o) {
        // The visitor hands out const references, but the tree was reached through a non-const
        // root, so callers may change the objects.
        if (&o != &root) out.push_back(const_cast<engine::SceneObject*>(&o));
        return true;
    });
    return out;
}

// Gate for the open, check-in and dirt markers: on maps other than "1" and "2" those methods
// return without touching the scene.
bool MapHasRoomMarkers() {
    const std::string map = CurMap();
    return map == "1" || map == "2";
}

}  // namespace

// Finds the node that holds the current map's roof pieces and markers. It searches below AllModel,
// or below the object named "AllItem" while AllModel is not set. The result is nullptr without a
// root, a path for this map or a node at that path, so each caller tests it.
engine::Transform* ModelManager::RoofNode() const {
    engine::SceneObject* all = AllModel.Get();
    if (!all) all = engine::SceneObject::Find("AllItem");
    std::string_view path = ModelConfig::RoofPath(CurMap());
    if (!all || path.empty()) return nullptr;
    // back() needs a path that isn't empty, which the test above ensures. One trailing '/' is cut
    // off so that the path ends in the node's name.
    if (path.back() == '/') path.remove_suffix(1);
    return all->transform().Find(path);
}

// Picks the action by message name and returns false in every case. The arguments are positional:
// a missing one makes at() throw, and a wrong type makes the any_cast by value throw.
bool ModelManager::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName == GameEvents::Msg_DayNightChange) {
        DayNightChange(static_cast<WorkType>(std::any_cast<int>(args.at(0))));
    } else if (msgName == GameEvents::Msg_InteractWithModel) {
        auto point = std::any_cast<engine::Ref<PointRecord>>(args.at(0));
        PointRecord* record = point.Get();
        if (!record) return false;
        // The search below finds models by relation id, so a record without one is logged and
        // dropped here.
        if (record->relationID.empty()) {
            engine::Log::Error("--------未找到关联ID 无法做对应特效----------pathId: " + std::to_string(record->pathId) +
                               "  regionName " + record->regionName);
            return false;
        }
        float time = 0;
        // The stay time may arrive as double, float, text or int. The pointer form of any_cast
        // gives nullptr on a mismatch instead of throwing, so the types can be tried in turn; with
        // another type the time stays 0.
        const std::any& stay = args.at(2);
        if (const auto* d = std::any_cast<double>(&stay)) time = static_cast<float>(*d);
        else if (const auto* f = std::any_cast<float>(&stay)) time = *f;
        else if (const auto* s = std::any_cast<std::string>(&stay)) time = ExtensionString::ToFloat(*s);
        else if (const auto* i = std::any_cast<int>(&stay)) time = static_cast<float>(*i);
        FindHaveEffOrAnimatorModel(record->relationID, record->regionName, record->pointType, time);
    } else if (msgName == GameEvents::Msg_MoveToVehicle) {
        // Raises the flag that lets Update() hand out cars and puts the rider at the end of the
        // queue, so riders are served in order of arrival.
        LancheSwitch = 1;
        LancheUserName.push_back(std::any_cast<std::string>(args.at(0)));
    } else if (msgName == GameEvents::Msg_RegionOpenState) {
        const std::string region = std::any_cast<std::string>(args.at(0));
        // These two words are the state part of the marker names that ChangeRegionOpenType
        // compares, as in "bar|Open".
        const std::string state = std::any_cast<bool>(args.at(1)) ? "Open" : "Close";
        // The bar of map 1 keeps its last state, because ShowRegionColliderAndItem applies it
        // again when the bar is shown.
        if (region == "bar" && CurMap() == "1") isBarRegionOpen = state;
        ChangeRegionOpenType(region, state);
    }
    return false;
}

// Does three separate jobs on each call: operating input, giving waiting riders to ready cable
// cars, and the material keys. With riders A and B queued and two cars ready, the first car in the
// list gets A and the second B in the same call.
void ModelManager::Update() {
    if (IsOpenOperate) CheckOperate();
    if (LancheSwitch == 1) {
        // Loops over a copy of the list, because the message fired below runs other code that may
        // change CableCarList.
        for (const auto& entry : std::vector(CableCarList)) {
            engine::SceneObject* car = entry.Get();
            Model* model = car ? car->GetComponent<Model>() : nullptr;
            if (!model || model->cableCarType != CableCarType::Ready) continue;
            // A ready car with nobody waiting ends the hand-out, and later calls skip the cars
            // until the next Msg_MoveToVehicle. While no car is ready the flag stays up, so the
            // queued riders are kept.
            if (LancheUserName.empty()) {
                LancheSwitch = 0;
                continue;
            }
            // Copied, not referenced, since receivers of the message may change the queue while
            // the name is still needed.
            const std::string rider = LancheUserName.front();
            const int facility = GetSceneAreaFacilityID(car->transform(), model->RegionName);
            MsgDispatcher::GetInstance().Fire(GameEvents::Msg_CanEnterOrLeaveVehicle, {0, facility, rider});
            // The car may be gone after the message. Its model pointer must not be used then, and
            // the rider stays in the queue for another car.
            if (!entry) continue;
            model->LancheUserName = rider;
            // Leaving Ready keeps this car from being given a second rider on a later call.
            model->cableCarType = CableCarType::WaitGetIn;
            // Removes the rider only if still at the front, so a queue changed by a receiver
            // doesn't lose somebody else.
            if (!LancheUserName.empty() && LancheUserName.front() == rider) LancheUserName.erase(LancheUserName.begin());
        }
    }
    // Each key has a flat list in which a text is followed by its number, so C passes three such
    // pairs. Without a GetMaterialTips instance a key press does nothing.
    const std::vector<std::pair<engine::KeyCode, std::vector<std::any>>> keys = {
        {engine::KeyCode::Z, {std::string("1001"), 31}},
        {engine::KeyCode::X, {std::string("1001"), 31, std::string("1002"), 13}},
        {engine::KeyCode::C, {std::string("1001"), 31, std::string("1005"), 13, std::string("1006"), 13}},
    };
    for (const auto& [key, materials] : keys)
        if (engine::Input::GetKeyDown(key))
            if (GetMaterialTips* tips = GetMaterialTips::Instance.Get()) tips->GetNewMaterial(materials);
}

// Clones the "tips" blueprint and turns on the one icon child that fits the type. Other types, or
// a missing blueprint, give nullptr before anything is created. The clone has no place yet;
// CreatTips attaches it to a region.
engine::SceneObject* ModelManager::CreatTipsModel(TipsType tipsType) {
    const char* child = nullptr;
    switch (tipsType) {
        case TipsType::Build: child = "QW_UI_xiujian"; break;
        case TipsType::Hire: child = "QW_UI_zhaoping"; break;
        case TipsType::Order: child = "QW_UI_dingdan"; break;
        case TipsType::Clean: child = "QW_UI_qingsao"; break;
        default: return nullptr;
    }
    engine::SceneObject* tmpl = Blueprint("tips");
    if (!tmpl) return nullptr;
    engine::SceneObject& tips = engine::SceneObject::Instantiate(*tmpl);
    // CreatTips finds the icon by this name when it has to remove it, so the two must agree.
    tips.SetName("Tips");
    tips.SetActive(true);
    // The other icon children are not touched and keep the state they have in the blueprint.
    if (engine::Transform* on = tips.transform().Find(child)) on->gameObject().SetActive(true);
    return &tips;
}

// Shows or removes the icon above a region. Showing uses the first node with the region's name,
// while removing goes through every node with that name and ignores tipsType.
void ModelManager::CreatTips(const std::string& regionName, TipsType tipsType, bool show) {
    engine::Transform* parent = EquipParent();
    if (!parent) return;
    std::vector<engine::SceneObject*> regions;
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (parent->GetChild(i)->gameObject().Name() == regionName) regions.push_back(&parent->GetChild(i)->gameObject());
    if (regions.empty()) return;
    if (show) {
        engine::SceneObject* region = regions.front();
        // Any child blocks a new icon, not just an earlier "Tips". A second call with another type
        // therefore leaves the first icon in place; it has to be removed before the type can
        // change.
        if (region->transform().ChildCount() > 0) return;
        engine::SceneObject* tips = CreatTipsModel(tipsType);
        if (!tips) return;
        tips->transform().SetParent(&region->transform(), false);
        // Set after the parent, so the offset counts from the region's node and the icon sits 3
        // units above it.
        tips->transform().SetLocalPosition({0, 3, 0});
        tips->transform().Rotate({0, -90, 0});
        return;
    }
    for (engine::SceneObject* region : regions)
        if (engine::Transform* tips = region->transform().Find("Tips"))
            engine::SceneObject::Destroy(&tips->gameObject());
}

// Leaves on only the markers of this region that carry the wanted state. For "bar" and Building,
// "bar|Building" is switched on and "bar|CanBuild" off, while markers of other regions keep their
// state.
void ModelManager::ChangeRegionBuildType(const std::string& regionName, RegionBuildType regionBuildType) {
    engine::Transform* roof = RoofNode();
    if (!roof) return;
    const std::string want = BuildTypeName(regionBuildType);
    // Inactive objects must be included, since the marker to be switched on is usually off at this
    // point.
    for (engine::SceneObject* o : Descendants(roof->gameObject(), true)) {
        std::string state;
        if (MarkerOf(o->Name(), regionName, &state)) o->SetActive(state == want);
    }
}

// Looks up the same markers as ChangeRegionBuildType but changes nothing, so the node returned may
// be inactive. The result is nullptr when no marker has this region and state.
engine::SceneObject* ModelManager::GetRegionBuildTypeSceneNode(const std::string& regionName,
                                                               RegionBuildType regionBuildType) {
    engine::Transform* roof = RoofNode();
    if (!roof) return nullptr;
    const std::string want = BuildTypeName(regionBuildType);
    engine::SceneObject* found = nullptr;
    for (engine::SceneObject* o : Descendants(roof->gameObject(), true)) {
        std::string state;
        // The search goes on after a hit, so of several equal markers the last one visited is
        // returned.
        if (MarkerOf(o->Name(), regionName, &state) && state == want) found = o;
    }
    return found;
}

// Reveals a region: its node and its models are switched on and the roof piece over it is switched
// off. Either half works without the other, so a missing roof doesn't keep the models hidden.
void ModelManager::ShowRegionColliderAndItem(const std::string& regionName) {
    if (engine::Transform* parent = EquipParent()) {
        std::vector<engine::SceneObject*> children;
        for (int i = 0; i < parent->ChildCount(); ++i) children.push_back(&parent->GetChild(i)->gameObject());
        // Works on a list taken beforehand, so the index loop is finished before SetActive runs.
        for (engine::SceneObject* child : children) {
            const Model* model = child->GetComponent<Model>();
            // The region's own node matches by name, and models placed in the region match by the
            // RegionName of their Model component.
            if (child->Name() == regionName || (model && model->RegionName == regionName)) child->SetActive(true);
        }
    }
    const std::string map = CurMap();
    engine::Transform* roof = RoofNode();
    if (const RoofPiece* piece = FindRoofPiece(map, regionName); piece && roof)
        if (engine::Transform* t = roof->Find(piece->piece)) t->gameObject().SetActive(false);
    if (map == "1" && regionName == "bar") {
        if (engine::Transform* open = roof ? roof->Find("QW_JB_kaifang") : nullptr) open->gameObject().SetActive(true);
        // The bar's markers are set again from the remembered state, since the last open or close
        // message may have come before the bar was shown.
        ChangeRegionOpenType("bar", isBarRegionOpen);
    }
}

// Among the direct children of "RegionOpenTips", switches on this region's marker whose state
// equals the given text and switches off its others. A text that no marker carries turns all of
// them off.
void ModelManager::ChangeRegionOpenType(const std::string& regionName, const std::string& isRegionOpen) {
    if (!MapHasRoomMarkers()) return;
    engine::Transform* roof = RoofNode();
    engine::Transform* group = roof ? roof->Find("RegionOpenTips") : nullptr;
    if (!group) return;
    for (int i = 0; i < group->ChildCount(); ++i) {
        engine::SceneObject& marker = group->GetChild(i)->gameObject();
        std::string state;
        if (MarkerOf(marker.Name(), regionName, &state)) marker.SetActive(state == isRegionOpen);
    }
}

// These markers bear the bare region name with no state part, so a marker is simply switched on or
// off instead of being chosen from a set.
void ModelManager::ChangeRegionCheckInType(const std::string& regionName, bool checkIn) {
    if (!MapHasRoomMarkers()) return;
    engine::Transform* roof = RoofNode();
    engine::Transform* group = roof ? roof->Find("RegionCheckInType") : nullptr;
    if (!group) return;
    for (int i = 0; i < group->ChildCount(); ++i)
        if (group->GetChild(i)->gameObject().Name() == regionName) group->GetChild(i)->gameObject().SetActive(checkIn);
}

// The dirt marker is the node below the roof that has the region's own name. The result says
// whether it was found, not whether its state changed, so false also covers maps without markers.
bool ModelManager::ChangeRegionCleanType(const std::string& regionName, bool isDirty) {
    if (!MapHasRoomMarkers()) return false;
    engine::Transform* roof = RoofNode();
    engine::Transform* marker = roof ? roof->Find(regionName) : nullptr;
    if (!marker) return false;
    marker->gameObject().SetActive(isDirty);
    return true;
}

// Searches from the end, so the last node with this name counts, unlike CreatTips, which takes the
// first. An unknown region gives the zero vector, which can't be told apart from a region at the
// origin.
engine::Vector3 ModelManager::GetRegionCentreByName(const std::string& regionName) {
    engine::Transform* parent = EquipParent();
    if (!parent) return {};
    for (int i = parent->ChildCount() - 1; i >= 0; --i)
        if (parent->GetChild(i)->gameObject().Name() == regionName) return parent->GetChild(i)->Position();
    return {};
}

// Gives the object that stands for the region at the moment: the roof piece while it is visible,
// otherwise the last region node with that name. Once ShowRegionColliderAndItem has hidden the
// roof, the same call gives the region node.
engine::SceneObject* ModelManager::GetRegionColliderByName(const std::string& regionName) {
    const RoofPiece* piece = FindRoofPiece(CurMap(), regionName);
    engine::Transform* roof = RoofNode();
    if (piece && !piece->outdoor && roof)
        if (engine::Transform* t = roof->Find(piece->piece); t && t->gameObject().ActiveInHierarchy())
            return &t->gameObject();
    engine::Transform* parent = EquipParent();
    if (!parent) return nullptr;
    for (int i = parent->ChildCount() - 1; i >= 0; --i)
        if (parent->GetChild(i)->gameObject().Name() == regionName) return &parent->GetChild(i)->gameObject();
    return nullptr;
}

// Searches the items of the unlocked regions for one whose first start position has this relation
// id. If several match, the last one wins; 0 means none did.
int ModelManager::GetModelItemID(int relationID) {
    const std::string key = std::to_string(relationID);
    auto& details = *DataManager::Instance().MapDetails;
    int found = 0;
    for (const auto& region : details.UnlockRegionInfo) {
        if (!region) continue;
        const ItemDetailsList* items = details.MapItemDetails.get(region->RegionName);
        if (!items) continue;
        // front() needs a list with at least one entry, so items without a start position are
        // passed over first.
        for (const auto& item : *items)
            if (item && !item->StartPosition.empty() && DataManager::RelationKey(item->StartPosition.front()) == key)
                found = item->ItemID;
    }
    return found;
}

// Switches objects on at night and off by day if their name up to the first '_' is exactly "DG". A
// name without '_' is compared whole, so "DG" counts and "DGX_1" doesn't. Other work types change
// nothing.
void ModelManager::DayNightChange(WorkType workType) {
    if (workType != WorkType::daytime && workType != WorkType::night) return;
    engine::SceneObject* all = AllModel.Get();
    if (!all) return;
    for (engine::SceneObject* o : Descendants(*all, true))
        if (o->Name().substr(0, o->Name().find('_')) == "DG") o->SetActive(workType == WorkType::night);
}

// Acts on every model that matches both the region and the relation id, not just the first. Car
// check-in points play an animation; all other point types show effects for the given time.
void ModelManager::FindHaveEffOrAnimatorModel(const std::string& relationID, const std::string& regionName,
                                              int pointType, float time) {
    engine::SceneObject* all = AllModel.Get();
    if (!all) return;
    for (engine::SceneObject* o : Descendants(*all, true)) {
        const Model* model = o->GetComponent<Model>();
        if (!model || model->RegionName != regionName || DataManager::RelationKey(model->StartPosition) != relationID)
            continue;
        if (pointType == static_cast<int>(NPCPointType::CarCheckInPoint)) {
            // The animated part is the model's second child, so the order of children in the scene
            // matters. Models without it, or without an Animator on it, are skipped.
            engine::Transform* barrier = o->transform().ChildCount() > 1 ? o->transform().GetChild(1) : nullptr;
            auto* animator = barrier ? barrier->gameObject().GetComponent<engine::Animator>() : nullptr;
            if (!animator) continue;
            animator->SetEnabled(true);
            const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
            // If the animation is part way through, it restarts at the mirrored point: at t = 0.3
            // it continues from 0.7. At 0, or from 1 upwards, it starts from the beginning.
            animator->Play("QW1_tingchegan", 0, t > 0 && t < 1 ? 1 - t : 0);
        } else {
            StartRoutine(MakeModelEff(engine::Ref<engine::SceneObject>(o), time));
        }
    }
}

// Switches on the model's effect children, waits, and switches off the same ones. The arguments
// are taken by value because the routine outlives the call that started it.
engine::Routine ModelManager::MakeModelEff(engine::Ref<engine::SceneObject> model, float time) {
    std::vector<engine::Ref<engine::SceneObject>> effects;
    if (engine::SceneObject* m = model.Get())
        for (int i = 0; i < m->transform().ChildCount(); ++i) {
            engine::SceneObject& child = m->transform().GetChild(i)->gameObject();
            // Only direct children count, and the name up to the first '_' must be exactly "EFF".
            if (child.Name().substr(0, child.Name().find('_')) == "EFF") {
                child.SetActive(true);
                effects.emplace_back(&child);
            }
        }
    co_yield engine::WaitSeconds{time};
    // Objects may have been destroyed during the wait, so each reference is resolved again before
    // use.
    for (const auto& e : effects)
        if (engine::SceneObject* o = e.Get()) o->SetActive(false);
}

// Plays the animation from its start and disables the animator after a fixed 8 seconds. The
// reference is resolved again after the wait, because the animator may be gone by then.
engine::Routine ModelManager::MakeModelAnimator(engine::Ref<engine::Animator> animator) {
    engine::Log::Info(">>>>>>>>><>");
    if (engine::Animator* a = animator.Get()) {
        a->SetEnabled(true);
        a->Play("QW1_tingchegan", 0, 0);
    }
    co_yield engine::WaitSeconds{8};
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
}
