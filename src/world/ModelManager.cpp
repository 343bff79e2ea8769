// The scene builder's build: template slots, region objects, placed models with their
// interaction and parking points, and the finish of the map load.
#include "world/ModelManager.h"

#include <algorithm>
#include <exception>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "core/SceneHelper.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "startup/assets/AssetManager.h"
#include "world/DataManager.h"
#include "world/MapData.h"
#include "world/MapInfo.h"
#include "world/Model.h"
#include "world/ModelConfig.h"
#include "world/RegionData.h"

// Turns table rows and a saved layout into scene objects. At start the template sets are sorted
// into numbered slots first, then the layout is loaded. Placing an item goes from its model type
// through the "Model" table to a slot, copies the template found there and fits it with points,
// collider, tag and transform. Regions and items hang under the same parent node, and layout
// coordinates of regions and parking slots have the map's shift subtracted. Ending a load is a
// routine spread over several frames that brings saved regions up to date and then announces the
// finished map.
ENGINE_COMPONENT(ModelManager, FIELD(IsOpenOperate));

namespace {

// Cuts the name at its first '0', so "QW1_K_matong01" gives "QW1_K_matong"; a name without a '0'
// comes back whole. The result has to equal a stem in PointSpecs exactly, including case.
std::string Stem(const std::string& name) { return name.substr(0, name.find('0')); }

std::string CurMap() { return GlobalDataManater::Instance().CurMapId(); }

std::string Cell(const std::string& table, const std::string& id, const std::string& column) {
    return Manager::ExcelDataHelper::Instance().GetValue(table, id, column);
}

// The height of a region object where it differs from 0.5.
float RegionHeight(const std::string& map, const std::string& region) {
    struct Row {
        const char* map;
        std::vector<std::string> regions;
        float y;
    };
    // The same region name can stand at different heights on different maps: "power_area" is at
    // 4.6 on map "1" and 0.55 on map "2". Rows are searched from the top and the first match on
    // both map and region wins, so a pair listed twice would use the upper row.
    static const Row rows[] = {
        {"1", {"room_1", "room_2", "double_room_1", "double_room_2", "double_room_3", "power_area"}, 4.6f},
        {"1", {"triple_room_1", "triple_room_2", "triple_room_3", "triple_room_4"}, 8.3f},
        {"2", {"dive_area", "bar", "surf_area"}, -2.25f},
        {"2",
         {"restaurant", "front_desk", "power_area", "manager_area", "local_store", "luxury_double_room_1",
          "luxury_double_room_2", "luxury_double_room_3", "luxury_double_room_4", "luxury_double_room_5",
          "luxury_double_room_6"},
         0.55f},
        {"2",
         {"double_room_1", "double_room_2", "double_room_3", "double_room_4", "double_room_5", "triple_room_1",
          "triple_room_2", "triple_room_3", "triple_room_4", "triple_room_5", "luxury_triple_room_1",
          "luxury_triple_room_2", "luxury_triple_room_3", "luxury_triple_room_4", "rest_area"},
         13.12f},
        {"3", {"nroom_1", "nroom_2", "nroom_3", "nroom_4", "nroom_5", "nroom_6", "nroom_7", "nroom_8", "viproom_1",
               "viproom_2", "viproom_3", "viproom_4"}, 3.7f},
        {"3", {"game_area"}, 4.28f},
        {"4", {"parking_area"}, -2.86f},
        {"4", {"chip_room"}, 1.2f},
        {"4", {"bar"}, 0.69f},
        {"4", {"restaurant", "nroom_1"}, 2.37f},
        {"4", {"oxygen_room", "nroom_2", "nroom_3"}, 3.85f},
        {"4", {"manager_area", "guest_room"}, 5.5f},
        {"4", {"viproom_1"}, 6.96f},
        {"4", {"viproom_2", "ski_resort"}, 11.29f},
        {"4", {"hot_spring", "texas_poker"}, 1.54f},
        {"5", {"nroom_1", "nroom_2", "nroom_3", "nroom_4", "nroom_5", "nroom_6", "guest_room_1", "guest_room_2",
               "viproom_1", "viproom_2"}, 4.43f},
        {"5", {"future_race", "shuttle_time"}, 2.94f},
        {"5", {"slot_machine", "texas_poker", "pull_machine", "oxygen_room", "manager_area"}, 1.9f},
        {"5", {"service_table"}, 2.2f},
        {"101", {"chip_room", "service_table"}, 1.89f},
        {"101", {"dance_hall", "nroom_1", "nroom_2"}, 10.8f},
        {"101", {"secret_room", "oxygen_room", "manager_area", "guest_room_1", "guest_room_2", "viproom_1", "viproom_2"},
         6.17f},
        {"101", {"haunted_house"}, -3.73f},
    };
    for (const Row& row : rows) {
        if (map != row.map) continue;
        for (const std::string& r : row.regions)
            if (region == r) return row.y;
    }
    return 0.5f;
}

struct PointSpec {
    // A vector, not an initializer_list: the list's array would not outlive the table's
    // initialisation, and the stems are read on every placed model.
    std::vector<std::string> stems;
    NPCPointType type;
    // Shifts in the model's frame; the second set is used in "triple" rooms when given.
    std::vector<engine::Vector3> shifts;
    // Left empty when "triple" rooms need nothing special; CreatItem then falls back to shifts.
    std::vector<engine::Vector3> tripleShifts;
    engine::Vector3 rotation;
};

const std::vector<PointSpec>& PointSpecs() {
    // In the shift columns {{}} is a list holding one default vector and so yields one point,
    // while {} is an empty list. Each shift becomes a point of its own: QW1_K_shuangrenchuang gets
    // two, at 0.3 and -0.3 on x. CreatItem stops at the first row that holds the stem, so a stem
    // belongs in one row only.
    static const std::vector<PointSpec> specs = {
        {{"QW1_K_matong", "QW2_K_matong"}, NPCPointType::LavatoryPoint, {{}}, {}, {}},
        {{"QW1_K_danrenshafa"}, NPCPointType::SofaPoint, {{}}, {}, {}},
        {{"QW1_K_danrenchuang"}, NPCPointType::BigBedPoint, {{}}, {}, {}},
        {{"QW1_K_yushi", "QW2_G_lingyu", "QW2_K_yushi"}, NPCPointType::ShowerPoint, {{}}, {}, {}},
        {{"QW1_K_xishutaii", "QW2_K_xishutaii"}, NPCPointType::WashPoint, {{0.5f, 0, 0}}, {{0, 0, 0.5f}}, {0, 180, 0}},
        {{"QW1_K_dianshizuhe", "QW2_K_dianshi"}, NPCPointType::WatchTVPoint, {{1, 0, 0}}, {{0, 0, 1}}, {0, 180, 0}},
        {{"QW1_K_shuangrenchuang"}, NPCPointType::BigBedPoint, {{0.3f, 0, 0}, {-0.3f, 0, 0}}, {}, {}},
        {{"QW2_TF_yugang"}, NPCPointType::BathtubPoint, {{}}, {}, {}},
        {{"QW2_TF_tangyi"}, NPCPointType::DeckChairPoint, {{0, 0, 1.5f}, {0, 0, -1.5f}}, {}, {}},
        {{"QW2_k_shuangrenshafa"}, NPCPointType::SofaPoint, {{0.55f, 0, 0}}, {}, {}},
        {{"QW2_K_duorenshafa", "QW2_TF_shafa"}, NPCPointType::SofaPoint, {{0.5f, 0, 1}, {-0.5f, 0, 1}}, {}, {}},
    };
    return specs;
}

struct ParkingSlot {
    engine::Vector3 position;
    float heading;
};

// The car way points of every parking slot, by item id.
const std::map<int, ParkingSlot>& ParkingSlots() {
    // Built once, on the first call, and shared from then on.
    static const std::map<int, ParkingSlot> slots = [] {
        std::map<int, ParkingSlot> t;
        // Hands out consecutive ids from first on, in the order of the list. The order therefore
        // decides which id lies where: with first 1020102, the third z (31.17) belongs to 1020104.
        // Inserting a value in the middle shifts the ids of those after it.
        auto alongZ = [&](int first, float x, float y, std::initializer_list<float> zs, float heading) {
            int id = first;
            for (float z : zs) t[id++] = {{x, y, z}, heading};
        };
        auto alongX = [&](int first, float y, float z, std::initializer_list<float> xs, float heading) {
            int id = first;
            for (float x : xs) t[id++] = {{x, y, z}, heading};
        };
        alongZ(1020102, 7.65f, 0.38f,
               {26.64f, 28.94f, 31.17f, 33.55f, 36.01f, 38.28f, 45.34f, 47.74f, 50.14f, 52.55f, 54.86f, 57.14f, 59.49f,
                61.89f, 64.18f},
               -90);
        alongX(2020102, -19.68f, 99.77f, {31, 38.16f, 45.49f, 52.55f, 59.72f, 66.84f}, 0);
        alongX(3020102, 0.78f, 212.46f, {70, 73.2f, 76.4f, 79.5f, 82.76f, 85.89f, 88.96f}, 180);
        alongZ(4020102, 18.85f, -2.86f,
               {58.98f, 62.13f, 65.3f, 68.88f, 72.05f, 75.31f, 37.15f, 33.98f, 30.07f, 26.9f, 24, 20.83f, 16.97f}, -90);
        // The four rows of this map form one unbroken run of ids: five values take 5020102 to
        // 5020106, the next row starts at 5020107, and so on. CreatParkingPoint counts down
        // through the run one by one, so a gap would cut off the slots below it.
        alongX(5020102, 0, 18.09f, {55.85f, 51.4f, 47, 42.67f, 38.3f}, -180);
        alongX(5020107, 0, 5.2f, {38.3f, 42.67f, 47, 51.4f, 55.85f, 60.23f}, 0);
        alongX(5020113, 0, 18.09f, {69.84f, 74.22f, 78.59f, 82.97f, 87.4f, 91.77f}, -180);
        alongX(5020119, 0, 5.2f, {69.84f, 74.22f, 78.59f, 82.97f, 87.4f, 91.77f}, 0);
        alongX(101020102, 0.6f, 69.87f, {132.8f, 136.1f, 139.4f, 142.7f, 146}, 0);
        alongX(101020107, 0.6f, 53.96f, {129.5f, 132.8f, 136.1f, 139.4f, 142.7f, 146}, 180);
        return t;
    }();
    return slots;
}

// A mesh collider in the shape of the box around the object's renderers (its own space), so
// that ray casts hit a placed model that came without collision geometry.
void AddMeshCollider(engine::SceneObject& model) {
    // A mesh collider already on the object is kept as it is.
    if (model.GetComponent<engine::MeshCollider>()) return;
    auto& collider = model.AddComponent<engine::MeshCollider>();
    // Used when the object has no renderers: a box one unit wide, deep and high, standing on the
    // object's origin.
    engine::Vector3 lo{-0.5f, 0, -0.5f}, hi{0.5f, 1, 0.5f};
    bool any = false;
    for (engine::Renderer* r : model.GetComponentsInChildren<engine::Renderer>()) {
        engine::Bounds b = r->bounds();
        // Renderer bounds are taken in world space and brought into the model's own space. The box
        // thus follows the model when CreatItem positions and turns it afterwards.
        engine::Vector3 a = model.transform().InverseTransformPoint(b.Min()), c = model.transform().InverseTransformPoint(b.Max());
        // Turning a corner into local space can swap which one is smaller: with a quarter turn,
        // the world minimum may end up with the larger local x. The two corners are therefore
        // sorted again on each axis.
        engine::Vector3 mn{std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)};
        engine::Vector3 mx{std::max(a.x, c.x), std::max(a.y, c.y), std::max(a.z, c.z)};
        // The first renderer replaces the default box instead of growing it; otherwise small
        // models would keep at least the unit box.
        if (!any) lo = mn, hi = mx;
        else lo = {std::min(lo.x, mn.x), std::min(lo.y, mn.y), std::min(lo.z, mn.z)},
             hi = {std::max(hi.x, mx.x), std::max(hi.y, mx.y), std::max(hi.z, mx.z)};
        any = true;
    }
    // Corners 0 to 3 go round the low z side and 4 to 7 round the high z side in the same order.
    // The triangle list depends on this numbering.
    collider.vertices = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                         {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Two triangles for each of the six faces, twelve in all.
    collider.triangles = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                          3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    collider.convex = true;
}

void SetLayerOfActive(engine::SceneObject& root, int layer) {
    root.VisitTree(false, [layer](const engine::SceneObject& o) {
        // The visitor receives const objects; the cast is valid because root itself was passed in
        // as non-const.
        const_cast<engine::SceneObject&>(o).SetLayer(layer);
        return true;
    });
}

}  // namespace

