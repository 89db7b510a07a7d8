// The real window, in this process, on a virtual display: taps from the mouse and touches
// through the letterbox, Escape as the back key, F12, closing, drawing only what changed, and
// screenshots that show the scene. The outer test runs the inner ones under xvfb-run.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bolt_effect.h"
#include "platform/engine.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_client.h"
#include "png_reader.h"

namespace ashgrove {
namespace {

TEST(Window, TheWindowTestsPassOnAVirtualDisplay) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is missing (Debian package xvfb)";
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // A display number of its own (see the end-to-end test), then the inner tests.
    const std::string command =
        "xvfb-run -a -n " + std::to_string(100 + getpid() % 800) +
        " env ASAN_OPTIONS=detect_leaks=0 SDL_RENDER_DRIVER=software " + self +
        " --gtest_also_run_disabled_tests --gtest_filter='WindowInside.*' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 8 tests"), std::string::npos) << out;
}

// Runs only inside the test above (disabled tests stay out of a plain run).
class WindowInside : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ostringstream err;
        client = SdlClient::Open(err);
        ASSERT_NE(client, nullptr) << err.str();
        client->Poll(engine);
        Node& button = engine.Root().AddChild("Button");
        button.localPosition = {100, 200, 0};
        button.size = {80, 80};
        button.AddImage().sprite = "button";
        button.AddButton().onClick = [this] { ++clicks; };
    }
    // The window pixel that shows a canvas point.
    Vec2 PixelOf(Vec2 canvas) const {
        const PixelRect r = CanvasRectInWindow(client->WindowSize());
        return {r.x + (canvas.x / kCanvasWidth + 0.5f) * r.width,
                r.y + (0.5f - canvas.y / kCanvasHeight) * r.height};
    }
    void PushClick(Vec2 pixel, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = static_cast<int>(pixel.x);
        e.button.y = static_cast<int>(pixel.y);
        SDL_PushEvent(&e);
    }
    void PushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    Engine engine;
    std::unique_ptr<SdlClient> client;
    int clicks = 0;
};

