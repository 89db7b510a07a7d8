#include "platform/sdl/sdl_client.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/engine.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/lightning.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/scene_renderer.h"

namespace ashgrove {
namespace {

constexpr int kCanvasW = static_cast<int>(kCanvasWidth);
constexpr int kCanvasH = static_cast<int>(kCanvasHeight);
// The emoji font's bitmaps come in one strike; a scalable build of it opens at this size.
constexpr int kEmojiFontSize = 109;
// Frames in which nothing changed but decoration (the sparks of looping effects such as the
// menu's snow, slow drift) are drawn this often: they look fine at a low rate, and an idle
// menu costs little.
constexpr double kDecorationFrameSeconds = 1.0 / 15.0;
// Moves smaller than this since the frame on screen count as slow drift (clouds of 10 to 20
// pixels a second): drawn at the decoration rate. Anything faster is drawn every frame.
constexpr float kDriftPixels = 2.0f;
// Marks the lit button's picture in the frame's summary.
constexpr std::uint64_t kLitKey = 0x9E3779B97F4A7C15ull;

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// A window as tall as the canvas when the screen has room for it and a title bar (the canvas
// is then shown pixel for pixel, the cheapest copy there is), else nine tenths of the screen.
void InitialWindowSize(int& width, int& height) {
    constexpr int kTitleBarRoom = 40;
    height = kCanvasH;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        usable.h < kCanvasH + kTitleBarRoom) {
        height = std::min(kCanvasH, usable.h * 9 / 10);
    }
    height = std::max(height, 320);
    width = height * kCanvasW / kCanvasH;
}

}  // namespace

bool HasDisplay() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

std::string NoDisplayMessage() {
    return "ashgrove play: no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the game "
           "has no screen to open its window on.\n"
           "Run it on a virtual display instead (Debian package xvfb): xvfb-run -a ashgrove play\n";
}

struct SdlClient::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* canvas = nullptr;
    TTF_Font* emojiFont = nullptr;
    std::unique_ptr<SceneRenderer> scene;
    WindowBoltEffect bolts;
    bool boltsShown = false;       // the last frame showed bolts: the next one clears them
    std::vector<DrawnItem> drawn;  // the frame on screen, as the next one compares with it
    double lastDraw = 0.0;
    bool drawnOnce = false;
    bool repaint = true;
    bool animating = false;
    bool ttf = false;
    std::function<void(Vec2)> tapHandler;
    std::optional<Vec2> pointer;  // the canvas point under the mouse, while it is over it
    NodeRef hovered;              // the usable button under the mouse, drawn lit

    ~Impl() {
        scene.reset();
        if (emojiFont) TTF_CloseFont(emojiFont);
        if (ttf) TTF_Quit();
        if (canvas) SDL_DestroyTexture(canvas);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_Quit();
    }

    Vec2 WindowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    Vec2 OutputSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    // A point in window coordinates (the mouse's) to a tap on the canvas.
    int Tap(Engine& engine, float x, float y) {
        const std::optional<Vec2> p = WindowToCanvas({x, y}, WindowSize());
        if (!p) return 0;
        if (tapHandler) {
            tapHandler(*p);
        } else {
            engine.input.Tap(*p);
        }
        repaint = true;
        return 1;
    }

    // The top-most tap target under the mouse, when it belongs to a button that takes taps
    // now (switched on, no blocker up): what a click would press.
    Node* HoveredButton(Engine& engine) const {
        if (!pointer || engine.input.Blocked()) return nullptr;
        Node* n = engine.input.HitTest(*pointer);
        while (n && !n->button()) n = n->Parent();
        return n && n->button()->interactable ? n : nullptr;
    }

    void Present() {
        SDL_SetRenderTarget(renderer, nullptr);
        const Vec2 out = OutputSize();
        const PixelRect r = CanvasRectInWindow(out);
        // Only the bars beside or above and below the canvas are cleared: the canvas covers
        // the rest, and a whole-window clear costs a software renderer as much as the copy.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        const SDL_FRect bars[] = {{0.0f, 0.0f, r.x, out.y},
                                  {r.x + r.width, 0.0f, out.x - r.x - r.width, out.y},
                                  {0.0f, 0.0f, out.x, r.y},
                                  {0.0f, r.y + r.height, out.x, out.y - r.y - r.height}};
        for (const SDL_FRect& bar : bars) {
            if (bar.w > 0.0f && bar.h > 0.0f) SDL_RenderFillRectF(renderer, &bar);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        const SDL_FRect to{r.x, r.y, r.width, r.height};
        SDL_RenderCopyF(renderer, canvas, nullptr, &to);
        SDL_RenderPresent(renderer);
    }
};

