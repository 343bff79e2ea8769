#pragma once
// The view record of a facility slot level, built from the item level tables. One record per
// slot is kept for the scene; the pages write the placed model's level over `level`.
#include <string>

class GoodsUpAttribute {
public:
    // The facility kind (list id).
    int keyId = 0;
    // The item id of this level of the facility.
    int itemId = 0;
    // "SceneArea" row id × 100 + slot index.
    int facilitiesId = 0;
    int modelId = 0;
    int level = 0;
    // The highest level; only the cached slot record fills it.
    int maxLevel = 0;
    // The price kind; 2 = paid in diamonds.
    int goodsType = 0;
    // Production per second.
    int productPower = 0;
    double upPrice = 0;
    // Power used at this level.
    int consume = 0;
    // The gain of an upgrade: 1 income, 2 power capacity, 3 efficiency.
    int profitType = 0;
    // The level row's "table_dec" figure.
    int type = 0;
    double profit = 0;
    int addProsperousVal = 0;
    std::string goodsIconName;
    // The model name, also the text key of goodsName and goodsDescribe.
    std::string goodsPracticalName;
    std::string goodsName;
    std::string goodsDescribe;
};
