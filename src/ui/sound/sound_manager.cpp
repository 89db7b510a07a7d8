/*
 * Plays music and sound effects on channels that others own, obeying the two switches in
 * Globals::playerStats. Most effects pass through PlayEffect, which takes whichever general
 * channel EffectChannel offers; those with a varied pitch use PlayPitched on channels of their
 * own. Music is kept going by polling: once Init has run, Update looks at the music channel at
 * intervals and starts a random track when it has fallen silent.
 */
#include "ui/sound/sound_manager.h"

#include "core/globals.h"
#include "platform/random.h"

namespace ashgrove {
namespace {

bool SoundsOn() {
    return Globals::playerStats.sounds;
}
bool MusicOn() {
    return Globals::playerStats.music;
}

}  // namespace

SoundManager::SoundManager() {
    instance = this;
}

SoundManager::~SoundManager() {
    if (instance == this) instance = nullptr;
}

void SoundManager::Init() {
    // Only the off pictures are set here, so the icons must already show the on pictures.
    if (!SoundsOn()) ShowIcon(soundsIcon, false, soundsOnImage, soundsOffImage);
    if (!MusicOn()) ShowIcon(musicIcon, false, musicOnImage, musicOffImage);
    musicCheckRunning_ = true;
}

void SoundManager::Update(float deltaTime) {
    if (!musicCheckRunning_) return;
    musicTimeout -= deltaTime;
    if (musicTimeout > 0.0f) return;
    // The full interval is restored and any overshoot dropped: with 0.2 left, a frame of 0.5 gives
    // 3.0 again, not 2.7. A finished track can thus be followed by up to about three seconds of
    // silence. The countdown also goes on while music is off.
    musicTimeout = musicCheckInterval;
    AudioChannel* music = MusicChannel();
    if (MusicOn() && music && !music->IsPlaying()) PlayMusic();
}

void SoundManager::ToggleSounds() {
    Globals::playerStats.sounds = !Globals::playerStats.sounds;
    ShowIcon(soundsIcon, SoundsOn(), soundsOnImage, soundsOffImage);
    SaveOptions();
}

void SoundManager::ToggleMusic() {
    // The flag has to change first, because PlayMusic returns at once while it is off.
    Globals::playerStats.music = !Globals::playerStats.music;
    ShowIcon(musicIcon, MusicOn(), musicOnImage, musicOffImage);
    if (MusicOn()) {
        PlayMusic();
    } else {
        StopMusic();
    }
    SaveOptions();
}

void SoundManager::PlayMusic() {
    if (!MusicOn()) return;
    AudioClipRef clip;
    if (!musicClips.empty()) {
        // The index relies on Range leaving out its upper bound. The draw ignores the track played
        // before, so the same one may come twice in a row.
        clip = musicClips[static_cast<std::size_t>(
            Random::Cosmetic().Range(0, static_cast<int>(musicClips.size())))];
    }
    AudioChannel* music = MusicChannel();
    if (!music) return;
    music->SetVolume(musicVolume);
    // With no clip to play, the volume is still set but a track already running is not stopped.
    if (!clip) return;
    music->Stop();
    music->Play(clip);
}

void SoundManager::StopMusic() {
    AudioChannel* music = MusicChannel();
    if (music && music->IsPlaying()) music->Stop();
}

// When both channels are busy the second is still returned, so the new sound joins what plays
// there. A busy first channel is returned only if there is no second, and null only if neither
// exists.
AudioChannel* SoundManager::EffectChannel() const {
    if (audioSourceOther1 && !audioSourceOther1->IsPlaying()) return audioSourceOther1;
    return audioSourceOther2 ? audioSourceOther2 : audioSourceOther1;
}

AudioChannel* SoundManager::MusicChannel() {
    // Every use goes through here, so a toggle before the first check cannot miss the channel.
    if (!musicAudioSource && channelTags) musicAudioSource = channelTags->FindWithTag(musicTag);
    return musicAudioSource;
}

void SoundManager::PlayOn(AudioChannel* channel, const AudioClipRef& clip, float volumeScale) {
    if (!SoundsOn() || !channel) return;
    channel->PlayOneShot(clip, volumeScale);
}

// The channel is chosen anew for each sound, so two effects in a row may land on different
// channels.
void SoundManager::PlayEffect(const AudioClipRef& clip, float volumeScale) {
    PlayOn(EffectChannel(), clip, volumeScale);
}

void SoundManager::PlayPitched(AudioChannel* channel, const AudioClipRef& clip, float low,
                               float high, float volumeScale) {
    // The switch is tested before the draw, so muted sounds take no numbers from the cosmetic
    // generator.
    if (!SoundsOn() || !channel) return;
    channel->PlayOneShotAtPitch(Random::Cosmetic().Range(low, high), clip, volumeScale);
}

void SoundManager::ShowIcon(const SpriteSetter& icon, bool on, const std::string& onImage,
                            const std::string& offImage) {
    // An unwired icon is skipped, since calling an empty std::function throws.
    if (icon) icon(on ? onImage : offImage);
}

void SoundManager::SaveOptions() {
    if (saveOptions) saveOptions();
}

void SoundManager::PlayUITapSound() {
    // Taps have a channel of their own and so never occupy the ones EffectChannel chooses from.
    PlayOn(UIaudioSource, UItap, 1.0f);
}
void SoundManager::PlaySoundPickTreasure() {
    // The second argument scales this clip's volume against the others; effects that leave it out
    // play at 1.0.
    PlayEffect(soundPickTreasure, 0.5f);
}
void SoundManager::PlaySoundPickKey() {
    PlayEffect(soundPickKey);
}
void SoundManager::PlaySoundLocationLocked() {
    PlayEffect(soundLocationLocked);
}
void SoundManager::PlaySoundLocationDefault() {
    PlayEffect(soundLocationDefault);
}
void SoundManager::PlaySoundLightningCritical() {
    PlayEffect(lightningCritical);
}
void SoundManager::PlaySoundDoorOpen() {
    PlayEffect(soundDoorOpen);
}
void SoundManager::PlaySoundPickPotion() {
    PlayEffect(potionPick, 1.15f);
}
void SoundManager::PlaySoundPickSomething() {
    PlayEffect(pickGeneral);
}
void SoundManager::PlaySoundPickCrate() {
    PlayEffect(pickCrate);
}
void SoundManager::PlaySoundHi() {
    PlayEffect(soundHi);
}
void SoundManager::PlaySoundPickChest() {
    PlayEffect(soundPickChest);
}
void SoundManager::PlaySoundUpgrade() {
    PlayEffect(soundUpgrade, 1.3f);
}
void SoundManager::PlaySoundLevelUp() {
    PlayEffect(soundLevelUp);
}
void SoundManager::PlaySoundWizardCough() {
    PlayEffect(soundWizardCough, 1.95f);
}
void SoundManager::PlaySoundWell() {
    PlayEffect(soundWell, 1.95f);
}
void SoundManager::PlaySoundFountain() {
    PlayEffect(soundFountain);
}
void SoundManager::PlayImpSound() {
    PlayEffect(impSound);
}
void SoundManager::PlaySoundHealth() {
    PlayEffect(soundHealth, 0.7f);
}
void SoundManager::PlaySoundInvincible() {
    PlayEffect(soundInvincible);
}
void SoundManager::PlaySoundNewQuest() {
    PlayEffect(soundNewQuest);
}
void SoundManager::PlaySoundQuestProgress() {
    PlayEffect(soundQuestProgress);
}
void SoundManager::PlaySoundBlock() {
    PlayEffect(soundSoundBlock);
}

// Uses the shared effect channels but asks for pitch 1 outright, where PlayEffect names no pitch.
void SoundManager::PlaySoundArtefactFired() {
    AudioChannel* channel = EffectChannel();
    if (!SoundsOn() || !channel) return;
    channel->PlayOneShotAtPitch(1.0f, soundArtefactFired, 0.65f);
}

// For clips that have no field here, such as the bank's spell sounds; the caller supplies the
// clip.
void SoundManager::PlayOtherSound(const AudioClipRef& sound) {
    PlayEffect(sound);
}

void SoundManager::PlaySoundPickGold() {
    PlayPitched(audioSourceVarPitch, soundPickGold, 0.7f, 1.3f, 1.0f);
}

void SoundManager::PlaySoundHit() {
    // An empty list must be caught before the draw, as there would be no valid index to pick.
    if (!SoundsOn() || soundHitMonster.empty()) return;
    const AudioClipRef& clip = soundHitMonster[static_cast<std::size_t>(
        Random::Cosmetic().Range(0, static_cast<int>(soundHitMonster.size())))];
    PlayPitched(audioSourceVarPitch, clip, 0.7f, 1.3f, 1.1f);
}

void SoundManager::PlaySoundLocationEnable() {
    PlayPitched(locationEnableAudioS, soundLocationEnable, 0.8f, 1.2f, 1.35f);
}

void SoundManager::PlaySoundPlayerDied() {
    const int hero = Globals::playerStats.selectedChar;
    const AudioClipRef& clip = hero == 2                ? soundPlayerHitFemale
                               : hero == 3 || hero == 4 ? soundPlayerHitNonHuman
                                                        : soundPlayerHitMale;
    // The range reaches further below normal pitch than above it, 0.65 to 1.2, so cries tend to
    // sound lower than recorded.
    PlayPitched(audioSourceVarPitch, clip, 0.65f, 1.2f, 1.0f);
}

void SoundManager::PlaySoundTutorial() {
    PlayEffect(tutorialSound);
}
void SoundManager::PlaySoundLightningStun() {
    PlayEffect(lightningStun);
}
void SoundManager::PlaySoundKilledBoss() {
    PlayEffect(soundKillBoss);
}
void SoundManager::PlaySoundEquip() {
    PlayEffect(soundEquip);
}
void SoundManager::PlaySoundMapOpen() {
    PlayEffect(soundMapOpen, 1.25f);
}
void SoundManager::PlayEating() {
    PlayEffect(soundEating);
}

}  // namespace ashgrove
