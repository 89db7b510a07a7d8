/*
 * Keeps two switches in step with the stored sound and music flags. A tap goes from Click through
 * SetIsOn to onValueChanged and on to ToggleSounds or ToggleMusic, which compares the switch with
 * the flag, plays the tap, stores the flag and saves. Showing takes the same path from flag to
 * switch; there both already agree when the handler runs, so it returns early.
 */
#include "ui/options.h"

#include "core/globals.h"
#include "persistence/load_save.h"
#include "ui/motion/menu_window.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

void Toggle::ShowState() {
    if (Node* n = label.get()) n->AddText().text = isOn ? onText : offText;
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    isOn = value;
    ShowState();
    if (onValueChanged) onValueChanged(isOn);
}

Options::Options() {
    instance = this;
    soundsToggle.onValueChanged = [this](bool) { ToggleSounds(); };
    musicToggle.onValueChanged = [this](bool) { ToggleMusic(); };
}

Options::~Options() {
    if (instance == this) instance = nullptr;
}

void Options::Show() {
    Showing();
    if (menuWindow != nullptr) menuWindow->Show();
}

void Options::Hide() {
    if (menuWindow != nullptr) menuWindow->Hide();
    Hiding();
}

void Options::Showing() {
    const PlayerStats& stats = Globals::playerStats;
    if (soundsToggle.isOn != stats.sounds) soundsToggle.SetIsOn(stats.sounds);
    if (musicToggle.isOn != stats.music) musicToggle.SetIsOn(stats.music);
    // SetIsOn writes the label only on a change, so a switch that already agrees with its flag
    // needs this to show its text.
    soundsToggle.ShowState();
    musicToggle.ShowState();
}

namespace {

void TapSound(const std::function<void()>& hook) {
    if (hook) {
        hook();
    } else if (SoundManager::instance != nullptr) {
        SoundManager::instance->PlayUITapSound();
    }
}

void Save(const std::function<void()>& hook) {
    if (hook) {
        hook();
    } else {
        LoadSave::SaveOptions(true);
    }
}

}  // namespace

void Options::ToggleSounds() {
    bool& sounds = Globals::playerStats.sounds;
    if (soundsToggle.isOn == sounds) return;
    // The tap is asked for while the flag still has its old value; the save comes after the flag
    // is set, so that it sees the new one.
    TapSound(playTapSound);
    sounds = soundsToggle.isOn;
    Save(saveOptions);
}

void Options::ToggleMusic() {
    bool& music = Globals::playerStats.music;
    if (musicToggle.isOn == music) return;
    TapSound(playTapSound);
    music = musicToggle.isOn;
    Save(saveOptions);
    // Switching music off must silence the track that is playing, and on must start one.
    if (musicSwitched) {
        musicSwitched(music);
    } else if (SoundManager* sound = SoundManager::instance) {
        if (music) {
            sound->PlayMusic();
        } else {
            sound->StopMusic();
        }
    }
}

}  // namespace ashgrove
