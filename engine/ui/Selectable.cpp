/*
 * Asks CanvasGroup only when the control's own flag is set.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Interactable(gameObject()); }

}  // namespace engine
