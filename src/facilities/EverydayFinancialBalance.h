#pragma once
// An income or pay toast of the main screen. It comes with the HUD's effects; until then no
// toast is ever made.
#include "engine/core/Component.h"

class EverydayFinancialBalance : public engine::Component {};
