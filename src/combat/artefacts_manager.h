#pragma once
// Fires the selected hero's artefact powers: by chance around blows, on kills and reveals, on
// taps of their buttons with a waiting target, and every turn (poison, stun count-down, the
// seeing eye); draws their bolts and flies Loki's spark.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "combat/artefact.h"
#include "combat/artefact_slot.h"
#include "platform/behaviour.h"
#include "platform/bolt_effect.h"
#include "platform/node.h"
#include "platform/vector_math.h"

namespace ashgrove {

class Location;
class MonsterLocation;

enum class EffectType : int { nothing = 0, lightning = 1, fireball = 2, thorsHammer = 3 };

// The flying spark of Loki's spell; arrives after its progress passes 1.
struct LokisSpell {
    NodeRef spark;
    NodeRef ps1, ps2;
    float speed = 1.5f;  // progress per second at the start; grows every frame
    Vec3 position;
    Vec3 startPos, endPos;
    float t = 0.0f;
    float actualSpeed = 0.0f;
    bool flying = false;

    void Go(Vec3 start, Vec3 end);
    // One frame; true on the frame it arrives.
    bool Step(float deltaTime);
};

class ArtefactsManager final : public Behaviour {
  public:
    static inline ArtefactsManager* instance = nullptr;
    static constexpr int boltFrames = 15;
    static constexpr const char* selectTargetText = "Select target monster";

    ArtefactsManager(Engine& engine, Node* node);
    ~ArtefactsManager() override;
    void Update(float deltaTime) override;
    // Loki's spark runs frame by frame. The bolts are drawn again every frame until their
    // count runs out; those frames only draw, so all but the last may pass at once.
    std::int64_t FramesBeforeDue(float, std::int64_t horizon) const override {
        if (lokisSpell.flying) return 0;
        return boltOn_ ? std::clamp<std::int64_t>(count - 1, 0, horizon) : horizon;
    }
    void SkipFrames(std::int64_t frames, float) override {
        for (std::int64_t i = 0; i < frames && boltOn_; ++i) PlayBolts();
        SleepWhenIdle();
    }

    // The authored artefacts (element k - 1 has index k), refreshed from their level bytes.
    std::vector<Artefact> artefacts;
    std::array<ArtefactSlot, 4> artefactSlots;

    BoltEffect* lightningEffect = nullptr;
    BoltEffect* lightningEffect2 = nullptr;
    BoltEffect* lightningEffect3 = nullptr;
    BoltEffect* fireballEffect = nullptr;
    NodeRef selectMonsterText;
    LokisSpell lokisSpell;
    EffectType currentlyPlaying = EffectType::nothing;

    bool poisonArtefactEquipped = false;
    bool clickableArtefactEquipped = false;
    bool countDownArtefactEquipped = false;
    bool stunArtefactEquipped = false;
    bool hitNewlyAppearedEquipped = false;
    bool seeingEyeEquipped = false;

    int count = 0;
    std::array<const Artefact*, 4> artefactsToFire{};
    const Artefact* artefactReadyToFire = nullptr;
    ArtefactSlot* tappedArtefactSlot = nullptr;
    int seeingEyeCountDown = 0;
    MonsterLocation* hitMonster1 = nullptr;
    MonsterLocation* hitMonster2 = nullptr;
    MonsterLocation* hitMonster3 = nullptr;

    int addedStrengthToPlayer() const { return addedStrengthToPlayer_; }
    void SetAddedStrengthToPlayer(int value);
    // The bolt effect runs for boltFrames frames from here.
    void SwitchOn();
    bool SwitchedOn() const { return boltOn_; }

    // Fight hooks.
    void CheckArtefactsBeforePlayersAttack(MonsterLocation& _monster);
    void CheckArtefactsAfterPlayersAttack(MonsterLocation& _monster);
    void CheckArtefactsBeforePlayersBeingHit(MonsterLocation* _monster);
    void CheckArtefactsAfterPlayersBeingHit(MonsterLocation* _monster);
    void CheckArtefactsAfterMonsterDies(MonsterLocation& _monsterLocation);
    void CheckArtefactsWhenLocationShown(Location& _location);

    void FireArtefactsWithPower(ArtefactPower _power, MonsterLocation* _monster);
    // One bit per power (1 << power) of the selected hero's unlocked equipped artefacts. A
    // fight hook asks for several powers in a row, mostly in vain: it reads the slots once.
    std::uint32_t EquippedPowers() const;
    static constexpr std::uint32_t PowerBit(ArtefactPower _power) {
        return std::uint32_t{1} << static_cast<int>(_power);
    }
    const Artefact* DoIHaveArfetact(ArtefactPower _artefactType) const;
    const Artefact* DetermineArtefactInSlot(int _equippedArtefact, ArtefactPower _power) const;
    // Asked several times per blow: the entry's own place (the list is normally in index
    // order) is tried here, the walk only when it holds another index.
    const Artefact* FindArtefactByIndex(int _index) const {
        if (_index >= 1 && static_cast<std::size_t>(_index) <= artefacts.size()) {
            const Artefact& placed = artefacts[static_cast<std::size_t>(_index) - 1];
            if (placed.index == _index) return &placed;
        }
        return FindArtefactByWalk(_index);
    }
    Artefact* FindArtefactByIndex(int _index);
    // The selected hero's unlocked artefact in slot 1 to 4, whatever its power.
    const Artefact* ArtefactInSlot(int _slot) const;
    void ActionsPerTurn(bool _fromFight);
    void RefreshArtefactsStates();
    void RefreshArtefacts();
    void RefreshArtefactSlots();
    void PrepareClickableArtefact(ArtefactSlot& _artefactSlot);
    void FireClickableArtefact(MonsterLocation& _monster);
    void LocationClicked();
    void CheckAddedStrength();
    bool CanArtefactBeUpgraded(const Artefact& _artefact) const;

  private:
    void FireEffect(const Artefact& artefact, ArtefactSlot& slot, MonsterLocation* monster);
    void ThorsHammer(const Artefact& artefact, MonsterLocation& monster);
    void Reflect(MonsterLocation& monster);
    void HitNewlyAppeared(MonsterLocation& monster);
    void StartLoki(MonsterLocation& monster);
    void DelayedText(const MonsterLocation& monster, const char* text);
    void PlayBolts();
    // Between bolts and sparks a frame has nothing to do: the manager sleeps (enabled off) so
    // that the frames and the time jump pass it by, and wakes when one starts.
    void SleepWhenIdle() {
        if (!boltOn_ && !lokisSpell.flying) enabled = false;
    }
    void StartLokisSpark(Vec3 start, Vec3 end) {
        lokisSpell.Go(start, end);
        enabled = true;
    }
    // FireArtefactsWithPower for a power of `equipped`; any other would find nothing to fire
    // and draw nothing.
    void FireIfEquipped(std::uint32_t equipped, ArtefactPower power, MonsterLocation* monster) {
        if ((equipped & PowerBit(power)) != 0) FireArtefactsWithPower(power, monster);
    }
    // Indices are unique (the content loader refuses duplicates): the first match.
    const Artefact* FindArtefactByWalk(int _index) const;

    NodeRef boltFrom_;
    NodeRef boltTo_;
    bool boltOn_ = false;
    int addedStrengthToPlayer_ = 0;
    // The Loki bonus was there when the running exchange started, so it ends with it.
    bool bonusInExchange_ = false;
};

}  // namespace ashgrove
