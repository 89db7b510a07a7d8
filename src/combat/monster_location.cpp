// The monster slot of a tile: placement, showing, texts, the hit step and death.
#include "combat/monster_location.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "combat/artefact_seams.h"
#include "combat/fight_manager.h"
#include "combat/hit_info.h"
#include "combat/monsters_manager.h"
#include "combat/player.h"
#include "core/calculations.h"
#include "core/content.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "core/object_links.h"
#include "dungeon/area_manager.h"
#include "dungeon/area_picks.h"
#include "dungeon/dungeon_message.h"
#include "dungeon/location.h"
#include "dungeon/parent_frames.h"
#include "dungeon/spell.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "ui/motion/particles.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

namespace {

constexpr float kFigureDropY = 0.5f * kSceneUnit;
constexpr float kHeroSwingSeconds = 0.3f;
constexpr float kAfterBlowSeconds = 0.25f;
constexpr const char* kAllMonstersText = "You found and defeated all monsters!";

void SetActive(const NodeRef& ref, bool on) {
    if (Node* n = ref.get()) n->SetActive(on);
}

// The slot's texts exist from the grid's construction on: adding one is left for a node
// that has none yet.
Text& TextOf(Node& node) {
    Text* text = node.text();
    return text != nullptr ? *text : node.AddText();
}

// The stats are rewritten with every blow: the digits go straight into the text, without a
// string of their own on the way.
void SetNumber(const NodeRef& ref, int value) {
    Node* n = ref.get();
    if (n == nullptr) return;
    char buffer[Helpers::kNumberTextSize];
    char* end = buffer + sizeof(buffer);
    const char* from = Helpers::WriteNumber(value, end);
    TextOf(*n).text.assign(from, static_cast<std::size_t>(end - from));
}

Vec3 TilePosition(const Location* location) {
    if (location == nullptr) return {};
    if (const Node* n = location->rt.get()) return n->WorldPosition();
    return {};
}

void MoveToTile(const NodeRef& figure, const Location* location, float drop) {
    if (Node* n = figure.get()) {
        const Vec3 at = TilePosition(location);
        n->SetWorldPosition({at.x, at.y - drop, at.z});
    }
}

// The same within a floor's roll, whose frames know the parents of the tile and the figure.
void MoveToTile(const NodeRef& figure, const Location* location, float drop, ParentFrames& frames) {
    Node* n = figure.get();
    if (n == nullptr) return;
    const Node* tile = location != nullptr ? location->rt.get() : nullptr;
    const Vec3 at = tile != nullptr ? frames.WorldPositionOf(*tile) : Vec3{};
    frames.SetWorldPosition(*n, {at.x, at.y - drop, at.z});
}

const Treasure* GoldManyTreasure() {
    if (ObjectLinks::instance && ObjectLinks::instance->goldManyTreasure) {
        return ObjectLinks::instance->goldManyTreasure;
    }
    return Content::instance ? Content::instance->goldManyTreasure : nullptr;
}

const std::vector<std::string>* BonesSprites() {
    if (ObjectLinks::instance && !ObjectLinks::instance->bonesSprites.empty()) {
        return &ObjectLinks::instance->bonesSprites;
    }
    return Content::instance ? &Content::instance->bonesSprites : nullptr;
}

// The animation names a blow uses, made once rather than for every call.
struct AnimationNames {
    std::string heroAttack{"Attack1H"};
    std::string heroStand{"Stand"};
    std::string hurt{"hurt1"};
    std::string dead{"dead"};
    std::string emphasis{"emphasis"};
};

const AnimationNames& Names() {
    static const AnimationNames names;
    return names;
}

void PlayHeroAnimation(const std::string& state) {
    if (Player::instance == nullptr) return;
    if (Node* figure = Player::instance->SelectedFigure()) {
        if (Animator* anim = figure->animator()) anim->Play(state);
    }
}

}  // namespace

MonsterLocation::MonsterLocation(Engine& engine, Location& _location)
    : location(&_location), engine_(engine) {}

void MonsterLocation::SetStunnedFor(int value) {
    stunnedFor_ = value;
    SetRedText();
}

void MonsterLocation::SetPoisoned(bool value) {
    poisoned_ = value;
    SetRedText();
}

