#pragma once
// Editor state of a placed model; models the builder places are Equip.
enum class ModelStateType : int { Null = 0, Select = 1, Equip = 2 };
