/*
 * Draws the loaded scenes through an SDL renderer: world boxes first, then region outlines and
 * characters, then the canvases. Draw collects the visible graphics before it paints, because
 * CutCovered works back from the topmost one to learn which parts of the world and of lower
 * graphics need no pixels. A world that holds still and repeated opaque panels are kept as
 * textures, and so are rendered texts; the frame counter decides when panels and texts are
 * dropped. Engine coordinates start at the bottom left and SDL's at the top left, so rectangles
 * pass through ToSdl on the way.
 */
#include "desktop/FrameDrawer.h"

#include "desktop/Coverage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "desktop/Palette.h"
#include "desktop/WorldView.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/ColorContrast.h"
#include "engine/render/Material.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace desktop {

namespace {

using engine::Color;
using engine::Rect;

// Rounded, not cut off, so 0.5 gives 128. Clamping first keeps the cast to Uint8 in range.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Engine rectangles are from the bottom left; SDL's from the top left.
SDL_Rect ToSdl(const Rect& r, int height) {
    // The edges are rounded outwards, so neighbouring boxes leave no gap between them. With height
    // 100, a rectangle at y 10.5 and 20 high spans 69.5 to 89.5 from the top, which gives top 69,
    // bottom 90 and 21 rows.
    int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.x + r.width));
    int top = static_cast<int>(std::floor(height - (r.y + r.height))), bottom = static_cast<int>(std::ceil(height - r.y));
    return {x0, top, x1 - x0, bottom - top};
}

// The draw colour, blended only where it is see-through: an opaque fill blended gives the same
// pixels, only far slower in the software renderer.
void SetDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
    SDL_SetRenderDrawBlendMode(r, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, red, green, blue, alpha);
}

void Fill(SDL_Renderer* r, const SDL_Rect& rect, Color c) {
    SetDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderFillRect(r, &rect);
}

// Red is the highest byte and alpha the lowest, so opaque red is 0xFF0000FF. As one number a
// colour can be compared exactly and used in a cache key.
unsigned Packed(Color c) {
    return (unsigned(Channel(c.r)) << 24) | (unsigned(Channel(c.g)) << 16) | (unsigned(Channel(c.b)) << 8) | Channel(c.a);
}

// Gives back the rounded channels: 0.5 is packed as 128 and returns as about 0.502.
Color Unpacked(unsigned rgba) {
    return {(rgba >> 24) / 255.0f, ((rgba >> 16) & 255) / 255.0f, ((rgba >> 8) & 255) / 255.0f, (rgba & 255) / 255.0f};
}

// How far a rounded corner of radius r cuts into row y (0 at the top) of a box h rows high.
int CornerInset(int y, int h, int r) {
    if (r <= 0) return 0;
    // Rows are counted from the nearer edge, so the top and bottom corners mirror each other.
    const int fromEdge = std::min(y, h - 1 - y);
    if (fromEdge >= r) return 0;
    // The circle is sampled at the middle of the row. For radius 4, row 0 has dy 3.5 and an inset
    // of 4 - sqrt(3.75), rounded to 2; row 1 gives 1 and row 2 gives 0.
    const float dy = r - (fromEdge + 0.5f);
    return static_cast<int>(std::lround(r - std::sqrt(std::max(0.0f, float(r) * r - dy * dy))));
}

// A box with rounded corners and a border, drawn row by row so that no pixel is drawn twice
// (a half-transparent panel stays even); equal rows are merged into one rectangle.
void FillPanel(SDL_Renderer* renderer, const SDL_Rect& box, int radius, int border, Color fill, Color edge) {
    if (box.w <= 0 || box.h <= 0) return;
    // Both are held to half the shorter side, so that the left and right edge pieces of a row
    // cannot pass the middle and cover a pixel twice.
    radius = std::clamp(radius, 0, std::min(box.w, box.h) / 2);
    border = std::clamp(border, 0, std::min(box.w, box.h) / 2);
    std::vector<SDL_Rect> edges, fills;
    auto add = [](std::vector<SDL_Rect>& out, int x0, int x1, int y) {
        if (x1 <= x0) return;
        // Goes back only through rectangles that reach this row or end just above it; one that
        // ends at y with the same x and width grows by a row. Looking at the last entry alone
        // would not do, because a row adds both a left and a right edge piece.
        for (auto it = out.rbegin(); it != out.rend() && it->y + it->h >= y; ++it)
            if (it->x == x0 && it->w == x1 - x0 && it->y + it->h == y) {
                ++it->h;
                return;
            }
        out.push_back({x0, y, x1 - x0, 1});
    };
    const int innerH = box.h - 2 * border, innerR = std::max(0, radius - border);
    for (int y = 0; y < box.h; ++y) {
        const int outer = CornerInset(y, box.h, radius);
        const int top = box.y + y;
        if (y < border || y >= box.h - border) {
            add(edges, box.x + outer, box.x + box.w - outer, top);
            continue;
        }
        // The inner curve has its own smaller radius, so the border follows the corner. Taking the
        // larger inset keeps the fill from starting outside the outer curve.
        const int inner = std::max(outer, border + CornerInset(y - border, innerH, innerR));
        add(edges, box.x + outer, box.x + inner, top);
        add(edges, box.x + box.w - inner, box.x + box.w - outer, top);
        add(fills, box.x + inner, box.x + box.w - inner, top);
    }
    SetDrawColor(renderer, Channel(fill.r), Channel(fill.g), Channel(fill.b), Channel(fill.a));
    if (!fills.empty()) SDL_RenderFillRects(renderer, fills.data(), static_cast<int>(fills.size()));
    SetDrawColor(renderer, Channel(edge.r), Channel(edge.g), Channel(edge.b), Channel(edge.a));
    if (!edges.empty()) SDL_RenderFillRects(renderer, edges.data(), static_cast<int>(edges.size()));
}

