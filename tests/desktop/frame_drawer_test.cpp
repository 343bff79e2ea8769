// The front end's picture of engine state, drawn off screen: world boxes where the camera
// shows them and in the engine's order, canvases in sorting order, images with fill, texts in
// their box by alignment, masks cutting rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <memory>

#include "desktop/Palette.h"
#include "desktop/WorldView.h"
#include <SDL_image.h>

#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/ColorContrast.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/World.h"
#include "tests/desktop/OffscreenTarget.h"

namespace {

using desktop::Palette;
using desktoptest::OffscreenTarget;
using desktoptest::Pixel;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kYellow{1, 1, 0, 1};

// A box of the given full size, centred on the position. With nullopt it gets no material at all,
// which leaves the choice of colour to the palette.
engine::Renderer& Box(const std::string& name, Vector3 position, Vector3 size, std::optional<Color> color) {
    auto& o = SceneObject::Create(name);
    o.transform().SetPosition(position);
    auto& r = o.AddComponent<engine::Renderer>();
    r.localBounds = {{0, 0, 0}, size};
    if (color) {
        auto m = std::make_shared<engine::Material>("Standard");
        m->SetColor(*color);
        r.SetSharedMaterial(m);
    }
    return r;
}

// A camera 20 units above the origin looking straight down, showing 10 units of height.
engine::Camera& TopCamera() {
    // The view that the pixel positions in these tests are worked out from. orthographicSize is
    // half the visible height, so 200 px show 10 units, 20 px to the unit, with the origin at
    // (100, 100). World +x runs right and +z runs up: a point (x, z) lands at (100 + 20x, 100 +
    // 20z). Height changes only what covers what, not where it shows.
    auto& o = SceneObject::Create("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition({0, 20, 0});
    o.transform().SetEulerAngles({90, 0, 0});
    auto& cam = o.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 5;
    return cam;
}

// The anchors stay at their defaults, so the position counts from the parent's centre to this
// rectangle's centre. On a canvas without a scaler one unit is one pixel: position (0, 50) with
// size (100, 20) covers x 50..150 and y 140..160 of the 200 px target.
engine::RectTransform& UiRect(SceneObject& o, Vector2 position, Vector2 size) {
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

// A root canvas; a higher order is drawn later and so lies on top.
SceneObject& CanvasObject(const std::string& name, int order) {
    auto& o = SceneObject::Create(name);
    o.SetLayer(5);
    o.AddComponent<engine::Canvas>().sortingOrder = order;
    return o;
}

// Adds the image as the parent's last child and returns it, so a test can give it a sprite or a
// fill afterwards.
engine::Image& ImageAt(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size, Color c) {
    auto& o = SceneObject::Create(name, &parent.transform());
    UiRect(o, position, size);
    auto& image = o.AddComponent<engine::Image>();
    image.color = c;
    return image;
}

// Gives each test an engine world and a 200 x 200 target. The world is declared first, so it is
// built before the target and destroyed after it. Tests build their objects, call Settle once,
// then draw and read pixels.
class FrameDrawerTest : public ::testing::Test {
protected:
    testsupport::World world;
    OffscreenTarget target{200, 200};
    // A fatal failure in SetUp keeps the test body from running, which matters because Draw and
    // Drawer use the drawer without checking it.
    void SetUp() override { ASSERT_TRUE(target.Ok()) << SDL_GetError(); }
    // Objects made this frame are awake; the camera has registered.
    void Settle() { world.Step(); }
};

TEST_F(FrameDrawerTest, BoxesShowWhereTheCameraProjectsThemInTheirMaterialColour) {
    engine::Camera& cam = TopCamera();
    Box("Crate", {2, 0, 1}, {1, 0.2f, 1}, kRed);
    Settle();
    target.Draw();
    Vector3 centre = cam.WorldToScreenPoint({2, 0, 1});
    // 200 px show 10 units: the box is 20 px wide around (140, 120).
    EXPECT_NEAR(centre.x, 140, 0.01);
    // 100 + 20 * 1: the box's z gives the height on the screen.
    EXPECT_NEAR(centre.y, 120, 0.01);
    EXPECT_TRUE(target.At(140, 120).Near(kRed));
    // One pixel inside the lower left corner of the box, which covers x 130..150 and y 110..130.
    // The next check looks 3 px to the left of that edge.
    EXPECT_TRUE(target.At(131, 111).Near(kRed));
    EXPECT_TRUE(target.At(127, 120).Near(Palette::kBackground)) << "the box reaches beyond its bounds";
    EXPECT_TRUE(target.At(100, 100).Near(Palette::kBackground));
}

TEST_F(FrameDrawerTest, NearerBoxesCoverFartherOnesAndSortingOrderComesFirst) {
    TopCamera();
    // The higher (nearer) box is made first, yet it is drawn over the lower one.
    Box("Roof", {0, 2, 0}, {2, 0.2f, 2}, kBlue);
    Box("Floor", {0, 0, 0}, {4, 0.2f, 4}, kRed);
    // Badge and Under share the square 60..80, which lies over the floor's corner, so the pixel
    // (70, 70) shows which of the three was drawn last.
    auto& badge = Box("Badge", {-1.5f, 0, -1.5f}, {1, 0.2f, 1}, kYellow);
    auto& under = Box("Under", {-1.5f, 1, -1.5f}, {1, 0.2f, 1}, kGreen);
    under.sortingOrder = -1;  // nearer, but drawn before everything of order 0
    Settle();
    target.Draw();
    EXPECT_TRUE(target.At(100, 100).Near(kBlue));
    // Above the roof's edge at 120 and still on the floor, which reaches to 140.
    EXPECT_TRUE(target.At(100, 125).Near(kRed));
    EXPECT_TRUE(target.At(70, 70).Near(kYellow)) << "same height: the later renderer is drawn last";
    // With Badge at -2 and Under at -1, the floor is the only one of the three left at order 0 and
    // covers both. The changed order takes effect at the next Draw, without a world step in
    // between.
    badge.sortingOrder = -2;
    target.Draw();
    EXPECT_TRUE(target.At(70, 70).Near(kRed)) << "lower orders go under the floor however near they are";
    under.sortingOrder = 1;
    target.Draw();
    EXPECT_TRUE(target.At(70, 70).Near(kGreen));
}

// Farther boxes are left out where a nearer opaque box covers them, which must not change the
// picture: see-through boxes still blend over what is under them, placeholder panels still
// show round what covers them, and the drawing order, not the height, decides what covers.
TEST_F(FrameDrawerTest, CoveredPartsLeftOutLeaveThePictureAsDrawnInOrder) {
    TopCamera();
    Box("Floor", {0, 0, 0}, {6, 0.2f, 6}, kRed);                         // x, y 40..160
    Box("Roof", {0, 2, 0}, {2, 0.2f, 2}, kBlue);                         // 80..120
    Box("Hidden", {0, 1, 0}, {1, 0.2f, 1}, kGreen);                      // under the roof
    Box("Glass", {1.5f, 1, 0}, {2, 0.2f, 2}, Color{0, 1, 0, 0.5f});      // x 110..150, under the roof's edge
    // The highest box but the first one drawn. It must not count as a cover for the roof: leaving
    // out the roof's part beneath it would show yellow at (100, 100), where blue is expected.
    Box("First", {0, 3, 0}, {1, 0.2f, 1}, kYellow).sortingOrder = -1;    // nearest, drawn first
    auto& sign = SceneObject::Create("Sign");
    sign.transform().SetPosition({-1.5f, 1.5f, 0});                      // x 60..100, under the roof's edge
    auto& sprite = sign.AddComponent<engine::SpriteRenderer>();
    sprite.localBounds = {{0, 0, 0}, {2, 0.2f, 2}};
    sprite.sprite = engine::Sprite{"bg_sign", {8, 8}, "world"};          // no picture: a placeholder
    Settle();
    target.Draw();
    EXPECT_TRUE(target.At(20, 20).Near(Palette::kBackground)) << "the background round the floor";
    EXPECT_TRUE(target.At(50, 50).Near(kRed));
    EXPECT_TRUE(target.At(100, 100).Near(kBlue)) << "the roof over what is under it and over what was drawn first";
    // The glass starts at x 110 and the roof ends at 120, so both hold this pixel. At 140 there is
    // only glass over floor, and half green over red gives (0.5, 0.5, 0).
    EXPECT_TRUE(target.At(115, 100).Near(kBlue)) << "the roof over the glass";
    EXPECT_TRUE(target.At(140, 100).Near(Color{0.5f, 0.5f, 0, 1})) << "the glass blended over the floor";
    EXPECT_TRUE(target.At(155, 100).Near(kRed));
    // A sprite without a picture shows its panel colour tinted by the renderer's own colour, so
    // the expected value is built from the same two parts instead of being written out.
    const Color panel = engine::ColorContrast::Tint(Palette::ColorOf(sprite).value(), engine::PlaceholderArt::PanelColor("bg_sign"));
    EXPECT_TRUE(target.At(70, 100).Near(panel)) << "the panel beside the roof";
    // The roof at height 2 lies above the sign at 1.5; this pixel is in both, while x 70 is in the
    // sign alone.
    EXPECT_TRUE(target.At(90, 100).Near(kBlue)) << "the roof over the panel";
    EXPECT_TRUE(target.At(62, 62).Near(kRed)) << "the floor in the panel's rounded corner";
}

TEST_F(FrameDrawerTest, RenderersWithoutAColourTakeThePaletteColourOfTheirKind) {
    TopCamera();
    Box("Road", {0, 0, 0}, {2, 0.2f, 2}, std::nullopt);
    Box("ShadowPlane", {3, 0, 3}, {2, 0.2f, 2}, std::nullopt);
    Settle();
    // Asks the palette for the colour instead of fixing it here, so a change of palette doesn't
    // break the test; it must only have one for this object.
    auto road = Palette::ColorByKind(*SceneObject::Find("Road"));
    ASSERT_TRUE(road.has_value());
    target.Draw();
    EXPECT_TRUE(target.At(100, 100).Near(*road));
    // The centre of the plane's square, 140..180 both ways.
    EXPECT_TRUE(target.At(160, 160).Near(Palette::kBackground)) << "shadow planes are not drawn as boxes";
}

TEST_F(FrameDrawerTest, WithoutACameraTheWholeWorldIsSeenFromAbove) {
    // The two boxes lie 100 units apart in x and 160 in z, so both can only be on the picture if
    // the view is fitted to what there is to see.
    auto& far = Box("Far", {50, 0, 80}, {4, 0.2f, 4}, kRed);
    auto& near = Box("Near", {-50, 0, -80}, {4, 0.2f, 4}, kBlue);
    Settle();
    target.Draw();
    // Built from the same renderers and target size as the drawing, so it projects them to the
    // same places. With other renderers the fitted view, and with it the expected pixels, could
    // differ.
    auto view = desktop::WorldView::Make({&far, &near}, target.Width(), target.Height());
    ASSERT_FALSE(view.ThroughCamera());
    for (auto [r, c] : {std::pair{&far, kRed}, std::pair{&near, kBlue}}) {
        auto rect = view.ProjectBox(r->bounds());
        ASSERT_TRUE(rect.has_value());
        EXPECT_GE(rect->x, 0);
        EXPECT_LE(rect->x + rect->width, target.Width());
        EXPECT_TRUE(target.At(Vector2{rect->x + rect->width / 2, rect->y + rect->height / 2}).Near(c));
    }
}

TEST_F(FrameDrawerTest, CanvasesDrawInSortingOrderOverTheWorld) {
    TopCamera();
    Box("Floor", {0, 0, 0}, {10, 0.2f, 10}, kRed);
    // The canvas with the higher order is made first, so drawing in order of creation would put
    // the green image on top and fail.
    auto& top = CanvasObject("Top", 5);
    auto& bottom = CanvasObject("Bottom", 1);
    ImageAt(top, "Cover", {0, 0}, {40, 40}, kBlue);
    ImageAt(bottom, "Under", {10, 0}, {40, 40}, kGreen);
    Settle();
    target.Draw();
    EXPECT_TRUE(target.At(100, 100).Near(kBlue)) << "the higher canvas is drawn last";
    // Under covers x 90..130 and Cover 80..120, so only the lower canvas has a pixel at 125.
    EXPECT_TRUE(target.At(125, 100).Near(kGreen));
    EXPECT_TRUE(target.At(150, 150).Near(kRed));
}

TEST_F(FrameDrawerTest, ImagesBlendTheirColourAndShowTheirFilledPart) {
    auto& canvas = CanvasObject("Canvas", 0);
    auto& bar = ImageAt(canvas, "Bar", {0, 0}, {100, 20}, kGreen);
    bar.type = engine::Image::Type::Filled;
    // A quarter of 100 px fills x 50..75. The pixel at 60 is inside it; the one at 80 is past it
    // and must show the background, so the unfilled part is not painted in some other colour.
    bar.SetFillAmount(0.25f);
    ImageAt(canvas, "Shade", {0, 50}, {100, 20}, Color{1, 1, 1, 0.5f});
    Settle();
    target.Draw();
    // The bar spans x 50..150; a quarter of it is filled.
    EXPECT_TRUE(target.At(60, 100).Near(kGreen));
    EXPECT_TRUE(target.At(80, 100).Near(Palette::kBackground));
    Color bg = Palette::kBackground;
    // White at alpha 0.5 lands halfway between the background and white; the tolerance of 2 leaves
    // room for rounding in the blend.
    EXPECT_TRUE(target.At(100, 150).Near(Color::Lerp(bg, Color::White(), 0.5f), 2));
}

TEST_F(FrameDrawerTest, TextsSitInTheirBoxByAlignmentInTheirColour) {
    struct Case {
        engine::TextAnchor anchor;
        int column, row;  // 0 left/upper, 1 centre/middle, 2 right/lower
    };
    const Case cases[] = {{engine::TextAnchor::UpperLeft, 0, 0},
                          {engine::TextAnchor::MiddleCenter, 1, 1},
                          {engine::TextAnchor::LowerRight, 2, 2}};
    auto& canvas = CanvasObject("Canvas", 0);
    auto& o = SceneObject::Create("Label", &canvas.transform());
    UiRect(o, {0, 0}, {160, 80});  // x 20..180, y 60..140
    auto& text = o.AddComponent<engine::Text>();
    // The tag must be neither printed nor obeyed. Printed, it would make the line wider than the
    // 110 px allowed below; obeyed, the letters would be red and fail the test for yellow.
    text.text = "<color=#ff0000>Loading</color>";
    text.fontSize = 20;
    text.color = kYellow;
    Settle();
    // Red and green high and blue low finds yellow text and passes over pure red. The thresholds
    // are loose enough to take in partly blended edge pixels.
    auto lit = [](const Pixel& p) { return p.r > 128 && p.g > 128 && p.b < 100; };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text.alignment = c.anchor;
        target.Draw();
        // The same count over the whole picture and over the box means that no lit pixel lies
        // outside the box.
        EXPECT_EQ(target.Count(0, 0, 200, 200, lit), target.Count(20, 60, 180, 140, lit)) << "text outside its box";
        // Where the lit pixels are, by thirds of the box.
        int minX = 200, maxX = -1, minY = 200, maxY = -1;
        for (int y = 60; y < 140; ++y)
            for (int x = 20; x < 180; ++x)
                if (lit(target.At(x, y))) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        // maxX is still -1 when nothing was lit, and the middle worked out from the start values
        // would mean nothing.
        ASSERT_GE(maxX, 0) << "no text drawn";
        EXPECT_GT(maxX - minX, 40) << "\"Loading\" at size 20 is wider than that";
        EXPECT_LT(maxX - minX, 110);
        EXPECT_LT(maxY - minY, 30);
        int cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
        // Integer division gives the third of the box that the text's middle is in: for x from 20,
        // a middle of 60 gives 120 / 160 = 0, 100 gives 240 / 160 = 1 and 140 gives 360 / 160 = 2.
        EXPECT_EQ((cx - 20) * 3 / 160, c.column) << "centre x " << cx;
        // Subtracted from 2 because y counts upwards while row 0 is the upper one: a middle at 130
        // gives 210 / 80 = 2 and so row 0.
        EXPECT_EQ(2 - (cy - 60) * 3 / 80, c.row) << "centre y " << cy;
    }
}

TEST_F(FrameDrawerTest, MasksCutRowsAtTheirEdgeAndHideRowsOutside) {
    auto& canvas = CanvasObject("Canvas", 0);
    auto& view = SceneObject::Create("View", &canvas.transform());
    UiRect(view, {0, 0}, {100, 60});  // x 50..150, y 70..130
    view.AddComponent<engine::RectMask>();
    ImageAt(view, "Row1", {0, 20}, {80, 18}, kGreen);   // y 111..129: inside
    ImageAt(view, "Row2", {0, -30}, {80, 18}, kBlue);   // y 61..79: cut at 70
    ImageAt(view, "Row3", {0, -60}, {80, 18}, kRed);    // y 31..49: outside
    Settle();
    target.Draw();
    auto is = [](Color c) { return [c](const Pixel& p) { return p.Near(c); }; };
    // An exact count: one lost or extra pixel row would change it by 80.
    EXPECT_EQ(target.Count(0, 0, 200, 200, is(kGreen)), 80 * 18);
    EXPECT_EQ(target.Count(0, 0, 200, 200, is(kBlue)), 80 * 9) << "the row is cut at the mask's lower edge";
    // All nine rows of blue lie at or above y 70, so it is the part inside the mask that was kept.
    EXPECT_EQ(target.Count(0, 70, 200, 200, is(kBlue)), 80 * 9);
    EXPECT_EQ(target.Count(0, 0, 200, 200, is(kRed)), 0) << "a row outside the mask is not drawn";
}

TEST_F(FrameDrawerTest, InactiveObjectsAndDisabledGraphicsAreNotDrawn) {
    TopCamera();
    auto& box = Box("Crate", {0, 0, 0}, {2, 0.2f, 2}, kRed);
    auto& canvas = CanvasObject("Canvas", 0);
    auto& image = ImageAt(canvas, "Cover", {50, 50}, {20, 20}, kBlue);
    Settle();
    // Switched off after the world step, so both were ready to be drawn; the drawer has to look at
    // their state when it draws.
    box.gameObject().SetActive(false);
    image.SetEnabled(false);
    target.Draw();
    EXPECT_TRUE(target.At(100, 100).Near(Palette::kBackground));
    EXPECT_TRUE(target.At(150, 150).Near(Palette::kBackground));
}

TEST_F(FrameDrawerTest, CharactersAreSmallShapesWithAMarkWhereTheyFace) {
    TopCamera();
    // A character far smaller than a pixel, facing +x (east, to the right on screen).
    auto& guest = Box("tourist7", {0, 0, 0}, {0.02f, 0.02f, 0.02f}, kYellow);
    guest.gameObject().AddComponent<engine::NavAgent>();
    // Turning 90 degrees about y takes the forward axis from +z to +x.
    guest.gameObject().transform().SetEulerAngles({0, 90, 0});
    Settle();
    target.Draw();
    // The expected colour is the palette's for a guest, not the yellow of the material.
    const Color shown = Palette::CharacterColor(Palette::CharacterKind::Guest);
    const Color rim = Palette::CharacterOutline(Palette::CharacterKind::Guest);
    auto coloured = [&](const Pixel& p) { return p.Near(shown) || p.Near(rim); };
    EXPECT_GE(target.Count(90, 90, 110, 110, coloured), 25) << "a character stays a visible shape, outline and all";
    EXPECT_GE(target.Count(90, 90, 110, 110, [&](const Pixel& p) { return p.Near(shown); }), 12) << "in its kind's colour";
    auto dark = [](const Pixel& p) { return p.r < 40 && p.g < 40 && p.b < 40; };
    // A strip just right of the centre at (100, 100). The check after it takes a much taller area
    // on the left, so a mark pointing any other way can't pass.
    EXPECT_GT(target.Count(101, 98, 110, 102, dark), 0) << "the facing mark points east";
    EXPECT_EQ(target.Count(85, 85, 99, 115, dark), 0) << "and not west";
}

// The game's bodies hang their renderer on a child of the object that moves on the mesh; each
// kind shows in its own colour, at least 6 pixels across however far the camera is.
TEST_F(FrameDrawerTest, CharactersShowByKindWhereverTheirAgentSits) {
    using Kind = Palette::CharacterKind;
    struct Case {
        const char* name;
        Kind kind;
        bool bodyOnChild;
    };
    // Names alone settle the kind here, as the objects first made from them have no agent or
    // renderer. "tourists" is a vehicle while "tourist12" is a guest, so a plain match on the
    // start of the name is not enough.
    const Case cases[] = {{"tourist12", Kind::Guest, true},  {"resident3", Kind::Guest, false},
                          {"cleaner5", Kind::Staff, true},   {"bartender1", Kind::Staff, true},
                          {"Car", Kind::Vehicle, true},      {"tourists", Kind::Vehicle, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Palette::KindOfCharacter(SceneObject::Create(c.name)), c.kind);
    }
    // The kinds differ from each other and from every region.
    auto pixel = [](Color c) { return Pixel{int(c.r * 255), int(c.g * 255), int(c.b * 255)}; };
    std::vector<Color> colours;
    for (Kind k : {Kind::Guest, Kind::Staff, Kind::Vehicle}) {
        Color c = Palette::CharacterColor(k);
        // Near needs all three channels within the tolerance, so two colours pass as different
        // when at least one channel is more than 40 apart.
        for (Color other : colours) EXPECT_FALSE(pixel(other).Near(c, 40));
        for (Color region : Palette::RegionColors()) EXPECT_FALSE(pixel(region).Near(c, 40));
        colours.push_back(c);
    }

    engine::Camera& cam = TopCamera();
    cam.orthographicSize = 500;  // 200 px show 1000 units: a body is a fraction of a pixel
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto& root = SceneObject::Create(c.name);
        // At 0.2 px to the unit the positions -400, -240, ... land at x 20, 52, ..., that is 20 +
        // 32 * i, which the loop further down uses to find them. Change both together.
        root.transform().SetPosition({-400.0f + 160.0f * i, 0, 0});
        root.AddComponent<engine::NavAgent>();
        SceneObject& bodyOwner = c.bodyOnChild ? SceneObject::Create("Mesh", &root.transform()) : root;
        auto& body = bodyOwner.AddComponent<engine::Renderer>();
        body.localBounds = {{0, 0.6f, 0}, {0.5f, 1.2f, 0.35f}};
        auto m = std::make_shared<engine::Material>("Standard");
        // Blue is only a marker: a character must take its kind's colour, so any blue pixel means
        // that the body was also drawn as a plain box.
        m->SetColor(kBlue);
        body.SetSharedMaterial(m);
    }
    Settle();
    target.Draw();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const int x = 20 + 32 * static_cast<int>(i);
        const Color want = Palette::CharacterColor(cases[i].kind);
        int across = 0;
        // Counts columns that have the colour in row 100 or 101, as the small shape's middle may
        // fall on either. Eight pixels to each side stay clear of the neighbours, which are 32 px
        // away.
        for (int dx = -8; dx <= 8; ++dx) across += target.At(x + dx, 100).Near(want) || target.At(x + dx, 101).Near(want);
        EXPECT_GE(across, 3) << "the shape's inside at its place, within its outline";
        EXPECT_EQ(target.Count(x - 8, 90, x + 9, 110, [](const Pixel& p) { return p.Near(kBlue); }), 0)
            << "the body is not drawn as a plain box besides";
    }
}

