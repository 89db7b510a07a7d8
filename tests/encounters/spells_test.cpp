// The tile spells in a whole run: each power's effect and message, the spell's own sound and
// one of its particle effects at the tile, the bomb hitting only the monsters around it, the
// poison cloud going off at its uncovering, and the tile left empty.
#include <set>

#include "combat/fight_manager.h"
#include "combat/player.h"
#include "core/calculations.h"
#include "dungeon/encounters/encounter_figures.h"
#include "dungeon/spell.h"
#include "encounters_fixture.h"

namespace ashgrove::testing {
namespace {

class SpellTest : public EncounterGame {
  protected:
    // The tile holds nothing any more and takes no taps; its marker is back in the pool.
    static void ExpectEmptied(const Location& tile) {
        EXPECT_EQ(tile.contains, C::nothing);
        EXPECT_EQ(tile.spell, nullptr);
        EXPECT_EQ(tile.locTreasureMarker, nullptr);
        EXPECT_FALSE(tile.AnswersTaps());
        EXPECT_EQ(tile.state, Location::State::shown);
    }
    // The names of the spell effects playing at the tile.
    static std::set<std::string> EffectsAt(const Location& tile) {
        std::set<std::string> playing;
        for (const auto& [name, ref] : SpecialEncountersManager::instance->spellEffects) {
            const Node* n = ref.get();
            if (n != nullptr && n->ActiveSelf() && n->particles()->IsPlaying() &&
                n->WorldPosition() == tile.rt->WorldPosition()) {
                playing.insert(name);
            }
        }
        return playing;
    }
    // A shown, living monster put straight onto the tile at (row, column).
    Location* ShownMonster(int row, int column, int hp) {
        Location* tile = AreaManager::instance->Tile(row, column);
        if (tile == nullptr) return nullptr;
        tile->Clear(false);
        tile->contains = C::monster;
        tile->monsterLocation.InitForGame(*tile, true, false);
        tile->monsterLocation.monsterHP = tile->monsterLocation.monsterInitialHP = hp;
        tile->state = Location::State::shown;
        return tile;
    }
    std::string HitTextShown() {
        const Node* pool = Find("GameScene/Combat/HitInfos");
        if (pool == nullptr) return "<no pool>";
        for (const auto& hit : pool->Children()) {
            const Node* text = hit->Find("Text");
            if (hit->ActiveSelf() && text != nullptr && text->text() != nullptr) {
                return text->text()->text;
            }
        }
        return std::string();
    }
};

TEST_F(SpellTest, EachHeroSpellSetsItsTurnsShowsItsMessageAndEmptiesTheTile) {
    const struct {
        const char* spell;
        int dungeon;
        int rage1, rage2, shield1, shieldAdded;
        const char* message;
        const char* sound;
    } cases[] = {
        {"Rage", 1, 10, 0, 0, 0, "Zombie rage: strength +50% for 10 turns", "spellRage"},
        {"Greater Rage", 2, 0, 20, 0, 0, "Berserk rage: strength +75% for 20 turns", "spellRage"},
        {"Frost Armour", 3, 0, 0, 15, 2, "Frost armor: shield 2 for 15 turns", "spellShield"},
        {"Frost Armour", 7, 0, 0, 15, 3, "Frost armor: shield 3 for 15 turns", "spellShield"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spell) + " in dungeon " + std::to_string(c.dungeon));
        StartRun(c.dungeon);
        Location* tile = PlaceSpell(c.spell);
        ASSERT_NE(tile, nullptr);
        const Spell& spell = *tile->spell;
        Uncover(*tile);
        Player& hero = *Player::instance;
        EXPECT_EQ(tile->contains, C::spell) << "only the poison cloud goes off when uncovered";
        EXPECT_EQ(hero.rage1() + hero.rage2() + hero.shield1(), 0);

        ASSERT_EQ(TapTile(*tile), TapResult::ok);
        EXPECT_EQ(hero.rage1(), c.rage1);
        EXPECT_EQ(hero.rage2(), c.rage2);
        EXPECT_EQ(hero.shield1(), c.shield1);
        EXPECT_EQ(hero.shield1Added, c.shieldAdded);
        EXPECT_TRUE(MessageSeen(c.message));
        EXPECT_TRUE(Played(c.sound));
        const std::set<std::string> effects = EffectsAt(*tile);
        if (spell.effectPS.empty()) {
            EXPECT_TRUE(effects.empty());
        } else {
            ASSERT_EQ(effects.size(), 1u) << "one effect of the spell's list";
            EXPECT_NE(std::find(spell.effectPS.begin(), spell.effectPS.end(), *effects.begin()),
                      spell.effectPS.end());
        }
        ExpectEmptied(*tile);
        EXPECT_NE(TapTile(*tile), TapResult::ok) << "an emptied tile takes no taps";
        EXPECT_EQ(hero.rage1(), c.rage1) << "and fires nothing again";
        game.reset();
    }
}

TEST_F(SpellTest, EveryShippedSpellsSoundAndEffectsAreInTheScene) {
    StartRun(1);
    const SpecialEncountersManager& scene = *SpecialEncountersManager::instance;
    ASSERT_FALSE(AreaManager::instance->spells.empty());
    for (const Spell& spell : AreaManager::instance->spells) {
        SCOPED_TRACE(spell.spellName);
        if (!spell.sound.empty()) {
            EXPECT_NE(scene.SpellSound(spell.sound), nullptr) << spell.sound;
        }
        for (const std::string& effect : spell.effectPS) {
            EXPECT_NE(scene.SpellEffect(effect), nullptr) << effect;
        }
    }
}

TEST_F(SpellTest, TheBombHitsTheMonstersWithinTwoTilesOnly) {
    StartRun(1);
    Location* bomb = PlaceSpell("Bomb");
    ASSERT_NE(bomb, nullptr);
    Uncover(*bomb);
    const int r = bomb->row, c = bomb->column;
    const AreaManager& area = *AreaManager::instance;
    auto freeAt = [&](int row, int column) {
        const Location* t = area.Tile(row, column);
        return t != nullptr && t != bomb && t->contains != C::first &&
               t->contains != C::stairsOrChest;
    };
    // One monster beside the bomb, one three rows away.
    int nearRow = -1, nearColumn = -1;
    for (const auto& [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        if (freeAt(r + dr, c + dc)) {
            nearRow = r + dr;
            nearColumn = c + dc;
            break;
        }
    }
    const int farRow = r <= 2 ? r + 3 : r - 3;
    int farColumn = c;
    if (!freeAt(farRow, farColumn)) farColumn = c == 0 ? 1 : c - 1;
    ASSERT_TRUE(freeAt(nearRow, nearColumn));
    ASSERT_TRUE(freeAt(farRow, farColumn));
    Location* near = ShownMonster(nearRow, nearColumn, 40);
    Location* far = ShownMonster(farRow, farColumn, 40);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);

    ASSERT_EQ(TapTile(*bomb), TapResult::ok);
    EXPECT_TRUE(Played("spellHitAround"));
    EXPECT_EQ(EffectsAt(*bomb).size(), 1u);
    ExpectEmptied(*bomb);
    Advance(3.0);
    // Dungeon 1 floor 1: power 5 to 7, so round(power / 2 / 40 * 100) + 1 is 7 to 10 %, and
    // 7 to 10 % of 40 HP is 3 or 4.
    const int lost = 40 - near->monsterLocation.monsterHP;
    EXPECT_GE(lost, 3);
    EXPECT_LE(lost, 4);
    EXPECT_EQ(far->monsterLocation.monsterHP, 40) << "three rows away is out of reach";
}

TEST_F(SpellTest, ThePoisonCloudHurtsWhenUncoveredWithoutAFurtherTap) {
    StartRun(2);
    Player& hero = *Player::instance;
    HeroHP() = 1000;
    hero.HP = 1000;
    Location* cloud = PlaceSpell("Poison Cloud");
    ASSERT_NE(cloud, nullptr);

    ASSERT_EQ(TapTile(*cloud), TapResult::ok);  // the one tap that uncovers it
    ExpectEmptied(*cloud);
    EXPECT_TRUE(Played("spellPoisonCloud"));
    EXPECT_EQ(EffectsAt(*cloud), std::set<std::string>{"spellPoisonCloud"});
    Advance(0.1);
    EXPECT_EQ(HitTextShown(), "    poison trap");
    Advance(2.0);
    const int lost = 1000 - hero.HP;
    EXPECT_GE(lost, 60) << "6 % of the hero's HP";
    EXPECT_LE(lost, 90) << "9 % of the hero's HP";
    EXPECT_FALSE(FightManager::instance->fighting()) << "the trap's blow ends like an exchange";
    EXPECT_NE(TapTile(*cloud), TapResult::ok);
    Advance(2.0);
    EXPECT_EQ(1000 - hero.HP, lost) << "the cloud goes off once";
}

TEST_F(SpellTest, ThePoisonTrapEndsLikeAnExchangeUnlessOneIsRunning) {
    const struct {
        const char* name;
        bool exchangeRunning;
        int heroHP;
        bool fightingAfter, died;
    } cases[] = {
        // Alone, the trap's blow ends as an exchange does: a hero it kills dies.
        {"no exchange, the hero survives", false, 1000, false, false},
        {"no exchange, the trap kills", false, 1, false, true},
        // An exchange under way ends itself, with its own death check; the trap leaves it be.
        {"an exchange is running", true, 1000, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun(2);
        HeroHP() = 1000;
        Player::instance->HP = c.heroHP;
        FightManager::instance->SetFighting(c.exchangeRunning);
        Location* cloud = PlaceSpell("Poison Cloud");
        ASSERT_NE(cloud, nullptr);
        ASSERT_EQ(TapTile(*cloud), TapResult::ok);
        Advance(2.0);
        EXPECT_LT(Player::instance->HP, c.heroHP);
        EXPECT_EQ(FightManager::instance->fighting(), c.fightingAfter);
        // A death handled: the hero lies dead, or an artefact has brought it back.
        const Player& hero = *Player::instance;
        EXPECT_EQ(hero.lifeState == Player::LifeState::dead || hero.revivedByArtefact > 0, c.died);
        game.reset();
    }
}

}  // namespace
}  // namespace ashgrove::testing

