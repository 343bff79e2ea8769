#pragma once
// The component on every model the scene builder places: what the layout said about it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Model : public engine::Component {
public:
    int ModelType = 0;
    int ModelKeyID = 0;
    int ModelLevel = 0;
    engine::Vector3 StartPosition;
    engine::Quaternion StartRotation;
    engine::Vector3 StartScale{1, 1, 1};
    std::string RegionName;
    std::string RelationID;
    int ItemID = 0;
    bool YanwuEff = true;

    // The level-up effect, when the model is active in the scene.
    void UpgradeItemEff(bool childAnim);
};