// A later ModelManager that awakes takes over the shared Instance.
void ModelManager::Awake() { Instance = engine::Ref<ModelManager>(this); }

// Subscribes before the build, so that the component is already registered when SortItems loads
// the layout. InitItemManager has to precede SortItems because it finds the root the placed
// objects go under.
void ModelManager::Start() {
    auto& bus = MsgDispatcher::GetInstance();
    for (const char* msg : {GameEvents::Msg_DayNightChange, GameEvents::Msg_InteractWithModel,
                            GameEvents::Msg_MoveToVehicle, GameEvents::Msg_RegionOpenState})
        bus.Subscribe(msg, this);
    engine::Log::Info("init ModelManager!!!");
    InitItemManager();
    SortItems();
    engine::Log::Info("init ModelManager。。。。。。。。。");
}

// Undoes the subscriptions of Start. The bus was given this object's own pointer, so the list of
// messages must stay the same in both methods, or the bus would keep a pointer to a destroyed
// component.
void ModelManager::OnDestroy() {
    engine::Log::Info("OnDestroy");
    auto& bus = MsgDispatcher::GetInstance();
    for (const char* msg : {GameEvents::Msg_DayNightChange, GameEvents::Msg_InteractWithModel,
                            GameEvents::Msg_MoveToVehicle, GameEvents::Msg_RegionOpenState})
        bus.UnSubscribe(msg, this);
}

