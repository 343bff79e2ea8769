#pragma once
// One mail's content page. It comes with the mail screens; until then its template is not
// shipped and no page of this kind is ever open.
#include "engine/core/Component.h"

class UIMailContent : public engine::Component {};
