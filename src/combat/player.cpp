// The hero in a run: run values, received blows, temporary states, death and revival.
#include "combat/player.h"

#include <cstddef>
#include <cstdint>

#include "combat/artefact_seams.h"
#include "combat/hit_info.h"
#include "combat/monsters_manager.h"
#include "core/calculations.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "persistence/load_save.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "progression/rewards_manager.h"
#include "ui/motion/fades.h"
#include "ui/motion/shakes.h"
#include "ui/motion/tints.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

namespace {

constexpr float kMonsterSwingSeconds = 0.3f;
constexpr float kHeroShotSeconds = 0.5f;
constexpr int kEyesOnly = 0;
constexpr int kWholeBody = 1;
constexpr int kArtefactIndexFullLevel = 20;
constexpr std::uint8_t kFullLevel = 50;

int Hero() {
    return Globals::playerStats.selectedChar;
}
// Heroes are numbered from 1 while the per-hero arrays start at 0, so hero 3 uses slot 2. A number
// outside 1 to NumberOfHeroes falls back to slot 0, which keeps every array access below in range.
std::size_t HeroSlot() {
    const int h = Hero();
    return static_cast<std::size_t>(h >= 1 && h <= NumberOfHeroes ? h - 1 : 0);
}

void SetActive(const NodeRef& ref, bool on) {
    if (Node* n = ref.get()) n->SetActive(on);
}

SoundManager* Sound() {
    return SoundManager::instance;
}

// Strength changes go through the reward operation, which also redraws the HUD.
void AddStrength(Player& player, int amount) {
    if (RewardsManager::instance) {
        RewardsManager::instance->RewardStrength(amount);
    } else {
        player.strength += amount;
    }
}

}  // namespace

Player::Player(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // no per-frame step
    instance = this;
}

Player::~Player() {
    // A newer Player may already have registered itself; clearing the pointer without this check
    // would unregister that one.
    if (instance == this) instance = nullptr;
}

Node* Player::SelectedFigure() const {
    return playerCharacters[HeroSlot()].get();
}

void Player::PlayAnimation(const char* state) {
    if (Node* figure = SelectedFigure()) {
        if (Animator* anim = figure->animator()) anim->Play(state);
    }
}

// Switching off stops the particles but leaves the node active. An unset link, or a node with no
// particles to stop, is passed over silently.
void Player::SetEffect(const NodeRef& effect, bool on) {
    Node* n = effect.get();
    if (n == nullptr) return;
    if (on) {
        n->SetActive(true);
        n->AddParticles().Play();
    } else if (Particles* ps = n->particles()) {
        ps->Stop();
    }
}

// The effect and the label change only when the count crosses between zero and positive. Going
// from 3 to 2 just rewrites the text as "invincible 2x", and going from 1 to 0 hides both. The old
// count has to be compared before it is overwritten.
void Player::SetInvincibleFor(int value) {
    if (invincibleFor_ == 0 && value > 0) {
        SetEffect(invinciblePS, true);
        SetActive(invincibleText, true);
    } else if (invincibleFor_ > 0 && value <= 0) {
        SetEffect(invinciblePS, false);
        SetActive(invincibleText, false);
    }
    invincibleFor_ = value;
    if (value > 0) {
        if (Node* t = invincibleText.get()) {
            t->AddText().text = "invincible " + std::to_string(value) + "x";
        }
    }
}

// The bonus is worked out once, when the count leaves 0, and kept in rage1AddedStrength so that
// exactly the same amount comes off at the end. Strength 30 gives 15, so the hero fights with 45.
// A new positive count during the rage changes the duration without adding strength again. Setting
// 0 when no rage runs takes off 0, so resets may call it freely.
void Player::SetRage1(int value) {
    if (value > 0 && rage1_ == 0) {
        if (setBodypartColor) setBodypartColor(kEyesOnly, true);
        SetEffect(ragePS, true);
        rage1AddedStrength = Calculations::Round(static_cast<float>(strength) * 0.5f);
        AddStrength(*this, rage1AddedStrength);
    } else if (value <= 0 && rage1_ >= 0) {
        AddStrength(*this, -rage1AddedStrength);
        rage1AddedStrength = 0;
        if (setBodypartColor) setBodypartColor(kEyesOnly, false);
        SetEffect(ragePS, false);
    }
    rage1_ = value;
}