// A scene without the root is only logged here; methods that place objects check EquipParent
// themselves and make nothing when it is missing.
void ModelManager::InitItemManager() {
    AllModel = engine::Ref<engine::SceneObject>(engine::SceneObject::Find("AllItem"));
    if (!AllModel) engine::Log::Error("ModelManager: the scene has no \"AllItem\"");
    _choseSceneNode = {};
    _mouseSelectTime = 0;
    _nowMoveType = MoveType::Null;
    _shiftMove = false;
}

// Looks the root up again when the stored reference is empty, so it also works before
// InitItemManager has run. The result of that search is not stored.
engine::Transform* ModelManager::EquipParent() const {
    engine::SceneObject* all = AllModel.Get();
    if (!all) all = engine::SceneObject::Find("AllItem");
    return all ? all->transform().Find(ModelConfig::MapTypeEquip) : nullptr;
}

// Creates the parent of the templates on first use, and again if it has been destroyed. It is
// inactive, which keeps the templates under it out of the running scene.
engine::SceneObject* ModelManager::Holder() {
    if (!holder_) {
        auto& holder = engine::SceneObject::Create("Blueprints", &transform());
        holder.SetActive(false);
        holder_ = engine::Ref<engine::SceneObject>(&holder);
    }
    return holder_.Get();
}

