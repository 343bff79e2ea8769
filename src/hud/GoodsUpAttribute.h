#pragma once
// The view record of a facility slot level. Only the fields that the area panel fills and
// reads are here so far; the rest of the record comes with the area view records.
class GoodsUpAttribute {
public:
    // The item id of this level of the facility.
    int itemId = 0;
    // "SceneArea" row id × 100 + slot index.
    int facilitiesId = 0;
    // The level; the panel's row writes the placed model's level over it.
    int level = 0;
    // The gain of an upgrade: 1 income, 2 power capacity, 3 efficiency.
    int profitType = 0;
};
