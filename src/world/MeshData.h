#pragma once
// The grid editor's record of one region: its name, level id as typed, and cells in picking order.
#include <string>
#include <vector>

#include "world/AreaMeshData.h"

class MeshData {
public:
    std::string saveName;
    std::string levelId = "0";
    bool isRule = true;
    std::vector<AreaMeshData> areaMeshData;

    void AddAreaMeshData(const AreaMeshData& cell) { areaMeshData.push_back(cell); }
    void ClearList() { areaMeshData.clear(); }
    // Draws the region's row and its cell rows in the grid editor's window from y down;
    // returns the y below them.
    float OnPaint(float x, float y, float width);
};