engine::SceneObject* ModelManager::Blueprint(const std::string& key) {
    // A cached template counts only while it still exists; after its destruction the entry is
    // replaced by a freshly built one.
    if (auto it = blueprints_.find(key); it != blueprints_.end() && it->second) return it->second.Get();
    const auto& loaded = DataManager::Instance().ConfigurationBlueprints;
    auto it = loaded.find(key);
    auto doc = it == loaded.end() ? nullptr : engine::AssetCast<engine::DocumentAsset>(it->second);
    if (!doc) return nullptr;
    engine::SceneObject* made = doc->Instantiate(&Holder()->transform());
    if (!made) return nullptr;
    // Copies are named after their template, as pools and name stems expect.
    made->SetName(doc->RootName());
    blueprints_[key] = engine::Ref<engine::SceneObject>(made);
    return made;
}

// Matches children to table rows by name, then follows the row's id to its slot. Children without
// a row or id are passed over silently, while a slot outside Models is logged. SortItems must have
// sized Models beforehand.
void ModelManager::SortTemplates(engine::SceneObject& set) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    std::vector<engine::SceneObject*> children;
    for (const auto& child : set.Children()) children.push_back(child.get());
    for (engine::SceneObject* child : children) {
        const RowData* row = tables.GetRow("Model", "model", child->Name());
        if (!row) continue;
        const std::string id = tables.GetValue(row, "id");
        if (id.empty()) continue;
        const int slot = ExtensionString::ToInt(Cell("Model", id, "index"));
        if (slot < 0 || slot >= static_cast<int>(Models.size())) {
            engine::Log::Error("ModelManager: template " + child->Name() + " has index " + std::to_string(slot) +
                               " outside the " + std::to_string(Models.size()) + " slots");
            continue;
        }
        // A later template for the same slot replaces the earlier one. The map's own set uses this
        // to override the shared set.
        Models[static_cast<size_t>(slot)] = engine::Ref<engine::SceneObject>(child);
        // The type is recorded on the template; CreatItem does not set ModelType on the copies it
        // places.
        child->GetOrAddComponent<Model>().ModelType = ExtensionString::ToInt(id);
    }
}

