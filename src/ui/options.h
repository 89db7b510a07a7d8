#pragma once
// The options window: two on/off switches for sound effects and music. Setting a switch to
// the stored flag (as opening the window does) is silent; only a real change plays the tap
// sound and saves.
#include <functional>
#include <string>

#include "platform/node.h"

namespace ashgrove {

class MenuWindow;

// An on/off switch. Like any switch it reports a change of its value, whoever made it.
class Toggle {
  public:
    bool isOn = true;
    std::function<void(bool)> onValueChanged;
    NodeRef label;  // shows onText or offText
    std::string onText = "On";
    std::string offText = "Off";

    void SetIsOn(bool value);
    // A tap on the switch.
    void Click() { SetIsOn(!isOn); }
    void ShowState();
};

class Options {
  public:
    static inline Options* instance = nullptr;

    Options();
    ~Options();
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    // The options button: sets the switches, then shows the window.
    void Show();
    void Hide();
    void Showing();
    void Hiding() {}
    void ToggleSounds();
    void ToggleMusic();

    Toggle soundsToggle;
    Toggle musicToggle;
    MenuWindow* menuWindow = nullptr;

    // Empty hooks use the game's sound manager and save store.
    std::function<void()> playTapSound;
    std::function<void()> saveOptions;
    std::function<void(bool on)> musicSwitched;
};

}  // namespace ashgrove
