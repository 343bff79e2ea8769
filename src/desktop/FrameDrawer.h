#pragma once
// Draws the running engine's picture with an SDL renderer (a window's or one on a plain
// surface): the world as the main camera shows it (renderers as boxes in their colour, or
// their sprite, far ones first, as the engine sorts them), then every UI canvas by sorting
// order (images with colour and fill, texts with size, colour and alignment, cut by the masks
// above them). Characters (what carries a navigation agent, on the renderer's object or a
// parent) are drawn over the world as shapes in their kind's colour; a region selected by the
// game (its material glows) or last tapped is outlined. A sprite without a picture is drawn as
// a placeholder panel. The immediate-mode GUI pass is the window's (Screen).
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Renderer;
class SceneObject;
}

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace desktop {

class WorldView;

class FrameDrawer {
public:
    // Texts are drawn with the font file given (the packaged DejaVu Sans by default).
    explicit FrameDrawer(SDL_Renderer* renderer, std::string fontFile = DefaultFont());
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    static std::string DefaultFont();
    // PNG sprites by sprite name ("<folder>/<name>.png"); sprites without a file are drawn as
    // placeholder panels (rounded, outlined, a label on icons) tinted by the graphic's colour.
    void SetSpriteFolder(std::string folder) { spriteFolder_ = std::move(folder); }

    // Clears to the background and draws the world and the canvases at the screen size.
    void Draw(int width, int height);
    void DrawWorld(int width, int height);
    void DrawCanvases(int width, int height);
    // The world renderers a frame draws from: enabled, of active objects, not of the UI layer.
    static std::vector<engine::Renderer*> WorldRenderers();
    // The object carrying the navigation agent of a renderer's object or of a parent of it.
    static const engine::SceneObject* CharacterOf(const engine::SceneObject& object);
    // A tap at a screen point (engine pixels, from the bottom left): the region it hits
    // through the main camera is outlined until a tap lands elsewhere on the world.
    void NoteTap(float x, float y);

private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long used = 0;
    };
    TTF_Font* Font(int size);
    SDL_Texture* Sprite(const std::string& name);
    const CachedText* TextTexture(const std::string& utf8, int size, unsigned rgba, int wrap, int align);
    void DropUnused();
    void DrawCharacters(const WorldView& view, const std::vector<engine::Renderer*>& renderers, int height);
    void DrawRegionOutlines(const WorldView& view, const std::vector<engine::Renderer*>& renderers, int height);
    void DrawPlaceholder(const std::string& spriteName, const SDL_Rect& box, unsigned tint, float scale);

    SDL_Renderer* renderer_;
    std::string fontFile_;
    std::string spriteFolder_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::string, SDL_Texture*> sprites_;
    std::map<std::tuple<std::string, int, unsigned, int, int>, CachedText> texts_;
    engine::Ref<engine::SceneObject> tapped_;
    long frame_ = 0;
    bool fontFailed_ = false;
};

}  // namespace desktop
