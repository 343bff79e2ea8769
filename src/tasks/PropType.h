#pragma once
// What a main task's reward record pays.
enum class PropType : int { Money = 1 };
