/*
 * Holds the grid editor's regions, converts them to and from the grid file's JSON, paints them in
 * the editor window and builds scene objects from them. Regions enter through AddSaveAreaMeshData
 * or FromJson and leave through ToJson and ToText, while CreateGameMesh turns each into a holder
 * object listed in desGameList. GetDataLevel later reads a region's level back from the names in
 * that object tree, so the order in which CreateGameMesh attaches children matters. The origin
 * travels as text in parentVec, written by AddSaveAreaMeshData and read by Parse.
 */
#include "world/SaveMeshData.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <optional>

#include "engine/assets/ContentAsset.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Bounds.h"
#include "engine/render/Renderer.h"
#include "world/DataManager.h"
#include "engine/ui/Gui.h"

namespace {

using Json = nlohmann::ordered_json;

// The shortest text that reads back as the same float, as a JSON number: whole values are
// written without a fraction ("0", "300"), others as "1.5".
Json ShortestNumber(float v) {
    // JSON has no infinity or NaN, so such a value is written as 0.
    if (!std::isfinite(v)) return 0;
    if (v == std::trunc(v) && std::fabs(v) < 1e15f) return static_cast<int64_t>(v);
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // The short text is read again as a double because the JSON library prints doubles. Casting
    // the float directly would turn 0.1 into 0.10000000149011612, while this way it is written as
    // 0.1.
    double d = 0;
    std::from_chars(buf, end, d);
    return d;
}

// A float in the general form: at most seven significant digits, no trailing zeros.
std::string GeneralText(float v) {
    // Negative zero compares equal to 0 as well, so it never comes out as "-0".
    if (v == 0) return "0";
    char buf[32];
    // Seven digits hide float noise: 0.1 gives "0.1" and 1234567.75 gives "1234568". Large values
    // switch to an exponent, which Parse can read back.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// The three Read helpers share one contract: a key that is absent or null succeeds and leaves out
// at its default, and only a value of the wrong kind returns false. FromJson relies on this to
// accept records with missing members.
bool ReadText(const Json& o, const char* key, std::string& out) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ReadInt(const Json& o, const char* key, int& out) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return true;
    if (it->is_number_integer()) {
        // An unsigned value is compared as uint64_t, since reading a huge one as int64_t could
        // wrap to a negative number and pass the range test. 2147483647 is accepted and 2147483648
        // is refused.
        if (it->is_number_unsigned() ? it->get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                                     : (it->get<int64_t>() < std::numeric_limits<int>::min() ||
                                        it->get<int64_t>() > std::numeric_limits<int>::max()))
            return false;
        out = static_cast<int>(it->get<int64_t>());
        return true;
    }
    // A number with a fraction or exponent is refused too, even 1.0, because the parser stores it
    // as floating point.
    return false;
}

bool ReadFloat(const Json& o, const char* key, float& out) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return true;
    if (!it->is_number()) return false;
    double d = it->get<double>();
    // The range is tested before narrowing, because converting a double that float can't represent
    // is undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

// Clears only the references in desGameList; the scene objects themselves are destroyed by
// OnDestroyList.
void SaveMeshData::Init() {
    engine::Log::Info(mapId);
    meshDataList.clear();
    desGameList.clear();
    initialised_ = true;
}

void SaveMeshData::AddSaveAreaMeshData(const MeshData& data, engine::Vector3 vec) {
    engine::Log::Info("当前的名字为：" + data.saveName);
    // Walking from the back keeps the remaining indexes valid, since an erase shifts only elements
    // that were already checked. data must not refer to an element of meshDataList, because the
    // erase comes before the copy.
    for (size_t i = meshDataList.size(); i-- > 0;) {
        if (meshDataList[i].saveName != data.saveName) continue;
        engine::Log::Info("删除同名链表！！！");
        meshDataList.erase(meshDataList.begin() + static_cast<long>(i));
    }
    meshDataList.push_back(data);
    // There is one origin for the whole set, so the vec of the latest call replaces that of
    // earlier ones.
    parentVec = "(" + GeneralText(vec.x) + "," + GeneralText(vec.y) + "," +
                GeneralText(vec.z) + ")";
    engine::Log::Info("当前保存链表的数量为：" + std::to_string(meshDataList.size()) + "  坐标位置：" + parentVec);
}

// Brackets are dropped and the rest is split at commas: "(1.5, 0,-3)" gives 1.5, 0 and -3, while
// "(4,x)" gives 4, 0 and 0. Text after a leading number is ignored, as are parts beyond the third.
engine::Vector3 SaveMeshData::Parse(const std::string& name) {
    std::string text;
    for (char c : name)
        if (c != '(' && c != ')') text += c;
    float v[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t b = part.find_first_not_of(' ');
        // from_chars does not skip leading blanks, hence the search for the first other character.
        // On failure it leaves v[i] at 0.
        if (b != std::string::npos) std::from_chars(part.data() + b, part.data() + part.size(), v[i]);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return {v[0], v[1], v[2]};
}

int SaveMeshData::GetDataLevel(const std::string& areaName) const {
    for (const auto& holder : desGameList) {
        engine::SceneObject* h = holder.Get();
        if (!h || h->Name() != areaName) continue;
        // CreateGameMesh attaches the region's surface first and the level object second, so child
        // 1 is the one whose name is the level id.
        engine::Transform* level = h->transform().ChildCount() > 1 ? h->transform().GetChild(1) : nullptr;
        if (!level) return -1;
        const std::string& n = level->gameObject().Name();
        int out = -1;
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), out);
        // The whole name has to be a number: "3" gives 3, but "3a" gives -1. The first region of
        // the name decides, even if its level can't be read.
        return ec == std::errc() && end == n.data() + n.size() ? out : -1;
    }
    return -1;
}

