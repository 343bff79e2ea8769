#pragma once
// One entry of the character catalogue: a row of "NewNPCInfos" whose template arrived.
#include <memory>
#include <string>

#include "characters/NewNPCType.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Material;
}

class NewNPCInfos {
public:
    std::string name;  // asset name of the template, also its pool's name
    std::string type;  // "car", "human", "eff", "item" or "bubble"
    std::string kind;  // for "human": "body" or "head"
    std::string sex;   // "1" male, "0" female, "-1" none
    std::string age;   // "1" adult, "0" child, "-1" none
    // Carried for the table's editors; nothing sets or reads them.
    engine::Ref<engine::SceneObject> blueprint;
    std::shared_ptr<engine::Material> mat;
    NewNPCType newNpcType = NewNPCType::none;
};
