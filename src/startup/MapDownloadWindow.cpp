/*
 * Makes or reuses the window's object, fills in its texts and starts the download when the button
 * is pressed. The class holds nothing but a reference to that object, so any instance given the
 * same reference can work the window. Progress does not come here from the bus directly:
 * ShowAssetUI subscribes the receiver, which has to pass its messages on to OnMsg.
 */
#include "startup/MapDownloadWindow.h"

#include <charconv>

#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/LocalizationManager.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "startup/UpdateManager.h"
#include "startup/assets/AssetManager.h"

namespace {

std::string Fixed(double value, int decimals) {
    char buf[64];
    // to_chars writes a point in every locale. A number too long for the buffer gives "0" instead
    // of a cut text.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

// An empty panel gives null silently, while a missing child of an existing panel is logged with
// its path. Callers check for null either way.
engine::SceneObject* Child(const engine::Ref<engine::SceneObject>& panel, const char* path) {
    engine::SceneObject* root = panel.Get();
    engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    if (root && !t) engine::Log::Error(std::string("DownloadMapWindow: no child ") + path);
    return t ? &t->gameObject() : nullptr;
}

void SetActive(const engine::Ref<engine::SceneObject>& panel, const char* path, bool active) {
    if (auto* o = Child(panel, path)) o->SetActive(active);
}

// Shortest text of a number argument, as the window reads sizes from texts.
std::string ArgText(const std::any& a) {
    char buf[64];
    // Starts as an error, so an argument of any other type ends as an empty text.
    std::to_chars_result r{buf, std::errc::invalid_argument};
    if (const auto* s = std::any_cast<std::string>(&a)) return *s;
    if (const auto* d = std::any_cast<double>(&a)) r = std::to_chars(buf, buf + sizeof buf, *d);
    else if (const auto* f = std::any_cast<float>(&a)) r = std::to_chars(buf, buf + sizeof buf, *f);
    else if (const auto* i = std::any_cast<int>(&a)) r = std::to_chars(buf, buf + sizeof buf, *i);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

int ArgInt(const std::any& a) {
    if (const auto* i = std::any_cast<int>(&a)) return *i;
    if (const auto* d = std::any_cast<double>(&a)) return static_cast<int>(*d);
    // A float takes this way too: 900.0f becomes "900" and then 900.
    return ExtensionString::ToInt(ArgText(a));
}

}  // namespace

std::string MapDownloadWindow::SizeText(float size) { return Fixed(size, 2) + "M"; }

std::string MapDownloadWindow::SpeedText(int speed) {
    // 1023 reads "1023kb/s", 1024 reads "1.0M/s" and 1536 reads "1.5M/s".
    return speed >= 1024 ? Fixed(speed / 1024.0, 1) + "M/s" : std::to_string(speed) + "kb/s";
}

std::string MapDownloadWindow::ProgressText(float curSize, float totalSize, int speed) {
    return SpeedText(speed) + "(" + Fixed(curSize, 2) + "M / " + Fixed(totalSize, 2) + "M)";
}

void MapDownloadWindow::ShowAssetUI(float size, IMsgReceiver* receiver) {
    if (!m_uiPanel) {
        engine::SceneObject* panel =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("DownloadMapWindow"));
        if (!panel) {
            engine::Log::Error("DownloadMapWindow: the template is missing");
            // Leaves before the receiver is subscribed, so it gets no messages for a window that
            // does not exist.
            return;
        }
        panel->SetActive(true);
        if (engine::SceneObject* canvas = engine::SceneObject::Find("Canvas"))
            panel->transform().SetParent(&canvas->transform(), false);
        // Must come before the lines below, because SetActive and Child reach the window through
        // m_uiPanel.
        m_uiPanel = engine::Ref<engine::SceneObject>(panel);
        if (LocalizationManager::Instance().LanguageName() != LocalizationManager::LANGUAGE_CHINESE) {
            SetActive(m_uiPanel, "Image_title_cn", false);
            SetActive(m_uiPanel, "Image_title_en", true);
        }
        // Hooked up only when the window is made. Doing it again on reuse would start the download
        // several times for one press.
        if (auto* ok = Child(m_uiPanel, "Button_ok")) {
            if (auto* button = ok->GetComponent<engine::Button>()) {
                // The listener reaches only the window's own tree, never this holder.
                engine::Ref<engine::SceneObject> window = m_uiPanel;
                button->onClick.AddListener([window] {
                    // A short-lived holder is enough, as DownloadAsset needs only the reference
                    // and the update manager.
                    MapDownloadWindow confirm;
                    confirm.m_uiPanel = window;
                    confirm.DownloadAsset();
                });
            }
        }
    } else {
        // A reused window may still show the progress part of an earlier download; put it back to
        // the question.
        SetActive(m_uiPanel, "Button_ok", true);
        SetActive(m_uiPanel, "Loading", false);
    }
    if (receiver) {
        auto& bus = MsgDispatcher::GetInstance();
        // Nothing in this class unsubscribes; that is left to the receiver.
        bus.Subscribe(GameEvents::Msg_DownloadProgress, receiver);
        bus.Subscribe(GameEvents::Msg_DownloadFinish, receiver);
    }
    if (auto* o = Child(m_uiPanel, "Text_size"))
        if (auto* text = o->GetComponent<engine::Text>()) text->text = SizeText(size);
}

void MapDownloadWindow::DownloadAsset() {
    // The button goes first, so one confirmation cannot be pressed twice.
    SetActive(m_uiPanel, "Button_ok", false);
    SetActive(m_uiPanel, "Loading", true);
    UpdateManager::Instance().StartDownload();
}

void MapDownloadWindow::UpdateProgress(const std::string& curSize, const std::string& totalSize, int speed) {
    float total = ExtensionString::ToFloat(totalSize);
    // Limited to the total for both text and bar: 12 of 10 shows as 10 of 10. A total of 0 leaves
    // the bar empty.
    float cur = std::min(ExtensionString::ToFloat(curSize), total);
    if (auto* o = Child(m_uiPanel, "Loading/Text"))
        if (auto* text = o->GetComponent<engine::Text>()) text->text = ProgressText(cur, total, speed);
    if (auto* o = Child(m_uiPanel, "Loading/Slider"))
        if (auto* slider = o->GetComponent<engine::Slider>()) slider->SetValue(total > 0 ? cur / total : 0);
}

bool MapDownloadWindow::OnMsg(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName == GameEvents::Msg_DownloadProgress) {
        // The first argument is not shown here; the sizes and the speed follow it.
        if (args.size() > 3) UpdateProgress(ArgText(args[1]), ArgText(args[2]), ArgInt(args[3]));
        return false;
    }
    return msgName == GameEvents::Msg_DownloadFinish;
}