void MonsterLocation::InitForGame(Location& _location, bool /*_dungeon*/, bool _boss,
                                  const MonsterPicks* _picks, ParentFrames* _frames) {
    location = &_location;
    holdsKey = false;
    boss = _boss;
    monster = nullptr;
    MonstersManager* pool = MonstersManager::instance;
    if (pool == nullptr) return;
    const Monster* tmpl =
        _picks != nullptr
            ? _picks->Pick()
            : AreaPicks::FindMonsterTemplate(pool->monsterTemplates, Globals::ActualTileSet, true);
    if (tmpl == nullptr) return;
    monster = &pool->GetMonsterInstance(*tmpl);
    if (_frames != nullptr) {
        MoveToTile(monster->figure, location, kFigureDropY, *_frames);
    } else {
        MoveToTile(monster->figure, location, kFigureDropY);
    }
    monster->assigned = true;
    monsterStrength = Calculations::EnemyStrength(*monster, location->row, location->column, boss);
    monsterHP = Calculations::EnemyHP(*monster, location->row, location->column, boss);
    monsterInitiative =
        Calculations::EnemyInitiative(*monster, location->row, location->column, boss);
    monsterInitialHP = monsterHP;
    RefreshStats(false, false);
    // Both marks cleared with one write of the red text.
    stunnedFor_ = 0;
    poisoned_ = false;
    SetRedText();
    hitCount = 0;
}

void MonsterLocation::ShowFigure(bool mirrored) {
    if (monster == nullptr) return;
    // A slot may still hold its monster after the pool was reset (the way out of the
    // dungeon): a figure shown again must go back to rest with the next reset.
    monster->handedOut = true;
    Node* figure = monster->figure.get();
    if (figure == nullptr) return;
    const float x = std::fabs(figure->localScale.x);
    figure->localScale.x = mirrored ? -x : x;
    figure->SetActive(true);
    if (Animator* anim = figure->animator()) anim->Play("idle");
}

void MonsterLocation::ShowMonster() {
    SetActive(statsRoot, true);
    SetActive(root, true);
    ShowFigure(location != nullptr && location->column != 0);
    if (MonstersManager::instance && location != nullptr) {
        MonstersManager::instance->LockUnlockLocationsAround(*location, true);
    }
}

void MonsterLocation::ShowMonstersShadow(bool _show) {
    SetActive(statsRoot, !_show);
    if (_show) SetActive(root, true);
    if (monster != nullptr) {
        monster->handedOut = true;  // shown: back to rest with the pool's next reset
        SetActive(monster->figure, true);
    }
}

void MonsterLocation::ShowSpecialEncounter(const SpecialEncounter& _specilEncounter) {
    MonstersManager* mm = MonstersManager::instance;
    auto showFigure = [&](NodeRef MonstersManager::*figure) {
        if (mm == nullptr) return;
        MoveToTile(mm->*figure, location, 0.0f);
        SetActive(mm->*figure, true);
    };
    switch (_specilEncounter.type) {
        case SpecialEncounterType::specialOffer:
            showFigure(&MonstersManager::specialOfferCharacter);
            break;
        case SpecialEncounterType::wizard:
            showFigure(&MonstersManager::wizardCharacter);
            break;
        case SpecialEncounterType::quest:
            showFigure(&MonstersManager::questCharacter);
            break;
        case SpecialEncounterType::teleport2floors:
        case SpecialEncounterType::teleportToBottom:
            if (AreaManager::instance && AreaManager::instance->slots.showTeleport && location) {
                AreaManager::instance->slots.showTeleport(*location, _specilEncounter);
            }
            break;
        case SpecialEncounterType::well:
        case SpecialEncounterType::fountain:
            if (!_specilEncounter.specialEncounterSprite.empty()) {
                if (Node* img = SEImage.get()) {
                    img->AddImage().sprite = _specilEncounter.specialEncounterSprite;
                    img->SetActive(true);
                }
            }
            break;
        case SpecialEncounterType::none:
            break;
    }
    SetActive(statsRoot, false);
    SetActive(root, true);
}

void MonsterLocation::ShowSpriteWatchAd() {
    if (MonstersManager* mm = MonstersManager::instance) {
        MoveToTile(mm->spriteWatchAdCharacter, location, kFigureDropY);
        SetActive(mm->spriteWatchAdCharacter, true);
    }
    SetActive(statsRoot, false);
    SetActive(root, true);
}

