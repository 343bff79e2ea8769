/*
 * Turns an expiry stamp into the seconds left once, at construction; nothing here counts them down
 * afterwards.
 */
#include "core/BuffData.h"

#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/ServerJson.h"

BuffData::BuffData(std::string i, const std::string& t) : Id(std::move(i)) {
    const int64_t left =
        ServerJson::StampDiff(ExtensionString::ToLong(t), GlobalDataManater::Instance().CurServerTime());
    Seconds = static_cast<double>(left);
}
