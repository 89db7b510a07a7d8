#pragma once
// The desktop client's window: a resizable SDL2 window showing the 540 x 960 canvas
// letterboxed, the scene drawn each frame that changed, mouse and touch as taps on the canvas,
// Escape as the back key, F12 and script screenshots as PNG files of the canvas. No SDL type
// shows here, so the game's code never sees SDL's headers.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/vector_math.h"

namespace ashgrove {

class BoltEffect;
class Engine;

// True when a display server is named (DISPLAY or WAYLAND_DISPLAY is set and not empty).
bool HasDisplay();
// What `ashgrove play` says without one, with the xvfb-run line that runs it anyway.
std::string NoDisplayMessage();

struct ClientEvents {
    bool quit = false;        // the window was closed
    bool screenshot = false;  // F12
    int taps = 0;             // taps handed to the engine (or to the tap handler)
    int backPresses = 0;      // Escape or the system back key
};

class SdlClient {
  public:
    // Null after writing why to `err`: no display, a missing font, no window.
    static std::unique_ptr<SdlClient> Open(std::ostream& err,
                                           const std::string& title = "Ashgrove");
    ~SdlClient();
    SdlClient(const SdlClient&) = delete;
    SdlClient& operator=(const SdlClient&) = delete;

    // Hands the window's pending events to the engine: taps through the letterbox, the back
    // key; keeps the screen size current.
    ClientEvents Poll(Engine& engine);
    // Taps go to `handler` (a canvas point) instead of straight to the engine's input, so that
    // the caller can see where each one lands; an empty handler restores the default.
    void SetTapHandler(std::function<void(Vec2 canvasPoint)> handler);
    // Queues a left click of the mouse over a canvas point, as the pointer would make it; the
    // next Poll hands it on like any other.
    bool Click(Vec2 canvasPoint);
    // Draws the scene onto the canvas and shows it, unless nothing drawn changed since the
    // last frame and the window needs no repaint (then false). `force` always draws.
    bool Render(Engine& engine, bool force = false);
    // True while decoration moves by itself (a looping effect plays, something drifts slowly)
    // and nothing else changed: its frames come at a lower rate.
    bool Animating() const;
    // While only decoration moves, how long until its next frame is due (0: now).
    int MillisecondsToNextDecoration() const;
    // Writes the canvas as last drawn as a PNG file.
    bool Screenshot(const std::string& path, std::string& error);
    // Sleeps until an event arrives or `milliseconds` pass.
    void WaitForEvent(int milliseconds);
    // The lightning effect this window draws: each trigger shows one bolt in the next frame.
    BoltEffect& Bolts();
    // The window's size in the units of mouse positions.
    Vec2 WindowSize() const;
    // A steady clock in seconds.
    static double Seconds();
    std::size_t CachedTextures() const;

  private:
    struct Impl;
    explicit SdlClient(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ashgrove
