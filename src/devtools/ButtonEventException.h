#pragma once
// The button table's errors (a handler of another type, a removal without a handler, a
// button name that is no button). The panels' dispatch catches it and logs its text.
#include <stdexcept>

class ButtonEventException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