// A rectangle's frame, `thick` pixels wide inside it, with a dark rim around the outside so
// that it shows on light and dark ground alike.
void Frame(SDL_Renderer* renderer, SDL_Rect box, int thick, Color c) {
    SetDrawColor(renderer, 10, 10, 10, 255);
    // The rim lies one pixel outside the box, so a box at the screen's edge loses it on that side.
    SDL_Rect rim{box.x - 1, box.y - 1, box.w + 2, box.h + 2};
    SDL_RenderDrawRect(renderer, &rim);
    SetDrawColor(renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    // Each ring is drawn one pixel further in, and the loop ends early once a small box is used
    // up: a 4 by 4 box with thick 3 gets two rings.
    for (int i = 0; i < thick && box.w > 0 && box.h > 0; ++i) {
        SDL_RenderDrawRect(renderer, &box);
        box = {box.x + 1, box.y + 1, box.w - 2, box.h - 2};
    }
}

// The corner radius and border width of a placeholder panel of a box, at a drawing scale.
int PanelRadius(const SDL_Rect& box, float scale) {
    // A quarter of the shorter side caps the radius: a 40 by 100 box at scale 1 gets 10, not 14.
    return std::min(std::min(box.w, box.h) / 4, static_cast<int>(std::lround(14 * scale)));
}

int PanelBorder(const SDL_Rect& box, float scale) {
    // At least one pixel. The inner max keeps the upper bound of clamp from falling below its
    // lower one for boxes under four pixels.
    return std::clamp(static_cast<int>(std::lround(3 * scale)), 1, std::max(1, std::min(box.w, box.h) / 4));
}

// Canvas units to screen pixels for a graphic: its drawn height over its laid-out height.
float ScaleOf(const engine::Graphic& g, const Rect& screen) {
    auto* rt = g.gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return 1;
    const float laidOut = rt->RectSize().y;
    // Written as negated comparisons so that NaN, too, falls back to 1. A graphic laid out 100
    // high and drawn 150 high gives 1.5.
    if (!(laidOut > 0) || !(screen.height > 0)) return 1;
    return screen.height / laidOut;
}

// Every object of the loaded scenes that is active, depth first in sibling order.
template <class Visit>
void VisitActive(Visit visit) {
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return;
    for (engine::Scene* scene : eng->Scenes().LoadedScenes())
        for (engine::SceneObject* root : scene->RootObjects())
            root->VisitTree(false, [&](const engine::SceneObject& o) {
                visit(o);
                return true;
            });
}

float GroupAlpha(const engine::SceneObject& o) {
    float alpha = 1;
    // Alphas multiply up the parent chain, so a group at 0.5 inside another at 0.5 shows at 0.25.
    // A disabled group is passed over.
    for (const engine::SceneObject* p = &o; p; p = p->ParentObject())
        for (auto* group : p->GetComponents<engine::CanvasGroup>())
            if (group->enabled()) alpha *= group->alpha;
    return alpha;
}

std::string Utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) engine::AppendUtf8(out, c);
    return out;
}

}  // namespace

FrameDrawer::FrameDrawer(SDL_Renderer* renderer, std::string fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    // A failed start only switches texts off: Font then returns null and everything else is still
    // drawn.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        engine::Log::Error(std::string("desktop: the font library did not start: ") + TTF_GetError());
        fontFailed_ = true;
    }
    // The world picture is made now, at the screen's size, rather than in the first frame:
    // a large picture's first touch of its memory takes longer than a frame.
    if (engine::Screen::Width() > 0 && engine::Screen::Height() > 0)
        WorldPicture(engine::Screen::Width(), engine::Screen::Height());
}

FrameDrawer::~FrameDrawer() {
    // The renderer is not destroyed here, and it must outlive this object because the textures
    // belong to it. Panels and sprites can hold null where no picture was made or found.
    for (auto& [key, p] : panels_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    if (worldPicture_) SDL_DestroyTexture(worldPicture_);
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [name, t] : sprites_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

std::string FrameDrawer::DefaultFont() { return RESORT_DESKTOP_FONT; }

TTF_Font* FrameDrawer::Font(int size) {
    // One failed open sets this flag, so later calls return at once for every size and the error
    // is not logged again each frame.
    if (fontFailed_) return nullptr;
    size = std::clamp(size, 1, 512);
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), size);
    if (!font) {
        engine::Log::Error("desktop: cannot open the font '" + fontFile_ + "': " + TTF_GetError() + "; texts are not drawn");
        fontFailed_ = true;
    }
    fonts_[size] = font;
    return font;
}

SDL_Texture* FrameDrawer::Sprite(const std::string& name) {
    if (spriteFolder_.empty() || name.empty()) return nullptr;
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    // Sprite names come from content; only plain file names are looked up.
    if (name.find('/') == std::string::npos && name.find("..") == std::string::npos) {
        std::string path = spriteFolder_ + "/" + name + ".png";
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            texture = IMG_LoadTexture(renderer_, path.c_str());
            if (!texture) engine::Log::Warning("desktop: cannot read the sprite '" + path + "': " + IMG_GetError());
        }
    }
    // A missing or unreadable picture is stored as null, so the disk is searched and the warning
    // logged once per name, not every frame.
    sprites_[name] = texture;
    return texture;
}

const FrameDrawer::CachedText* FrameDrawer::TextTexture(const std::string& utf8, int size, unsigned rgba, int wrap,
                                                        int align) {
    // The key holds everything that shapes the pixels, so a hit can be shown as it is. A text
    // whose colour fades gets a new texture for each step, and DropUnused clears the old ones
    // away.
    auto key = std::make_tuple(utf8, size, rgba, wrap, align);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(size);
    if (!font) return nullptr;
    // Fonts are shared by size and remember their alignment, so it is set before each rendering.
    TTF_SetFontWrappedAlign(font, align);
    SDL_Color color{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8),
                    static_cast<Uint8>(rgba)};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), color, static_cast<Uint32>(wrap));
    // Neither this failure nor the one below is stored, so the text is tried again the next time
    // it is drawn.
    if (!surface) return nullptr;
    CachedText entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.used = frame_;
    SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    return &texts_.emplace(key, entry).first->second;
}

