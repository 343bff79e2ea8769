/*
 * Makes the spinner window on demand, hangs it under the canvas and afterwards only switches it on
 * and off. m_panel decides which of the two Show does.
 */
#include "startup/LoadingHubWindow.h"

#include "core/GameConfigs.h"
#include "engine/core/Log.h"
#include "startup/LoadingHub.h"
#include "startup/assets/AssetManager.h"

void LoadingHubWindow::Show() {
    if (!m_panel) {
        Init();
        return;
    }
    m_panel->SetActive(true);
    // Every Show counts as an activation, also of a window that is showing already.
    if (auto* hub = m_panel->GetComponentInChildren<LoadingHub>(true)) hub->RestartShowTime();
}

void LoadingHubWindow::Hide() {
    if (m_panel) m_panel->SetActive(false);
}

bool LoadingHubWindow::IsShowing() const { return m_panel && m_panel->ActiveSelf(); }

void LoadingHubWindow::Init() {
    engine::SceneObject* panel =
        Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("LoadingWindow"));
    // m_panel stays empty here, so the next Show tries to make the window again.
    if (!panel) {
        engine::Log::Error("LoadingHubWindow: the template \"LoadingWindow\" could not be loaded");
        return;
    }
    // Kept before the canvas is looked up, so Hide and IsShowing also work on a window left at the
    // root.
    m_panel = engine::Ref<engine::SceneObject>(panel);
    engine::SceneObject* canvas = engine::SceneObject::Find("Canvas");
    if (!canvas) {
        engine::Log::Error("LoadingHubWindow: the scene has no \"Canvas\"; the window stays at the scene's root");
        return;
    }
    panel->transform().SetParent(&canvas->transform(), false);
}
