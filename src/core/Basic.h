#pragma once
// A player record kept for its shape; nothing creates or reads it.
class Basic {
public:
    int playerId = 0;
    Basic() {}
};
