#include "tasks/tutorial/Dialog.h"

#include "engine/ui/Text.h"

namespace Tutorial {

const std::string Dialog::no_breaking_space = "\xC2\xA0";

void Dialog::Init() {}
void Dialog::Show(const std::string&, const std::string&, const std::string&) {}
void Dialog::Hide(std::function<void()>) {}
engine::Routine Dialog::ShowWords(engine::Ref<engine::Text>, std::string) { co_return; }
void Dialog::SetDialogActive(bool) {}
void Dialog::ShowFingerClick() {}
void Dialog::ShowFingerMove(engine::Vector3) {}
void Dialog::HideFinger() {}
void Dialog::Destroy() {}
std::string Dialog::GetText() const { return m_text ? m_text->text : std::string(); }
void Dialog::Update() {}

}  // namespace Tutorial
