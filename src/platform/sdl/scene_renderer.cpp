/*
 * Draws a frame's list of items with SDL, back to front. Draw first asks the layer plan how many
 * leading items can come from a kept layer, repaints that layer if told to, copies it and then
 * draws the remaining items over it. Shapes, emoji and texts are painted once into textures held
 * in one shared cache and copied from there, with colour and fade applied at the copy where
 * possible. Helpers that switch the render target or the blend mode must put them back, because
 * they run in the middle of a frame. DrawBolts is a separate call that paints straight onto the
 * current target.
 */
#include "platform/sdl/scene_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/rich_text.h"
#include "platform/sdl/shape_painter.h"

namespace ashgrove {
namespace {

Uint8 Byte(float f) {
    // Clamped first, as a cast of a value outside the byte range would be undefined, then rounded:
    // 0.5 gives 128.
    return static_cast<Uint8>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Canvas units (origin at the centre, y up) to canvas target pixels (top left, y down).
float PixelX(float x) {
    return x + kCanvasWidth / 2.0f;
}
float PixelY(float y) {
    return kCanvasHeight / 2.0f - y;
}

Color Times(Color a, Color b, float alpha) {
    Color c = a * b;
    c.a *= alpha;
    return c;
}

Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

PixelBox BoxOf(const DrawItem& item) {
    // The canvas turns counter-clockwise with y up; the target's y runs down.
    return {PixelX(item.centre.x), PixelY(item.centre.y), item.size.x, item.size.y, -item.rotation};
}

// A word with its trailing spaces in one colour. The width is measured once and serves wrapping,
// centring and placing.
struct Piece {
    std::string text;
    Color color;
    int width = 0;
};
using Line = std::vector<Piece>;

// Splits coloured runs into words and explicit line breaks, then fills lines up to the wrap
// width (0: no wrapping). A word longer than a line keeps a line of its own.
std::vector<Line> LayOut(TTF_Font* font, const std::vector<TextRun>& runs, int wrap) {
    // There is always a line to append to, and an empty text comes out as one blank line.
    std::vector<Line> lines(1);
    int lineWidth = 0;
    auto measure = [font](const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    };
    // The line width carries over from run to run, so a change of colour does not start a new
    // line.
    for (const TextRun& run : runs) {
        std::size_t pos = 0;
        while (pos < run.text.size()) {
            if (run.text[pos] == '\n') {
                lines.emplace_back();
                lineWidth = 0;
                ++pos;
                continue;
            }
            // A word with the spaces after it.
            std::size_t end = run.text.find_first_of(" \n", pos);
            if (end == std::string::npos) end = run.text.size();
            while (end < run.text.size() && run.text[end] == ' ') ++end;
            // For example, "go  home", a line break and "now" give the pieces "go  " and "home" on
            // one line and "now" on the next.
            Piece piece{run.text.substr(pos, end - pos), run.color, 0};
            piece.width = measure(piece.text);
            // With a wrap of 100, a piece of 50 after one of 60 makes 110 and moves to a new line.
            // The test for a line already begun lets a first piece stay whatever its width,
            // without leaving an empty line before it.
            if (wrap > 0 && lineWidth > 0 && lineWidth + piece.width > wrap) {
                lines.emplace_back();
                lineWidth = 0;
            }
            lineWidth += piece.width;
            lines.back().push_back(std::move(piece));
            pos = end;
        }
    }
    return lines;
}

int LineWidth(const Line& line) {
    int w = 0;
    for (const Piece& p : line) w += p.width;
    return w;
}

SDL_Surface* RenderLines(TTF_Font* font, const std::vector<Line>& lines) {
    // A text without any width still needs a surface of at least one pixel.
    int width = 1;
    for (const Line& line : lines) width = std::max(width, LineWidth(line));
    const int skip = std::max(1, TTF_FontLineSkip(font));
    const int height = skip * static_cast<int>(lines.size());
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // The caller owns the returned surface and frees it; null means that none could be created.
    if (!target) return nullptr;
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 0, 0, 0, 0));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line is centred on the widest: in a width of 200, a line of 120 starts at 40.
        int x = (width - LineWidth(lines[i])) / 2;
        for (const Piece& p : lines[i]) {
            // Drawn at full alpha; the fade of the whole text is applied when its texture is
            // copied.
            const SDL_Color fg{Byte(p.color.r), Byte(p.color.g), Byte(p.color.b), 255};
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), fg)) {
                // Blending onto the transparent target would multiply the colour by its alpha here
                // and once more when the texture is drawn, which darkens glyph edges.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_Rect to{x, static_cast<int>(i) * skip, s->w, s->h};
                // Pieces touch but never overlap, so a plain copy keeps each glyph's alpha.
                SDL_BlitSurface(s, nullptr, target, &to);
                SDL_FreeSurface(s);
            }
            // Moves on even when a piece failed to render, so the others keep their places.
            x += p.width;
        }
    }
    return target;
}