// Works like SetRage1 with 75 percent of the current strength, so a first rage already running
// counts towards it: 30 raised to 45 gives 33.75, rounded to 34, for a total of 79. Because each
// rage stores its own bonus, they can end in either order and the strength returns to 30.
void Player::SetRage2(int value) {
    if (value > 0 && rage2_ == 0) {
        if (setBodypartColor) setBodypartColor(kWholeBody, true);
        SetEffect(ragePS, true);
        rage2AddedStrength = Calculations::Round(static_cast<float>(strength) * 0.75f);
        AddStrength(*this, rage2AddedStrength);
    } else if (value <= 0 && rage2_ >= 0) {
        AddStrength(*this, -rage2AddedStrength);
        rage2AddedStrength = 0;
        if (setBodypartColor) setBodypartColor(kWholeBody, false);
        SetEffect(ragePS, false);
    }
    rage2_ = value;
}

// The amount is fixed when the shield starts; a later positive count keeps it. SetShield draws
// from the added amounts and not from the counts, which is why it can run before shield1_ is
// stored.
void Player::SetShield1(int value) {
    if (value > 0 && shield1_ == 0) {
        shield1Added = Calculations::Shield();
        SetShield();
    } else if (value <= 0 && shield1_ >= 0) {
        shield1Added = 0;
        SetShield();
    }
    shield1_ = value;
}

// A positive count is merely stored: the caller has to fill artefactShieldAdded itself, as
// SetArtefactShield and CheckShieldUnderHP do. Zero or less also clears the amount and redraws the
// icon.
void Player::SetArtefactShieldCount(int value) {
    if (value <= 0 && artefactShield_ >= 0) {
        artefactShieldAdded = 0;
        SetShield();
    }
    artefactShield_ = value;
}

// The figures are hidden after InitForGame because its RefreshImages shows the selected one.
void Player::Init() {
    InitForGame(false, nullptr);
    SetActive(criticalLowHPRT, false);
    for (const NodeRef& figure : playerCharacters) SetActive(figure, false);
    if (refreshCharacter) {
        for (int h = 1; h <= NumberOfHeroes; ++h) refreshCharacter(h);
    }
}

// Prepares the hero for a new run or puts him back on his feet within one. The temporary states
// are cleared first because ending a rage takes its bonus off strength, and a revival keeps the
// run's strength and initiative instead of computing them again.
void Player::InitForGame(bool _reviving, const Artefact* _revivingArtefact) {
    SetInvincibleFor(0);
    SetRage1(0);
    SetRage2(0);
    SetShield1(0);
    SetArtefactShieldCount(0);
    SetShield();
    SetEffect(ragePS, false);
    SetEffect(shieldPS, false);

    PlayerStats& ps = Globals::playerStats;
    if (_reviving) {
        PlayAnimation("Stand");
        ps.totalRevived += 1;
        LoadSave::SaveStatistics(true);
        // lifeState must be live before RefreshImages, which otherwise plays "Die" and returns
        // early.
        lifeState = LifeState::live;
        RefreshImages();
    } else {
        lifeState = LifeState::live;
        RefreshImages();
        RefreshArtefactSlots();
    }
    const int w = WeaponsPower();
    const int a = ArmorPowerTotal();
    const std::size_t h = HeroSlot();
    if (!_reviving) {
        initiative = ps.initiative[h];
        strength = w + ps.strength[h];
    }
    initialHP = a + ps.HP[h];
    HP = initialHP;
    if (_reviving && _revivingArtefact != nullptr) {
        // The artefact's strength is read as a percentage of full HP: strength 30 with 50 full HP
        // revives the hero with 15.
        HP = Calculations::Round(static_cast<float>(_revivingArtefact->strength) * 0.01f *
                                 static_cast<float>(initialHP));
        // A weak artefact on a frail hero could round to nothing: he revives with 1 HP.
        if (HP < 1) HP = 1;
    }
    expForNextLevel = Calculations::ExperienceForNextLevel(Hero());
    if (RewardsManager::instance) RewardsManager::instance->RefreshAll(false);
}

void Player::ReviveByArtefact(const Artefact& _artefact) {
    InitForGame(true, &_artefact);
    SetEffect(levelUpPS, true);
}

// A shield counts only while its blow count is positive. A blow of 9 against shields of 2 and 4
// deals 3; a blow of 5 would come to -1 and deals 1 instead.
int Player::BlowDamage(int monsterStrength) {
    int damage = Calculations::MonsterHitStrength(monsterStrength);
    if (shield1_ > 0) damage -= shield1Added;
    if (artefactShield_ > 0) damage -= artefactShieldAdded;
    return damage < 1 ? 1 : damage;
}

