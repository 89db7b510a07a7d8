/*
 * Builds the options window and binds its two switches to the Toggle members of the Options
 * object. That object hangs on the window's root node, so the button callbacks can refer to it
 * while the window exists. The rows must be built before the stored flags are shown, because each
 * row gives its toggle the label to write to.
 */
#include "ui/scenes/options_layout.h"

#include "core/globals.h"
#include "platform/engine.h"
#include "ui/motion/menu_window.h"
#include "ui/options.h"
#include "ui/scenes/menu_widgets.h"
#include "ui/scenes/scene_object.h"

namespace ashgrove {
namespace {

// One row: the switch's name on the left, the on/off button on the right.
void AddSwitchRow(Node& panel, const std::string& name, float y, const std::string& caption,
                  Toggle& toggle) {
    AddFittedLabel(panel, name + "Label", {-60.0f, y, 0.0f}, {240.0f, 50.0f}, caption, 24);
    // "On" is only the first caption and the one the font is fitted to; ShowState is called later,
    // once the stored flag is known.
    Node& button = AddMenuButton(panel, name, {130.0f, y, 0.0f}, {110.0f, 60.0f}, "On", 24,
                                 [&toggle] { toggle.Click(); });
    // Child 0 is the caption that AddMenuButton puts on the button; a child placed ahead of it
    // would break this link.
    toggle.label = *button.Child(0);
}

}  // namespace

Options& BuildOptionsWindow(Engine& engine, Node& parent) {
    MenuWindowNodes w = AddMenuWindow(engine, parent, "OptionsWindow", {420.0f, 400.0f});
    auto& options = AttachObject<Options>(engine, *w.root);
    options.menuWindow = w.window;
    Node& panel = *w.panel;
    AddFittedLabel(panel, "Title", {0.0f, 140.0f, 0.0f}, {300.0f, 56.0f}, "Options", 32);
    AddSwitchRow(panel, "Sounds", 40.0f, "Sound effects", options.soundsToggle);
    AddSwitchRow(panel, "Music", -50.0f, "Music", options.musicToggle);
    Node& close = AddMenuButton(panel, "Close", {0.0f, -140.0f, 0.0f}, {200.0f, 64.0f}, "Close", 26,
                                [&options] { options.Hide(); });
    // The switches start as the stored flags, without reporting a change.
    options.soundsToggle.isOn = Globals::playerStats.sounds;
    options.musicToggle.isOn = Globals::playerStats.music;
    options.soundsToggle.ShowState();
    options.musicToggle.ShowState();
    w.window->closeButton = close;
    w.window->Awake();
    return options;
}

}  // namespace ashgrove