void PaintShape(ShapePainter& paint, PixelBox box, SpriteShape shape, Color base, Color accent,
                float fillAmount) {
    // Follows the shorter side: a box of 100 by 50 gets a radius of 8.
    const float radius = std::min(box.width, box.height) * 0.16f;
    switch (shape) {
        case SpriteShape::plain:
            paint.Fill(box, 0.0f, base, base);
            break;
        case SpriteShape::rounded:
            paint.Fill(box, radius, base, Shade(base, 0.85f));
            paint.Stroke(box, radius, 2.0f, accent);
            break;
        case SpriteShape::button:
            paint.Fill(box, radius, Shade(base, 1.18f), Shade(base, 0.82f));
            paint.Stroke(box, radius, 3.0f, accent);
            break;
        case SpriteShape::panel:
            paint.Fill(box, 12.0f, base, base);
            paint.Stroke(box, 12.0f, 3.0f, accent);
            break;
        case SpriteShape::frame:
            paint.Fill(box, 6.0f, base, base);
            paint.Stroke(box, 6.0f, 3.0f, accent);
            break;
        case SpriteShape::bar: {
            const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
            if (fill <= 0.0f) break;
            // Bars fill from the left edge; a turn is not expected on them.
            const float left = box.cx - box.width / 2.0f;
            // The box is a copy, so it can be shrunk here. A bar 200 wide centred at 100 and
            // filled to 0.25 keeps its left edge at 0, becomes 50 wide and gets its centre at 25.
            box.width *= fill;
            box.cx = left + box.width / 2.0f;
            paint.Fill(box, std::min(box.height, box.width) * 0.3f, base, accent);
            break;
        }
        case SpriteShape::tileCovered:
            paint.Fill(box, radius, Shade(base, 1.12f), Shade(base, 0.88f));
            paint.Stroke(box, radius, 3.0f, accent);
            break;
        case SpriteShape::tileOpen:
            paint.Fill(box, radius * 0.5f, Shade(base, 0.85f), base);
            paint.Stroke(box, radius * 0.5f, 4.0f, accent);
            break;
        case SpriteShape::background:
            paint.Fill(box, 0.0f, base, accent);
            break;
        case SpriteShape::emoji:
            // Emoji are copied from a glyph texture by DrawEmoji, so there is nothing to paint
            // here.
            break;
    }
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TTF_Font* emojiFont, std::string textFontPath)
    : renderer_(renderer),
      emojiFont_(emojiFont),
      textFontPath_(std::move(textFontPath)),
      cache_(kTextureCacheSize, [](CachedTexture& t) {
          // Entries that record a failed texture are in the cache too and have nothing to destroy.
          if (t.texture) SDL_DestroyTexture(t.texture);
          t.texture = nullptr;
      }) {}

SceneRenderer::~SceneRenderer() {
    // The textures belong to the renderer, so it must still exist when this runs. The renderer and
    // the emoji font are not released here; the text fonts, opened by this class, are.
    cache_.Clear();
    if (layer_) SDL_DestroyTexture(layer_);
    for (auto& [size, font] : textFonts_) TTF_CloseFont(font);
}

