// What nearer opaque fills leave of a farther one: every pixel of the rectangle that no cover
// holds comes back exactly once, and no covered pixel comes back; past the piece limit the
// answer may draw more, never less.
#include <gtest/gtest.h>

#include <vector>

#include "desktop/Coverage.h"

namespace {

using desktop::Coverage;

bool Inside(const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// How many pieces hold each pixel of r, checked against the covers pixel by pixel.
void ExpectExactlyTheUncovered(const SDL_Rect& r, const std::vector<SDL_Rect>& covers, bool exact) {
    Coverage coverage;
    for (const SDL_Rect& c : covers) coverage.Add(c);
    const std::vector<SDL_Rect> pieces = coverage.Uncovered(r);
    EXPECT_LE(pieces.size(), Coverage::kMaxPieces);
    for (const SDL_Rect& p : pieces) {
        EXPECT_GT(p.w, 0);
        EXPECT_GT(p.h, 0);
    }
    for (int y = r.y - 2; y < r.y + r.h + 2; ++y)
        for (int x = r.x - 2; x < r.x + r.w + 2; ++x) {
            int held = 0;
            for (const SDL_Rect& p : pieces) held += Inside(p, x, y);
            bool covered = false;
            for (const SDL_Rect& c : covers) covered = covered || Inside(c, x, y);
            if (!Inside(r, x, y)) {
                ASSERT_EQ(held, 0) << "outside the rectangle at " << x << "," << y;
            } else if (!covered) {
                ASSERT_EQ(held, 1) << "an uncovered pixel at " << x << "," << y;
            } else if (exact) {
                ASSERT_EQ(held, 0) << "a covered pixel at " << x << "," << y;
            } else {
                ASSERT_LE(held, 1) << "pieces overlap at " << x << "," << y;
            }
        }
}

TEST(Coverage, GivesBackExactlyThePixelsNoCoverHolds) {
    const SDL_Rect r{10, 10, 20, 16};
    const struct {
        const char* what;
        std::vector<SDL_Rect> covers;
        int pieces;  // how many rectangles, or -1 where any number will do
    } cases[] = {
        {"no cover", {}, 1},
        {"a cover elsewhere", {{40, 40, 5, 5}}, 1},
        {"a cover holding it all", {{0, 0, 50, 50}}, 0},
        {"the same rectangle", {r}, 0},
        {"a hole in the middle", {{15, 15, 4, 4}}, 4},
        {"over the left edge", {{5, 12, 10, 4}}, 3},
        {"a band across", {{0, 14, 50, 3}}, 2},
        {"a corner", {{25, 22, 10, 10}}, 2},
        {"covers that overlap each other", {{12, 12, 8, 8}, {16, 16, 8, 8}, {8, 20, 30, 2}}, -1},
        {"an empty cover", {{15, 15, 0, 4}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectExactlyTheUncovered(r, c.covers, true);
        Coverage coverage;
        for (const SDL_Rect& cover : c.covers) coverage.Add(cover);
        if (c.pieces >= 0) EXPECT_EQ(coverage.Uncovered(r).size(), static_cast<size_t>(c.pieces));
    }
    Coverage none;
    EXPECT_TRUE(none.Uncovered({5, 5, 0, 3}).empty()) << "an empty rectangle has no pieces";
}

TEST(Coverage, ManySmallCoversStopCuttingAtThePieceLimitAndStillHoldEveryUncoveredPixel) {
    // A grid of holes would cut the rectangle into far more pieces than the limit allows.
    std::vector<SDL_Rect> holes;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) holes.push_back({2 + x * 5, 2 + y * 5, 2, 2});
    ExpectExactlyTheUncovered({0, 0, 42, 42}, holes, false);
}

}  // namespace
