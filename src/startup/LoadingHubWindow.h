#pragma once
// The one blocking spinner window of the process: made from the template "LoadingWindow"
// under the scene's "Canvas" on the first Show, then shown and hidden. It belongs to the scene
// it was made in; after a scene change the next Show makes a new one.
#include "core/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class LoadingHubWindow : public Brindle::Utils::Singleton<LoadingHubWindow> {
public:
    // The window, or empty (never made, or gone with its scene).
    engine::Ref<engine::SceneObject> m_panel;

    void Show();
    void Hide();
    bool IsShowing() const;
    void Init();
};
