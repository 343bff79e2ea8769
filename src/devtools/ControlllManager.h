#pragma once
// The grid editor's region list of the development tools.
#include <string>
#include <vector>

class ControlllManager {
public:
    static ControlllManager* Instance() {
        static ControlllManager manager;
        return &manager;
    }

    // The region drop-down's options.
    std::vector<std::string> regionOptions;

    // Logs the name; for a name, adds the "area_id" of every "SceneArea" row of that map.
    void LoadRegionInfo(const std::string& mapName);
};