TEST_F(WindowInside, DISABLED_MouseAndTouchTapTheCanvasOnce) {
    PushClick(PixelOf({100, 200}));
    EXPECT_EQ(client->Poll(engine).taps, 1);
    EXPECT_EQ(clicks, 1);
    PushClick(PixelOf({-100, -200}));  // beside the button: a tap that hits nothing
    client->Poll(engine);
    EXPECT_EQ(clicks, 1);
    // A touch counts as a finger; its copy as a mouse click does not count again.
    const Vec2 size = client->WindowSize();
    const Vec2 p = PixelOf({100, 200});
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = p.x / size.x;
    finger.tfinger.y = p.y / size.y;
    SDL_PushEvent(&finger);
    PushClick(p, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(client->Poll(engine).taps, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WindowInside, DISABLED_EscapeIsTheBackKeyF12AScreenshotAndClosingQuits) {
    PushKey(SDLK_ESCAPE);
    ClientEvents events = client->Poll(engine);
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(engine.input.BackPressedThisFrame());
    EXPECT_FALSE(events.screenshot);
    PushKey(SDLK_F12);
    events = client->Poll(engine);
    EXPECT_TRUE(events.screenshot);
    EXPECT_FALSE(events.quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(client->Poll(engine).quit);
}

TEST_F(WindowInside, DISABLED_OnlyFramesThatChangedAreDrawn) {
    EXPECT_TRUE(client->Render(engine, true));
    EXPECT_FALSE(client->Render(engine));
    Node& label = engine.Root().AddChild("Label");
    label.size = {200, 40};
    label.AddText().text = "<color=#FF0>50</color> gold";
    EXPECT_TRUE(client->Render(engine));
    EXPECT_FALSE(client->Render(engine));
    Particles& sparks = engine.Root().AddChild("Sparks").AddParticles();
    sparks.looping = true;
    sparks.Play();
    EXPECT_TRUE(client->Render(engine));
    EXPECT_TRUE(client->Animating());  // moving sparks keep the frames coming
    sparks.Stop();
    EXPECT_TRUE(client->Render(engine));
    EXPECT_FALSE(client->Render(engine));
}

TEST_F(WindowInside, DISABLED_AScreenshotShowsShapesGlyphsAndTexts) {
    Node& fade = engine.Root().AddChild("Fade");
    fade.size = {kCanvasWidth, kCanvasHeight};
    fade.AddImage().color = {0.0f, 0.0f, 1.0f, 1.0f};
    Node& monster = engine.Root().AddChild("Monster");
    monster.localPosition = {0, -200, 0};
    monster.size = {200, 200};
    monster.AddImage().sprite = "dragon_whelp";
    Node& text = engine.Root().AddChild("Text");
    text.localPosition = {0, 300, 0};
    text.size = {400, 100};
    text.AddText().text = "<color=#F00>RED</color>\nWHITE";
    text.text()->fontSize = 60;

    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("ashgrove-window-" + std::to_string(getpid()) + ".png");
    std::string error;
    client->Render(engine, true);
    ASSERT_TRUE(client->Screenshot(path.string(), error)) << error;
    const auto pic = test::ReadStoredPng(path.string(), error);
    std::filesystem::remove(path);
    ASSERT_TRUE(pic) << error;
    auto pixel = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 540 + x) * 4;
        return std::array<int, 3>{pic->rgba[i], pic->rgba[i + 1], pic->rgba[i + 2]};
    };
    EXPECT_EQ(pixel(5, 5), (std::array<int, 3>{0, 0, 255}));  // the fade fills the canvas
    // Canvas (0, -200) is pixel (270, 680): the glyph brings colours that are not the fade's.
    int other = 0, reddish = 0, whitish = 0;
    for (int y = 600; y < 760; ++y) {
        for (int x = 190; x < 350; ++x) other += pixel(x, y) != std::array<int, 3>{0, 0, 255};
    }
    // Canvas y = 300 is pixel row 180: red letters on the first line, white on the second.
    for (int y = 130; y < 230; ++y) {
        for (int x = 70; x < 470; ++x) {
            const auto c = pixel(x, y);
            reddish += c[0] > 200 && c[1] < 60 && c[2] < 60;
            whitish += c[0] > 200 && c[1] > 200 && c[2] > 200;
        }
    }
    EXPECT_GT(other, 2000);
    EXPECT_GT(reddish, 100);
    EXPECT_GT(whitish, 100);
}

// A full-canvas backdrop hides what lies under it only when it is opaque: drawing starts at
// the last opaque one, and a translucent one keeps the button below showing through.
TEST_F(WindowInside, DISABLED_OnlyAnOpaqueBackdropHidesWhatIsBehindIt) {
    Node& back = engine.Root().AddChild("Backdrop");
    back.size = {kCanvasWidth, kCanvasHeight};
    back.AddImage().color = {0.0f, 0.0f, 0.0f, 0.5f};
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("ashgrove-backdrop-" + std::to_string(getpid()) + ".png");
    // Canvas (100, 200), the button's centre, is pixel (370, 280).
    auto buttonPixel = [&] {
        std::string error;
        client->Render(engine, true);
        EXPECT_TRUE(client->Screenshot(path.string(), error)) << error;
        const auto pic = test::ReadStoredPng(path.string(), error);
        std::filesystem::remove(path);
        const std::size_t i = (static_cast<std::size_t>(280) * 540 + 370) * 4;
        return pic ? std::array<int, 3>{pic->rgba[i], pic->rgba[i + 1], pic->rgba[i + 2]}
                   : std::array<int, 3>{-1, -1, -1};
    };
    const std::array<int, 3> dimmed = buttonPixel();
    EXPECT_GT(dimmed[0], 30);  // the brown button, half dark
    back.image()->color = {0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(buttonPixel(), (std::array<int, 3>{0, 0, 0}));
}

// Frames drawn over the layer of still items look exactly as frames drawn in full, and a
// change among the layered items shows in the next frame.
TEST_F(WindowInside, DISABLED_TheLayerOfStillItemsNeverShowsAStaleFrame) {
    for (int i = 0; i < 5; ++i) {
        Node& tile = engine.Root().AddChild("Tile" + std::to_string(i));
        tile.localPosition = {-200.0f + 100.0f * static_cast<float>(i), -100, 0};
        tile.size = {96, 96};
        tile.AddImage().sprite = "ashgrove_woods_spring_tile_1";
    }
    Node& hero = engine.Root().AddChild("Hero");
    hero.size = {90, 90};
    hero.AddImage().sprite = "hero1";
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("ashgrove-layer-" + std::to_string(getpid()) + ".png");
    auto picture = [&] {
        std::string error;
        client->Render(engine, true);
        EXPECT_TRUE(client->Screenshot(path.string(), error)) << error;
        auto pic = test::ReadStoredPng(path.string(), error);
        std::filesystem::remove(path);
        return pic ? pic->rgba : std::vector<std::uint8_t>{};
    };
    const std::vector<std::uint8_t> full = picture();
    ASSERT_FALSE(full.empty());
    for (int i = 0; i < 4; ++i) {
        hero.localPosition.x = static_cast<float>(i % 2);  // the hero keeps moving
        picture();
    }
    hero.localPosition.x = 0.0f;
    EXPECT_TRUE(picture() == full);  // over the layer, the same pixels
    engine.Root().Find("Tile3")->image()->sprite = "ashgrove_woods_floor_1";
    const std::vector<std::uint8_t> uncovered = picture();
    EXPECT_FALSE(uncovered == full);  // the changed tile shows at once
    engine.Root().Find("Tile3")->image()->sprite = "ashgrove_woods_spring_tile_1";
    EXPECT_TRUE(picture() == full);
}

// The mouse over a button that takes taps lights it; a blocker or the mouse moving away leaves
// it as it was, and a switched-off button is drawn darker, in its disabled colour, and never
// lit. Nothing of the scene changes for it.
TEST_F(WindowInside, DISABLED_AUsableButtonUnderTheMouseIsDrawnLit) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("ashgrove-hover-" + std::to_string(getpid()) + ".png");
    // Canvas (100, 200), the button's centre, is pixel (370, 280).
    auto buttonPixel = [&] {
        client->Poll(engine);
        std::string error;
        client->Render(engine);
        EXPECT_TRUE(client->Screenshot(path.string(), error)) << error;
        const auto pic = test::ReadStoredPng(path.string(), error);
        std::filesystem::remove(path);
        const std::size_t i = (static_cast<std::size_t>(280) * 540 + 370) * 4;
        return pic ? pic->rgba[i] + pic->rgba[i + 1] + pic->rgba[i + 2] : -1;
    };
    auto moveTo = [&](Vec2 canvas) {
        const Vec2 pixel = PixelOf(canvas);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(pixel.x);
        e.motion.y = static_cast<int>(pixel.y);
        SDL_PushEvent(&e);
    };
    client->Render(engine, true);
    const int plain = buttonPixel();
    moveTo({100, 200});
    const int lit = buttonPixel();
    EXPECT_GT(lit, plain + 30);
    Button& button = *engine.Root().Find("Button")->button();
    button.interactable = false;
    EXPECT_LT(buttonPixel(), plain);
    button.interactable = true;
    EXPECT_EQ(buttonPixel(), lit);
    Node& blocker = engine.Root().AddChild("Blocker");
    engine.input.AddBlocker(blocker);
    EXPECT_EQ(buttonPixel(), plain);
    engine.input.RemoveBlocker(blocker);
    moveTo({-200, -300});
    EXPECT_EQ(buttonPixel(), plain);
    EXPECT_EQ(button.visualState, SelectionState::normal);
    EXPECT_EQ(clicks, 0);
}

TEST_F(WindowInside, DISABLED_ABoltShowsForTheFrameAfterItsTrigger) {
    Node& from = engine.Root().AddChild("From");
    from.localPosition = {-200, 0, 0};
    Node& to = engine.Root().AddChild("To");
    to.localPosition = {200, 0, 0};
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("ashgrove-bolt-" + std::to_string(getpid()) + ".png");
    // Near-white pixels around the canvas's middle row (pixel row 480).
    auto brightPixels = [&] {
        std::string error;
        EXPECT_TRUE(client->Screenshot(path.string(), error)) << error;
        const auto pic = test::ReadStoredPng(path.string(), error);
        std::filesystem::remove(path);
        int bright = 0;
        for (int y = 400; y < 560 && pic; ++y) {
            for (int x = 100; x < 440; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * 540 + x) * 4;
                bright += pic->rgba[i] > 220 && pic->rgba[i + 1] > 220 && pic->rgba[i + 2] > 220;
            }
        }
        return bright;
    };
    EXPECT_TRUE(client->Render(engine, true));
    client->Bolts().Trigger(&from, &to);
    EXPECT_TRUE(client->Render(engine));
    EXPECT_GT(brightPixels(), 300);
    EXPECT_TRUE(client->Render(engine));  // the frame after clears it
    EXPECT_EQ(brightPixels(), 0);
    EXPECT_FALSE(client->Render(engine));
}

}  // namespace
}  // namespace ashgrove
