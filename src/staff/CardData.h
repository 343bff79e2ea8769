#pragma once
// A card the player holds, as the server sends it: {"i": card id, "l": level, "s": star step}.
// Every field is the text of its value; level "0" is a card held but not activated.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class CardData {
public:
    using Json = nlohmann::ordered_json;

    std::string id;
    std::string level = "0";
    std::string order = "0";

    CardData() = default;
    // From a parsed record; a missing level or order reads as "0".
    explicit CardData(const Json& data);

    // The record in a JSON text; none when the text is not a JSON object with an "i".
    static std::optional<CardData> Parse(const std::string& text);
};
