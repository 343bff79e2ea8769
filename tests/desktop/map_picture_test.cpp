// The shipped map 1 as the front end draws it: the ground in its colour where only the ground
// is, and the regions in their colours inside their projected boxes.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/FrameDrawer.h"
#include "desktop/Palette.h"
#include "desktop/WorldView.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"
#include "engine/render/Renderer.h"
#include "tests/support/ShippedMap1Scene.h"
#include "tests/desktop/OffscreenTarget.h"

namespace {

using desktop::Palette;
using desktoptest::Pixel;

bool Inside(const engine::Rect& r, float x, float y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; }

TEST(MapPicture, GroundAndRegionsShowInTheirColoursWhereTheyAre) {
    testsupport::ShippedMap1Scene map;
    ASSERT_EQ(map.Error(), "");
    // The map seen whole from straight above (the game's camera shows a part of it, zoomed in).
    if (engine::SceneObject* camera = engine::SceneObject::Find("Main Camera")) camera->SetActive(false);
    desktoptest::OffscreenTarget target(540, 960);
    ASSERT_TRUE(target.Ok());
    target.Draw();
    // RESORT_SAVE_PICTURE=file keeps the picture for a look.
    if (const char* keep = std::getenv("RESORT_SAVE_PICTURE")) IMG_SavePNG(target.Surface(), keep);

    auto renderers = desktop::FrameDrawer::WorldRenderers();
    auto view = desktop::WorldView::Make(renderers, target.Width(), target.Height());
    engine::Renderer* ground = nullptr;
    std::vector<engine::Rect> others;
    std::vector<engine::Renderer*> regions;
    for (engine::Renderer* r : renderers) {
        if (r->gameObject().Name() == "QW1_dizuo") {
            ground = r;
            continue;
        }
        if (!Palette::ColorOf(*r)) continue;
        if (auto rect = view.ProjectBox(r->bounds())) others.push_back(*rect);
        if (engine::Layers::LayerToName(r->gameObject().Layer()) == "Region") regions.push_back(r);
    }
    ASSERT_NE(ground, nullptr) << "the map's ground";
    auto groundRect = view.ProjectBox(ground->bounds());
    ASSERT_TRUE(groundRect.has_value());
    EXPECT_GT(groundRect->width * groundRect->height, 0.25f * target.Width() * target.Height()) << "the map seen whole";

    // Points of the ground that no other box covers show the ground's colour.
    int bare = 0, groundColoured = 0;
    for (int y = 0; y < target.Height(); y += 2)
        for (int x = 0; x < target.Width(); x += 2) {
            float cx = x + 0.5f, cy = y + 0.5f;
            if (!Inside(*groundRect, cx - 2, cy - 2) || !Inside(*groundRect, cx + 2, cy + 2)) continue;
            bool covered = false;
            // Boxes are drawn out to whole pixels: a point within 2 pixels of one counts as covered.
            for (const auto& o : others)
                covered = covered || Inside(engine::Rect{o.x - 2, o.y - 2, o.width + 4, o.height + 4}, cx, cy);
            if (covered) continue;
            ++bare;
            if (target.At(x, y).Near(Palette::kGround)) ++groundColoured;
        }
    ASSERT_GT(bare, 20);
    EXPECT_EQ(groundColoured, bare);

    // At least one region shows its colour inside its projected box.
    ASSERT_FALSE(regions.empty()) << "the map has regions";
    int shown = 0;
    for (engine::Renderer* r : regions) {
        auto rect = view.ProjectBox(r->bounds());
        auto color = Palette::ColorOf(*r);
        if (!rect || !color) continue;
        int x0 = static_cast<int>(rect->x), y0 = static_cast<int>(rect->y);
        int x1 = static_cast<int>(rect->x + rect->width), y1 = static_cast<int>(rect->y + rect->height);
        int lit = target.Count(x0, y0, x1, y1, [&](const Pixel& p) { return p.Near(*color); });
        if (lit > 0 && lit >= (x1 - x0) * (y1 - y0) / 4) ++shown;
    }
    EXPECT_GT(shown, 0);
}

}  // namespace