namespace ashgrove::testing {
namespace {

// Floors of one spell on every tile, played by script commands: each spell is uncovered beside
// the entry and tapped (the poison cloud needs no tap).
TEST_F(EncounterGame, ScriptedSpellsFromTheirTiles) {
    const struct {
        const char* spell;
        const char* counter;
        int turns;
        const char* message;
    } cases[] = {
        {"Rage", "rage1", 10, "Zombie rage: strength +50% for 10 turns"},
        {"Greater Rage", "rage2", 20, "Berserk rage: strength +75% for 20 turns"},
        {"Frost Armour", "shield1", 15, "Frost armor: shield 2 for 15 turns"},
        {"Bomb", nullptr, 0, nullptr},
        {"Poison Cloud", nullptr, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spell);
        OnlyRoll(0, 0, 100, {}, {{c.spell, 10, 1}});
        Boot();
        const nlohmann::json start = ScriptToFirstFloor();
        const int entryRow = start["floor"]["entry"][0], entryColumn = start["floor"]["entry"][1];
        // The tile above or below the entry: always inside the grid, never the stairs.
        const int row = entryRow + 1, column = entryColumn;
        const nlohmann::json tile = TileAt(start, row, column);
        ASSERT_EQ(tile["contains"], "spell") << tile.dump();
        ASSERT_EQ(tile["spell"], c.spell);
        const int hp = start["hero"]["HP"];

        const bool poison = std::string(c.spell) == "Poison Cloud";
        nlohmann::json state =
            Script(TileCommand(row, column) + "wait 0.6\n" +
                   (poison ? std::string() : TileCommand(row, column)) + "state\n");
        const nlohmann::json after = TileAt(state, row, column);
        EXPECT_EQ(after["contains"], "nothing");
        EXPECT_EQ(after["spell"], nullptr);
        EXPECT_EQ(after["taps"], false);
        if (c.counter != nullptr) {
            EXPECT_EQ(state["hero"][c.counter], c.turns);
            EXPECT_EQ(state["messages"]["showing"], c.message);
        }
        if (poison) {
            state = Script("wait 2\nstate\n");
            EXPECT_LT(state["hero"]["HP"].get<int>(), hp);
        }
        game.reset();
    }
}

}  // namespace
}  // namespace ashgrove::testing