// Decides how a blow lands, then leaves the timing to FinishWasHit. attackBlocked is cleared
// before the hook and read after it, so a block left from an earlier blow cannot count.
// Invincibility is tested first and uses up one count even if the hook blocked the blow as well.
void Player::WasHit(MonsterLocation& _monsterLocation, FinishedAttack _callback) {
    attackBlocked = false;
    ArtefactSeams::Hook(&ArtefactSeams::beforePlayersBeingHit, _monsterLocation);
    isInvincible = false;
    if (invincibleFor_ > 0) {
        // Kept as a flag because the delayed step picks its text from it, and by then the count
        // may already have dropped to 0.
        isInvincible = true;
        SetInvincibleFor(invincibleFor_ - 1);
        FinishWasHit(&_monsterLocation, std::move(_callback), true, true, 0);
    } else if (attackBlocked) {
        FinishWasHit(&_monsterLocation, std::move(_callback), true, true, 0);
    } else {
        const int damage = BlowDamage(_monsterLocation.monsterStrength);
        FinishWasHit(&_monsterLocation, std::move(_callback), false, true, damage);
        // Counted down after the damage is computed, so the last shielded blow is still reduced.
        // Reaching 0 clears the amount, but the damage was already passed on by value.
        if (artefactShield_ > 0) SetArtefactShieldCount(artefactShield_ - 1);
    }
}

void Player::HitPlayer(int _strength, FinishedAttack _callback, bool _withSound,
                       MonsterLocation* _monsterLocation) {
    FinishWasHit(_monsterLocation, std::move(_callback), false, _withSound, _strength);
}

// Queues the blow as timed steps: the monster swings, 0.3 s later the blow lands, and after
// another 0.5 s the hero stands again and the callback runs. Callers must not expect HP to have
// changed on return; whatever depends on the result belongs in the callback.
void Player::FinishWasHit(MonsterLocation* _monsterLocation, FinishedAttack _callback,
                          bool _blocked, bool _withSound, int _strength) {
    // The slot lives with its tile for the whole game; only its monster comes and goes.
    auto monsterOnTile = [_monsterLocation] {
        // Tested again when the last step runs, because the monster may have left the tile while
        // the steps were waiting.
        return _monsterLocation != nullptr && _monsterLocation->monster != nullptr;
    };
    auto steps = engine().scheduler.Steps(*this);
    if (monsterOnTile()) {
        if (Node* figure = _monsterLocation->monster->figure.get()) {
            if (Animator* anim = figure->animator()) {
                anim->Play(_monsterLocation->monster->attackAnimationName);
            }
        }
    }
    steps.Wait(kMonsterSwingSeconds);
    if (_blocked) {
        steps.Then([this, callback = std::move(_callback)] {
            if (hitInfo != nullptr) {
                hitInfo->Go(hitInfoRT.get(), 0, isInvincible ? invincibleBlowText : blockedBlowText,
                            false, Color::White(), false);
            }
            if (Sound()) Sound()->PlaySoundBlock();
            if (callback) callback();
        });
        // A blocked blow ends here without touching HP, running the after-hit hook or checking the
        // low-HP shield. The callback has been moved into the step above, so it must not be used
        // again on this path.
        return;
    }
    steps.Then([this, _strength, _withSound] {
        // HP stops at 0. This step does not itself call Die.
        HP = HP - _strength < 0 ? 0 : HP - _strength;
        if (RewardsManager::instance) RewardsManager::instance->RefreshHP(true);
        if (hitInfo != nullptr) {
            const Color color =
                MonstersManager::instance ? MonstersManager::instance->hitColor : Color::White();
            hitInfo->Go(hitInfoRT.get(), _strength, "", true, color, true);
        }
        if (cameraShake != nullptr) cameraShake->Go();
        // The test on initialHP avoids a division by zero, and the casts keep the fraction: 4 of
        // 20 HP is 0.2 and shows the warning, while 5 of 20 is exactly 0.25 and does not.
        if (initialHP > 0 &&
            static_cast<float>(HP) / static_cast<float>(initialHP) < lowHPFraction) {
            ShowLowHP();
        }
        if (_withSound && Sound()) Sound()->PlaySoundHit();
        PlayAnimation("Shot");
    });
    steps.Wait(kHeroShotSeconds);
    steps.Then([this, monsterOnTile, _monsterLocation, callback = std::move(_callback)] {
        PlayAnimation("Stand");
        if (monsterOnTile()) {
            ArtefactSeams::Hook(&ArtefactSeams::afterPlayersBeingHit, *_monsterLocation);
        }
        // Runs after the HP loss and before the callback, so whatever the callback starts already
        // meets the updated shield.
        CheckShieldUnderHP();
        if (callback) callback();
    });
}