void ModelManager::SortItems() {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // Finds the number of slots by probing the "index" column in steps of 50. With rows for 200
    // and 250 but none for 300, p ends at 300 and the slots are 0 to 299. Without a row for 200
    // there are 200 slots. The multiples of 50 must therefore be present in the table up to the
    // highest index in use.
    int p = 200;
    while (const RowData* row = tables.GetRow("Model", "index", std::to_string(p))) {
        if (ExtensionString::ToInt(tables.GetValue(row, "index")) == 0) break;
        p += 50;
    }
    Models.assign(static_cast<size_t>(p), {});

    if (engine::SceneObject* shared = Blueprint("itemblueprints0")) SortTemplates(*shared);
    else engine::Log::Error("ModelManager: the model templates \"itemblueprints0\" were not preloaded");
    const std::string map = CurMap();
    // The map's own set is optional and comes after the shared one, so that its templates win
    // where both fill a slot.
    auto own = Brindle::Asset::AssetManager::Instance().LoadAsset<engine::DocumentAsset>(
        GameConfigs::GetLevelBlueprintPath("itemblueprints" + map));
    if (own) {
        if (engine::SceneObject* set = own->Instantiate(&Holder()->transform())) {
            set->SetName(own->RootName());
            SortTemplates(*set);
        }
    }
    // The pools are set up before the layout is loaded, since CreatParkingPoint takes its smoke
    // from the "yanwu" pool.
    ObjectPoolManager::Instance().Init(Blueprint("yanwu"), 20, "");
    ObjectPoolManager::Instance().Init(Blueprint("tandong"), 20, "");

    // A layout that fails to load is logged and ends there, so the exception does not leave Start;
    // whatever was placed before the failure stays.
    try {
        DataManager::Instance().LoadMapItemData("Map" + map, false);
    } catch (const std::exception& e) {
        engine::Log::Error("load map " + map + " error: " + e.what());
    }
}

engine::Vector3 ModelManager::GetMapShiftPos() { return ModelConfig::MapShift(CurMap()); }

// Builds a box over the rectangle that encloses the region's cells. Returns nullptr for "other",
// for regions the table keeps out of the UI (except two named ones), for a region without cells
// and when the scene has no parent node. A region without a table row is still built.
engine::SceneObject* ModelManager::CreatRegion(const RegionSaveInfo& regionSaveInfo, bool isLock) {
    const std::string& name = regionSaveInfo.RegionName;
    const std::string map = CurMap();
    if (name == "other") return nullptr;
    auto& tables = Manager::ExcelDataHelper::Instance();
    if (const RowData* row = tables.GetRow("SceneArea", std::vector<std::string>{"scene_id", map, "area_id", name}))
        if (tables.GetValue(row, "showInUI") == "0" && name != "manager_area" && name != "storehouse") return nullptr;
    engine::Transform* parent = EquipParent();
    if (!parent || regionSaveInfo.AreaMeshData.empty()) return nullptr;

    int minX = regionSaveInfo.AreaMeshData.front().x, maxX = minX;
    int minZ = regionSaveInfo.AreaMeshData.front().z, maxZ = minZ;
    for (const auto& cell : regionSaveInfo.AreaMeshData) {
        minX = std::min(minX, cell.x), maxX = std::max(maxX, cell.x);
        minZ = std::min(minZ, cell.z), maxZ = std::max(maxZ, cell.z);
    }
    auto& region = engine::SceneObject::Create(name, parent);
    region.SetTag(ModelConfig::EditorTagRegion);
    region.SetLayer(engine::Layers::NameToLayer("Region"));
    auto& box = region.AddComponent<engine::BoxCollider>();
    box.isTrigger = enabled();
    // Both end cells belong to the region, hence the added 1: cells 2 to 5 on x give a width of 4
    // around the centre 3.5, covering 1.5 to 5.5. A single cell gives 1.
    float sizeX = static_cast<float>(maxX - minX + 1);
    // This one region is stretched about the same centre: cells 2 to 5 would give a width of 6
    // instead of 4.
    if (map == "3" && name == "racecourse") sizeX = 2.f * static_cast<float>(maxX - minX);
    box.size = {sizeX, 1, static_cast<float>(maxZ - minZ + 1)};
    engine::Vector3 local{static_cast<float>(maxX + minX) * 0.5f, RegionHeight(map, name),
                          static_cast<float>(maxZ + minZ) * 0.5f};
    // Cells are in layout coordinates; subtracting the shift brings the centre to its place in the
    // scene.
    region.transform().SetLocalPosition(local - GetMapShiftPos());
    region.SetActive(!isLock);
    return &region;
}

