#include "desktop/FrameDrawer.h"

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
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace desktop {

namespace {

using engine::Color;
using engine::Rect;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Engine rectangles are from the bottom left; SDL's from the top left.
SDL_Rect ToSdl(const Rect& r, int height) {
    int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.x + r.width));
    int top = static_cast<int>(std::floor(height - (r.y + r.height))), bottom = static_cast<int>(std::ceil(height - r.y));
    return {x0, top, x1 - x0, bottom - top};
}

void Fill(SDL_Renderer* r, const SDL_Rect& rect, Color c) {
    SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderFillRect(r, &rect);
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
    if (!TTF_WasInit() && TTF_Init() != 0) {
        engine::Log::Error(std::string("desktop: the font library did not start: ") + TTF_GetError());
        fontFailed_ = true;
    }
}

FrameDrawer::~FrameDrawer() {
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [name, t] : sprites_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

std::string FrameDrawer::DefaultFont() { return RESORT_DESKTOP_FONT; }

TTF_Font* FrameDrawer::Font(int size) {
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
    sprites_[name] = texture;
    return texture;
}

const FrameDrawer::CachedText* FrameDrawer::TextTexture(const std::string& utf8, int size, unsigned rgba, int wrap,
                                                        int align) {
    auto key = std::make_tuple(utf8, size, rgba, wrap, align);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(size);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, align);
    SDL_Color color{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8),
                    static_cast<Uint8>(rgba)};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), color, static_cast<Uint32>(wrap));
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

void FrameDrawer::DropUnused() {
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
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    Color bg = Palette::kBackground;
    SDL_SetRenderDrawColor(renderer_, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawWorld(width, height);
    DrawCanvases(width, height);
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

void FrameDrawer::DrawWorld(int width, int height) {
    std::vector<engine::Renderer*> renderers = WorldRenderers();
    WorldView view = WorldView::Make(renderers, width, height);
    const engine::Camera* cam = engine::Camera::Main();
    struct Item {
        engine::Renderer* renderer;
        int queue, order;
        float depth;
        size_t index;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < renderers.size(); ++i) {
        engine::Renderer* r = renderers[i];
        if (cam && view.ThroughCamera() && !(cam->cullingMask & (1 << r->gameObject().Layer()))) continue;
        engine::Bounds b = r->bounds();
        auto material = r->sharedMaterial();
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
        auto color = Palette::ColorOf(r);
        if (!color) continue;
        auto rect = view.ProjectBox(r.bounds());
        if (!rect) continue;
        SDL_Rect box = ToSdl(*rect, height);
        const engine::SceneObject& obj = r.gameObject();
        const bool character = obj.GetComponent<engine::NavAgent>() != nullptr;
        if (character) {
            // Characters stay visible as small shapes however far the view is.
            const int least = 6;
            if (box.w < least) box = {box.x + box.w / 2 - least / 2, box.y, least, box.h};
            if (box.h < least) box = {box.x, box.y + box.h / 2 - least / 2, box.w, least};
        }
        auto* spriteRenderer = dynamic_cast<engine::SpriteRenderer*>(&r);
        SDL_Texture* sprite = spriteRenderer && spriteRenderer->sprite ? Sprite(spriteRenderer->sprite->name) : nullptr;
        if (sprite) {
            SDL_SetTextureColorMod(sprite, Channel(color->r), Channel(color->g), Channel(color->b));
            SDL_SetTextureAlphaMod(sprite, Channel(color->a));
            int flip = (spriteRenderer->flipX ? SDL_FLIP_HORIZONTAL : 0) | (spriteRenderer->flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyEx(renderer_, sprite, nullptr, &box, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        } else {
            Fill(renderer_, box, *color);
        }
        if (character) {
            // The facing mark: a line from the centre along the object's forward axis.
            engine::Vector3 c = r.bounds().center;
            float reach = std::max(r.bounds().Extents().x, r.bounds().Extents().z) * 1.5f + 0.2f;
            engine::Vector3 s0 = view.ToScreen(c), s1 = view.ToScreen(c + obj.transform().Forward() * reach);
            float len = std::hypot(s1.x - s0.x, s1.y - s0.y);
            if (len < 6 && len > 1e-3f) {
                s1.x = s0.x + (s1.x - s0.x) / len * 6;
                s1.y = s0.y + (s1.y - s0.y) / len * 6;
            }
            SDL_SetRenderDrawColor(renderer_, 20, 20, 20, 255);
            SDL_RenderDrawLineF(renderer_, s0.x, height - s0.y, s1.x, height - s1.y);
        }
    }
}

void FrameDrawer::DrawCanvases(int width, int height) {
    (void)width;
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
        Rect rect = g.ScreenRect();
        Rect visible = g.VisibleRect();
        SDL_Rect clip = ToSdl(visible, height);
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(renderer_, &clip);
        Color color = g.color;
        color.a *= GroupAlpha(g.gameObject());
        if (auto* image = dynamic_cast<engine::Image*>(&g)) {
            Rect shown = rect;
            if (image->type == engine::Image::Type::Filled) shown.width *= image->fillAmount;
            SDL_Rect box = ToSdl(shown, height);
            SDL_Texture* sprite = image->sprite ? Sprite(image->sprite->name) : nullptr;
            if (sprite) {
                SDL_SetTextureColorMod(sprite, Channel(color.r), Channel(color.g), Channel(color.b));
                SDL_SetTextureAlphaMod(sprite, Channel(color.a));
                SDL_RenderCopy(renderer_, sprite, nullptr, &box);
            } else if (shown.width > 0) {
                Fill(renderer_, box, color);
            }
        } else if (auto* text = dynamic_cast<engine::Text*>(&g)) {
            std::string shown = Utf8(engine::TextMetrics::Visible(text->text, text->supportRichText));
            if (shown.empty() || text->fontSize <= 0) continue;
            const int anchor = static_cast<int>(text->alignment);
            const int column = anchor % 3, row = anchor / 3;  // left/centre/right, upper/middle/lower
            const int align = column == 0 ? TTF_WRAPPED_ALIGN_LEFT : column == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT;
            const int wrap = text->horizontalOverflow == engine::Text::HorizontalOverflow::Wrap
                                 ? std::max(1, static_cast<int>(rect.width))
                                 : 0;
            unsigned rgba = (unsigned(Channel(color.r)) << 24) | (unsigned(Channel(color.g)) << 16) |
                            (unsigned(Channel(color.b)) << 8) | Channel(color.a);
            const CachedText* t = TextTexture(shown, text->fontSize, rgba, wrap, align);
            if (!t) continue;
            SDL_Rect box = ToSdl(rect, height);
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
