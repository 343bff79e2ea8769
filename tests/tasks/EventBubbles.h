#pragma once
// The bubbles of the HUD's event stack as a player sees them.
#include <vector>

class EventManager;
class TriggerEvent;

namespace eventtest {

// The stack's bubbles from the top, leaving out those already on their way out.
std::vector<TriggerEvent*> StackedBubbles(EventManager& events);

}  // namespace eventtest