engine::SceneObject* ModelManager::CreatItem(const ItemInfo& entry, bool doAnim, const std::string& regionName,
                                             bool isLock, bool addMovePoint) {
    // Layout files written by the editor may leave an item's region empty; the item belongs
    // to the region it is built for, and its pieces, points and parking need that name.
    ItemInfo itemInfo = entry;
    if (itemInfo.RegionName.empty()) itemInfo.RegionName = regionName;
    const std::string type = std::to_string(itemInfo.ModelType);
    const std::string slotText = Cell("Model", type, "index");
    const int slot = ExtensionString::ToInt(slotText);
    // The text is tested as well as the number, so that a missing index is not taken for a slot.
    // An unused slot holds an empty reference and ends in the same error path.
    engine::SceneObject* tmpl = slotText.empty() || slot < 0 || slot >= static_cast<int>(Models.size())
                                    ? nullptr
                                    : Models[static_cast<size_t>(slot)].Get();
    engine::Transform* parent = EquipParent();
    if (!tmpl || !parent) {
        engine::Log::Info("Creat Model Error >>>> " + itemInfo.RegionName + " >> " + std::to_string(itemInfo.ItemID));
        return nullptr;
    }
    engine::SceneObject& item = engine::SceneObject::Instantiate(*tmpl, parent);
    // GetRelationItem below runs while this item is already in the scene and could lead to its
    // destruction. This reference tells whether the object survived before it is touched again.
    engine::Ref<engine::SceneObject> alive(&item);
    Model& model = item.GetOrAddComponent<Model>();
    model.ItemID = itemInfo.ItemID;
    model.ModelStateType = ::ModelStateType::Equip;

    if (ExtensionString::ToInt(Cell("Model", type, "type")) == 4)
        DataManager::Instance().GetRelationItem(itemInfo, addMovePoint, isLock, doAnim);
    if (!alive) return nullptr;

    bool hasPoints = false;
    if (addMovePoint) {
        const std::string stem = Stem(item.Name());
        // Takes the part before the first underscore, so "triple_room_1" gives "triple", but
        // "luxury_triple_room_1" gives "luxury" and uses the ordinary shifts.
        const std::string room = itemInfo.RegionName.substr(0, itemInfo.RegionName.find('_'));
        for (const PointSpec& spec : PointSpecs()) {
            if (std::find(spec.stems.begin(), spec.stems.end(), stem) == spec.stems.end()) continue;
            const auto& shifts = room == "triple" && !spec.tripleShifts.empty() ? spec.tripleShifts : spec.shifts;
            for (const auto& shift : shifts) DataManager::Instance().CreatPoint(itemInfo, spec.type, 1, shift, spec.rotation);
            hasPoints = true;
            break;
        }
    }
    // A model that received interaction points gets no mesh collider here, nor do one particular
    // item and models of type 5.
    if (!hasPoints && itemInfo.ItemID != 2080301 && ExtensionString::ToInt(Cell("Model", type, "type")) != 5)
        AddMeshCollider(item);

    if (itemInfo.RegionName == "parking_area" || itemInfo.RegionName == "ski_resort") {
        // Does nothing for an item whose id is not in the parking table, so other objects in these
        // two regions only change layer.
        CreatParkingPoint(itemInfo, itemInfo.ItemID, true, &item);
        SetLayerOfActive(item, engine::Layers::NameToLayer("Outdoor"));
    }
    // A template already tagged as a move point keeps that tag.
    if (item.Tag() != ModelConfig::EditorTagMovePoint) item.SetTag(ModelConfig::EditorTagModel);

    float p[3];
    // Only the part before the first '|' is read: "1,2,3|4,5,6" places the item at 1, 2, 3. If it
    // cannot be read, the item keeps the position it was created with and is still returned.
    if (DataManager::ParseNumbers(itemInfo.StartPosition.substr(0, itemInfo.StartPosition.find('|')), p, 3)) {
        item.transform().SetLocalPosition({p[0], p[1], p[2]});
        model.StartPosition = {p[0], p[1], p[2]};
    } else {
        engine::Log::Error("ModelManager: item " + std::to_string(itemInfo.ItemID) + " of " + itemInfo.RegionName +
                           ": StartPosition '" + itemInfo.StartPosition + "' is not x,y,z");
    }
    float q[4];
    // Four numbers are expected, in the order the quaternion takes them. An unreadable rotation
    // leaves the template's own, without a log entry.
    if (DataManager::ParseNumbers(itemInfo.StartRotation, q, 4)) {
        item.transform().SetRotation({q[0], q[1], q[2], q[3]});
        model.StartRotation = {q[0], q[1], q[2], q[3]};
    }
    float s[3];
    // The scale is only recorded on the model; the transform's scale is not changed here.
    if (DataManager::ParseNumbers(itemInfo.StartScale, s, 3)) model.StartScale = {s[0], s[1], s[2]};
    if (!regionName.empty()) model.RegionName = regionName;
    model.RelationID = itemInfo.RelationID;
    item.SetActive(!isLock);
    return &item;
}