// The region a tap hits through the camera is framed until a tap lands on other ground; what
// the game highlights (a glowing material) is framed too.
TEST_F(FrameDrawerTest, TappedAndHighlightedRegionsAreOutlined) {
    TopCamera();
    // The layer is defined before the bar is put on it below.
    ASSERT_TRUE(engine::Layers::Define(9, "Region"));
    Box("Floor", {0, -1, 0}, {10, 0.2f, 10}, kGreen);
    auto& bar = Box("bar", {-2, 0, 0}, {2, 0.5f, 2}, kRed);  // x 40..80, y 80..120
    bar.gameObject().SetLayer(9);
    bar.gameObject().SetTag("Region");
    // Only the bar gets a collider. The floor and the shop have none, so a tap on them finds no
    // region.
    bar.gameObject().AddComponent<engine::BoxCollider>().size = {2, 0.5f, 2};
    auto& shop = Box("shop", {2.5f, 0, 0}, {2, 0.5f, 2}, kRed);  // x 130..170
    Settle();
    // None of the boxes is near white, so each pixel that passes belongs to an outline.
    auto white = [](const Pixel& p) { return p.r > 245 && p.g > 245 && p.b > 245; };
    target.Draw();
    EXPECT_EQ(target.Count(0, 0, 200, 200, white), 0) << "nothing is outlined before a tap";

    target.Drawer().NoteTap(60, 100);
    target.Draw();
    // The strip is 5 px wide and 40 px high around the edge at x 40. More than 80 white pixels
    // means a line of more than two pixels' width on average, along the edge.
    EXPECT_GT(target.Count(38, 80, 43, 120, white), 80) << "the left edge of the tapped region";
    EXPECT_GT(target.Count(40, 117, 80, 122, white), 80) << "its top edge";
    EXPECT_TRUE(target.At(60, 100).Near(kRed)) << "an outline, not a cover";
    // The shop lies wholly in this half and was not tapped, so it must have no frame.
    EXPECT_EQ(target.Count(100, 0, 200, 200, white), 0);

    target.Drawer().NoteTap(100, 20);  // the floor has no region collider
    target.Draw();
    EXPECT_EQ(target.Count(0, 0, 200, 200, white), 0) << "a tap on other ground drops the outline";

    // The shop gets a changed copy of its own material with the emission keyword on. There is no
    // tapped region any more, so the frame can only come from the glow.
    auto glow = std::make_shared<engine::Material>(*shop.sharedMaterial());
    glow->EnableKeyword("_EMISSION");
    shop.SetSharedMaterial(glow);
    target.Draw();
    EXPECT_GT(target.Count(128, 80, 133, 120, white), 80) << "the highlighted region is framed";
    EXPECT_EQ(target.Count(0, 0, 100, 200, white), 0);
}

