#pragma once
// The game's one sound manager: the music (random tracks one after another while music is on)
// and one play operation per sound effect, all silent while sound effects are off.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace ashgrove {

// Sets the picture of a switch icon; the scene wires it to the icon's image.
using SpriteSetter = std::function<void(const std::string& sprite)>;

class SoundManager {
public:
    static inline SoundManager* instance = nullptr;
    static constexpr const char* musicTag = "MusicAudioSource";
    static constexpr float musicCheckInterval = 3.0f;
    static constexpr float musicVolume = 0.6f;

    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Channels placed in the scene; a missing one makes its sounds do nothing.
    AudioChannel* UIaudioSource = nullptr;
    AudioChannel* audioSourceOther1 = nullptr;
    AudioChannel* audioSourceOther2 = nullptr;
    AudioChannel* audioSourceVarPitch = nullptr;
    AudioChannel* locationEnableAudioS = nullptr;
    // Found through `channelTags` by musicTag when first needed.
    AudioChannel* musicAudioSource = nullptr;
    const AudioChannelTags* channelTags = nullptr;

    SpriteSetter soundsIcon;
    SpriteSetter musicIcon;
    std::string soundsOnImage;
    std::string soundsOffImage;
    std::string musicOnImage;
    std::string musicOffImage;

    // Saves the options with a flush; the game wires it to the save store.
    std::function<void()> saveOptions;

    std::vector<AudioClipRef> musicClips;
    std::vector<AudioClipRef> soundHitMonster;

    AudioClipRef UItap;
    AudioClipRef soundPickTreasure;
    AudioClipRef soundPickKey;
    AudioClipRef soundLocationLocked;
    AudioClipRef soundLocationDefault;
    AudioClipRef lightningCritical;
    AudioClipRef soundDoorOpen;
    AudioClipRef potionPick;
    AudioClipRef pickGeneral;
    AudioClipRef pickCrate;
    AudioClipRef soundHi;
    AudioClipRef soundPickChest;
    AudioClipRef soundUpgrade;
    AudioClipRef soundLevelUp;
    AudioClipRef soundWizardCough;
    AudioClipRef soundWell;
    AudioClipRef soundFountain;
    AudioClipRef impSound;
    AudioClipRef soundHealth;
    AudioClipRef soundInvincible;
    AudioClipRef soundNewQuest;
    AudioClipRef soundQuestProgress;
    AudioClipRef soundSoundBlock;
    AudioClipRef soundArtefactFired;
    AudioClipRef soundPickGold;
    AudioClipRef soundLocationEnable;
    AudioClipRef soundPlayerHitFemale;
    AudioClipRef soundPlayerHitNonHuman;
    AudioClipRef soundPlayerHitMale;
    // Played by widgets and animations of the scene only.
    AudioClipRef tutorialSound;
    AudioClipRef lightningStun;
    AudioClipRef soundKillBoss;
    AudioClipRef soundEquip;
    AudioClipRef soundMapOpen;
    AudioClipRef soundEating;

    float musicTimeout = musicCheckInterval;

    // Shows the off pictures of the switches whose flag is off and starts the music check.
    void Init();
    // The music check; does nothing before Init.
    void Update(float deltaTime);

    void ToggleSounds();
    void ToggleMusic();
    // A random track, when music is on.
    void PlayMusic();
    void StopMusic();

    void PlayUITapSound();
    void PlaySoundPickTreasure();
    void PlaySoundPickKey();
    void PlaySoundLocationLocked();
    void PlaySoundLocationDefault();
    void PlaySoundLightningCritical();
    void PlaySoundDoorOpen();
    void PlaySoundPickPotion();
    void PlaySoundPickSomething();
    void PlaySoundPickCrate();
    void PlaySoundHi();
    void PlaySoundPickChest();
    void PlaySoundUpgrade();
    void PlaySoundLevelUp();
    void PlaySoundWizardCough();
    void PlaySoundWell();
    void PlaySoundFountain();
    void PlayImpSound();
    void PlaySoundHealth();
    void PlaySoundInvincible();
    void PlaySoundNewQuest();
    void PlaySoundQuestProgress();
    void PlaySoundBlock();
    void PlaySoundArtefactFired();
    void PlayOtherSound(const AudioClipRef& sound);
    void PlaySoundPickGold();
    void PlaySoundHit();
    void PlaySoundLocationEnable();
    // The selected hero's cry: hero 2 female, heroes 3 and 4 non-human, the others male.
    void PlaySoundPlayerDied();

    void PlaySoundTutorial();
    void PlaySoundLightningStun();
    void PlaySoundKilledBoss();
    void PlaySoundEquip();
    void PlaySoundMapOpen();
    void PlayEating();

    // audioSourceOther1 while it is silent, otherwise audioSourceOther2.
    AudioChannel* EffectChannel() const;
    // The music channel, looked up by tag the first time it is found.
    AudioChannel* MusicChannel();

private:
    void PlayOn(AudioChannel* channel, const AudioClipRef& clip, float volumeScale);
    void PlayEffect(const AudioClipRef& clip, float volumeScale = 1.0f);
    // Sets a random pitch in [low, high] on the channel first.
    void PlayPitched(AudioChannel* channel, const AudioClipRef& clip, float low, float high,
                     float volumeScale);
    void ShowIcon(const SpriteSetter& icon, bool on, const std::string& onImage,
                  const std::string& offImage);
    void SaveOptions();

    bool musicCheckRunning_ = false;
};

}  // namespace ashgrove
