#pragma once
// The grid editor's region set and the root record of the grid file. The file is UTF-16 LE
// with a byte-order mark; members are written in the order declared here.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "world/MeshData.h"

class SaveMeshData {
public:
    std::string mapId = "0";
    std::string parentVec = "(0,0,0)";
    // Both lists exist only after Init.
    std::vector<MeshData> meshDataList;
    std::vector<engine::Ref<engine::SceneObject>> desGameList;
    engine::Vector2 scrollPosition{0, 300};

    // Logs the map id and makes both lists.
    void Init();
    bool Initialised() const { return initialised_; }
    // Replaces any region of the same name, appends data and records vec as parentVec.
    void AddSaveAreaMeshData(const MeshData& data, engine::Vector3 vec);
    // "(x,y,z)" back to a vector; a part that is no number reads as 0.
    static engine::Vector3 Parse(const std::string& name);
    // Region objects built from the cells, for the engine's own editor.
    void CreateGameMesh();
    std::vector<engine::Ref<engine::SceneObject>>& GetDataList() { return desGameList; }
    // The level of the first region object of that name; -1 when there is none.
    int GetDataLevel(const std::string& areaName) const;
    // Removes every region and destroys every region object.
    void OnDestroyList();
    // The region set's view in the grid editor's window, within the area given.
    void OnPaint(engine::Rect area);

    using Json = nlohmann::ordered_json;
    // False (out unchanged) when the value is not a region set.
    static bool FromJson(const Json& json, SaveMeshData& out);
    Json ToJson() const;
    // The JSON text as the grid file holds it (before its UTF-16 coding).
    std::string ToText() const;

private:
    bool initialised_ = false;
};