TTF_Font* SceneRenderer::TextFont(int pixels) {
    // Clamped before the lookup, so that sizes of 250 and 300 share the one font opened at 200.
    pixels = std::clamp(pixels, 4, 200);
    if (auto it = textFonts_.find(pixels); it != textFonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(textFontPath_.c_str(), pixels);
    textFonts_[pixels] = font;  // a font that fails to open stays null: its texts are skipped
    return font;
}

const SpriteLook& SceneRenderer::Look(const std::string& sprite) {
    auto it = looks_.find(sprite);
    // The look is worked out on the first use of a sprite name and read from the map afterwards,
    // as several steps of each frame ask for it.
    if (it == looks_.end()) it = looks_.emplace(sprite, LookForSprite(sprite)).first;
    return it->second;
}

// A picture that hides the whole canvas behind it: an opaque, unturned plain or background
// shape at least as large as the canvas.
bool SceneRenderer::CoversCanvas(const DrawItem& item) {
    if (item.kind != DrawItem::Kind::image || item.rotation != 0.0f) return false;
    if (!(item.alpha >= 1.0f && item.color.a >= 1.0f)) return false;
    const SpriteLook& look = Look(item.node->image()->sprite);
    const bool plain = look.shape == SpriteShape::plain && look.base.a >= 1.0f;
    const bool background =
        look.shape == SpriteShape::background && look.base.a >= 1.0f && look.accent.a >= 1.0f;
    if (!plain && !background) return false;
    // The canvas has its origin at the centre, so the item must reach half the width and half the
    // height on both sides; touching the edge exactly is enough.
    return item.centre.x - item.size.x / 2.0f <= -kCanvasWidth / 2.0f &&
           item.centre.x + item.size.x / 2.0f >= kCanvasWidth / 2.0f &&
           item.centre.y - item.size.y / 2.0f <= -kCanvasHeight / 2.0f &&
           item.centre.y + item.size.y / 2.0f >= kCanvasHeight / 2.0f;
}

void SceneRenderer::Draw(const std::vector<DrawItem>& items) {
    Draw(items, SummarizeDrawList(items));
}

void SceneRenderer::Draw(const std::vector<DrawItem>& items,
                         const std::vector<DrawnItem>& summary) {
    StaticLayerPlan::Step step = layerPlan_.Next(summary);
    // A step that covers more items than the list holds cannot be used; the empty step draws the
    // whole list directly.
    if (step.layered > items.size()) step = {};
    if (step.layered > 0 && !layer_) {
        layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
        // A new texture has no picture yet, so it must be painted whatever the plan had decided.
        step.rebuild = true;
    }
    if (step.layered > 0 && !layer_) {
        // Without a texture the plan must not go on counting on a layer, and this frame is drawn
        // without one.
        layerPlan_.Drop();
        step = {};
    }
    if (step.rebuild) {
        // The caller may be drawing into a texture of its own, so the target is remembered and set
        // again after the layer is painted.
        SDL_Texture* canvas = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, layer_);
        DrawRange(items, 0, step.layered, true);
        SDL_SetRenderTarget(renderer_, canvas);
    }
    if (step.layered > 0) {
        // The layer is opaque (it starts from a backdrop or from black): a plain copy.
        SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    }
    // With 40 items of which 30 are layered, only items 30 to 39 are drawn here. Clearing is left
    // out then, as it would wipe the layer just copied.
    DrawRange(items, step.layered, items.size(), step.layered == 0);
    // Called here and not in DrawRange, which can run twice in one frame.
    sparks_.EndFrame();
}

void SceneRenderer::ForgetLayer() {
    // The texture itself is kept, so a later rebuild can paint into it again.
    layerPlan_.Drop();
}

void SceneRenderer::DrawRange(const std::vector<DrawItem>& items, std::size_t from, std::size_t to,
                              bool clear) {
    // Whatever lies under the last full-canvas backdrop cannot be seen: the menu's world hides
    // the floor's backgrounds, a loading screen everything. Drawing starts there.
    std::size_t first = to;
    while (first > from && !CoversCanvas(items[first - 1])) --first;
    if (first == from) {
        if (clear) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
    } else {
        --first;
    }
    // The drawing steps below expect blending to be on, and those that switch it off turn it on
    // again.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (std::size_t i = first; i < to; ++i) {
        const DrawItem& item = items[i];
        switch (item.kind) {
            case DrawItem::Kind::image:
                DrawImage(item);
                break;
            case DrawItem::Kind::text:
                DrawText(item);
                break;
            case DrawItem::Kind::sparks:
                // The list is shared by the spark items of a frame; without this, one item's
                // sparks would be drawn again with the next.
                frameSparks_.clear();
                sparks_.Sparks(item, frameSparks_);
                DrawSparks(frameSparks_);
                break;
        }
    }
}

void SceneRenderer::DrawImage(const DrawItem& item) {
    const SpriteLook& look = Look(item.node->image()->sprite);
    if (look.shape == SpriteShape::emoji) {
        DrawEmoji(item, look, item.color);
    } else {
        DrawShape(item, look, item.color);
    }
}

