#pragma once
// The grid editor of the development tools, as far as the layout store uses it: its grid
// record (one MeshData per painted region) and the grid's size. Painting cells is not part of
// this build: the rebuild and repaint calls do nothing.
#include <string>

#include "world/MapInfo.h"

class DrawMeshMain {
public:
    static DrawMeshMain* Instance() {
        static DrawMeshMain editor;
        return &editor;
    }

    SaveMeshData meshSaveData;
    std::string sceneLength;
    std::string sceneWidth;

    void CreationMesh(int, int) {}
    void CreationMap(int, int) {}
    void SelectMeshsRender() {}
};