void MonsterLocation::Reset() {
    SetActive(statsRoot, false);
    SetActive(redText, false);
    SetActive(SEImage, false);
    SetActive(root, true);
    monster = nullptr;
    holdsKey = false;
    // The red text (hidden above) follows the marks through every change of them, as all of
    // them write it: marks that show nothing have left it empty, as in most slots of a floor.
    const bool marked = poisoned_ || stunnedFor_ > 1;
    stunnedFor_ = 0;
    poisoned_ = false;
    if (marked) SetRedText();
}

void MonsterLocation::RefreshStats(bool _withAnimation, bool _show) {
    if (_show) {
        if (Node* stats = statsRoot.get(); stats != nullptr && !stats->ActiveSelf()) {
            stats->SetActive(true);
        }
    }
    SetNumber(monsterStrengthText, monsterStrength);
    SetNumber(monsterHPText, monsterHP);
    if (Node* anim = monsterStatsAnim.get()) {
        anim->localScale = {1.0f, 1.0f, 1.0f};
        if (Animator* a = anim->animator(); a != nullptr && !a->States().empty()) {
            // Replaying the state it already shows would change nothing on screen. States are
            // unique: at the very first entry no names need comparing.
            const std::string& first = a->States().front();
            const std::string& current = a->CurrentState();
            if (&current != &first && current != first) a->Play(first);
            if (_withAnimation) a->SetTrigger(Names().emphasis);
        }
    }
}

void MonsterLocation::SetRedText() {
    Node* n = redText.get();
    if (n == nullptr) return;
    Text& text = TextOf(*n);
    // Most writes clear the line (every floor's reset, every new monster): nothing is built.
    if (!poisoned_ && stunnedFor_ <= 1) {
        text.text.clear();
        n->SetActive(false);
        return;
    }
    std::string line;
    if (poisoned_) line = poisonedText;
    if (stunnedFor_ > 1) {
        if (!line.empty()) line += "\n";
        line += std::string(stunnedText) + " " + std::to_string(stunnedFor_ - 1);
    }
    text.text = std::move(line);
    n->SetActive(true);
}

int MonsterLocation::HitDamage(bool _useArtefacts, float _percentOfMonsterHP) const {
    int damage = 0;
    if (_useArtefacts) {
        damage = Globals::actualPlayersStrength;
    } else {
        damage = Calculations::Round(_percentOfMonsterHP / 100.0f *
                                     static_cast<float>(monsterInitialHP));
    }
    return damage <= 0 ? 1 : damage;
}

void MonsterLocation::WasHit(bool _playerAttacks, FinishedAttack _callback, bool _useArtefacts,
                             float _percentOfMonsterHP) {
    if (monster == nullptr) {
        fighting = false;
        if (_callback) _callback();
        return;
    }
    if (_playerAttacks && FightManager::instance) FightManager::instance->SetFighting(true);
    if (_useArtefacts) ArtefactSeams::Hook(&ArtefactSeams::beforePlayersAttack, *this);
    const int damage = HitDamage(_useArtefacts, _percentOfMonsterHP);
    Globals::playerStats.totalDamageDealt += damage;

    if (!_playerAttacks) {
        // Nothing to wait for: the blow lands and the exchange ends within this call.
        LandBlow(damage, _useArtefacts);
        EndBlow(_useArtefacts, _callback);
        return;
    }
    PlayHeroAnimation(Names().heroAttack);
    // The hero's return to rest and the blow fall in the same frame: one step does both.
    auto blow = engine_.scheduler.Steps(Watch());
    blow.Wait(kHeroSwingSeconds)
        .Then([this, damage, _useArtefacts] {
            PlayHeroAnimation(Names().heroStand);
            LandBlow(damage, _useArtefacts);
        })
        .Wait(kAfterBlowSeconds);
    if (blowPending_) {
        // A second blow while one is under way keeps its own callback.
        blow.Then([this, _useArtefacts, callback = std::move(_callback)] {
            EndBlow(_useArtefacts, callback);
        });
        return;
    }
    // The slot keeps the callback of its running blow, so that the step holds only the slot
    // and the flag, small enough for no allocation with every blow.
    blowPending_ = true;
    blowCallback_ = std::move(_callback);
    blow.Then([this, _useArtefacts] {
        blowPending_ = false;
        const FinishedAttack callback = std::move(blowCallback_);
        blowCallback_ = nullptr;
        EndBlow(_useArtefacts, callback);
    });
}

