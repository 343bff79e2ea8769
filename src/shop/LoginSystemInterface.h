#pragma once
// The sign-in options of the settings page. It comes with the settings screens; until then its
// template is not shipped and the opener makes none.
#include "engine/core/Component.h"

class LoginSystemInterface : public engine::Component {};
