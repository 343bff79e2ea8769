#pragma once
// A card's level record as the server sends it: {"i": card id, "l": level, "s": order}.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class CardData {
public:
    using Json = nlohmann::ordered_json;

    std::string id;
    int level = 0;
    int order = 0;

    CardData() = default;
    // From a parsed record; a missing or unreadable level or order reads as 0.
    explicit CardData(const Json& data);

    // The record in a JSON text; none when the text is not a JSON object with an "i".
    static std::optional<CardData> Parse(const std::string& text);
};
