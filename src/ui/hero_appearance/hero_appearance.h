#pragma once
// The appearance of one hero: draws every worn piece of equipment on the hero's layered figure
// with the picture of the piece's current class, and keeps the figure's original tints.
#include <functional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/color.h"
#include "platform/lifetime.h"
#include "ui/equip_character.h"
#include "ui/hero_appearance/hero_figure.h"

namespace ashgrove {

struct Equipment;

class HeroAppearance {
  public:
    // The equipment definition with this 1-based index, or null.
    using FindEquipment = std::function<const Equipment*(int index)>;

    // Takes the tints of head, ears, eyes and body from the figure as it is now.
    HeroAppearance(const EquipCharacter& record, HeroFigure& dummy, FindEquipment findEquipment);

    // Redraws the equipment layers from the worn items of hero `index` (0-based).
    void Refresh(int index);
    // Kept for the rage: the tint is not drawn, so nothing changes.
    void SetBodypartColor(CharacterBodyPart bodyPart, bool set, Color color);

    const EquipCharacter& record() const { return *record_; }
    HeroFigure* dummy() const { return dummy_.get(); }

    Color origHeadColor, origEarsColor, origEyesColor, origBodyColor;

  private:
    const std::string* ClassPicture(const std::vector<std::string>& pictures, int itemIndex) const;

    const EquipCharacter* record_;
    WeakRef<HeroFigure> dummy_;
    FindEquipment findEquipment_;
};

// The five heroes' figures and appearances, owned by a scene node.
class HeroAppearances final : public Behaviour {
  public:
    HeroAppearances(Engine& engine, Node* node) : Behaviour(engine, node) {
        enabled = false;
        cosmetic = true;  // no per-frame step
    }
    void Update(float) override {}

    // Refresh of hero 1 to 5; other numbers do nothing.
    void RefreshHero(int hero);

    std::vector<HeroAppearance> heroes;
    std::vector<NodeRef> figures;
};

// Builds one layered figure per hero record under `parent` (hidden, named "Hero1Figure", ...)
// and their appearances.
HeroAppearances& BuildHeroAppearances(Engine& engine, Node& parent,
                                      const std::vector<EquipCharacter>& records,
                                      HeroAppearance::FindEquipment findEquipment);

}  // namespace ashgrove