void MonsterLocation::LandBlow(int damage, bool _useArtefacts) {
    LandHit(damage);
    if (_useArtefacts) ArtefactSeams::Hook(&ArtefactSeams::afterPlayersAttack, *this);
}

void MonsterLocation::EndBlow(bool _useArtefacts, const FinishedAttack& _callback) {
    if (monsterHP <= 0 && _useArtefacts) {
        ArtefactSeams::Hook(&ArtefactSeams::afterMonsterDies, *this);
    }
    FinishAttackOnMonster();
    if (_callback) _callback();
}

void MonsterLocation::LandHit(int damage) {
    if (SoundManager::instance) SoundManager::instance->PlaySoundHit();
    monsterHP = monsterHP - damage < 0 ? 0 : monsterHP - damage;
    if (monsterHP > 0 && monster != nullptr) {
        if (Node* figure = monster->figure.get()) {
            if (Animator* anim = figure->animator()) anim->SetTrigger(Names().hurt);
        }
    }
    if (MonstersManager* mm = MonstersManager::instance) {
        mm->ShowHitInfo(location, damage, "", true, mm->hitColor, true);
    }
    hitCount += 1;
    RefreshStats(true, false);
}

void MonsterLocation::FinishAttackOnMonster() {
    if (monsterHP > 0) return;
    if (Player::instance && Player::instance->HP > 0) Player::instance->GainExperience(hitCount);
    Die();
}

void MonsterLocation::Die() {
    if (monster == nullptr || location == nullptr) return;
    MonsterInstance* dead = monster;
    const bool hadKey = holdsKey;
    const int monsterIndex = dead->monsterIndex;

    if (ParticlesManager::instance) {
        ParticlesManager::PlayParticle(ParticlesManager::instance->monsterDeathPS,
                                       TilePosition(location));
    }
    if (MonstersManager::instance) {
        MonstersManager::instance->LockUnlockLocationsAround(*location, false);
    }
    Globals::monstersKilled += 1;
    Globals::playerStats.totalMonstersKilled += 1;
    // Only this slot leaves the fight here: the running exchange (or death sequence) clears
    // the fight's own flag when it ends, so an area hit cannot let a second exchange start.
    fighting = false;
    location->Clear(false);

    bool placed = false;
    if (hadKey) {
        location->contains = Location::Contains::key;
        location->CreateKey();
        placed = true;
    } else if (Calculations::MonsterDiedShowTreasure(*dead)) {
        location->contains = Location::Contains::treasure;
        placed = location->CreateTreasure(false, false, dead->boss);
    }
    if (!boss && AreaManager::instance) {
        AreaManager::instance->monstersInDungeon -= 1;
        if (AreaManager::instance->monstersInDungeon == 0) {
            const Treasure* gold = GoldManyTreasure();
            if (gold != nullptr && DungeonMessage::instance) {
                DungeonMessage::instance->Show(
                    kAllMonstersText, Calculations::GetTreasureAmount(*gold), gold->sprite, true);
            }
        }
    }
    if (MonstersManager::instance && MonstersManager::instance->evaluateQuests) {
        MonstersManager::instance->evaluateQuests(monsterIndex, nullptr, 1);
    }
    if (placed) {
        location->state = Location::State::enabled;
        location->SetLocationSprite(nullptr, true, false);
        location->ShowLocation(0.5f, false);
    }
    ShowBones();
    if (Node* figure = dead->figure.get()) {
        if (Animator* anim = figure->animator()) anim->SetTrigger(Names().dead);
    }
}

void MonsterLocation::ShowBones() {
    if (location == nullptr) return;
    Node* fgr = location->locationFgrImage.get();
    const std::vector<std::string>* bones = BonesSprites();
    if (fgr == nullptr || bones == nullptr || bones->empty()) return;
    // Which picture the remains get only changes the look.
    const int pick = Random::Cosmetic().Range(0, static_cast<int>(bones->size()));
    // The remains node has its picture from the grid's construction on.
    Image* image = fgr->image();
    (image != nullptr ? *image : fgr->AddImage()).sprite = (*bones)[static_cast<std::size_t>(pick)];
    fgr->SetActive(true);
}

}  // namespace ashgrove