// Drops the panels and texts that were not drawn in the current frame. It has to run after
// painting: at the start of a frame frame_ has already moved on and every entry would look unused.
// Dropping a panel's entry also forgets its failed mark. Sprites and fonts stay until the
// destructor.
void FrameDrawer::DropUnused() {
    for (auto it = panels_.begin(); it != panels_.end();) {
        if (it->second.used < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = panels_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.used < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void FrameDrawer::Draw(int width, int height) {
    // The counter moves before anything is drawn, because the caches stamp their entries with it.
    // The panel budget is refilled once here, so world and canvases share one frame's allowance.
    ++frame_;
    panelBudget_ = kPanelPixelsPerFrame;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The world clears what its boxes leave of the background; a window scaled to a logical
    // size may show bars beside the picture, which only a whole clear reaches.
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
    if (logicalW > 0) {
        SetDrawColor(renderer_, Channel(Palette::kBackground.r), Channel(Palette::kBackground.g),
                     Channel(Palette::kBackground.b), 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The canvases are looked at first: what their opaque graphics paint over is not drawn.
    CollectCanvases(height);
    CutCovered(width, height);
    // The pieces count only when the world is copied from its picture; a world painted directly is
    // painted whole. Without the panel cache nothing was cut, so none are passed.
    DrawWorldIn(width, height, panelCache_ ? &worldPieces_ : nullptr);
    PaintCanvases(height);
    DropUnused();
}

std::vector<engine::Renderer*> FrameDrawer::WorldRenderers() {
    std::vector<engine::Renderer*> renderers;
    VisitActive([&](const engine::SceneObject& o) {
        if (o.Layer() == 5) return;  // the UI layer is drawn by the canvases
        for (auto* r : o.GetComponents<engine::Renderer>())
            if (r->enabled()) renderers.push_back(r);
    });
    return renderers;
}

void FrameDrawer::SetSpriteFolder(std::string folder) {
    spriteFolder_ = std::move(folder);
    worldValid_ = false;
}

void FrameDrawer::SetOutputFormat(unsigned sdlPixelFormat) {
    // A real change remakes an existing picture at its old size. If there is none yet, the format
    // just waits for WorldPicture.
    if (sdlPixelFormat == outputFormat_) return;
    outputFormat_ = sdlPixelFormat;
    if (!worldPicture_) return;
    SDL_DestroyTexture(worldPicture_);
    worldPicture_ = nullptr;
    WorldPicture(worldW_, worldH_);
}

size_t FrameDrawer::KeptPanels() const {
    // Entries without a texture, either seen once or failed, are not counted.
    return static_cast<size_t>(std::count_if(panels_.begin(), panels_.end(), [](const auto& p) { return p.second.texture; }));
}

void FrameDrawer::ForgetPictures() {
    for (auto& [key, p] : panels_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    // Clearing the entries also forgets their failed marks, so those panels are tried again. The
    // world texture itself is kept and only marked stale; DrawWorldIn paints into it anew.
    panels_.clear();
    worldValid_ = false;
}

void FrameDrawer::SetWorldCache(bool on) {
    worldCache_ = on;
    worldValid_ = false;
}

// Returns the texture for this size, making it again when the size changes. A new texture has no
// content yet, so worldValid_ is cleared with the old one. Null tells the caller to paint
// directly, and after one failed creation worldPictureFailed_ stops further tries.
SDL_Texture* FrameDrawer::WorldPicture(int width, int height) {
    if (worldPicture_ && worldW_ == width && worldH_ == height) return worldPicture_;
    if (worldPicture_) SDL_DestroyTexture(worldPicture_);
    worldPicture_ = nullptr;
    worldValid_ = false;
    if (worldPictureFailed_ || width <= 0 || height <= 0 || !SDL_RenderTargetSupported(renderer_)) return nullptr;
    // The picture in the format of what it is copied onto: a copy without conversion.
    Uint32 format = outputFormat_;
    // A window's own format wins over outputFormat_, which serves a renderer that has no window.
    // Renderers other than the software one take the first texture format they list. ARGB8888 is
    // the last resort, both here and in the second try below.
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) format = SDL_GetWindowPixelFormat(window);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && std::string(info.name) != "software") format = 0;
    if (format == 0 || format == SDL_PIXELFORMAT_UNKNOWN) format = info.num_texture_formats > 0 ? info.texture_formats[0] : Uint32{SDL_PIXELFORMAT_ARGB8888};
    worldPicture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!worldPicture_ && format != SDL_PIXELFORMAT_ARGB8888)
        worldPicture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!worldPicture_) {
        engine::Log::Warning(std::string("desktop: the world cannot be kept as a picture (") + SDL_GetError() +
                             "); it is drawn anew every frame");
        worldPictureFailed_ = true;
        return nullptr;
    }
    // The picture includes the background, so it replaces what is on the screen and needs no
    // blending.
    SDL_SetTextureBlendMode(worldPicture_, SDL_BLENDMODE_NONE);
    worldW_ = width;
    worldH_ = height;
    return worldPicture_;
}

void FrameDrawer::CollectWorldBoxes(const WorldView& view, const std::vector<engine::Renderer*>& renderers, int height,
                                    std::vector<WorldBox>& out) {
    out.clear();
    const engine::Camera* cam = engine::Camera::Main();
    struct Item {
        engine::Renderer* renderer;
        int queue, order;
        float depth;
        size_t index;
    };
    std::vector<Item> items;
    items.reserve(renderers.size());
    for (size_t i = 0; i < renderers.size(); ++i) {
        engine::Renderer* r = renderers[i];
        // A layer is drawn if its bit is set in the mask: layer 3 tests the value 8. A view that
        // does not go through the camera skips the test.
        if (cam && view.ThroughCamera() && !(cam->cullingMask & (1 << r->gameObject().Layer()))) continue;
        engine::Bounds b = r->bounds();
        auto material = r->sharedMaterial();
        // Depth is taken at the box's centre raised by its vertical extent. Larger values count as
        // farther and are drawn first.
        float depth = view.ToScreen(b.center + engine::Vector3{0, b.Extents().y, 0}).z;
        items.push_back({r, material ? material->renderQueue : 2000, r->sortingOrder, depth, i});
    }
    // Opaque before transparent, then by order within the sorting layer, then far to near.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
    for (const Item& item : items) {
        engine::Renderer& r = *item.renderer;
        // Characters are drawn over the world, once each, whatever their bodies are made of.
        if (CharacterOf(r.gameObject())) continue;
        auto color = Palette::ColorOf(r);
        if (!color) continue;
        auto rect = view.ProjectBox(r.bounds());
        if (!rect) continue;
        const SDL_Rect box = ToSdl(*rect, height);
        WorldBox d;
        d.x = box.x;
        d.y = box.y;
        d.w = box.w;
        d.h = box.h;
        d.color = Packed(*color);
        auto* spriteRenderer = dynamic_cast<engine::SpriteRenderer*>(&r);
        if (spriteRenderer && spriteRenderer->sprite) d.sprite = spriteRenderer->sprite->name;
        if (spriteRenderer)
            d.flip = (spriteRenderer->flipX ? SDL_FLIP_HORIZONTAL : 0) | (spriteRenderer->flipY ? SDL_FLIP_VERTICAL : 0);
        // Only solid boxes may hide what is behind them in PaintWorldBoxes. A sprite or a rounded
        // placeholder can leave parts of its box unpainted.
        d.solid = d.sprite.empty() && (d.color & 255) == 255;
        out.push_back(std::move(d));
    }
}

void FrameDrawer::PaintWorldBoxes(const std::vector<WorldBox>& boxes, int width, int height) {
    // A box filled opaque in its colour replaces every pixel it covers, so the parts of farther
    // boxes (and of the background) that a nearer one of those covers are never filled: the
    // same picture, far fewer pixels written.
    std::vector<std::vector<SDL_Rect>> pieces(boxes.size());
    const SDL_Rect screen{0, 0, width, height};
    Coverage covered;
    // Goes from the nearest box to the farthest, so covered holds just what will be painted later.
    // A 50 by 50 box at 0,0 behind a 20 by 20 one at 10,10 is cut into four: 50 by 10 above, 50 by
    // 20 below, 10 by 20 left and 20 by 20 right, 2100 pixels instead of 2500.
    for (size_t i = boxes.size(); i-- > 0;) {
        if (!boxes[i].solid) continue;
        const SDL_Rect box{boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h};
        SDL_Rect shown;
        if (!SDL_IntersectRect(&box, &screen, &shown)) continue;
        pieces[i] = covered.Uncovered(shown);
        covered.Add(shown);
    }
    const Color bg = Palette::kBackground;
    // By now covered holds every solid box on the screen, so the background is filled only in the
    // gaps between them.
    const std::vector<SDL_Rect> ground = covered.Uncovered(screen);
    SetDrawColor(renderer_, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    if (!ground.empty()) SDL_RenderFillRects(renderer_, ground.data(), static_cast<int>(ground.size()));
    // Painting goes from far to near. Sprites and see-through boxes are drawn whole: where a
    // nearer solid box will lie they may blend with leftover pixels, but that box then paints over
    // them.
    for (size_t i = 0; i < boxes.size(); ++i) {
        const WorldBox& d = boxes[i];
        const SDL_Rect box{d.x, d.y, d.w, d.h};
        const Uint8 red = d.color >> 24, green = (d.color >> 16) & 255, blue = (d.color >> 8) & 255, alpha = d.color & 255;
        if (d.solid) {
            SetDrawColor(renderer_, red, green, blue, 255);
            if (!pieces[i].empty()) SDL_RenderFillRects(renderer_, pieces[i].data(), static_cast<int>(pieces[i].size()));
            continue;
        }
        SDL_Texture* sprite = Sprite(d.sprite);
        if (sprite) {
            SDL_SetTextureColorMod(sprite, red, green, blue);
            SDL_SetTextureAlphaMod(sprite, alpha);
            SDL_RenderCopyEx(renderer_, sprite, nullptr, &box, 0, nullptr, static_cast<SDL_RendererFlip>(d.flip));
        } else if (!d.sprite.empty()) {
            DrawPlaceholder(d.sprite, box, d.color, 1);
        } else {
            SetDrawColor(renderer_, red, green, blue, alpha);
            SDL_RenderFillRect(renderer_, &box);
        }
    }
}

void FrameDrawer::DrawWorld(int width, int height) { DrawWorldIn(width, height, nullptr); }

// A new view takes three steps. Its first frame is painted straight to the target; the second
// finds the same boxes in previousWorld_ and paints them into the picture; from the third on the
// picture is only copied. A change in any box's look or in the size starts this over. The pieces,
// when given, limit the copy to what the canvases leave visible.
void FrameDrawer::DrawWorldIn(int width, int height, const std::vector<SDL_Rect>* pieces) {
    std::vector<engine::Renderer*> renderers = WorldRenderers();
    WorldView view = WorldView::Make(renderers, width, height);
    CollectWorldBoxes(view, renderers, height, worldBoxes_);
    SDL_Texture* picture = worldCache_ ? WorldPicture(width, height) : nullptr;
    auto sameLook = [](const std::vector<WorldBox>& a, const std::vector<WorldBox>& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const WorldBox& x, const WorldBox& y) { return x.SameLook(y); });
    };
    const bool shown = picture && worldValid_ && sameLook(worldBoxes_, shownWorld_);
    // The picture is made once the world has held still for a frame: while the camera pans,
    // drawing straight to the screen saves the copy.
    const bool still = picture && !shown && previousW_ == width && previousH_ == height && sameLook(worldBoxes_, previousWorld_);
    if (still) {
        // Another render target may be in use already, so it is put back afterwards instead of
        // assuming the window.
        SDL_Texture* before = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, picture) == 0) {
            PaintWorldBoxes(worldBoxes_, width, height);
            SDL_SetRenderTarget(renderer_, before);
            shownWorld_ = worldBoxes_;
            worldValid_ = true;
            ++worldRedraws_;
        } else {
            engine::Log::Warning(std::string("desktop: cannot draw into the world picture (") + SDL_GetError() +
                                 "); it is drawn anew every frame");
            // The local pointer is cleared along with the member, so the branch below paints this
            // frame directly and does not copy a destroyed texture.
            SDL_DestroyTexture(worldPicture_);
            worldPicture_ = nullptr;
            worldPictureFailed_ = true;
            worldValid_ = false;
            picture = nullptr;
        }
    }
    if (picture && (shown || still)) {
        if (!pieces) {
            const SDL_Rect whole{0, 0, width, height};
            SDL_RenderCopy(renderer_, picture, nullptr, &whole);
        } else {
            // The picture has the size of the screen, so each piece serves as both source and
            // destination.
            for (const SDL_Rect& piece : *pieces) SDL_RenderCopy(renderer_, picture, &piece, &piece);
        }
    } else {
        PaintWorldBoxes(worldBoxes_, width, height);
    }
    // This frame's boxes become the comparison for the next one, and the older vector is kept for
    // reuse. From here on worldBoxes_ holds the older list and must not be read as the current
    // world.
    std::swap(previousWorld_, worldBoxes_);
    previousW_ = width;
    previousH_ = height;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Outlines and characters go on top anew in every frame and are not part of the picture, so a
    // walking character does not force the world to be painted again.
    DrawRegionOutlines(view, renderers, height);
    DrawCharacters(view, renderers, height);
}

