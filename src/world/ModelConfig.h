/*
 * Gathers fixed names and per-map values, with two lookups that turn a map id into its roof path
 * or shift. Ids are compared as whole text, so "01" does not find map 1, and an unknown id gives a
 * neutral value instead of an error. A map's constants take effect through these lookups only once
 * it has a branch there.
 */
#pragma once
// Constants of the placed models. The map shift: a world position is the layout position
// minus the shift of its map.
#include <string_view>

#include "engine/core/Math.h"

class ModelConfig {
public:
    static constexpr char UserLaunguage[] = "Chinese";
    static constexpr char DescLaunguage[] = "Chinese_Desc";
    static constexpr char EditorTagModel[] = "Model";
    static constexpr char EditorTagMapGrid[] = "Map";
    static constexpr char EditorTagMovePoint[] = "MovePoint";
    static constexpr char EditorTagDrawMesh[] = "Mesh";
    static constexpr char EditorTagRegion[] = "Region";
    static constexpr char MapTypeSelect[] = "SelectParent";
    static constexpr char MapTypeEquip[] = "EquipParent";
    static constexpr char MapTypeMove[] = "MoveParent";
    static constexpr char MapTypeGrid[] = "GridParent";
    static constexpr char MapTypeMesh[] = "MeshParent";
    // Each path ends in a slash, so a child's name can be appended directly.
    static constexpr char Map1RoofPath[] = "QW1_dizuo/QW1_wuding/";
    static constexpr char Map2RoofPath[] = "QW2_G_dizuo/QW2_G_wuding/";
    static constexpr char Map3RoofPath[] = "DC2_G_dizuo/DC2_G_dizuo/DC2_G_wuding/";
    static constexpr char Map4RoofPath[] = "DC4_G_dizuo/DC4_G_wuding/";
    static constexpr char Map5RoofPath[] = "DC5_G_dizuo/DC5_G_wuding/";
    static constexpr char Map101RoofPath[] = "DC6_G_dizuo/DC6_G_wuding/";
    static constexpr char Map7RoofPath[] = "DC7_G_dizuo/DC7_G_wuding/";
    static constexpr char Map8RoofPath[] = "DC8_G_dizuo/DC8_G_wuding/";

    // The shift is subtracted, so signs turn round: on map 1 a layout position of x 0, z 0 lands
    // at x 90.38, z -266.3.
    static constexpr float Map1XShift = -90.38f, Map1ZShift = 266.3f;
    static constexpr float Map2XShift = 66.6f, Map2ZShift = 73.4f;
    static constexpr float Map3XShift = 75.7f, Map3ZShift = 123.4f;
    static constexpr float Map4XShift = 16.6f, Map4ZShift = -117.7f;
    static constexpr float Map5XShift = 65.2f, Map5ZShift = 79.7f;
    static constexpr float Map101XShift = -448.f, Map101ZShift = -201.f;

    // The roof node of a map below "AllItem"; empty for a map without one.
    static std::string_view RoofPath(std::string_view mapId) {
        // The view points at a static constant and stays valid for the whole run. Callers should
        // test for an empty result before building a path from it.
        if (mapId == "1") return Map1RoofPath;
        if (mapId == "2") return Map2RoofPath;
        if (mapId == "3") return Map3RoofPath;
        if (mapId == "4") return Map4RoofPath;
        if (mapId == "5") return Map5RoofPath;
        if (mapId == "101") return Map101RoofPath;
        return {};
    }

    // The shift of a map id; none for an id without one.
    static engine::Vector3 MapShift(std::string_view mapId) {
        // The y part is 0 for every map, so the shift never changes a model's height.
        if (mapId == "1") return {Map1XShift, 0, Map1ZShift};
        if (mapId == "2") return {Map2XShift, 0, Map2ZShift};
        if (mapId == "3") return {Map3XShift, 0, Map3ZShift};
        if (mapId == "4") return {Map4XShift, 0, Map4ZShift};
        if (mapId == "5") return {Map5XShift, 0, Map5ZShift};
        if (mapId == "101") return {Map101XShift, 0, Map101ZShift};
        // Subtracting this default leaves a layout position as it is, so callers need no special
        // case for an unknown map.
        return {};
    }
};
