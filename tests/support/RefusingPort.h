#pragma once
// A port on 127.0.0.1 where every connect is refused: a socket bound there but never
// listening, held for the object's life. A port that a server has just freed is no good for
// this, as another test's server running alongside may be given it.
#include <cstdint>

namespace testsupport {

class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    uint16_t Port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

}  // namespace testsupport
