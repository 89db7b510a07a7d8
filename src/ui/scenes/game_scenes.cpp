/*
 * Builds the node trees of the loading scene and the game scene and connects the game manager to
 * them. Both builders start the localisation before they create a node. BuildGameScene then works
 * in a fixed order: the object registry, the game manager, the main menu, the faders, the title
 * screen, the optional sound manager, and last the caller's own wiring, so each step finds what it
 * refers to. The persistent group sits under the engine's root instead of the scene root, and both
 * the loading scene and the manager's template get it through BuildImmortals.
 */
#include "ui/scenes/game_scenes.h"

#include "core/content.h"
#include "core/loading.h"
#include "core/object_links.h"
#include "core/title_screen.h"
#include "platform/engine.h"
#include "ui/localization.h"
#include "ui/motion/fades.h"
#include "ui/scenes/main_menu_layout.h"
#include "ui/scenes/scene_object.h"
#include "ui/scenes/scene_widgets.h"
#include "ui/scenes/sound_setup.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

Fader& AddFader(Engine& engine, Node& parent, const std::string& name) {
    Node& n = AddPanel(parent, name, {}, {kCanvasWidth, kCanvasHeight}, "", Color::Black());
    // AddPanel has already put an image on this node; the call is relied on to hand that one back,
    // not to start a second.
    n.AddImage().raycastTarget = true;
    return n.AddBehaviour<Fader>(engine);
}

void BuildTitleScreen(Engine& engine, Node& root, Fader& allScreenFader, GameManager& manager) {
    Node& screen = AddPanel(root, "TitleScreen", {}, {kCanvasWidth, kCanvasHeight}, "title_background");
    screen.tag = "window";
    Node& image = AddPanel(screen, "Image", {0, 120, 0}, {460, 460}, "title_spring");
    auto& init = AttachObject<GameInitialization>(engine, screen);
    // The picture and the sprite names are set as a pair: the panel starts with the first name of
    // the list, title_spring.
    init.TitleScreenIm = image;
    init.TitleScreenSprites = {"title_spring", "title_summer", "title_autumn", "title_winter"};
    Node& effects = screen.AddChild("SeasonEffects");
    for (const char* season : {"Spring", "Summer", "Autumn", "Winter"}) {
        Node& effect = effects.AddChild(season);
        effect.AddParticles().looping = true;
        // The four season effects start hidden, and their order in SeasonEffect matches the order
        // of the sprites above, spring first.
        effect.SetActive(false);
        init.SeasonEffect.push_back(effect);
    }
    // The manager keeps a plain pointer to an object owned by the title screen's node, so it is
    // good only while that node exists.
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
    // A clear button as large as the canvas makes a tap anywhere count as a tap to start. It is
    // the last child added, so it lies over the labels and the pictures.
    Node& button = screen.AddChild("Button");
    button.size = {kCanvasWidth, kCanvasHeight};
    button.AddImage().color = Color::Clear();
    button.AddButton().onClick = [&title] { title.HideTitleScreen(); };
    // Started by hand because the wrapper made by AttachObject is disabled and forwards nothing to
    // its value. It comes after the effects and the button are in place.
    title.Start();
}

}  // namespace

Node& BuildImmortals(Engine& engine) {
    // A second call returns the group already there, so entering a scene again does not add
    // another Music node.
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
    // The bar starts empty. Its frame is 8 larger in each direction (408 x 32 around 400 x 24),
    // which leaves a rim of 4 on every side.
    bar.image()->fillAmount = 0.0f;
    Node& info = AddLabel(screen, "Info", {0, -380, 0}, {500, 90}, "", 18);
    Fader& fader = AddFader(engine, screen, "Fader");
    LoadingProgress& progress = bar.AddBehaviour<LoadingProgress>(engine, bar);
    // Built last because it takes the fader, the progress bar's behaviour and the info label as
    // arguments.
    Loading& loading = screen.AddBehaviour<Loading>(engine, fader, progress, info);
    loading.loadSave = setup.loadSave;
}

void BuildGameScene(Engine& engine, Node& sceneRoot, const GameSceneSetup& setup) {
    LocalisationInit::Init();
    // The registry has to come before the menu: BuildMainMenu adds its balance labels through
    // ObjectLinks::instance and leaves them out when there is none.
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
    // Lets the manager create the group on demand; when it already exists, the next line hands it
    // over directly.
    manager.immortalsTemplate = [&engine] { return &BuildImmortals(engine); };
    if (Node* existing = engine.Root().Find("Immortals")) manager.immortals = existing;

    BuildMainMenu(engine, sceneRoot, setup.content, manager);
    Fader& gameFader = AddFader(engine, sceneRoot, "GameFader");
    Fader& allScreenFader = AddFader(engine, sceneRoot, "AllScreenFader");
    manager.gameFader = &gameFader;
    manager.allScreenFader = &allScreenFader;
    BuildTitleScreen(engine, sceneRoot, allScreenFader, manager);
    // The all-screen fader stays on top of everything, the title screen included.
    allScreenFader.node()->SetAsLastSibling();
    // All three are needed. If one is null, the scene has no sound manager and the initSound slot
    // stays as it was.
    if (setup.audio && setup.audioTags && setup.sounds) {
        SoundManager& sound =
            BuildSoundManager(engine, sceneRoot, *setup.audio, *setup.audioTags, *setup.sounds);
        manager.slots.initSound = [&sound] { sound.Init(); };
    }
    // Runs last, so the callback sees a manager that already has its menu, faders and title
    // screen, and can add to its slots.
    if (setup.wireSlots) setup.wireSlots(sceneRoot, manager);
}

}  // namespace ashgrove
