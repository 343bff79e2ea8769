#pragma once
// The grid editor's reduced form for the engine's own editor window: one grid of cells from
// the preloaded "mesh" template, the "cc2019" materials, region cells all in the selection
// material, and a removal that only forgets the painted cells and the regions.
#include "devtools/DrawMeshMain.h"

class DrawMeshEditorWindow : public DrawMeshMain {
public:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Adds sceneLength x sceneWidth cells to the root "MeshParent" on every call.
    void CreationMesh(int mapMeshLength, int mapMeshWidth) override;
    void CreationMap(int, int) override {}
    void SelectMeshsRender() override;
    void DestroyAll() override;
};
