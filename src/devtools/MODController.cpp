/*
 * Wires a small console window to the game server's socket. Start decides whether the console
 * exists at all, then binds the three buttons; after that everything runs from clicks and from the
 * message that ends the tutorial. Open shows the window, OK sends the input line and Cancel hides
 * the window. The scene references may be empty, so each is checked where it is used.
 */
#include "devtools/MODController.h"

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdManager.h"
#include "tasks/tutorial/TutorialManager.h"

ENGINE_COMPONENT(MODController, FIELD(inputField), FIELD(okBtn), FIELD(cancelBtn), FIELD(openBtn), FIELD(modWindow));

void MODController::Start() {
    engine::Button* open = openBtn.Get();
    AdManager* ad = AdManager::instance.Get();
    // A missing AdManager counts as debug off. Returning here also skips the listeners and the
    // subscription, so no later message can bring the button back.
    if (!ad || !ad->DebugMod) {
        // Without the debug switch the console cannot be opened at all.
        if (open) open->gameObject().SetActive(false);
        return;
    }
    // The listeners share this Ref and check it on each click, since the buttons may outlive the
    // controller.
    engine::Ref<MODController> self(this);
    if (open) {
        open->onClick.AddListener([self] {
            if (MODController* c = self.Get()) c->OpenBtnCallback();
        });
        // Up by 100 units, clear of the HUD's corner.
        if (auto* rect = open->gameObject().GetComponent<engine::RectTransform>()) {
            // A UI button moves by its anchored position; one without a RectTransform moves along
            // its own up axis instead.
            rect->anchoredPosition.y += 100;
        } else {
            engine::Transform& t = open->transform();
            t.SetLocalPosition(t.LocalPosition() + t.Up() * 100.f);
        }
    }
    if (engine::Button* ok = okBtn.Get()) ok->onClick.AddListener([self] {
        if (MODController* c = self.Get()) c->OkBtnCallback();
    });
    if (engine::Button* cancel = cancelBtn.Get()) cancel->onClick.AddListener([self] {
        if (MODController* c = self.Get()) c->CancelBtnCallback();
    });
    // The button is already placed and bound by now, so the finish message only has to show it
    // again.
    if (Tutorial::TutorialManager::IsTutorial) {
        if (open) open->gameObject().SetActive(false);
        MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_TutorialFinish, this);
    }
}

// Also runs when Start never subscribed, so the dispatcher has to accept a receiver it does not
// know.
void MODController::OnDestroy() { MsgDispatcher::GetInstance().UnSubscribe(this); }

bool MODController::OnMsgHandler(const std::string& msgName, const std::vector<std::any>&) {
    if (msgName == GameEvents::Msg_TutorialFinish) {
        if (engine::Button* open = openBtn.Get()) open->gameObject().SetActive(true);
    }
    // The result is false whether or not the message was the one handled here.
    return false;
}

void MODController::OpenBtnCallback() {
    if (engine::SceneObject* window = modWindow.Get()) window->SetActive(true);
    engine::InputField* field = inputField.Get();
    // Fills in the sample line only when the field is empty; text left from an earlier opening is
    // kept, as Cancel does not clear it.
    if (field && field->text.empty()) field->SetText(kFirstLine);
}

// Sending neither closes the window nor clears the field, so the same line can be sent again.
// Without a field or a socket the click ends in a warning.
void MODController::OkBtnCallback() {
    engine::InputField* field = inputField.Get();
    if (!field) {
        engine::Log::Warning("MODController: no input line, nothing sent");
        return;
    }
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Warning("MODController: no connection, \"" + field->text + "\" not sent");
        return;
    }
    // The request code goes first and the typed line follows as a single, unparsed element.
    socket->SendMsg({kRequest, field->text});
}

void MODController::CancelBtnCallback() {
    if (engine::SceneObject* window = modWindow.Get()) window->SetActive(false);
}
