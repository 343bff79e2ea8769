#pragma once
// A second evaluator for three condition types with slightly different rules: a clock window
// that excludes its end, a set of regions that are all built (remembered once it holds), and
// the tutorial flag. The game's own flow does not call it.
#include <string>

#include "core/InsertionOrderedMap.h"
#include "core/Singleton.h"

class RowData;

class AIConditionHelper : public Brindle::Utils::Singleton<AIConditionHelper> {
public:
    // Every '&'-joined id must pass; "0" is an id like any other here.
    bool Check(const std::string& idData);
    // Types 1, 2 and 4; anything else, and a missing row, fails.
    bool CheckOne(const std::string& id);
    bool CheckTimeSlot(const RowData* rowData) const;
    bool CheckOpenArea(const RowData* rowData);
    bool CheckTutorial(const RowData* rowData) const;
    bool CheckFreeArea(const RowData* rowData) const;

private:
    // Condition ids of type 2 that have held once.
    InsertionOrderedMap<std::string, bool> m_saveConditionDic;
};
