#pragma once
// The view record of a facility slot level. Only the facility id is used so far; the rest of
// the record comes with the area view records.
class GoodsUpAttribute {
public:
    // "SceneArea" row id × 100 + slot index.
    int facilitiesId = 0;
};