TEST_F(FrameDrawerTest, SpritesWithAPictureAreDrawnTintedOthersAsPlaceholders) {
    // A 4 x 4 sprite picture, white on its top half and black below.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(picture, nullptr);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 0, 0, 255));
    // SDL counts rows from the top, so these two are the upper half of the picture and show at the
    // higher y in the checks below.
    SDL_Rect top{0, 0, 4, 2};
    SDL_FillRect(picture, &top, SDL_MapRGBA(picture->format, 255, 255, 255, 255));
    std::filesystem::create_directories(world.Dir().Path() / "Sprites");
    ASSERT_EQ(IMG_SavePNG(picture, (world.Dir().Path() / "Sprites" / "bar.png").c_str()), 0);
    SDL_FreeSurface(picture);
    // The sprite name "bar" is looked up in this folder as bar.png.
    target.Drawer().SetSpriteFolder((world.Dir().Path() / "Sprites").string());

    auto& canvas = CanvasObject("Canvas", 0);
    auto& drawn = ImageAt(canvas, "Drawn", {-50, 0}, {40, 40}, kRed);  // x 30..70, y 80..120
    drawn.sprite = engine::Sprite{"bar", {4, 4}, "ui"};
    auto& boxed = ImageAt(canvas, "Boxed", {50, 0}, {40, 40}, kBlue);  // x 130..170
    // The name leads out of the sprite folder, and no bar.png lies there. It must not be taken for
    // the picture inside the folder.
    boxed.sprite = engine::Sprite{"../bar", {4, 4}, "ui"};  // no such picture: a placeholder
    Settle();
    target.Draw();
    // Tinting multiplies the channels: white times red is red, while the black half stays black
    // under any tint.
    EXPECT_TRUE(target.At(50, 110).Near(kRed)) << "the white half tinted red";
    EXPECT_TRUE(target.At(50, 90).Near(Color::Black()));
    EXPECT_TRUE(target.At(150, 100).Near(engine::ColorContrast::Tint(kBlue, engine::PlaceholderArt::PanelColor("../bar"))));
}

