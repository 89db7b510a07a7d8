// The hero's look: each worn piece is drawn with the picture of its current class on the
// layered figure, the shield slot goes to the second-weapon or the shield layer by the item's
// type, and the figure's animations are small motions of its pose.
#include "ui/hero_appearance/hero_appearance.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/globals.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "progression/equipment.h"

namespace ashgrove::testing {
namespace {

// Builds five heroes with made-up picture names and checks what each layer of their figures shows.
// Pictures() gives one name per class, counted from 1, such as h2_armor_1. Worn items and their
// levels sit in Globals::playerStats; RefreshHero() reads them, finds the item through the lookup
// and takes the picture for its class from the hero's record. A changed level or item draws
// nothing by itself, so tests refresh before they look. The last two tests work on a figure
// directly, for its tints and its animated pose.
std::vector<std::string> Pictures(int hero, const char* kind) {
    std::vector<std::string> out;
    for (int c = 1; c <= Globals::maxEquipClass; ++c) {
        out.push_back("h" + std::to_string(hero) + "_" + kind + "_" + std::to_string(c));
    }
    return out;
}

class HeroAppearanceTest : public ::testing::Test {
  protected:
    HeroAppearanceTest() {
        // Worn items and levels are global, so each test starts from the defaults, and the
        // destructor resets them for the test that follows.
        Globals::Reset();
        // Indexes 1..20 in the order of the default worn items: weapon, armour, helmet, shield.
        const EquipmentType kinds[] = {EquipmentType::weapon, EquipmentType::armor,
                                       EquipmentType::helmet, EquipmentType::shield};
        for (int i = 1; i <= 20; ++i) {
            Equipment e;
            e.index = i;
            // The kinds repeat every four items, so hero h wears items 4h - 3 to 4h. Item 6 gives
            // (6 - 1) % 4 = 1, the armour of hero 2.
            e.equipmentType = kinds[(i - 1) % 4];
            equipment.push_back(e);
        }
        Globals::playerStats.equipmentLevels.assign(20, 0);
        for (int h = 1; h <= 5; ++h) {
            EquipCharacter r;
            r.helmets = Pictures(h, "helmet");
            r.shields = Pictures(h, "shield");
            r.armors = Pictures(h, "armor");
            r.weapons = Pictures(h, "weapon");
            r.dummy = "hero" + std::to_string(h) + "_figure";
            records.push_back(r);
        }
        looks = &BuildHeroAppearances(engine, engine.Root(), records, [this](int index) {
            // Outside 1 to 20 the lookup returns null, which makes an item such as 99 unknown. It
            // hands out pointers into equipment, so that vector is filled first and must not grow
            // afterwards.
            return index >= 1 && index <= 20 ? &equipment[static_cast<std::size_t>(index - 1)]
                                             : nullptr;
        });
    }
    ~HeroAppearanceTest() override { Globals::Reset(); }

    // Heroes are numbered from 1 but stored from 0; at() throws for a number outside the list.
    HeroFigure& Figure(int hero) {
        return *looks->heroes.at(static_cast<std::size_t>(hero - 1)).dummy();
    }
    std::string Picture(int hero, FigureLayer layer) { return Figure(hero).LayerPicture(layer); }
    void SetLevel(int equipmentIndex, int level) {
        Globals::playerStats.equipmentLevels[static_cast<std::size_t>(equipmentIndex - 1)] = level;
    }

