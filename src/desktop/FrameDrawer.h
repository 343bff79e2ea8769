#pragma once
// Draws the running engine's picture with an SDL renderer (a window's or one on a plain
// surface): the world as the main camera shows it (renderers as boxes in their colour, or
// their sprite, far ones first, as the engine sorts them), then every UI canvas by sorting
// order (images with colour and fill, texts with size, colour and alignment, cut by the masks
// above them). Characters (what carries a navigation agent, on the renderer's object or a
// parent) are drawn over the world as shapes in their kind's colour; a region selected by the
// game (its material glows) or last tapped is outlined. A sprite without a picture is drawn as
// a placeholder panel. The immediate-mode GUI pass is the window's (Screen).
// The world without its characters is kept as a picture of its own (where the renderer can
// draw into a texture) and redrawn only when what it shows changes: the camera moves, a box
// appears, goes, moves or changes colour; other frames copy it and draw the characters over.
// While it changes frame after frame it is drawn straight to the screen.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <SDL_rect.h>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Graphic;
class Renderer;
class SceneObject;
}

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
    void SetSpriteFolder(std::string folder);
    // The pixel format of the surface a software renderer without a window draws on, so that
    // the kept world picture is copied onto it without a conversion (a window's is known).
    void SetOutputFormat(unsigned sdlPixelFormat);
    // Whether the world is kept as a picture between frames (on by default); off, every frame
    // draws it box by box, as the kept picture was made.
    void SetWorldCache(bool on);
    // Whether opaque placeholder panels are kept as pictures, and parts that a later opaque
    // graphic paints over are left out (on by default).
    void SetPanelCache(bool on) { panelCache_ = on; }
    // The kept pictures are lost (the renderer reset its targets): they are made anew.
    void ForgetPictures();
    // How often the kept world picture was redrawn, and how many panels are kept as pictures.
    long WorldRedraws() const { return worldRedraws_; }
    size_t KeptPanels() const;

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
    // Pieces, where given, are the parts of the box that nothing drawn later paints over: a
    // kept panel is copied only there.
    void DrawPlaceholder(const std::string& spriteName, const SDL_Rect& box, unsigned tint, float scale,
                         const std::vector<SDL_Rect>* pieces = nullptr);
    // One graphic of the frame's canvases, as it is drawn.
    struct UiItem {
        engine::Graphic* graphic = nullptr;
        engine::Rect rect;
        SDL_Rect clip{0, 0, 0, 0};
        SDL_Rect box{0, 0, 0, 0};
        engine::Color color;
        bool image = false, filled = false;
        std::string sprite;
        SDL_Texture* picture = nullptr;
        float scale = 1;
        // Whether it draws only its pieces: the parts of its box that no opaque graphic drawn
        // later paints over (those pixels never show).
        bool cut = false;
        std::vector<SDL_Rect> pieces;
    };
    void CollectCanvases(int height);
    // Cuts what later opaque graphics paint over out of the earlier ones and out of the world.
    void CutCovered(int width, int height);
    void PaintCanvases(int height);
    void DrawWorldIn(int width, int height, const std::vector<SDL_Rect>* pieces);
    // An opaque placeholder panel of one sprite, size, tint and corner drawn once into a
    // picture of its own (from the second frame it shows in, so that a panel that changes
    // size every frame is not made anew each time) and copied from then on.
    struct CachedPanel {
        SDL_Texture* texture = nullptr;
        long used = 0;
        bool failed = false;
    };
    using PanelKey = std::tuple<std::string, int, int, unsigned, int, int>;
    bool CopyCachedPanel(const PanelKey& key, const SDL_Rect& box, int radius, engine::Color panel, engine::Color edge,
                         const std::vector<SDL_Rect>* pieces);
    // The panel, border and label colours of a sprite's placeholder under a tint.
    struct PanelLook {
        engine::Color panel, edge, ink;
    };
    const PanelLook& LookOf(const std::string& spriteName, unsigned tint);
    // One world box as drawn: everything its pixels depend on.
    struct WorldBox {
        int x = 0, y = 0, w = 0, h = 0;
        unsigned color = 0;
        bool solid = false;
        int flip = 0;
        std::string sprite;
        bool SameLook(const WorldBox& o) const {
            return x == o.x && y == o.y && w == o.w && h == o.h && color == o.color && solid == o.solid &&
                   flip == o.flip && sprite == o.sprite;
        }
    };
    void CollectWorldBoxes(const WorldView& view, const std::vector<engine::Renderer*>& renderers, int height,
                           std::vector<WorldBox>& out);
    void PaintWorldBoxes(const std::vector<WorldBox>& boxes, int width, int height);
    // The kept world picture, made for this size; nothing where the renderer cannot keep one.
    SDL_Texture* WorldPicture(int width, int height);

    SDL_Renderer* renderer_;
    std::string fontFile_;
    std::string spriteFolder_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::string, SDL_Texture*> sprites_;
    std::map<std::tuple<std::string, int, unsigned, int, int>, CachedText> texts_;
    engine::Ref<engine::SceneObject> tapped_;
    long frame_ = 0;
    bool fontFailed_ = false;
    std::map<PanelKey, CachedPanel> panels_;
    std::map<std::pair<std::string, unsigned>, PanelLook> looks_;
    bool panelCache_ = true;
    static constexpr long kPanelPixelsPerFrame = 1L << 18;
    long panelBudget_ = kPanelPixelsPerFrame;
    // This frame's world boxes, last frame's, and those the kept picture shows.
    std::vector<WorldBox> worldBoxes_, previousWorld_, shownWorld_;
    int previousW_ = 0, previousH_ = 0;
    std::vector<UiItem> uiItems_;
    std::vector<SDL_Rect> worldPieces_;
    SDL_Texture* worldPicture_ = nullptr;
    int worldW_ = 0, worldH_ = 0;
    bool worldValid_ = false, worldCache_ = true, worldPictureFailed_ = false;
    unsigned outputFormat_ = 0;
    long worldRedraws_ = 0;
};

}  // namespace desktop