void SceneRenderer::DrawShape(const DrawItem& item, const SpriteLook& look, Color tint) {
    // The item's own alpha is folded into the tint here, so the later products must not apply it a
    // second time.
    const Color mod = tint.WithAlpha(tint.a * item.alpha);
    const PixelBox box = BoxOf(item);
    if (look.shape == SpriteShape::plain && item.rotation == 0.0f) {
        // Fades and blockers: one rectangle, the fastest thing a renderer draws.
        const Color c = Times(look.base, mod, 1.0f);
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        const SDL_FRect r{box.cx - box.width / 2.0f, box.cy - box.height / 2.0f, box.width,
                          box.height};
        // An opaque rect is written, not blended: a software renderer fills it many times faster.
        const bool opaque = Byte(c.a) == 255;
        if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &r);
        if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    // The cache key holds no fill amount and the cached bar is painted full, so a partly filled
    // one has to be painted directly.
    const bool partBar = look.shape == SpriteShape::bar && item.fillAmount < 1.0f;
    if (const CachedTexture* t = partBar ? nullptr : ShapeTexture(item, look)) {
        // A background covers its rect: copied without blending while it is opaque.
        const bool opaque = look.shape == SpriteShape::background && mod.a >= 1.0f &&
                            look.base.a >= 1.0f && look.accent.a >= 1.0f && box.angle == 0.0f;
        DrawTexture(*t, box.cx, box.cy, box.width, box.height, box.angle, mod,
                    opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        LightUp(item, *t, box.cx, box.cy, box.width, box.height, box.angle);
        return;
    }
    // Reached by partly filled bars, by sizes outside the texture limits and when no texture could
    // be made. Here the tint goes into the colours before painting, as there is no copy to apply
    // it.
    ShapePainter paint(renderer_);
    PaintShape(paint, box, look.shape, Times(look.base, mod, 1.0f), Times(look.accent, mod, 1.0f),
               item.fillAmount);
}

// A shape is painted once per picture and size into a texture of its own, then copied: copies
// are far cheaper than triangles for a software renderer. Colour and alpha apply at the copy.
CachedTexture SceneRenderer::RenderToTexture(int w, int h, const std::function<void()>& draw) {
    CachedTexture made;
    made.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    // A null texture tells the caller of the failure. A texture that was made passes to the
    // caller, and the callers here store it in the cache, which destroys it later.
    if (!made.texture) return made;
    made.width = w;
    made.height = h;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, made.texture);
    // Starts fully transparent, so that what the drawing leaves out, such as rounded corners,
    // stays see-through.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    draw();
    // Textures are made when first needed, in the middle of drawing, so the items that follow must
    // land on the earlier target again.
    SDL_SetRenderTarget(renderer_, previous);
    return made;
}

const CachedTexture* SceneRenderer::ShapeTexture(const DrawItem& item, const SpriteLook& look) {
    // The node's own size: a shape that scales in an animation keeps one texture.
    const int w = static_cast<int>(std::lround(item.node->size.x));
    const int h = static_cast<int>(std::lround(item.node->size.y));
    if (w < 1 || h < 1 || w > 2048 || h > 2048) return nullptr;
    // The leading letter keeps shapes, emoji and texts apart in the shared cache. A shape of 120
    // by 40 has a key that starts with S|120x40| and ends with the sprite name.
    const std::string key =
        "S|" + std::to_string(w) + "x" + std::to_string(h) + "|" + item.node->image()->sprite;
    // A hit without a texture is a remembered failure: it is not tried again until the entry
    // leaves the cache.
    if (CachedTexture* hit = cache_.Find(key)) return hit->texture ? hit : nullptr;
    const CachedTexture made = RenderToTexture(w, h, [&] {
        // Written as they are, so that translucent parts keep their own colour and alpha.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        ShapePainter paint(renderer_);
        const PixelBox box{w / 2.0f, h / 2.0f, static_cast<float>(w), static_cast<float>(h), 0.0f};
        // Painted in the look's own colours without the item's tint, so one texture serves all
        // tints.
        PaintShape(paint, box, look.shape, look.base, look.accent, 1.0f);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    });
    const CachedTexture& stored = cache_.Put(key, made);
    // The pointer leads into the cache and holds only until a later Put evicts the entry, so it
    // must be used before more textures are made.
    return stored.texture ? &stored : nullptr;
}

