#pragma once
// One cell of a region: in the grid file and in the map layout file alike.
#include <string>

class AreaMeshData {
public:
    int x = 0;
    int y = 0;
    int z = 0;
    std::string name;

    // One row of the grid editor's window at (x, y).
    void OnPaint(float x, float y, float width) const;
    bool operator==(const AreaMeshData&) const = default;
};
