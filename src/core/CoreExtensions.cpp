/*
 * Builds a flat JSON object as text, pair by pair in the table's order.
 */
#include "core/CoreExtensions.h"

#include <algorithm>

std::string CoreExtensions::ToJsonData(const std::vector<std::pair<std::string, std::string>>& table) {
    std::string text = "{";
    for (const auto& [key, value] : table) {
        text += "\"" + key + "\":\"";
        if (value.empty()) {
            text += " ";
        } else {
            text += value;
            std::replace(text.begin(), text.end(), '\\', '/');
        }
        text += "\",";
    }
    // Drops the comma after the last pair; an empty table has written just the brace, which must
    // stay to give {}.
    if (text.size() > 1) text.pop_back();
    text += "}";
    return text;
}