const CachedTexture* SceneRenderer::EmojiTexture(const std::string& emoji) {
    const std::string key = "E|" + emoji;
    if (CachedTexture* hit = cache_.Find(key)) return hit->texture ? hit : nullptr;
    CachedTexture made;
    // Rendered in white at the font's own size; tint and final size come later.
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(emojiFont_, emoji.c_str(), {255, 255, 255, 255})) {
        made.texture = SDL_CreateTextureFromSurface(renderer_, s);
        made.width = s->w;
        made.height = s->h;
        SDL_FreeSurface(s);
        if (made.texture) SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
    }
    const CachedTexture& stored = cache_.Put(key, made);
    return stored.texture ? &stored : nullptr;
}

// The glyph scaled once to the size it is drawn at: a scaled copy with blending is the
// slowest thing a software renderer does, an unscaled one is cheap.
const CachedTexture* SceneRenderer::SizedEmojiTexture(const std::string& emoji, int w, int h) {
    const CachedTexture* glyph = EmojiTexture(emoji);
    // Sizes outside these limits get the unscaled glyph, which DrawTexture then scales at each
    // copy.
    if (!glyph || w < 1 || h < 1 || w > 1024 || h > 1024) return glyph;
    const std::string key = "E|" + std::to_string(w) + "x" + std::to_string(h) + "|" + emoji;
    if (CachedTexture* hit = cache_.Find(key)) return hit->texture ? hit : glyph;
    SDL_Texture* source = glyph->texture;
    const CachedTexture made = RenderToTexture(w, h, [&] {
        // The glyph texture may still carry the tint, fade and blend mode of an earlier copy,
        // which would be baked into the scaled one.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        SDL_RenderCopy(renderer_, source, nullptr, nullptr);
    });
    const CachedTexture& stored = cache_.Put(key, made);
    // The glyph is looked up again because the Put above may have evicted the entry that the old
    // pointer leads to.
    return stored.texture ? &stored : EmojiTexture(emoji);
}

void SceneRenderer::DrawEmoji(const DrawItem& item, const SpriteLook& look, Color tint) {
    const CachedTexture* glyph = EmojiTexture(look.emoji);
    if (!glyph) {
        DrawShape(item, SpriteLook{}, tint);
        return;
    }
    // The glyph keeps its shape inside the node's rect.
    const float side = std::min(item.size.x, item.size.y) * 0.9f;
    // In a rect of 100 by 80 the side is 72; a glyph of 120 by 100 is then scaled by 0.6 to 72 by
    // 60.
    const float k = side / static_cast<float>(std::max(glyph->width, glyph->height));
    const float w = glyph->width * k, h = glyph->height * k;
    // May store a new texture and so evict the glyph, which is why its sizes are read before this
    // call and not after it.
    const CachedTexture* t = SizedEmojiTexture(look.emoji, static_cast<int>(std::lround(w)),
                                               static_cast<int>(std::lround(h)));
    if (!t) return;
    DrawTexture(*t, PixelX(item.centre.x), PixelY(item.centre.y), w, h, -item.rotation,
                Times(look.tint, tint, item.alpha));
    LightUp(item, *t, PixelX(item.centre.x), PixelY(item.centre.y), w, h, -item.rotation);
}

void SceneRenderer::LightUp(const DrawItem& item, const CachedTexture& t, float cx, float cy,
                            float w, float h, float angle) {
    if (item.node != lit_ || lit_ == nullptr) return;
    // Added light keeps the picture's own shape and colours, only brighter.
    constexpr float kLight = 0.3f;
    // Adds 0.3 of the texture's colour at full alpha, so a channel of 0.5 rises to 0.65;
    // transparent parts add nothing.
    DrawTexture(t, cx, cy, w, h, angle, Color::White().WithAlpha(kLight * item.alpha),
                SDL_BLENDMODE_ADD);
}

