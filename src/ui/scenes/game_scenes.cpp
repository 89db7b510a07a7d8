#include "ui/scenes/game_scenes.h"

#include "core/content.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "core/loading.h"
#include "core/object_links.h"
#include "core/title_screen.h"
#include "platform/engine.h"
#include "ui/localization.h"
#include "ui/main_menu.h"
#include "ui/motion/fades.h"
#include "ui/motion/moves.h"
#include "ui/scenes/scene_object.h"

namespace ashgrove {
namespace {

constexpr float kHalfW = kCanvasWidth / 2;
constexpr float kHalfH = kCanvasHeight / 2;

Node& AddPanel(Node& parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& sprite,
               Color color = Color::White()) {
    Node& n = parent.AddChild(name);
    n.localPosition = pos;
    n.size = size;
    Image& image = n.AddImage();
    image.sprite = sprite;
    image.color = color;
    return n;
}

Node& AddLabel(Node& parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& text,
               int fontSize) {
    Node& n = parent.AddChild(name);
    n.localPosition = pos;
    n.size = size;
    Text& t = n.AddText();
    t.text = text;
    t.fontSize = fontSize;
    return n;
}

Node& AddButton(Node& parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& caption,
                std::function<void()> onClick) {
    Node& n = AddPanel(parent, name, pos, size, "button");
    n.AddButton().onClick = std::move(onClick);
    AddLabel(n, "Label", {}, size, caption, 22);
    return n;
}

Fader& AddFader(Engine& engine, Node& parent, const std::string& name) {
    Node& n = AddPanel(parent, name, {}, {kCanvasWidth, kCanvasHeight}, "", Color::Black());
    n.AddImage().raycastTarget = true;
    return n.AddBehaviour<Fader>(engine);
}

// A button of the menu that slides in from below the screen.
MenuMoveTo& AddSlidingButton(Engine& engine, Node& parent, const std::string& name, Vec3 onScreen,
                             const std::string& caption, std::function<void()> onClick) {
    Node& n = AddButton(parent, name, onScreen, {150, 56}, caption, std::move(onClick));
    MenuMoveTo& slide = n.AddBehaviour<MenuMoveTo>(engine);
    slide.onScreenPos = onScreen;
    slide.offScreenPos = {onScreen.x, -kHalfH - 60, 0};
    slide.duration = 0.35f;
    slide.DeactivateOnFinish = true;
    n.localPosition = slide.offScreenPos;
    n.SetActive(false);
    return slide;
}

// Labels that follow a balance: they are written only when the value changes.
void FollowValue(Engine& engine, Node& label, std::function<int()> value) {
    label.AddBehaviour<UpdateHook>(engine, [&label, value, last = -1, first = true](float) mutable {
        const int v = value();
        if (!first && v == last) return;
        first = false;
        last = v;
        label.AddText().text = Helpers::NumberToString(v);
    });
}

void BuildTitleScreen(Engine& engine, Node& root, Fader& allScreenFader, GameManager& manager) {
    Node& screen = AddPanel(root, "TitleScreen", {}, {kCanvasWidth, kCanvasHeight}, "title_background");
    screen.tag = "window";
    Node& image = AddPanel(screen, "Image", {0, 120, 0}, {460, 460}, "title_spring");
    auto& init = AttachObject<GameInitialization>(engine, screen);
    init.TitleScreenIm = image;
    init.TitleScreenSprites = {"title_spring", "title_summer", "title_autumn", "title_winter"};
    Node& effects = screen.AddChild("SeasonEffects");
    for (const char* season : {"Spring", "Summer", "Autumn", "Winter"}) {
        Node& effect = effects.AddChild(season);
        effect.AddParticles().looping = true;
        effect.SetActive(false);
        init.SeasonEffect.push_back(effect);
    }
    manager.GameInitialization = &init;

    AddLabel(screen, "Name", {0, 380, 0}, {500, 80}, "Ashgrove", 56);
    AddLabel(screen, "Caption", {0, -300, 0}, {500, 40}, "Tap to start", 26);
    auto& title = AttachObject<TitleScreen>(engine, screen, screen, allScreenFader);
    for (float x : {-170.0f, 170.0f}) {
        Node& embers = screen.AddChild(x < 0 ? "EmbersLeft" : "EmbersRight");
        embers.localPosition = {x, -40, 0};
        embers.AddParticles().looping = true;
        title.devilEffects.push_back(embers);
    }
    Node& button = screen.AddChild("Button");
    button.size = {kCanvasWidth, kCanvasHeight};
    button.AddImage().color = Color::Clear();
    button.AddButton().onClick = [&title] { title.HideTitleScreen(); };
    title.Start();
}

void BuildMainMenu(Engine& engine, Node& root, const GameSceneSetup& setup, GameManager& manager) {
    Node& window = root.AddChild("MainMenu");
    window.tag = "window";
    window.size = {kCanvasWidth, kCanvasHeight};
    auto& menu = AttachObject<MainMenu>(engine, window, window);
    if (setup.content) {
        for (const MenuArea& area : setup.content->menuAreas) menu.menuAreas.push_back(&area);
    }
    AddPanel(window, "World", {}, {kCanvasWidth, kCanvasHeight}, "menu_world");
    menu.titleScreen = AddLabel(window, "TitleArt", {0, 360, 0}, {500, 80}, "Ashgrove", 48);
    menu.playButton = AddButton(window, "Play", {0, -120, 0}, {220, 72}, "Play", [] {
        // Until the dungeon list is part of the game, Play enters the next unfinished dungeon.
        if (GameManager::instance) {
            Globals::infiniteDungeon = false;
            GameManager::instance->StartGame(Globals::playerStats.finishedDungeon + 1);
        }
    });
    Node& snow = window.AddChild("Snow");
    snow.AddParticles().looping = true;
    snow.particles()->Play();
    menu.snowPS = snow;

    Node& valuables = AddPanel(window, "Valuables", {0, kHalfH - 40, 0}, {520, 60}, "panel");
    Node& gold = AddLabel(valuables, "Gold", {-120, 0, 0}, {200, 40}, "", 24);
    Node& gems = AddLabel(valuables, "Gems", {120, 0, 0}, {200, 40}, "", 24);
    FollowValue(engine, gold, [] { return Globals::playerStats.gold; });
    FollowValue(engine, gems, [] {
        const auto& g = Globals::playerStats.gems;
        return g.empty() ? 0 : g[0];
    });
    if (ObjectLinks::instance) {
        ObjectLinks::instance->goldIconsText.push_back(gold);
        ObjectLinks::instance->gemsIconsText.push_back(gems);
    }
    MenuMoveTo& valuablesSlide = valuables.AddBehaviour<MenuMoveTo>(engine);
    valuablesSlide.onScreenPos = valuables.localPosition;
    valuablesSlide.offScreenPos = {0, kHalfH + 60, 0};
    valuablesSlide.duration = 0.35f;
    menu.ValuablesButton = &valuablesSlide;

    Node& buttons = window.AddChild("MenuButtons");
    const float y = -kHalfH + 70;
    menu.MenuButtons.push_back(&AddSlidingButton(engine, buttons, "Facebook", {-175, y, 0}, "Facebook",
                                                 [&manager] { manager.OpenFacebook(); }));
    menu.MenuButtons.push_back(&AddSlidingButton(engine, buttons, "Twitter", {0, y, 0}, "Twitter",
                                                 [&manager] { manager.OpenTwitter(); }));
    menu.MenuButtons.push_back(&AddSlidingButton(engine, buttons, "Rate", {175, y, 0}, "Rate us",
                                                 [&manager] { manager.OpenGooglePlay(); }));
}

}  // namespace

Node& BuildImmortals(Engine& engine) {
    if (Node* existing = engine.Root().Find("Immortals")) return *existing;
    Node& group = engine.Root().AddChild("Immortals");
    Node& music = group.AddChild("Music");
    music.tag = "MusicAudioSource";
    return group;
}

void BuildLoadingScene(Engine& engine, Node& sceneRoot, const GameSceneSetup& setup) {
    LocalisationInit::Init();
    BuildImmortals(engine);
    Node& screen = AddPanel(sceneRoot, "LoadingScreen", {}, {kCanvasWidth, kCanvasHeight}, "loading_background");
    screen.tag = "window";
    AddLabel(screen, "Name", {0, 200, 0}, {500, 80}, "Ashgrove", 56);
    AddPanel(screen, "BarFrame", {0, -300, 0}, {408, 32}, "bar_frame");
    Node& bar = AddPanel(screen, "ProgressBar", {0, -300, 0}, {400, 24}, "bar_fill");
    bar.image()->fillAmount = 0.0f;
    Node& info = AddLabel(screen, "Info", {0, -380, 0}, {500, 90}, "", 18);
    Fader& fader = AddFader(engine, screen, "Fader");
    LoadingProgress& progress = bar.AddBehaviour<LoadingProgress>(engine, bar);
    Loading& loading = screen.AddBehaviour<Loading>(engine, fader, progress, info);
    loading.loadSave = setup.loadSave;
}

void BuildGameScene(Engine& engine, Node& sceneRoot, const GameSceneSetup& setup) {
    LocalisationInit::Init();
    auto& links = AttachObject<ObjectLinks>(engine, sceneRoot);
    if (const Content* c = setup.content) {
        links.goldInAps = c->shop.goldInAps;
        links.gemsInAps = c->shop.gemsInAps;
        links.goldTreasure = c->goldTreasure;
        links.goldManyTreasure = c->goldManyTreasure;
        links.gemTreasure = c->gemTreasure;
        links.bonesSprites = c->bonesSprites;
        links.treasureCrates = c->treasureCrates;
    }

    GameManager& manager = sceneRoot.AddBehaviour<GameManager>(engine);
    manager.links = setup.links;
    manager.urlOpener = setup.urlOpener;
    manager.loadSave = setup.loadSave;
    manager.flushStore = setup.flushStore;
    manager.immortalsTemplate = [&engine] { return &BuildImmortals(engine); };
    if (Node* existing = engine.Root().Find("Immortals")) manager.immortals = existing;

    BuildMainMenu(engine, sceneRoot, setup, manager);
    Fader& gameFader = AddFader(engine, sceneRoot, "GameFader");
    Fader& allScreenFader = AddFader(engine, sceneRoot, "AllScreenFader");
    manager.gameFader = &gameFader;
    manager.allScreenFader = &allScreenFader;
    BuildTitleScreen(engine, sceneRoot, allScreenFader, manager);
    // The all-screen fader stays on top of everything, the title screen included.
    allScreenFader.node()->SetAsLastSibling();
    if (setup.wireSlots) setup.wireSlots(sceneRoot, manager);
}

}  // namespace ashgrove
