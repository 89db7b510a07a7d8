/*
 * Turns a hero's worn items into pictures on its layered figure. Refresh reads the item indices
 * from the player's stats, finds each item's definition through the supplied function, and takes
 * the picture for the item's class from the hero's record. An item or picture that cannot be found
 * leaves its layer unchanged. The appearances point at their records instead of copying them, so
 * the records must outlive them and stay in place.
 */
#include "ui/hero_appearance/hero_appearance.h"

#include "core/globals.h"
#include "progression/equipment.h"

namespace ashgrove {

HeroAppearance::HeroAppearance(const EquipCharacter& record, HeroFigure& dummy,
                               FindEquipment findEquipment)
    : record_(&record), dummy_(&dummy), findEquipment_(std::move(findEquipment)) {
    // The tints are read once, here, so the figure must still have its original colours when the
    // appearance is made.
    origHeadColor = dummy.LayerTint(FigureLayer::head);
    origEarsColor = dummy.LayerTint(FigureLayer::ears);
    origEyesColor = dummy.LayerTint(FigureLayer::eyes);
    origBodyColor = dummy.LayerTint(FigureLayer::body);
}

const std::string* HeroAppearance::ClassPicture(const std::vector<std::string>& pictures,
                                                int itemIndex) const {
    const Equipment* item = findEquipment_ ? findEquipment_(itemIndex) : nullptr;
    if (item == nullptr) return nullptr;
    const auto c = static_cast<std::size_t>(item->equipClass());
    // A list shorter than the classes leaves the layer as it was rather than clearing it.
    if (c < 1 || c > pictures.size() || pictures[c - 1].empty()) return nullptr;
    return &pictures[c - 1];
}

// `index` only selects the stats entry, while the pictures come from this object's own record, so
// the two must belong to the same hero.
void HeroAppearance::Refresh(int index) {
    HeroFigure* figure = dummy_.get();
    if (figure == nullptr || index < 0 || index >= NumberOfHeroes) return;
    const auto h = static_cast<std::size_t>(index);
    const PlayerStats& stats = Globals::playerStats;
    const EquipCharacter& r = *record_;

    if (const std::string* p = ClassPicture(r.armors, stats.equippedArmor[h])) {
        figure->SetGroupPicture(FigureLayerGroup::armor, p);
    }
    // This slot can hold a shield or a second weapon. The item's type decides the layer, but the
    // picture comes from the shields list in both cases.
    const int shieldSlot = stats.equippedShield[h];
    const Equipment* inShieldSlot = findEquipment_ ? findEquipment_(shieldSlot) : nullptr;
    if (inShieldSlot != nullptr) {
        const std::string* p = ClassPicture(r.shields, shieldSlot);
        if (p != nullptr && inShieldSlot->equipmentType == EquipmentType::weapon) {
            figure->SetLayerPicture(FigureLayer::secondWeapon, p);
        } else if (p != nullptr && inShieldSlot->equipmentType == EquipmentType::shield) {
            figure->SetLayerPicture(FigureLayer::shield, p);
        }
    }
    if (const std::string* p = ClassPicture(r.helmets, stats.equippedHelmet[h])) {
        figure->SetLayerPicture(FigureLayer::helmet, p);
    }
    if (const std::string* p = ClassPicture(r.weapons, stats.equippedWeapon[h])) {
        figure->SetLayerPicture(FigureLayer::mainWeapon, p);
    }
}

void HeroAppearance::SetBodypartColor(CharacterBodyPart, bool, Color) {}

void HeroAppearances::RefreshHero(int hero) {
    if (hero < 1 || hero > static_cast<int>(heroes.size())) return;
    // Hero 1 is element 0 and reads stats entry 0.
    heroes[static_cast<std::size_t>(hero - 1)].Refresh(hero - 1);
}

HeroAppearances& BuildHeroAppearances(Engine& engine, Node& parent,
                                      const std::vector<EquipCharacter>& records,
                                      HeroAppearance::FindEquipment findEquipment) {
    auto& all = parent.AddBehaviour<HeroAppearances>(engine);
    all.heroes.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        Node& node = parent.AddChild("Hero" + std::to_string(i + 1) + "Figure");
        node.SetActive(false);
        HeroFigure& figure = node.AddBehaviour<HeroFigure>(engine, records[i].dummy);
        // The figure has to exist first, because the constructor reads its tints.
        all.heroes.emplace_back(records[i], figure, findEquipment);
        all.figures.push_back(node);
    }
    return all;
}

}  // namespace ashgrove