const engine::SceneObject* FrameDrawer::CharacterOf(const engine::SceneObject& object) {
    // Starts at the object itself and goes up, so every body part finds the nearest owner of a
    // NavAgent. Null means plain scenery, which CollectWorldBoxes draws.
    for (const engine::SceneObject* o = &object; o; o = o->ParentObject())
        if (o->GetComponent<engine::NavAgent>()) return o;
    return nullptr;
}

void FrameDrawer::DrawCharacters(const WorldView& view, const std::vector<engine::Renderer*>& renderers, int height) {
    // One shape per character: around the boxes of all its drawn parts.
    struct Shape {
        const engine::SceneObject* character;
        Rect rect;
        engine::Bounds bounds;
    };
    std::vector<Shape> shapes;
    const engine::Camera* cam = engine::Camera::Main();
    for (engine::Renderer* r : renderers) {
        const engine::SceneObject* character = CharacterOf(r->gameObject());
        if (!character || !Palette::ColorOf(*r)) continue;
        if (cam && view.ThroughCamera() && !(cam->cullingMask & (1 << r->gameObject().Layer()))) continue;
        auto rect = view.ProjectBox(r->bounds());
        if (!rect) continue;
        auto same = std::find_if(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.character == character; });
        if (same == shapes.end()) {
            shapes.push_back({character, *rect, r->bounds()});
            continue;
        }
        // Grows the shape to hold both rectangles: {10, 10, 5, 5} and {12, 8, 10, 4} become {10,
        // 8, 12, 7}.
        const float x0 = std::min(same->rect.x, rect->x), y0 = std::min(same->rect.y, rect->y);
        const float x1 = std::max(same->rect.x + same->rect.width, rect->x + rect->width);
        const float y1 = std::max(same->rect.y + same->rect.height, rect->y + rect->height);
        same->rect = {x0, y0, x1 - x0, y1 - y0};
        same->bounds.Encapsulate(r->bounds());
    }
    const int least = 6;  // pixels across, however far the view is
    for (const Shape& shape : shapes) {
        SDL_Rect box = ToSdl(shape.rect, height);
        // Widened about its middle: 2 pixels at x 100 become 6 at x 98.
        if (box.w < least) box = {box.x + box.w / 2 - least / 2, box.y, least, box.h};
        if (box.h < least) box = {box.x, box.y + box.h / 2 - least / 2, box.w, least};
        const Palette::CharacterKind kind = Palette::KindOfCharacter(*shape.character);
        Fill(renderer_, box, Palette::CharacterOutline(kind));
        // The outline is a full box with the colour laid over it one pixel further in. The least
        // size above leaves at least 4 pixels of colour each way.
        SDL_Rect inner{box.x + 1, box.y + 1, box.w - 2, box.h - 2};
        Fill(renderer_, inner, Palette::CharacterColor(kind));
        // The facing mark: a line from the centre along the character's forward axis.
        engine::Vector3 c = shape.bounds.center;
        float reach = std::max(shape.bounds.Extents().x, shape.bounds.Extents().z) * 1.5f + 0.2f;
        engine::Vector3 s0 = view.ToScreen(c), s1 = view.ToScreen(c + shape.character->transform().Forward() * reach);
        float len = std::hypot(s1.x - s0.x, s1.y - s0.y);
        // A short mark is stretched to the least length. One that points almost straight along the
        // line of sight has hardly any length on the screen and so no usable direction; it is left
        // alone, which also avoids dividing by nearly zero.
        if (len < least && len > 1e-3f) {
            s1.x = s0.x + (s1.x - s0.x) / len * least;
            s1.y = s0.y + (s1.y - s0.y) / len * least;
        }
        SetDrawColor(renderer_, 20, 20, 20, 255);
        // Points from ToScreen count y from the bottom, hence the flip.
        SDL_RenderDrawLineF(renderer_, s0.x, height - s0.y, s1.x, height - s1.y);
    }
}