// Adds a car point for the given slot and for every slot before it in the map's run, but smoke
// only for the one asked for. Asking for 2020104 adds the points of 2020102, 2020103 and 2020104
// in that order. An id outside the table ends the walk at once.
void ModelManager::CreatParkingPoint(const ItemInfo& itemInfo, int itemID, bool itemEff, engine::SceneObject* item) {
    const auto& slots = ParkingSlots();
    auto it = slots.find(itemID);
    if (it == slots.end()) return;
    // The first slot of each map ends in 020102, so the remainder 20102 stops the recursion:
    // 101020102 % 1000000 is 20102. Recursing before adding its own point puts the lower ids
    // first, and passing false keeps them free of smoke.
    if (itemID % 1000000 != 20102) CreatParkingPoint(itemInfo, itemID - 1, false, item);
    // The table is in layout coordinates, like the layouts' own points.
    const engine::Vector3 at = it->second.position - GetMapShiftPos();
    auto point = std::make_shared<ItemDetails>();
    point->ModelType = static_cast<int>(NPCPointType::NormalCarPoint);
    point->ModelKeyID = 2001;
    point->ModelLevel = 18;
    point->StartPosition.push_back(at);
    point->StartRotation = engine::Quaternion::Euler(0, it->second.heading, 0);
    point->RegionName = itemInfo.RegionName;
    DataManager::Instance().AddMovePoint(point);
    if (!itemEff) return;
    if (Model* model = item ? item->GetComponent<Model>() : nullptr) model->YanwuEff = false;
    engine::SceneObject* smokeTemplate = Blueprint("yanwu");
    engine::Transform* parent = EquipParent();
    engine::SceneObject* smoke = smokeTemplate ? ObjectPoolManager::Instance().GetObject(smokeTemplate->Name()) : nullptr;
    if (!smoke || !parent) return;
    smoke->transform().SetParent(parent, false);
    smoke->transform().SetLocalPosition(at);
    // The smoke goes back to its pool after 2 seconds.
    StartRoutine(Recycle(engine::Ref<engine::SceneObject>(smoke), 2));
}

engine::Routine ModelManager::Recycle(engine::Ref<engine::SceneObject> go, float time) {
    co_yield engine::WaitSeconds{time};
    // The object may have been destroyed during the wait, for example with its parent, so the
    // reference is checked before it is returned.
    if (engine::SceneObject* o = go.Get()) ObjectPoolManager::Instance().Recycle(o);
}

// Returns before the work is finished; code that needs the completed map has to wait for
// Msg_LoadingMapFinish.
void ModelManager::LoadingMapFinish(const std::string& mapName) { StartRoutine(FinishLoading(mapName)); }

void ModelManager::RaiseToServerLevels(const std::string& regionName) {
    DataManager::Instance().CheckRegionDateByServer(regionName);
}

// Takes the name by value because the routine outlives the call that started it; a reference could
// dangle after the first wait.
engine::Routine ModelManager::FinishLoading(std::string mapName) {
    auto& store = DataManager::Instance();
    auto inList = [](const std::vector<std::shared_ptr<RegionInfo>>& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r && r->RegionName == name; });
    };
    // A copy of the list, so the loop stays valid if the calls inside it change the map data.
    auto regions = GlobalDataManater::Instance().GetCurMapData()->RegionDatas;
    for (const auto& region : regions)
        if (region && inList(store.MapDetails->UnlockRegionInfo, region->RegionName)) RaiseToServerLevels(region->RegionName);
    co_yield engine::WaitSeconds{0.1};
    // Read again because the data may have changed during the wait.
    regions = GlobalDataManater::Instance().GetCurMapData()->RegionDatas;
    // Handles regions that are in the player's data but still locked in the layout. UnlockRegion
    // is called only for those, and levels are raised only where it succeeds.
    for (const auto& region : regions)
        if (region && inList(store.MapDetails->LockRegionInfo, region->RegionName) &&
            store.UnlockRegion(region->RegionName))
            RaiseToServerLevels(region->RegionName);
    Brindle::Utils::SceneHelper::Instance().DisableHightLight();
    co_yield engine::NextFrame{};
    co_yield engine::NextFrame{};
    // Sent last, two frames after the regions were settled, with the map name as its single
    // argument.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish, {mapName});
}