// A sprite without a picture is a rounded panel in its stem's colour with a darker border;
// icons carry their label. The same stem looks the same, another stem differs.
TEST_F(FrameDrawerTest, MissingSpritesArePlaceholderPanels) {
    struct Case {
        const char* sprite;
        Vector2 at;   // the 60 x 40 panel's centre, from the canvas centre
        bool label;
    };
    // The first two names differ in case and ending but must come out in one colour, so those
    // parts don't belong to the stem. Only the icon name is expected to carry a label.
    const Case cases[] = {{"btn_shop_02", {-60, 50}, false},
                          {"Btn_Shop_pressed", {20, 50}, false},
                          {"bg_panel", {-60, -20}, false},
                          {"icon_zjm_lpd", {20, -20}, true}};
    auto& canvas = CanvasObject("Canvas", 0);
    // White as the image's colour leaves the panel's own colour unchanged, so the pixels can be
    // compared with PanelColor directly.
    for (const Case& c : cases) ImageAt(canvas, c.sprite, c.at, {60, 40}, Color::White()).sprite = engine::Sprite{c.sprite, {8, 8}, "ui"};
    Settle();
    target.Draw();
    using engine::PlaceholderArt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        // The panel's lower left corner: the canvas centre at 100, plus the offset, less half of
        // 60 x 40. The first case gives (10, 130).
        const int x0 = 100 + static_cast<int>(c.at.x) - 30, y0 = 100 + static_cast<int>(c.at.y) - 20;
        const Color panel = PlaceholderArt::PanelColor(c.sprite), edge = PlaceholderArt::OutlineColor(c.sprite);
        EXPECT_TRUE(target.At(x0 + 8, y0 + 20).Near(panel)) << "the panel's colour inside";
        EXPECT_TRUE(target.At(x0 + 30, y0 + 1).Near(edge)) << "a darker border at its lower edge";
        EXPECT_TRUE(target.At(x0 + 1, y0 + 20).Near(edge)) << "and at its left edge";
        EXPECT_TRUE(target.At(x0, y0).Near(Palette::kBackground)) << "a rounded corner";
        EXPECT_TRUE(target.At(x0 + 59, y0 + 39).Near(Palette::kBackground));
        // Looks 6 px in from each side to keep clear of the border. A pixel more than 30 off the
        // panel's colour in some channel counts as ink.
        const int inked = target.Count(x0 + 6, y0 + 6, x0 + 54, y0 + 34, [&](const Pixel& p) { return !p.Near(panel, 30); });
        if (c.label) EXPECT_GT(inked, 20) << "the icon's label";
        else EXPECT_EQ(inked, 0) << "no label on a panel that is not an icon";
    }
    // Reads the centres of the first two panels, then that of "bg_panel"; none of these has a
    // label to get in the way.
    EXPECT_TRUE(target.At(40, 150) == target.At(120, 150)) << "one stem, one colour";
    EXPECT_FALSE(target.At(40, 150) == target.At(40, 80)) << "another stem, another colour";
}

}  // namespace

