#pragma once
// Draws a frame's draw list onto the 540 x 960 canvas with an SDL renderer: shapes in code,
// emoji pictures and rich texts from cached textures, and the sparks of particle effects.
// Internal to the SDL backend.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/lru_cache.h"
#include "platform/sdl/sparks.h"
#include "platform/sdl/sprite_table.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace ashgrove {

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class SceneRenderer {
  public:
    static constexpr std::size_t kTextureCacheSize = 384;

    // The emoji font is owned by the caller; text fonts are opened from the path per size.
    SceneRenderer(SDL_Renderer* renderer, TTF_Font* emojiFont, std::string textFontPath);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws every item in order onto the current target, canvas coordinates. The leading
    // items that stood still since the frame before come from a layer drawn once (see
    // StaticLayerPlan); `summary` is SummarizeDrawList(items) when the caller has it.
    void Draw(const std::vector<DrawItem>& items);
    void Draw(const std::vector<DrawItem>& items, const std::vector<DrawnItem>& summary);
    // The layer's pixels were lost with the render targets: it is drawn again.
    void ForgetLayer();
    // The button under the mouse: its picture is drawn lit (null: none).
    void SetLit(const Node* node) { lit_ = node; }
    // Lightning bolts on top of the frame just drawn: a wide glow and a bright core.
    void DrawBolts(const std::vector<std::vector<Vec2>>& paths);
    std::size_t CachedTextures() const { return cache_.Size(); }

  private:
    // Items [from, to) from the last one that covers the canvas; `clear` blacks the target
    // first when none does.
    void DrawRange(const std::vector<DrawItem>& items, std::size_t from, std::size_t to,
                   bool clear);
    const SpriteLook& Look(const std::string& sprite);
    bool CoversCanvas(const DrawItem& item);
    void DrawImage(const DrawItem& item);
    void DrawShape(const DrawItem& item, const SpriteLook& look, Color tint);
    const CachedTexture* ShapeTexture(const DrawItem& item, const SpriteLook& look);
    // A new w x h texture, cleared transparent, with `draw` run while it is the render target.
    CachedTexture RenderToTexture(int w, int h, const std::function<void()>& draw);
    void DrawEmoji(const DrawItem& item, const SpriteLook& look, Color tint);
    void DrawText(const DrawItem& item);
    void DrawSparks(const std::vector<Spark>& sparks);
    void DrawTexture(const CachedTexture& t, float cx, float cy, float w, float h, float angle,
                     Color mod, int blendMode = 1 /* SDL_BLENDMODE_BLEND */);
    // The picture just drawn, once more added on top: the lit look of a button under the mouse.
    void LightUp(const DrawItem& item, const CachedTexture& t, float cx, float cy, float w,
                 float h, float angle);
    TTF_Font* TextFont(int pixels);
    const CachedTexture* EmojiTexture(const std::string& emoji);
    const CachedTexture* SizedEmojiTexture(const std::string& emoji, int w, int h);
    const CachedTexture* TextTexture(const DrawItem& item, int pixels);

    SDL_Renderer* renderer_;
    TTF_Font* emojiFont_;
    std::string textFontPath_;
    std::map<int, TTF_Font*> textFonts_;
    LruCache<CachedTexture> cache_;
    std::map<std::string, SpriteLook, std::less<>> looks_;
    SparkField sparks_;
    std::vector<Spark> frameSparks_;
    StaticLayerPlan layerPlan_;
    const Node* lit_ = nullptr;
    SDL_Texture* layer_ = nullptr;
};

}  // namespace ashgrove