void ModelManager::CreatMovePoint(const std::string& regionName, const std::vector<engine::Vector3>& posList) {
    engine::Transform* parent = EquipParent();
    if (!parent) return;
    for (size_t i = 0; i < posList.size(); ++i) {
        engine::Log::Info(std::to_string(i));
        // Marker i uses slot i + 1, so slot 0 is never used: the first position takes slot 1 and
        // gets level 1. Positions without a template are skipped, and the later ones keep their
        // numbers.
        engine::SceneObject* tmpl = i + 1 < Models.size() ? Models[i + 1].Get() : nullptr;
        if (!tmpl) continue;
        engine::SceneObject& marker = engine::SceneObject::Instantiate(*tmpl, parent);
        Model& model = marker.GetOrAddComponent<Model>();
        model.ModelStateType = ::ModelStateType::Equip;
        model.ModelLevel = static_cast<int>(i) + 1;
        model.StartScale = {1, 1, 1};
        model.StartRotation = marker.transform().Rotation();
        model.StartPosition = posList[i];
        if (!regionName.empty()) model.RegionName = regionName;
        AddMeshCollider(marker);
        marker.SetTag(ModelConfig::EditorTagMovePoint);
        marker.SetLayer(engine::Layers::NameToLayer("Model"));
        // Placed at height 10 whatever y was given, while StartPosition above keeps the original
        // y.
        marker.transform().SetLocalPosition({posList[i].x, 10, posList[i].z});
    }
}

// Goes from item id to model id to slot, and then replaces the last object of the selection. With
// nothing selected, the new item stays where it was created.
void ModelManager::CreatItem(const std::string& itemID) {
    const int modelId = ExtensionString::ToInt(Cell("SceneAreaItemLvModel", itemID, "model_id"));
    if (modelId <= 0) return;
    engine::Log::Info("提取出的ID : " + std::to_string(modelId));
    const int slot = ExtensionString::ToInt(Cell("Model", std::to_string(modelId), "index"));
    engine::SceneObject* tmpl = slot >= 0 && slot < static_cast<int>(Models.size()) ? Models[static_cast<size_t>(slot)].Get() : nullptr;
    engine::Transform* parent = EquipParent();
    if (!tmpl || !parent) return;
    engine::SceneObject& item = engine::SceneObject::Instantiate(*tmpl, parent);
    AddMeshCollider(item);
    SetLayerOfActive(item, engine::Layers::NameToLayer("Model"));
    item.SetTag(ModelConfig::EditorTagModel);
    Model& model = item.GetOrAddComponent<Model>();
    model.StartScale = {1, 1, 1};
    model.ItemID = ExtensionString::ToInt(itemID);
    engine::Transform* select = AllModel ? AllModel->transform().Find(ModelConfig::MapTypeSelect) : nullptr;
    if (select && select->ChildCount() > 0) {
        engine::Transform* last = select->GetChild(select->ChildCount() - 1);
        // World position is used because the old object hangs under the selection node and the new
        // one under the equip node.
        item.transform().SetPosition(last->Position());
        if (Model* old = last->gameObject().GetComponent<Model>()) {
            model.RegionName = old->RegionName;
            model.StartScale = old->StartScale;
        }
        // Destroyed last, after its position, region and scale have been taken over.
        engine::SceneObject::Destroy(&last->gameObject());
    }
}

void ModelManager::CreatItem(int itemID) { CreatItem(std::to_string(itemID)); }

// Waits until the load counters meet before asking for the map templates, since Blueprint returns
// nullptr for what is not loaded yet.
engine::Routine ModelManager::LoadMaps() {
    auto& store = DataManager::Instance();
    engine::Log::Info("DataManager.Instance.NowLoadCount:" + std::to_string(store.NowLoadCount));
    engine::Log::Info("DataManager.Instance.AllLoadCount:" + std::to_string(store.AllLoadCount));
    engine::WaitUntil loaded{[] { return DataManager::Instance().NowLoadCount >= DataManager::Instance().AllLoadCount; }};
    co_yield std::move(loaded);
    engine::SceneObject* maps = Blueprint("mapblueprints");
    if (!maps) co_return;
    if (Maps.size() < 3) Maps.resize(3);
    // Children 1 and 2 go into the slots of the same number; slot 0 is not filled, so the index
    // can be used directly as the map number.
    for (int i : {1, 2})
        if (i < maps->transform().ChildCount()) Maps[static_cast<size_t>(i)] = engine::Ref<engine::SceneObject>(&maps->transform().GetChild(i)->gameObject());
}

// Makes nothing until LoadMaps has filled the slot for this number.
void ModelManager::CreatMap(int mapID) {
    engine::SceneObject* tmpl = mapID >= 0 && mapID < static_cast<int>(Maps.size()) ? Maps[static_cast<size_t>(mapID)].Get() : nullptr;
    engine::Transform* parent = EquipParent();
    if (!tmpl || !parent) return;
    engine::SceneObject& map = engine::SceneObject::Instantiate(*tmpl, parent);
    // The shift of the map asked for, which need not be the current one.
    const engine::Vector3 shift = ModelConfig::MapShift(std::to_string(mapID));
    map.transform().SetLocalPosition({shift.x, 0, shift.z});
}