void FrameDrawer::NoteTap(float x, float y) {
    // A tap on a page is the page's: the outline stays as it is.
    if (engine::Engine::Current() && !engine::EventSystem::RaycastAll({x, y}).empty()) return;
    // Past the page check each tap starts afresh, so a tap that hits no region takes the outline
    // away.
    tapped_.Reset();
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    const engine::Ray ray = cam->ScreenPointToRay(engine::Vector3{x, y, 0});
    // The mask limits the ray to the region layer, so objects on other layers do not block it. The
    // tag is checked below as well; an object on that layer without it is not outlined.
    auto hit = engine::Physics::Raycast(ray, engine::Physics::kInfinity, engine::Layers::GetMask("Region"));
    if (!hit) return;
    if (engine::SceneObject* o = hit->object.Get(); o && o->Tag() == "Region") tapped_ = engine::Ref<engine::SceneObject>(o);
}

void FrameDrawer::DrawRegionOutlines(const WorldView& view, const std::vector<engine::Renderer*>& renderers, int height) {
    const Color outline{1, 1, 1, 1};
    // What the game highlights glows: its material has emission switched on.
    for (engine::Renderer* r : renderers) {
        bool glowing = false;
        // One glowing material is enough, and empty material slots are passed over.
        for (const auto& m : r->sharedMaterials()) glowing = glowing || (m && m->IsKeywordEnabled("_EMISSION"));
        if (!glowing || CharacterOf(r->gameObject())) continue;
        if (auto rect = view.ProjectBox(r->bounds())) Frame(renderer_, ToSdl(*rect, height), 3, outline);
    }
    // The tap may be older than the object's present state, so the object is checked again in
    // every frame. The frame goes round its collider, the shape the ray was tested against.
    engine::SceneObject* tapped = tapped_.Get();
    if (!tapped || !tapped->ActiveInHierarchy()) return;
    auto* collider = tapped->GetComponent<engine::Collider>();
    if (!collider) return;
    if (auto rect = view.ProjectBox(collider->bounds())) Frame(renderer_, ToSdl(*rect, height), 3, outline);
}

