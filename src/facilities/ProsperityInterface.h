#pragma once
// The star reward page. It comes with the facilities screens; until then its template is not
// shipped and no page of this kind is ever open.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class DocumentAsset;
}

class ProsperityInterface : public engine::Component {
public:
    // Builds one row per star level of the map from the row template.
    void DataInit(std::shared_ptr<engine::DocumentAsset> starLevelItemPre) { (void)starLevelItemPre; }
};