const CachedTexture* SceneRenderer::TextTexture(const DrawItem& item, int pixels) {
    const Text& text = *item.node->text();
    // Alpha is left out of the colour and thus of the key, so a text that fades keeps one texture.
    const Color base = item.color.WithAlpha(1.0f);
    // Cut to whole pixels; a width below 1 becomes 0, which turns wrapping off.
    const int wrap = static_cast<int>(item.size.x);
    // The key names what shapes the picture: font size, wrap width, base colour and the text with
    // its markup. Anything else that comes to change the pixels must be added, or old textures
    // would be shown.
    const std::string key = "T|" + std::to_string(pixels) + "|" + std::to_string(wrap) + "|" +
                            base.ToHex() + "|" + text.text;
    if (CachedTexture* hit = cache_.Find(key)) return hit->texture ? hit : nullptr;
    CachedTexture made;
    if (TTF_Font* font = TextFont(pixels)) {
        const std::vector<Line> lines = LayOut(font, SplitRichText(text.text, base), wrap);
        if (SDL_Surface* s = RenderLines(font, lines)) {
            made.texture = SDL_CreateTextureFromSurface(renderer_, s);
            made.width = s->w;
            made.height = s->h;
            SDL_FreeSurface(s);
        }
    }
    // Stored even when the font or the surface failed, so the attempt is not repeated each frame.
    const CachedTexture& stored = cache_.Put(key, made);
    return stored.texture ? &stored : nullptr;
}

void SceneRenderer::DrawText(const DrawItem& item) {
    const int pixels = static_cast<int>(std::lround(item.fontSize));
    const CachedTexture* t = TextTexture(item, pixels);
    if (!t) return;
    const float cx = PixelX(item.centre.x), cy = PixelY(item.centre.y);
    // The text is copied at its texture's own size, centred on the item, and not stretched to the
    // item's rect.
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    if (const Outline* outline = item.node->outline()) {
        const float d = std::max(1.0f, outline->distance);
        const Color oc =
            outline->effectColor.WithAlpha(outline->effectColor.a * item.color.a * item.alpha);
        // Four copies shifted along the diagonals go down first, so that the text itself covers
        // their middle. A distance of 2 puts them 2 pixels off in both directions.
        for (auto [dx, dy] :
             {std::pair{d, d}, std::pair{-d, d}, std::pair{d, -d}, std::pair{-d, -d}}) {
            DrawTexture(*t, cx + dx, cy + dy, w, h, -item.rotation, oc);
        }
    }
    DrawTexture(*t, cx, cy, w, h, -item.rotation,
                Color::White().WithAlpha(item.color.a * item.alpha));
}

void SceneRenderer::DrawTexture(const CachedTexture& t, float cx, float cy, float w, float h,
                                float angle, Color mod, int blendMode) {
    // These settings stay with the texture between copies, so all three are set each time;
    // otherwise a lit or faded copy would colour the next.
    SDL_SetTextureColorMod(t.texture, Byte(mod.r), Byte(mod.g), Byte(mod.b));
    SDL_SetTextureAlphaMod(t.texture, Byte(mod.a));
    SDL_SetTextureBlendMode(t.texture, static_cast<SDL_BlendMode>(blendMode));
    const SDL_FRect to{cx - w / 2.0f, cy - h / 2.0f, w, h};
    if (angle == 0.0f) {
        SDL_RenderCopyF(renderer_, t.texture, nullptr, &to);
    } else {
        // The angle is in degrees, clockwise, and the null point makes the turn go round the
        // centre of the rect.
        SDL_RenderCopyExF(renderer_, t.texture, nullptr, &to, angle, nullptr, SDL_FLIP_NONE);
    }
}

void SceneRenderer::DrawBolts(const std::vector<std::vector<Vec2>>& paths) {
    ShapePainter paint(renderer_);
    for (const std::vector<Vec2>& path : paths) {
        std::vector<float> xy;
        for (Vec2 p : path) xy.insert(xy.end(), {PixelX(p.x), PixelY(p.y)});
        // The wide translucent line goes first as a glow, and the narrow opaque one is laid over
        // it as the core.
        paint.Line(xy, 9.0f, {0.45f, 0.6f, 1.0f, 0.45f});
        paint.Line(xy, 3.0f, {0.95f, 0.97f, 1.0f, 1.0f});
    }
}

void SceneRenderer::DrawSparks(const std::vector<Spark>& sparks) {
    std::vector<float> xyz;
    std::vector<Color> colors;
    for (const Spark& s : sparks) {
        // Three numbers per spark, position and size, next to one colour: spark i has its numbers
        // from index 3 * i and its colour at index i, so both lists must grow together.
        xyz.insert(xyz.end(), {PixelX(s.position.x), PixelY(s.position.y), s.size});
        colors.push_back(s.color);
    }
    ShapePainter(renderer_).Squares(xyz, colors);
}

}  // namespace ashgrove