// Works out a placeholder's colours once per name and tint. The returned reference holds until a
// later call clears the table; DrawPlaceholder is done with it before it could ask for another
// look.
const FrameDrawer::PanelLook& FrameDrawer::LookOf(const std::string& spriteName, unsigned tint) {
    auto key = std::make_pair(spriteName, tint);
    auto it = looks_.find(key);
    if (it != looks_.end()) return it->second;
    const Color by = Unpacked(tint);
    PanelLook look;
    look.panel = engine::ColorContrast::Tint(by, engine::PlaceholderArt::PanelColor(spriteName));
    look.edge = engine::ColorContrast::Tint(by, engine::PlaceholderArt::OutlineColor(spriteName));
    look.panel.a = look.edge.a = by.a;
    // The label in black or white, whichever reads better on the panel.
    const Color dark{0.05f, 0.05f, 0.05f, by.a}, light{1, 1, 1, by.a};
    // Contrast is measured on the panel as it appears over the background, so a faint panel is
    // judged mostly by what lies behind it. A tie goes to the dark ink.
    const Color seen = engine::ColorContrast::Over(look.panel, Palette::kBackground);
    look.ink = engine::ColorContrast::Ratio(dark, seen) >= engine::ColorContrast::Ratio(light, seen) ? dark : light;
    // Sprite names and tints of a session are few; the table is bounded all the same.
    if (looks_.size() > 4096) looks_.clear();
    return looks_.emplace(key, look).first->second;
}

// True means the panel has been copied to the target from its picture; on false nothing was drawn
// and the caller has to fill it directly. A hit is copied without further checks, so whatever
// changes a panel's pixels must be part of the key.
bool FrameDrawer::CopyCachedPanel(const PanelKey& key, const SDL_Rect& box, int radius, Color panel, Color edge,
                                  const std::vector<SDL_Rect>* pieces) {
    auto it = panels_.find(key);
    if (it == panels_.end()) {
        // First seen: drawn directly; kept as a picture if it shows again next frame.
        panels_.emplace(key, CachedPanel{nullptr, frame_});
        return false;
    }
    CachedPanel& entry = it->second;
    // Seen in the last frame or already in this one: a second panel with the same key counts as
    // steady too.
    const bool steady = entry.used >= frame_ - 1;
    entry.used = frame_;
    if (!entry.texture) {
        // New pictures are made a few per frame (one larger than that on its own): a page of
        // panels appearing at once would otherwise make one long frame of first memory touches.
        const long area = static_cast<long>(box.w) * box.h;
        // The budget may be overrun only while it is untouched. With 1000 pixels left, a panel of
        // 1500 waits and is filled directly; in a frame where it comes first it is made whatever
        // its size, so a large panel is not shut out for good.
        const bool fits = area <= panelBudget_ || panelBudget_ == kPanelPixelsPerFrame;
        if (entry.failed || !steady || !fits || !SDL_RenderTargetSupported(renderer_)) return false;
        panelBudget_ = std::max(0L, panelBudget_ - area);
        Uint32 format = outputFormat_;
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) format = SDL_GetWindowPixelFormat(window);
        if (format == 0 || format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
        SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, box.w, box.h);
        if (!texture) {
            // Drawn directly while it shows; not tried again every frame.
            entry.failed = true;
            return false;
        }
        // The target's clip goes with it; the graphic's clip is put back afterwards.
        SDL_Texture* before = SDL_GetRenderTarget(renderer_);
        SDL_Rect clip{};
        const bool clipped = SDL_RenderIsClipEnabled(renderer_);
        if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
        if (SDL_SetRenderTarget(renderer_, texture) != 0) {
            SDL_DestroyTexture(texture);
            entry.failed = true;
            return false;
        }
        SetDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        FillPanel(renderer_, {0, 0, box.w, box.h}, radius, std::get<5>(key), panel, edge);
        // Back to the target from before, which is the world picture when PaintWorldBoxes is
        // painting into it.
        SDL_SetRenderTarget(renderer_, before);
        SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        entry.texture = texture;
    }
    // The rows between the rounded corners are opaque all across: copied as they are; the
    // corner rows blended, so that what is behind shows where the corners are cut.
    radius = std::clamp(radius, 0, std::min(box.w, box.h) / 2);
    // For a box 100 by 40 with radius 10 the bands are rows 0 to 9, 10 to 29 and 30 to 39. Radius
    // 0 leaves only the middle band, and a radius of exactly half the height leaves no middle.
    const SDL_Rect bands[3] = {{0, 0, box.w, radius}, {0, radius, box.w, box.h - 2 * radius}, {0, box.h - radius, box.w, radius}};
    for (int i = 0; i < 3; ++i) {
        if (bands[i].h <= 0) continue;
        SDL_SetTextureBlendMode(entry.texture, i == 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect to{box.x, box.y + bands[i].y, box.w, bands[i].h};
        if (!pieces) {
            SDL_RenderCopy(renderer_, entry.texture, &bands[i], &to);
            continue;
        }
        for (const SDL_Rect& piece : *pieces) {
            SDL_Rect part;
            if (!SDL_IntersectRect(&to, &piece, &part)) continue;
            // Pieces are in screen coordinates while the picture starts at the box's corner, so
            // that corner is taken off.
            const SDL_Rect from{part.x - box.x, part.y - box.y, part.w, part.h};
            SDL_RenderCopy(renderer_, entry.texture, &from, &part);
        }
    }
    return true;
}

