// The figures that stand on an uncovered encounter tile: the merchant of the card offer, the
// wizard and the quest giver show their encounter's picture over the tile's centre.
#include "combat/monsters_manager.h"
#include "encounters_fixture.h"

namespace ashgrove::testing {
namespace {

class EncounterFiguresTest : public EncounterGame {};

TEST_F(EncounterFiguresTest, UncoveredEncounterShowsItsFigureOnTheTile) {
    const struct {
        SpecialEncounterType type;
        NodeRef MonstersManager::*figure;
    } cases[] = {
        {SpecialEncounterType::specialOffer, &MonstersManager::specialOfferCharacter},
        {SpecialEncounterType::wizard, &MonstersManager::wizardCharacter},
        {SpecialEncounterType::quest, &MonstersManager::questCharacter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        StartRun();
        const Node* figure = (MonstersManager::instance->*c.figure).get();
        ASSERT_NE(figure, nullptr);
        EXPECT_FALSE(figure->ActiveSelf());
        Location* tile = PlaceEncounter(c.type);
        ASSERT_NE(tile, nullptr);
        Uncover(*tile);
        EXPECT_TRUE(figure->ActiveInHierarchy());
        EXPECT_EQ(figure->WorldPosition(), tile->rt.get()->WorldPosition());
        const Node* picture = figure->Find("Picture");
        ASSERT_TRUE(picture != nullptr && picture->image() != nullptr);
        EXPECT_EQ(picture->image()->sprite,
                  AreaManager::instance->FindSpecialEncounter(c.type)->specialEncounterSprite);
    }
}

}  // namespace
}  // namespace ashgrove::testing