// The drawer keeps the world without its characters and the opaque placeholder panels as
// pictures; a second drawer draws everything anew each frame. Both see the same engine state
// and must show the same picture, pixel for pixel, frame after frame and after every change a
// stale picture would miss; moving characters alone leave the world picture as it is.
TEST_F(FrameDrawerTest, KeptPicturesShowWhatDrawingAnewShows) {
    engine::Camera& cam = TopCamera();
    Box("Floor", {0, -1, 0}, {8, 0.2f, 8}, kGreen);
    auto& bar = Box("bar", {-2, 0, 0}, {2, 0.5f, 2}, kRed);
    auto& shop = Box("shop", {2.5f, 0, 1}, {2, 0.5f, 2}, kYellow);
    // Half see-through, so a kept world picture must hold the blend with what lies under it, not
    // just opaque fills.
    Box("Mist", {0, 1, 2}, {3, 0.2f, 1}, Color{0.2f, 0.3f, 1, 0.5f});
    auto& sign = SceneObject::Create("Sign");
    sign.transform().SetPosition({-2.5f, 0.5f, -2.5f});
    auto& signArt = sign.AddComponent<engine::SpriteRenderer>();
    signArt.localBounds = {{0, 0, 0}, {1.5f, 0.1f, 1}};
    signArt.sprite = engine::Sprite{"icon_sign_shop", {8, 8}, "world"};
    auto& walker = SceneObject::Create("tourist3");
    walker.transform().SetPosition({1, 0, -2});
    // The agent is there but switched off. The walker must still count as a character, since its
    // walk below may not redraw the world.
    walker.AddComponent<engine::NavAgent>().SetEnabled(false);
    SceneObject::Create("Body", &walker.transform()).AddComponent<engine::Renderer>().localBounds = {{0, 0.5f, 0}, {0.4f, 1, 0.4f}};

    auto& canvas = CanvasObject("Canvas", 0);
    ImageAt(canvas, "Back", {0, -60}, {190, 64}, Color::White()).sprite = engine::Sprite{"bg_panel", {8, 8}, "ui"};
    auto& buy = ImageAt(canvas, "Buy", {-45, -60}, {70, 36}, Color::White());
    buy.sprite = engine::Sprite{"icon_shop_buy", {8, 8}, "ui"};
    // At half alpha this is no opaque panel, so it has to come out right beside the ones that are
    // kept as pictures.
    ImageAt(canvas, "Faded", {50, -60}, {60, 30}, Color{1, 1, 1, 0.5f}).sprite = engine::Sprite{"btn_close", {8, 8}, "ui"};
    auto& fill = ImageAt(canvas, "Fill", {0, 85}, {150, 16}, kBlue);
    fill.type = engine::Image::Type::Filled;
    fill.fillAmount = 0.6f;
    auto& view = SceneObject::Create("View", &canvas.transform());
    UiRect(view, {60, 40}, {60, 40});  // x 130..190, y 120..160
    view.AddComponent<engine::RectMask>();
    // Covers x 145..215 and y 130..170, so the mask cuts it on the right at 190 and at the top at
    // 160. A panel kept as a picture must be cut in the same way.
    ImageAt(view, "Cut", {20, 10}, {70, 40}, Color::White()).sprite = engine::Sprite{"icon_main_mail", {8, 8}, "ui"};
    auto& label = SceneObject::Create("Label", &canvas.transform());
    UiRect(label, {-50, 50}, {90, 30});
    auto& text = label.AddComponent<engine::Text>();
    text.text = "1,250";
    text.fontSize = 18;
    text.color = Color::White();

    // Building a second target sets the engine's screen size again, so it has to be as large as
    // the first one.
    OffscreenTarget fresh{200, 200};
    ASSERT_TRUE(fresh.Ok());
    fresh.Drawer().SetWorldCache(false);
    fresh.Drawer().SetPanelCache(false);
    Settle();
    // Draws both targets one after the other with no world step between them, so any difference
    // comes from the drawers. The first differing pixel is noted to show where a stale picture
    // lies.
    auto same = [&](const std::string& when) {
        target.Draw();
        fresh.Draw();
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (!(target.At(x, y) == fresh.At(x, y)) && differ++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(differ, 0) << when << ": the first differing pixel is at " << firstX << ", " << firstY;
    };
    // Several frames, because a picture has to be made before it can be reused and a fault may
    // show only on the reuse.
    for (int frame = 1; frame <= 4; ++frame) same("frame " + std::to_string(frame));
    EXPECT_EQ(target.Drawer().WorldRedraws(), 1) << "a world that does not change is drawn once";
    EXPECT_GE(target.Drawer().KeptPanels(), 3u) << "the opaque panels are kept";

    // worldChanges tells whether the step makes the kept world picture out of date. Changes to the
    // canvas and to characters do not.
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool worldChanges;
    };
    // The steps add up: none is undone, so their order matters, and the region must go before it
    // can come back. ForgetPictures changes nothing in the scene but drops what was kept, so it
    // too costs one redraw.
    const Change changes[] = {
        {"the camera pans", [&] { cam.transform().SetPosition({1, 20, 0.5f}); }, true},
        {"the camera zooms", [&] { cam.orthographicSize = 4; }, true},
        {"a region is recoloured", [&] { bar.sharedMaterial()->SetColor(kBlue); }, true},
        {"a region goes", [&] { shop.gameObject().SetActive(false); }, true},
        {"a region comes back", [&] { shop.gameObject().SetActive(true); }, true},
        {"a character walks", [&] { walker.transform().SetPosition({-1, 0, 1}); }, false},
        {"the renderer's targets are reset", [&] { target.Drawer().ForgetPictures(); }, true},
        {"a panel widens", [&] { buy.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {84, 36}; }, false},
        {"a panel is tinted", [&] { buy.color = kYellow; }, false},
        {"a bar fills", [&] { fill.fillAmount = 0.9f; }, false},
    };
    for (const Change& c : changes) {
        const long before = target.Drawer().WorldRedraws();
        c.apply();
        Settle();
        for (int frame = 1; frame <= 3; ++frame) same(std::string(c.what) + ", frame " + std::to_string(frame));
        // Counted over three frames: a change to the world is drawn on one of them and reused on
        // the others. A count of 3 would mean that nothing is kept, and 0 that the change was
        // missed.
        EXPECT_EQ(target.Drawer().WorldRedraws() - before, c.worldChanges ? 1 : 0) << c.what;
    }
}