void Player::ShowLowHP() {
    Node* overlay = criticalLowHPRT.get();
    if (overlay == nullptr) return;
    overlay->SetActive(true);
    // The overlay's turn only changes the look.
    overlay->rotation.z = Random::Cosmetic().Range(0.0f, 360.0f);
    if (criticalLowHP != nullptr) {
        NodeRef ref(overlay);
        // The node is looked up again through the reference when the tween ends, since it may be
        // gone by then. The handler is set before the tween starts.
        criticalLowHP->onFinish = [ref] {
            if (Node* n = ref.get()) n->SetActive(false);
        };
        criticalLowHP->GoTween(2);
    }
}

void Player::Die() {
    if (Sound()) Sound()->PlaySoundPlayerDied();
    lifeState = LifeState::dead;
    RefreshImages();
}

// Shows the selected hero's figure and hides the others. A dead hero gets the death animation and
// keeps his place and scale; a living one is scaled and moved to playerRT.
void Player::RefreshImages() {
    for (std::size_t i = 0; i < playerCharacters.size(); ++i) {
        SetActive(playerCharacters[i], i == HeroSlot());
    }
    Node* figure = SelectedFigure();
    if (figure == nullptr) return;
    if (lifeState == LifeState::dead) {
        if (Animator* anim = figure->animator()) anim->Play("Die");
        return;
    }
    figure->localScale = {0.7f, 0.7f, 1.0f};
    if (const Node* at = playerRT.get()) figure->SetWorldPosition(at->WorldPosition());
}

// Adds experience and raises at most one level per call, carrying the surplus over. At level 1 the
// threshold is 24: 22 plus 5 makes 27, so the hero reaches level 2 with 3 left and then needs 33.
// The threshold must belong to the selected hero, which InitForGame sees to.
void Player::GainExperience(int _hitCount) {
    const int h = Hero();
    PlayerStats& ps = Globals::playerStats;
    // A level-up writes several groups: one commit for the whole gain.
    StoreBatch batch(LoadSave::Store());
    ps.exp[HeroSlot()] += _hitCount;
    if (ps.exp[HeroSlot()] >= expForNextLevel) {
        const int needed = expForNextLevel;
        IncreaseLevel(true, 1);
        ps.exp[HeroSlot()] -= needed;
        expForNextLevel = Calculations::ExperienceForNextLevel(h);
    }
    LoadSave::SaveExp(h, true);
    if (RewardsManager::instance) RewardsManager::instance->RefreshExp();
}

// Raises the stored base values, then adds just the difference to the run values, so weapon,
// armour and rage bonuses and wounds already taken stay as they are. If base HP grows from 20 to
// 23, a hero at 11 HP goes to 14. Experience and its threshold are left to GainExperience.
void Player::IncreaseLevel(bool _effects, int _byHowMuch) {
    const int h = Hero();
    const std::size_t i = HeroSlot();
    PlayerStats& ps = Globals::playerStats;
    StoreBatch batch(LoadSave::Store());
    ps.level[i] += _byHowMuch;
    LoadSave::SaveLevel(h, true);
    const int level = ps.level[i];
    const int ini0 = ps.initiative[i];
    const int str0 = ps.strength[i];
    const int hp0 = ps.HP[i];
    ps.initiative[i] += _byHowMuch * Calculations::GainPerLevelInitiative(h, level);
    ps.strength[i] += Calculations::GainPerLevelStrength(h, level, _byHowMuch);
    ps.HP[i] += _byHowMuch * Calculations::GainPerLevelHP(h, level);
    LoadSave::SaveInitiative(h, true);
    LoadSave::SaveHP(h, true);
    LoadSave::SaveStrength(h, true);
    HP += ps.HP[i] - hp0;
    strength += ps.strength[i] - str0;
    initiative += ps.initiative[i] - ini0;
    if (Sound()) Sound()->PlaySoundLevelUp();
    if (_effects) {
        if (RewardsManager::instance) RewardsManager::instance->RefreshAll(true);
        SetEffect(levelUpPS, true);
        if (levelUpText != nullptr) levelUpText->Go(true);
    }
    // Added up instead of joined with a logical or, which would stop at the first success: one
    // level-up may open artefacts in several slots, and each must be checked.
    const int opened = static_cast<int>(CheckArtefactInSlot(ps.equippedArtefact1[i], 1)) +
                       static_cast<int>(CheckArtefactInSlot(ps.equippedArtefact2[i], 2)) +
                       static_cast<int>(CheckArtefactInSlot(ps.equippedArtefact3[i], 3)) +
                       static_cast<int>(CheckArtefactInSlot(ps.equippedArtefact4[i], 4));
    if (opened > 0) RefreshArtefactSlots();
}