    Engine engine;
    // Declared after engine because it is built from it. RunFrames() on it moves the animations
    // forward.
    HeadlessBackend backend{engine};
    std::vector<Equipment> equipment;
    std::vector<EquipCharacter> records;
    HeroAppearances* looks = nullptr;
};

TEST_F(HeroAppearanceTest, RaisingTheArmourClassSwitchesEveryArmourLayer) {
    looks->RefreshHero(2);
    const FigureLayer armour[] = {FigureLayer::armorChest, FigureLayer::armorShoulderFront,
                                  FigureLayer::armorShoulderBack};
    for (FigureLayer layer : armour) EXPECT_EQ(Picture(2, layer), "h2_armor_1");
    SetLevel(6, 10);  // hero 2 wears armour 6; ten upgrades make class 2
    // The new level is stored, but the figure keeps its old pictures until the next refresh.
    for (FigureLayer layer : armour) EXPECT_EQ(Picture(2, layer), "h2_armor_1");
    looks->RefreshHero(2);
    for (FigureLayer layer : armour) EXPECT_EQ(Picture(2, layer), "h2_armor_2");
}

TEST_F(HeroAppearanceTest, EveryLayerFollowsItsItemsClass) {
    // stored upgrades -> class
    const std::vector<std::tuple<int, int>> cases = {{0, 1},  {9, 1},  {10, 2},
                                                     {39, 4}, {45, 5}, {99, 5}};
    // Every ten upgrades raise the class by one, up to 5: 39 gives 1 + 3 = 4, while 99 would give
    // 10 and stays at 5.
    for (const auto& [level, cls] : cases) {
        SCOPED_TRACE(level);
        for (int i : {13, 14, 15, 16})
            SetLevel(i, level);  // hero 4's weapon, armour, helmet, shield
        looks->RefreshHero(4);
        const std::string c = std::to_string(cls);
        EXPECT_EQ(Picture(4, FigureLayer::mainWeapon), "h4_weapon_" + c);
        EXPECT_EQ(Picture(4, FigureLayer::armorChest), "h4_armor_" + c);
        EXPECT_EQ(Picture(4, FigureLayer::helmet), "h4_helmet_" + c);
        EXPECT_EQ(Picture(4, FigureLayer::shield), "h4_shield_" + c);
        // Item 16 is a shield, so nothing is drawn on the second-weapon layer.
        EXPECT_EQ(Picture(4, FigureLayer::secondWeapon), "");
    }
    // The body picture comes from the record's dummy name and not from an item, so no change of
    // class alters it.
    EXPECT_EQ(Picture(4, FigureLayer::body), "hero4_figure");
    // Other heroes are not touched by hero 4's refresh.
    EXPECT_EQ(Picture(3, FigureLayer::mainWeapon), "");
}

TEST_F(HeroAppearanceTest, AWeaponInTheShieldSlotGoesToTheSecondWeaponLayer) {
    looks->RefreshHero(1);
    ASSERT_EQ(Picture(1, FigureLayer::shield), "h1_shield_1");
    Globals::playerStats.equippedShield[0] = 5;  // a weapon
    // Item 5 is a weapon, as (5 - 1) % 4 = 0, and 20 upgrades make it class 3. Its picture is
    // still taken from hero 1's shield list; only the layer differs, hence h1_shield_3.
    SetLevel(5, 20);
    looks->RefreshHero(1);
    EXPECT_EQ(Picture(1, FigureLayer::secondWeapon), "h1_shield_3");
    EXPECT_EQ(Picture(1, FigureLayer::shield), "h1_shield_1");  // as it was

    // An item of any other type in the slot changes neither layer.
    Globals::playerStats.equippedShield[0] = 7;  // a helmet
    // Forty upgrades make class 5, so a helmet drawn by mistake would show up as h1_shield_5 on
    // one of the two layers.
    SetLevel(7, 40);
    looks->RefreshHero(1);
    EXPECT_EQ(Picture(1, FigureLayer::secondWeapon), "h1_shield_3");
    EXPECT_EQ(Picture(1, FigureLayer::shield), "h1_shield_1");
}

TEST_F(HeroAppearanceTest, UnknownItemsAndHeroesLeaveTheFigureAsItWas) {
    looks->RefreshHero(3);
    Globals::playerStats.equippedWeapon[2] = 99;  // no such piece
    records[2].helmets.resize(1);                 // no picture for class 2
    // Item 11 is hero 3's helmet. At class 2 it asks for the second picture of a list cut to one,
    // and the refresh must keep the old picture rather than read past the end.
    SetLevel(11, 10);
    looks->RefreshHero(3);
    EXPECT_EQ(Picture(3, FigureLayer::mainWeapon), "h3_weapon_1");
    EXPECT_EQ(Picture(3, FigureLayer::helmet), "h3_helmet_1");
    // RefreshHero() counts heroes from 1 to 5 and Refresh() from 0 to 4, so these four calls lie
    // just outside either range. None may draw on hero 1, who has not been refreshed in this test.
    looks->RefreshHero(0);
    looks->RefreshHero(6);
    looks->heroes[0].Refresh(-1);
    looks->heroes[0].Refresh(5);
    EXPECT_EQ(Picture(1, FigureLayer::mainWeapon), "");
}

TEST_F(HeroAppearanceTest, OriginalTintsAreTakenAtCreationAndRageChangesNothing) {
    HeroFigure& figure = Figure(2);
    const Color blue{0.2f, 0.3f, 1.0f, 1.0f};
    // Must come before the HeroAppearance is built, since that takes over the tints present at the
    // time. The body was given no tint and yields white.
    figure.SetLayerTint(FigureLayer::eyes, blue);
    // The item lookup can stay empty because this test never refreshes the look.
    HeroAppearance look(records[1], figure, {});
    EXPECT_EQ(look.origEyesColor, blue);
    EXPECT_EQ(look.origBodyColor, Color::White());
    look.SetBodypartColor(CharacterBodyPart::eyesOnly, true, Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(figure.LayerTint(FigureLayer::eyes), blue);
}

TEST_F(HeroAppearanceTest, AnimationsAreNamedStatesPlayedAsMotions) {
    HeroFigure& figure = Figure(1);
    figure.node()->SetActive(true);
    Animator& anim = *figure.animator();
    EXPECT_EQ(anim.States(), (std::vector<std::string>{"Stand", "Attack1H", "Shot", "Die"}));
    EXPECT_EQ(anim.CurrentState(), "Stand");

    ASSERT_TRUE(anim.Play("Attack1H"));
    backend.RunFrames(10);  // about half the swing
    // Halfway through, the body has moved forward and the weapon has turned down; at the end the
    // pose must be back at its start, or later motions would begin displaced.
    EXPECT_GT(figure.Pose()->localPosition.x, 10.0f);
    EXPECT_LT(figure.Layer(FigureLayer::mainWeapon)->rotation.z, -50.0f);
    backend.RunFrames(20);  // the swing is over
    EXPECT_NEAR(figure.Pose()->localPosition.x, 0.0f, 1e-3f);

    ASSERT_TRUE(anim.Play("Shot"));
    backend.RunFrames(9);
    EXPECT_LT(figure.Pose()->localPosition.x, -5.0f);

    // Starts while the pose is still pushed back by the shot, and must nevertheless end at exactly
    // 90 degrees.
    ASSERT_TRUE(anim.Play("Die"));
    backend.RunFrames(60);
    EXPECT_FLOAT_EQ(figure.Pose()->rotation.z, 90.0f);
    backend.RunFrames(60);
    EXPECT_FLOAT_EQ(figure.Pose()->rotation.z, 90.0f);  // stays down
    // Die holds its last pose, so getting up takes a change of state. Two frames of Stand must
    // bring back both the upright angle and full opacity.
    ASSERT_TRUE(anim.Play("Stand"));
    backend.RunFrames(2);
    EXPECT_FLOAT_EQ(figure.Pose()->rotation.z, 0.0f);
    EXPECT_FLOAT_EQ(figure.Pose()->alpha, 1.0f);
}

}  // namespace
}  // namespace ashgrove::testing