void FrameDrawer::DrawPlaceholder(const std::string& spriteName, const SDL_Rect& box, unsigned tint, float scale,
                                  const std::vector<SDL_Rect>* pieces) {
    if (box.w <= 0 || box.h <= 0) return;
    const PanelLook& look = LookOf(spriteName, tint);
    const Color by = Unpacked(tint);
    const int radius = PanelRadius(box, scale);
    const int border = PanelBorder(box, scale);
    // Only opaque panels are kept: a see-through one blended from a picture would round its
    // pixels otherwise than its fill does.
    const bool kept = panelCache_ && (tint & 255) == 255 &&
                      CopyCachedPanel(PanelKey{spriteName, box.w, box.h, tint, radius, border}, box, radius, look.panel, look.edge,
                                      pieces);
    // The direct fill ignores the pieces and draws the whole panel. That costs pixels but does not
    // change the picture, because whatever covers the panel is painted later.
    if (!kept) FillPanel(renderer_, box, radius, border, look.panel, look.edge);
    if (!engine::PlaceholderArt::IsIconSprite(spriteName)) return;
    const std::string label = engine::PlaceholderArt::Label(spriteName);
    if (label.empty() || by.a <= 0) return;
    // The label fits the panel.
    const float widthFit = box.w * 0.8f / (0.65f * static_cast<float>(label.size()));
    const int size = static_cast<int>(std::min(box.h * 0.45f, widthFit));
    if (size < 6) return;
    const CachedText* t = TextTexture(label, size, Packed(look.ink), 0, TTF_WRAPPED_ALIGN_CENTER);
    if (!t) return;
    SDL_Rect at{box.x + (box.w - t->width) / 2, box.y + (box.h - t->height) / 2, t->width, t->height};
    SDL_RenderCopy(renderer_, t->texture, nullptr, &at);
}

// Draws only the canvases, over what the target already holds. Advancing frame_, refilling the
// panel budget and dropping unused pictures are left to Draw.
void FrameDrawer::DrawCanvases(int width, int height) {
    CollectCanvases(height);
    CutCovered(width, height);
    PaintCanvases(height);
}

// Fills uiItems_ from bottom to top with the graphics that show. The items hold plain pointers
// into the scene, so they are painted within the same Draw or DrawCanvases call and must not be
// relied on after the scene changes.
void FrameDrawer::CollectCanvases(int height) {
    uiItems_.clear();
    struct Item {
        engine::Graphic* graphic;
        int order;
    };
    std::vector<Item> items;
    VisitActive([&](const engine::SceneObject& o) {
        for (auto* g : o.GetComponents<engine::Graphic>()) {
            if (!g->enabled()) continue;
            engine::Canvas* canvas = g->GetCanvas();
            if (!canvas || !canvas->IsActiveAndEnabled()) continue;
            items.push_back({g, canvas->EffectiveSortingOrder()});
        }
    });
    // Higher canvases over lower ones; within one canvas, later siblings over earlier ones.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (const Item& item : items) {
        engine::Graphic& g = *item.graphic;
        if (!g.IsShownThroughMasks()) continue;
        UiItem u;
        u.graphic = &g;
        u.rect = g.ScreenRect();
        const SDL_Rect clip = ToSdl(g.VisibleRect(), height);
        if (clip.w <= 0 || clip.h <= 0) continue;
        u.clip = clip;
        u.color = g.color;
        // A group at 0.5 makes an opaque image see-through, which also stops it from covering
        // others in CutCovered.
        u.color.a *= GroupAlpha(g.gameObject());
        if (auto* image = dynamic_cast<engine::Image*>(&g)) {
            u.image = true;
            Rect shown = u.rect;
            // A fill amount of 0.25 narrows an image 200 wide to 50, measured from its left edge.
            if (image->type == engine::Image::Type::Filled) shown.width *= image->fillAmount;
            u.filled = shown.width > 0;
            u.box = ToSdl(shown, height);
            u.sprite = image->sprite ? image->sprite->name : "";
            u.picture = Sprite(u.sprite);
            // Only placeholders need the scale here, for their corner radius and border.
            if (!u.picture && !u.sprite.empty()) u.scale = ScaleOf(g, u.rect);
        } else if (!dynamic_cast<engine::Text*>(&g)) {
            continue;
        }
        uiItems_.push_back(std::move(u));
    }
}