void SaveMeshData::OnDestroyList() {
    meshDataList.clear();
    for (auto& o : desGameList)
        if (o) engine::SceneObject::Destroy(o.Get());
    desGameList.clear();
}

bool SaveMeshData::FromJson(const Json& json, SaveMeshData& out) {
    if (!json.is_object()) return false;
    // Everything is read into a local set and moved to out only at the end, so a failure at any
    // depth leaves out untouched.
    SaveMeshData read;
    // A set read from a file counts as initialised, so CreateGameMesh needs no Init before it.
    read.initialised_ = true;
    if (!ReadText(json, "mapId", read.mapId) || !ReadText(json, "parentVec", read.parentVec)) return false;
    if (auto it = json.find("meshDataList"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) return false;
        for (const Json& mj : *it) {
            if (!mj.is_object()) return false;
            MeshData m;
            if (!ReadText(mj, "saveName", m.saveName) || !ReadText(mj, "levelId", m.levelId)) return false;
            if (auto r = mj.find("isRule"); r != mj.end() && !r->is_null()) {
                if (!r->is_boolean()) return false;
                m.isRule = r->get<bool>();
            }
            if (auto cells = mj.find("areaMeshData"); cells != mj.end() && !cells->is_null()) {
                if (!cells->is_array()) return false;
                for (const Json& cj : *cells) {
                    if (!cj.is_object()) return false;
                    AreaMeshData c;
                    if (!ReadInt(cj, "x", c.x) || !ReadInt(cj, "y", c.y) || !ReadInt(cj, "z", c.z) ||
                        !ReadText(cj, "name", c.name))
                        return false;
                    m.areaMeshData.push_back(std::move(c));
                }
            }
            read.meshDataList.push_back(std::move(m));
        }
    }
    // Region objects are scene state; a file's list is not read.
    if (auto it = json.find("desGameList"); it != json.end() && !it->is_null() && !it->is_array()) return false;
    if (auto it = json.find("scrollPosition"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) return false;
        if (!ReadFloat(*it, "x", read.scrollPosition.x) || !ReadFloat(*it, "y", read.scrollPosition.y)) return false;
    }
    out = std::move(read);
    return true;
}

SaveMeshData::Json SaveMeshData::ToJson() const {
    Json list = Json::array();
    for (const auto& m : meshDataList) {
        Json cells = Json::array();
        for (const auto& c : m.areaMeshData) {
            Json cj = Json::object();
            cj["x"] = c.x;
            cj["y"] = c.y;
            cj["z"] = c.z;
            cj["name"] = c.name;
            cells.push_back(std::move(cj));
        }
        Json mj = Json::object();
        mj["saveName"] = m.saveName;
        mj["levelId"] = m.levelId;
        mj["isRule"] = m.isRule;
        mj["areaMeshData"] = std::move(cells);
        list.push_back(std::move(mj));
    }
    Json j = Json::object();
    j["mapId"] = mapId;
    j["parentVec"] = parentVec;
    j["meshDataList"] = std::move(list);
    // The key is written with an empty array to keep the record's members complete; the scene
    // objects have no form in the file.
    j["desGameList"] = Json::array();
    Json scroll = Json::object();
    scroll["x"] = ShortestNumber(scrollPosition.x);
    scroll["y"] = ShortestNumber(scrollPosition.y);
    j["scrollPosition"] = std::move(scroll);
    return j;
}

std::string SaveMeshData::ToText() const { return ToJson().dump(); }

