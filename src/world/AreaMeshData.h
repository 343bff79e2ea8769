#pragma once
// One cell of a region: in the grid file and in the map layout file alike.
#include <string>

class AreaMeshData {
public:
    int x = 0;
    int y = 0;
    int z = 0;
    std::string name;

    void OnPaint() const;
    bool operator==(const AreaMeshData&) const = default;
};
