#pragma once
// A part of an area name and the panel layout meant for it; kept for its shape, nothing
// creates or reads it.
#include <string>

class AreaAttributeUiType {
public:
    std::string includeAreaName;
    int type = 0;
};
