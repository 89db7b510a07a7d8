#pragma once
// The hero during a run: hit points, strength and initiative for the run, the temporary states
// that change how blows land (invincibility, two rages, two shields), the blow received from a
// monster, death, revival, experience and level-up with the artefact unlock by level.
#include <array>
#include <functional>
#include <string>

#include "combat/monster_location.h"
#include "platform/behaviour.h"
#include "platform/node.h"

namespace ashgrove {

struct Artefact;
class HitInfo;
class FadeMove;
class TweenColor;
class TransformShake;

class Player final : public Behaviour {
  public:
    enum class LifeState : int { live = 0, dead = 1 };

    static inline Player* instance = nullptr;

    static constexpr const char* invincibleBlowText = "     invincible";
    static constexpr const char* blockedBlowText = "     blocked";
    static constexpr const char* revivingText = "Reviving";
    static constexpr float lowHPFraction = 0.25f;
    static constexpr int artefactShieldBlows = 3;
    static constexpr int shieldUnderHPBlows = 20000;

    Player(Engine& engine, Node* node);
    ~Player() override;

    // Display links (any may be unset).
    std::array<NodeRef, 5> playerCharacters;  // figures with animators, in hero order
    NodeRef playerRT;
    NodeRef hitInfoRT;
    HitInfo* hitInfo = nullptr;
    NodeRef levelUpPS, ragePS, shieldPS, invinciblePS;
    FadeMove* levelUpText = nullptr;
    TweenColor* criticalLowHP = nullptr;
    NodeRef criticalLowHPRT;
    TransformShake* cameraShake = nullptr;
    NodeRef invincibleText;
    NodeRef shieldIcon, shieldText;

    // Equipment bonuses of the selected hero (weapon strength, armour HP); with no equipment
    // manager in the scene the hero fights with his base values only.
    std::function<int()> weaponsPower;
    std::function<int()> armorPowerTotal;
    // Tints the eyes (0) or the whole body (1) of the selected hero; off takes the tint away.
    std::function<void(int bodyPart, bool on)> setBodypartColor;
    // Redraws a hero's figure with his equipment (hero 1 to 5).
    std::function<void(int hero)> refreshCharacter;

    LifeState lifeState = LifeState::live;
    int HP = 0;
    int strength = 0;
    int initiative = 0;
    int expForNextLevel = 0;
    int reviveCount = 0;
    int revivedByArtefact = 0;
    bool attackBlocked = false;
    bool isInvincible = false;
    int initialHP = 0;
    int rage1AddedStrength = 0;
    int rage2AddedStrength = 0;
    int shield1Added = 0;
    int artefactShieldAdded = 0;

    int invincibleFor() const { return invincibleFor_; }
    void SetInvincibleFor(int value);
    int rage1() const { return rage1_; }
    void SetRage1(int value);
    int rage2() const { return rage2_; }
    void SetRage2(int value);
    int shield1() const { return shield1_; }
    void SetShield1(int value);
    int artefactShield() const { return artefactShield_; }
    void SetArtefactShieldCount(int value);

    void Init();
    void InitForGame(bool _reviving, const Artefact* _revivingArtefact);
    void ReviveByArtefact(const Artefact& _artefact);
    // A monster's blow: invincibility, the block power and both shields apply.
    void WasHit(MonsterLocation& _monsterLocation, FinishedAttack _callback);
    // Damage that ignores invincibility, block and shields (the well, the poison trap).
    void HitPlayer(int _strength, FinishedAttack _callback, bool _withSound,
                   MonsterLocation* _monsterLocation);
    void Die();
    void GainExperience(int _hitCount);
    void IncreaseLevel(bool _effects, int _byHowMuch);
    void SetShield();
    void SetArtefactShield(const Artefact& _artefact);
    void CheckShieldUnderHP();
    void RefreshImages();
    void RefreshArtefactSlots();
    bool CheckArtefactInSlot(int _artefactIndex, int _slotIndex);

    // The damage a monster of this strength deals through the shields (at least 1); draws
    // MonsterHitStrength.
    int BlowDamage(int monsterStrength);
    int WeaponsPower() const { return weaponsPower ? weaponsPower() : 0; }
    int ArmorPowerTotal() const { return armorPowerTotal ? armorPowerTotal() : 0; }
    Node* SelectedFigure() const;

  private:
    void FinishWasHit(MonsterLocation* _monsterLocation, FinishedAttack _callback, bool _blocked,
                      bool _withSound, int _strength);
    void PlayAnimation(const char* state);
    void SetEffect(const NodeRef& effect, bool on);
    void ShowLowHP();

    int invincibleFor_ = 0;
    int rage1_ = 0;
    int rage2_ = 0;
    int shield1_ = 0;
    int artefactShield_ = 0;
};

}  // namespace ashgrove