void SaveMeshData::OnPaint(engine::Rect area) {
    float y = area.y;
    engine::Gui::Label(engine::Rect(area.x, y, 100, 20), "地图的ID号：");
    // The text fields return the edited text, so painting also changes mapId and parentVec. Rows
    // are 20 high with a step of 22.
    mapId = engine::Gui::TextField(engine::Rect(area.x + 100, y, area.width - 100, 20), mapId);
    y += 22;
    engine::Gui::Label(engine::Rect(area.x, y, 100, 20), "主集坐标：");
    parentVec = engine::Gui::TextField(engine::Rect(area.x + 100, y, area.width - 100, 20), parentVec);
    y += 22;
    // The GUI pass has no scroll view: the regions are listed from the top while they fit.
    const float bottom = area.y + area.height;
    for (MeshData& m : meshDataList) {
        // A region takes one row plus one per cell, so one with 3 cells needs 88. The first region
        // that doesn't fit ends the list, even if a smaller one follows.
        if (y + 22 * static_cast<float>(1 + m.areaMeshData.size()) > bottom) break;
        y = m.OnPaint(area.x, y, area.width);
    }
}

void SaveMeshData::CreateGameMesh() {
    // A temporary parent at the saved origin, so that the cells' local grid positions become world
    // positions before their bounds are read.
    auto& container = engine::SceneObject::Create("MeshParent");
    container.transform().SetPosition(Parse(parentVec));
    const auto& loaded = DataManager::Instance().ConfigurationBlueprints;
    auto it = loaded.find("mesh");
    auto cellTemplate = it != loaded.end() ? engine::AssetCast<engine::DocumentAsset>(it->second) : nullptr;
    if (!initialised_) {
        engine::Log::Info("删除链表为空！！！！！！！！！！！");
        desGameList.clear();
        initialised_ = true;
    }
    if (!cellTemplate) engine::Log::Error("CreateGameMesh: no preloaded cell template 'mesh'");
    for (const MeshData& region : meshDataList) {
        if (!cellTemplate) break;
        // The cells' boxes in world space stand in for their combined mesh.
        std::optional<engine::Bounds> box;
        std::shared_ptr<engine::Material> material;
        std::vector<engine::Bounds> cells;
        for (const AreaMeshData& cell : region.areaMeshData) {
            engine::SceneObject* copy = cellTemplate->Instantiate(&container.transform());
            if (!copy) break;
            copy->SetName(cell.name);
            copy->transform().SetLocalPosition({float(cell.x), float(cell.y), float(cell.z)});
            auto* r = copy->GetComponent<engine::Renderer>();
            // A cell without a renderer still counts, as a flat box without height at its own
            // position.
            engine::Bounds b = r ? r->bounds() : engine::Bounds(copy->transform().Position(), {1, 0, 1});
            if (r && !material) material = r->sharedMaterial();
            cells.push_back(b);
            if (box) box->Encapsulate(b);
            else box = b;
        }
        // A region without cells gets an empty box at the origin, so it still has a holder and a
        // level to look up.
        if (!box) box = engine::Bounds(container.transform().Position(), {0, 0, 0});
        auto& combined = engine::SceneObject::Create(region.saveName);
        auto& renderer = combined.AddComponent<engine::Renderer>();
        renderer.SetSharedMaterial(material);
        renderer.localBounds = *box;
        auto& holder = engine::SceneObject::Create(region.saveName);
        // The holder is placed at the box's centre before its children are attached.
        holder.transform().SetPosition(box->center);
        combined.transform().SetParent(&holder.transform(), true);
        // Has to follow the SetParent call above: GetDataLevel expects this object as the second
        // child. The level id is stored as its name.
        auto& level = engine::SceneObject::Create(region.levelId, &holder.transform());
        level.transform().SetLocalPosition({0, 0, 0});
        if (region.isRule) {
            auto& collider = combined.AddComponent<engine::BoxCollider>();
            collider.center = box->center;
            collider.size = box->size;
        } else {
            // An irregular region takes the cells' top faces as its surface.
            auto& collider = combined.AddComponent<engine::MeshCollider>();
            for (const engine::Bounds& b : cells) {
                const engine::Vector3 lo = b.Min(), hi = b.Max();
                // Each cell adds four corners of its own, and base is the index of the first. For
                // the second cell base is 4, which gives the triangles 4, 5, 6 and 4, 6, 7.
                const int base = static_cast<int>(collider.vertices.size());
                collider.vertices.insert(collider.vertices.end(),
                                         {{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}});
                collider.triangles.insert(collider.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
        desGameList.push_back(&holder);
    }
    // The cell copies were needed only for their bounds and material. The holders were created
    // outside the container and stay.
    engine::SceneObject::Destroy(&container);
}
