/*
 * Reads a card from the server's JSON, leaving a field at its default when its key is absent.
 */
#include "staff/CardData.h"

#include "core/ServerJson.h"

CardData::CardData(const Json& data) {
    if (const Json* i = ServerJson::Member(data, "i")) id = ServerJson::Text(*i);
    if (const Json* l = ServerJson::Member(data, "l")) level = ServerJson::Text(*l);
    if (const Json* s = ServerJson::Member(data, "s")) order = ServerJson::Text(*s);
}

std::optional<CardData> CardData::Parse(const std::string& text) {
    // The false turns exceptions off: malformed text gives a discarded value instead.
    const Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !ServerJson::Member(parsed, "i")) return std::nullopt;
    return CardData(parsed);
}