// Opens the artefact worn in a slot once the hero's level reaches that slot's requirement. Both
// indexes start at 1. Returns true only when it is newly opened; a non-zero byte means it already
// is, and its value must not be overwritten.
bool Player::CheckArtefactInSlot(int _artefactIndex, int _slotIndex) {
    auto& bytes = Globals::playerStats.artefacts;
    if (_artefactIndex < 1 || static_cast<std::size_t>(_artefactIndex) > bytes.size()) return false;
    if (_slotIndex < 1 || _slotIndex > static_cast<int>(Globals::artefactUnlockedLevels.size())) {
        return false;
    }
    if (bytes[static_cast<std::size_t>(_artefactIndex) - 1] != 0) return false;
    const int level = Globals::playerStats.level[HeroSlot()];
    if (level < Globals::artefactUnlockedLevels[static_cast<std::size_t>(_slotIndex) - 1]) {
        return false;
    }
    // Artefact 20 is stored with 50 straight away, the others with 1.
    const std::uint8_t value = _artefactIndex == kArtefactIndexFullLevel ? kFullLevel : 1;
    LoadSave::SaveBytesArray(bytes, "Artefacts", _artefactIndex, value, true, false);
    if (ArtefactSeams::instance && ArtefactSeams::instance->refreshArtefact) {
        ArtefactSeams::instance->refreshArtefact(_artefactIndex);
    }
    return true;
}

void Player::RefreshArtefactSlots() {
    if (ArtefactSeams::instance && ArtefactSeams::instance->refreshArtefactSlots) {
        ArtefactSeams::instance->refreshArtefactSlots();
    }
}

// The icon's own active flag tells whether the shield is already displayed, so the effect starts
// and stops only on a change, while the number is rewritten on each call with a positive total.
void Player::SetShield() {
    const int total = artefactShieldAdded + shield1Added;
    Node* icon = shieldIcon.get();
    if (total > 0) {
        if (icon != nullptr && !icon->ActiveSelf()) {
            icon->SetActive(true);
            SetActive(shieldText, true);
            if (Node* ps = shieldPS.get()) {
                if (const Node* rage = ragePS.get()) ps->SetWorldPosition(rage->WorldPosition());
            }
            SetEffect(shieldPS, true);
        }
        if (Node* t = shieldText.get()) t->AddText().text = Helpers::NumberToString(total);
    } else if (icon != nullptr && icon->ActiveSelf()) {
        icon->SetActive(false);
        SetActive(shieldText, false);
        SetEffect(shieldPS, false);
    }
}

void Player::SetArtefactShield(const Artefact& _artefact) {
    // A shield still running is neither renewed nor replaced.
    if (artefactShield_ != 0) return;
    artefactShield_ = artefactShieldBlows;
    artefactShieldAdded = _artefact.strength;
    SetShield();
}

// With the matching artefact found, this method controls the artefact shield: below a quarter of
// full HP it is set up again with a count of 20000, otherwise it is taken away. Without that
// artefact it leaves a shield from SetArtefactShield alone.
void Player::CheckShieldUnderHP() {
    const Artefact* artefact = ArtefactSeams::Find(ArtefactPower::p23_shield_when_under);
    if (artefact == nullptr) return;
    if (initialHP > 0 && static_cast<float>(HP) / static_cast<float>(initialHP) < lowHPFraction) {
        // The amount is set before the count because a positive count does not fill it in.
        artefactShieldAdded = artefact->strength;
        SetArtefactShieldCount(shieldUnderHPBlows);
    } else {
        artefactShieldAdded = 0;
        SetArtefactShieldCount(0);
    }
    SetShield();
}

}  // namespace ashgrove
