#pragma once
// The screen rectangles that opaque fills drawn later in a frame will paint over, so that a
// fill drawn earlier can leave those parts out: the same picture with far fewer pixels written
// (the software renderer's frame time is mostly writing fills). Only a fill that replaces every
// pixel of its rectangle (opaque, unblended, square-cornered) may cover.
#include <SDL_rect.h>

#include <vector>

namespace desktop {

class Coverage {
public:
    // At most this many pieces come back from one rectangle; the rest is returned uncut, which
    // draws more than shows and is still right.
    static constexpr size_t kMaxPieces = 32;

    void Add(const SDL_Rect& r);
    void Clear() { covers_.clear(); }
    // The parts of r that no added rectangle covers, as rectangles that do not overlap.
    std::vector<SDL_Rect> Uncovered(const SDL_Rect& r) const;

private:
    std::vector<SDL_Rect> covers_;
};

}  // namespace desktop