SdlClient::SdlClient(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlClient::~SdlClient() = default;

std::unique_ptr<SdlClient> SdlClient::Open(std::ostream& err, const std::string& title) {
    if (!HasDisplay()) {
        err << NoDisplayMessage();
        return nullptr;
    }
    std::string fontError;
    const std::optional<FontPaths> fonts = FindFonts(fontError);
    if (!fonts) {
        err << fontError;
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // With the software renderer, the window's pixels go straight to the display; a GL
    // context only to show them would cost more than drawing the frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err << "ashgrove play: cannot open the display: " << SDL_GetError() << "\n";
        SDL_Quit();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    int width = 0, height = 0;
    InitialWindowSize(width, height);
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl->window) {
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_TARGETTEXTURE);
    }
    if (impl->renderer) {
        impl->canvas = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, kCanvasW, kCanvasH);
    }
    if (!impl->canvas) {
        err << "ashgrove play: cannot open a window: " << SDL_GetError() << "\n";
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0 && info.name &&
        std::string(info.name) == "software") {
        // Smooth scaling of the whole canvas costs a software renderer more than a frame.
        SDL_SetTextureScaleMode(impl->canvas, SDL_ScaleModeNearest);
    }
    if (TTF_Init() != 0) {
        err << "ashgrove play: cannot start the font library: " << TTF_GetError() << "\n";
        return nullptr;
    }
    impl->ttf = true;
    impl->emojiFont = TTF_OpenFont(fonts->emoji.c_str(), kEmojiFontSize);
    if (!impl->emojiFont) {
        err << "ashgrove play: cannot read the font " << fonts->emoji << ": " << TTF_GetError()
            << "; reinstall the Debian package fonts-noto-color-emoji\n";
        return nullptr;
    }
    // Finger movement is not used; left on, it would wake an idle client. The mouse's moves
    // light the button under it.
    SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
    impl->scene = std::make_unique<SceneRenderer>(impl->renderer, impl->emojiFont, fonts->text);
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlClient>(new SdlClient(std::move(impl)));
}

ClientEvents SdlClient::Poll(Engine& engine) {
    ClientEvents events;
    Impl& m = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) m.pointer.reset();
                m.repaint = true;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    m.pointer = WindowToCanvas(
                        {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                        m.WindowSize());
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                m.repaint = true;
                m.scene->ForgetLayer();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive below as fingers; their copies as mouse clicks are dropped.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    events.taps += m.Tap(engine, static_cast<float>(e.button.x),
                                         static_cast<float>(e.button.y));
                }
                break;
            case SDL_FINGERDOWN: {
                const Vec2 size = m.WindowSize();
                events.taps += m.Tap(engine, e.tfinger.x * size.x, e.tfinger.y * size.y);
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    engine.input.PressBack();
                    ++events.backPresses;
                } else if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
                    events.screenshot = true;
                }
                break;
            default:
                break;
        }
    }
    engine.screenSize = m.OutputSize();
    return events;
}

void SdlClient::SetTapHandler(std::function<void(Vec2)> handler) {
    impl_->tapHandler = std::move(handler);
}

bool SdlClient::Click(Vec2 canvasPoint) {
    const Vec2 at = CanvasToWindow(canvasPoint, impl_->WindowSize());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(impl_->window);
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(std::lround(at.x));
    e.button.y = static_cast<int>(std::lround(at.y));
    return SDL_PushEvent(&e) == 1;
}

bool SdlClient::Render(Engine& engine, bool force) {
    Impl& m = *impl_;
    const std::vector<DrawItem> items = BuildDrawList(engine.Root());
    std::vector<DrawnItem> summary = SummarizeDrawList(items);
    // The lit button counts as a change of its picture, so that lighting and unlighting draw.
    Node* hovered = m.HoveredButton(engine);
    m.hovered = hovered ? NodeRef(*hovered) : NodeRef();
    for (std::size_t i = 0; hovered && i < items.size(); ++i) {
        if (items[i].node == hovered) summary[i].key ^= kLitKey;
    }
    m.scene->SetLit(hovered);
    const DrawChange change =
        m.drawnOnce ? CompareDrawLists(m.drawn, summary, kDriftPixels) : DrawChange::live;
    m.animating = change == DrawChange::decoration ||
                  std::any_of(summary.begin(), summary.end(),
                              [](const DrawnItem& d) { return d.loopingSparks; });
    const double now = Seconds();
    const bool bolts = m.bolts.Pending() || m.boltsShown;
    if (!force && change != DrawChange::live && !m.repaint && !bolts) {
        if (change == DrawChange::none || now - m.lastDraw < kDecorationFrameSeconds) return false;
    }
    m.lastDraw = now;
    SDL_SetRenderTarget(m.renderer, m.canvas);
    m.scene->Draw(items, summary);
    const auto paths = m.bolts.TakePaths();
    m.scene->DrawBolts(paths);
    m.boltsShown = !paths.empty();
    m.Present();
    m.drawn = std::move(summary);
    m.drawnOnce = true;
    m.repaint = false;
    return true;
}

bool SdlClient::Animating() const {
    return impl_->animating;
}

int SdlClient::MillisecondsToNextDecoration() const {
    const double left = impl_->lastDraw + kDecorationFrameSeconds - Seconds();
    return left > 0.0 ? static_cast<int>(std::ceil(left * 1000.0)) : 0;
}

bool SdlClient::Screenshot(const std::string& path, std::string& error) {
    Impl& m = *impl_;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kCanvasW) * kCanvasH * 4);
    SDL_SetRenderTarget(m.renderer, m.canvas);
    const int read = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                          pixels.data(), kCanvasW * 4);
    SDL_SetRenderTarget(m.renderer, nullptr);
    if (read != 0) {
        error = std::string("cannot read the canvas: ") + SDL_GetError();
        return false;
    }
    // The canvas is opaque; blending may leave stray alpha that a viewer would show.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return WritePngFile(path, kCanvasW, kCanvasH, pixels, error);
}

void SdlClient::WaitForEvent(int milliseconds) {
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

double SdlClient::Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

BoltEffect& SdlClient::Bolts() {
    return impl_->bolts;
}

Vec2 SdlClient::WindowSize() const {
    return impl_->WindowSize();
}

std::size_t SdlClient::CachedTextures() const {
    return impl_->scene->CachedTextures();
}

}  // namespace ashgrove
