// Card effects: the values by effect id that the server sends, and how they scale a figure
// of an area.
#include <algorithm>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/ReplyFields.h"
#include "engine/core/Log.h"

namespace {

// Compares whole parts of the list split at '#', so "1" is not found in "10#11".
bool Listed(const std::string& value, const std::string& list) {
    const auto parts = ExtensionString::ToStrArray2(list, '#');
    return std::find(parts.begin(), parts.end(), value) != parts.end();
}

// Effect types that lower the figure they apply to.
bool Lowers(int type) { return type == 2 || type == 7 || type == 9; }

}  // namespace

// Additive effects are gathered in one sum and percentage effects in one factor, so the order of
// the effects does not change the rule (originValue + sum) * product. With 100 as the start, an
// additive 20 and a factor effect of 5000, the result is (100 + 20) * 1.5 = 180.
float GlobalDataManater::GetCardValue(const std::string& regionId, float originValue, const std::string& mapId,
                                      const std::vector<int>& valueTypes) const {
    auto& tables = Manager::ExcelDataHelper::Instance();
    float sum = 0, product = 1;
    if (CardValueDatas) {
        for (const auto& [effectId, value] : *CardValueDatas) {
            const RowData* row = tables.GetRow("SceneEffect", effectId);
            if (!row) continue;
            const int type = ExtensionString::ToInt(tables.GetValue(row, "type"));
            if (std::find(valueTypes.begin(), valueTypes.end(), type) == valueTypes.end()) continue;
            const std::string scene = tables.GetValue(row, "scene_limit_param");
            // An effect with an empty scene limit applies on every map.
            if (!scene.empty() && scene != mapId) continue;
            const std::string areas = tables.GetValue(row, "area_limit_param");
            // Starts as false, so an area_limit_type other than 0, 1 or 2 leaves the effect out.
            bool fits = false;
            switch (ExtensionString::ToInt(tables.GetValue(row, "area_limit_type"))) {
                case 0:
                    fits = areas.empty() || areas == regionId;
                    break;
                case 1:
                    fits = Listed(tables.GetValue("SceneAreaNumber", regionId, "offlineType"), areas);
                    break;
                case 2:
                    fits = Listed(tables.GetValue("SceneAreaNumber", regionId, "limit_type"), areas);
                    break;
                default:
                    break;
            }
            if (!fits) continue;
            const float signedValue = Lowers(type) ? -value : value;
            // Values under param 2 are ten-thousandths: 2000 of type 7 becomes -2000 and gives the
            // factor 0.8.
            if (ExtensionString::ToInt(tables.GetValue(row, "param")) == 2)
                product *= 1.0f + signedValue / 10000.0f;
            else
                sum += signedValue;
        }
    }
    // Lowering effects can push the figure below zero, for example 100 with a sum of -150, and the
    // result is then 0.
    return std::max(0.0f, (originValue + sum) * product);
}

float GlobalDataManater::GetCardValue(const std::string& regionId, float originValue,
                                      const std::vector<int>& valueTypes) const {
    return GetCardValue(regionId, originValue, CurMapId(), valueTypes);
}

// Reads the effect id from field 2 and its value from field 3. The value replaces the one held for
// that id and is not added to it.
void GlobalDataManater::UpdateCardValue(const std::vector<std::string>& fields) {
    if (fields.size() < 4) {
        engine::Log::Error("UpdateCardValue data len error!!!");
        return;
    }
    // As at login, a value that is not a number is stored as 0.
    float value = 0;
    if (!ReplyFields::ReadFloat(fields[3], value)) {
        engine::Log::Error("UpdateCardValue data error: field 3 is not a number, read as 0: " + fields[3].substr(0, 64));
        value = 0;
    }
    // Without a table GetCardValue applies no effects, so the first update has to create one.
    if (!CardValueDatas) CardValueDatas.emplace();
    (*CardValueDatas)[fields[2]] = value;
    engine::Log::Info("CardValue new:" + fields[2] + "," + fields[3]);
}