void FrameDrawer::CutCovered(int width, int height) {
    worldPieces_.clear();
    const SDL_Rect screen{0, 0, width, height};
    if (!panelCache_) {
        // With the panel cache off nothing is cut, and the world is one whole piece.
        worldPieces_.push_back(screen);
        return;
    }
    // From the last graphic back: each is cut by the opaque ones drawn after it, then covers
    // for those before it. An opaque fill replaces its box; an opaque placeholder panel the
    // rows between its rounded corners.
    Coverage covered;
    for (auto it = uiItems_.rbegin(); it != uiItems_.rend(); ++it) {
        UiItem& u = *it;
        u.cut = false;
        u.pieces.clear();
        // Texts, sprite pictures and empty fills are neither cut nor used as covers; a picture can
        // have see-through pixels.
        if (!u.image || u.picture || !u.filled) continue;
        const SDL_Rect &clip = u.clip, &box = u.box;
        SDL_Rect drawn;
        if (!SDL_IntersectRect(&box, &clip, &drawn)) continue;
        // Set even if no pieces remain, so that PaintCanvases can tell a fully hidden fill, which
        // it skips, from one that was not cut. Pieces do not overlap, so a see-through fill is
        // still blended once per pixel.
        u.cut = true;
        u.pieces = covered.Uncovered(drawn);
        // Tested after rounding, as SetDrawColor does: an alpha of 0.999 becomes 255 and counts as
        // opaque.
        if (Channel(u.color.a) != 255) continue;
        SDL_Rect cover = box;
        if (!u.sprite.empty()) {
            // This has to be the same radius that DrawPlaceholder and CopyCachedPanel use. A
            // smaller one would count rows with cut corners as covered, and what shows behind
            // those corners would be missing. A panel 100 by 40 at scale 1 has radius 10 and
            // covers rows 10 to 29.
            const int radius = std::clamp(PanelRadius(box, u.scale), 0, std::min(box.w, box.h) / 2);
            cover = {box.x, box.y + radius, box.w, box.h - 2 * radius};
        }
        SDL_Rect shown;
        if (SDL_IntersectRect(&cover, &clip, &shown) && SDL_IntersectRect(&shown, &screen, &shown)) covered.Add(shown);
    }
    // Every cover has been added by now, so this is the part of the screen where the world can
    // still be seen.
    worldPieces_ = covered.Uncovered(screen);
}

void FrameDrawer::PaintCanvases(int height) {
    for (const UiItem& u : uiItems_) {
        engine::Graphic& g = *u.graphic;
        // The clip stays on the renderer until it is replaced, so each item sets its own and the
        // last one is taken off after the loop.
        SDL_RenderSetClipRect(renderer_, &u.clip);
        const Color& color = u.color;
        if (u.image) {
            const SDL_Rect& box = u.box;
            if (u.picture) {
                SDL_SetTextureColorMod(u.picture, Channel(color.r), Channel(color.g), Channel(color.b));
                SDL_SetTextureAlphaMod(u.picture, Channel(color.a));
                SDL_RenderCopy(renderer_, u.picture, nullptr, &box);
            } else if (!u.filled) {
                continue;
            } else if (!u.sprite.empty()) {
                DrawPlaceholder(u.sprite, box, Packed(color), u.scale, u.cut ? &u.pieces : nullptr);
            } else if (!u.cut) {
                Fill(renderer_, box, color);
            } else if (!u.pieces.empty()) {
                SetDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
                SDL_RenderFillRects(renderer_, u.pieces.data(), static_cast<int>(u.pieces.size()));
            }
        } else if (auto* text = dynamic_cast<engine::Text*>(&g)) {
            const Rect& rect = u.rect;
            std::string shown = Utf8(engine::TextMetrics::Visible(text->text, text->supportRichText));
            if (shown.empty() || text->fontSize <= 0) continue;
            const int anchor = static_cast<int>(text->alignment);
            // Alignment 5, for example, gives column 2 and row 1: right and middle.
            const int column = anchor % 3, row = anchor / 3;  // left/centre/right, upper/middle/lower
            const int align = column == 0 ? TTF_WRAPPED_ALIGN_LEFT : column == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT;
            // Width 0 makes SDL_ttf break only at line breaks in the text. A wrapped text gets at
            // least 1, so a very narrow box is not mistaken for that case.
            const int wrap = text->horizontalOverflow == engine::Text::HorizontalOverflow::Wrap
                                 ? std::max(1, static_cast<int>(rect.width))
                                 : 0;
            // Font sizes are in canvas units, as the page is laid out.
            const int size = std::max(1, static_cast<int>(std::lround(text->fontSize * ScaleOf(g, rect))));
            const CachedText* t = TextTexture(shown, size, Packed(color), wrap, align);
            if (!t) continue;
            SDL_Rect box = ToSdl(rect, height);
            // The texture keeps its own size and is only moved. A text 30 high centred in a box 20
            // high starts 5 pixels above it, and the clip cuts off what leaves the visible part.
            SDL_Rect at{box.x, box.y, t->width, t->height};
            if (column == 1) at.x = box.x + (box.w - t->width) / 2;
            if (column == 2) at.x = box.x + box.w - t->width;
            if (row == 1) at.y = box.y + (box.h - t->height) / 2;
            if (row == 2) at.y = box.y + box.h - t->height;
            SDL_RenderCopy(renderer_, t->texture, nullptr, &at);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace desktop
