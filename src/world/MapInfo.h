#pragma once
// The map layout file: regions with their grid cells, the facility models placed in them and
// the way points. Members are named and ordered as the file spells them; the writer emits
// them in this order.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/AreaMeshData.h"
#include "world/SaveMeshData.h"


class ItemInfo {
public:
    // Facility: "Model" row id; way point: 900000 plus the way-point type.
    int ModelType = 0;
    int ItemID = 0;
    int ModelKeyID = 0;
    int ModelLevel = 0;
    // "x,y,z"; a way point may join several with '|'.
    std::string StartPosition;
    std::string StartRotation;
    std::string StartScale;
    // Empty for an independent model; the relation key of the parent's position otherwise.
    std::string RelationID;
    std::string RegionName;

    // One record as the layout file writes it; members missing or of another kind keep their
    // defaults and are reported in `problems`. False when the value is no JSON object.
    static bool FromJson(const nlohmann::ordered_json& json, ItemInfo& out, std::vector<std::string>* problems = nullptr);
};

class RegionSaveInfo {
public:
    std::string RegionName;
    int RegionLevel = 0;
    std::vector<::AreaMeshData> AreaMeshData;
    std::vector<ItemInfo> MapItemData;
    std::vector<ItemInfo> MovePointData;
    std::vector<ItemInfo> NpcPointData;
    bool Look = false;
    bool BeFullOf = false;
    int ShowLevel = 0;
};

class MapInfo {
public:
    std::vector<RegionSaveInfo> SaveRegionInfo;
    std::string MapMeshLength;
    std::string MapMeshWidth;

    using Json = nlohmann::ordered_json;

    // Reads a layout. Members that are missing or of another kind keep their defaults; each
    // such member is reported in `problems` (one line each, bounded) so a broken file can be
    // found without stopping the map. Returns false when the text is no JSON object at all.
    static bool FromJson(const Json& json, MapInfo& out, std::vector<std::string>* problems = nullptr);
    static bool Parse(const std::string& text, MapInfo& out, std::vector<std::string>* problems = nullptr);
    Json ToJson() const;
};
