#include "desktop/Coverage.h"

#include <algorithm>

namespace desktop {

namespace {

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// a less b as up to four rectangles: the bands above and below b, then the parts left and
// right of it between them.
void Subtract(const SDL_Rect& a, const SDL_Rect& b, std::vector<SDL_Rect>& out) {
    if (!Overlap(a, b)) {
        out.push_back(a);
        return;
    }
    const int top = std::max(a.y, b.y), bottom = std::min(a.y + a.h, b.y + b.h);
    if (a.y < top) out.push_back({a.x, a.y, a.w, top - a.y});
    if (bottom < a.y + a.h) out.push_back({a.x, bottom, a.w, a.y + a.h - bottom});
    if (a.x < b.x) out.push_back({a.x, top, b.x - a.x, bottom - top});
    if (b.x + b.w < a.x + a.w) out.push_back({b.x + b.w, top, a.x + a.w - (b.x + b.w), bottom - top});
}

}  // namespace

void Coverage::Add(const SDL_Rect& r) {
    if (Empty(r)) return;
    // A cover inside one already there adds nothing.
    for (const SDL_Rect& c : covers_)
        if (r.x >= c.x && r.y >= c.y && r.x + r.w <= c.x + c.w && r.y + r.h <= c.y + c.h) return;
    covers_.push_back(r);
}

std::vector<SDL_Rect> Coverage::Uncovered(const SDL_Rect& r) const {
    std::vector<SDL_Rect> pieces;
    if (Empty(r)) return pieces;
    pieces.push_back(r);
    std::vector<SDL_Rect> next;
    for (const SDL_Rect& c : covers_) {
        if (pieces.empty()) break;
        next.clear();
        for (const SDL_Rect& p : pieces) Subtract(p, c, next);
        if (next.size() > kMaxPieces) break;  // keep the last pieces that were few enough
        pieces.swap(next);
    }
    return pieces;
}

}  // namespace desktop
