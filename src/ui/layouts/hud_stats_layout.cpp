#include "ui/layouts/hud_stats_layout.h"

#include <string>
#include <vector>

#include "core/object_links.h"

namespace ashgrove {
namespace {

constexpr float kIconSize = 30.0f;
constexpr float kLeftX = -235.0f;  // icons of the left column; the hero stands at the centre
constexpr float kRightX = 85.0f;   // icons of the right column
constexpr float kTopRow = 30.0f;
constexpr float kBottomRow = -22.0f;

Node& Icon(Node& parent, const std::string& name, Vec3 at, const std::string& sprite) {
    Node& n = parent.AddChild(name);
    n.localPosition = at;
    n.size = {kIconSize, kIconSize};
    n.AddImage().sprite = sprite;
    return n;
}

// A value text in a box just after its icon; the pulse state is the emphasis of a refresh.
Node& Value(Node& parent, const std::string& name, Vec3 iconAt, float width, int fontSize) {
    Node& n = parent.AddChild(name);
    n.size = {width, 28.0f};
    n.localPosition = {iconAt.x + kIconSize * 0.5f + 6.0f + width * 0.5f, iconAt.y, 0.0f};
    n.AddText().fontSize = fontSize;
    Animator& anim = n.AddAnimator();
    anim.AddState("idle");
    anim.AddState("pulse");
    return n;
}

void PutFirst(std::vector<NodeRef>& group, Node& text) { group.insert(group.begin(), NodeRef(text)); }

}  // namespace

void BuildHudStats(Node& statsBand) {
    Node& root = statsBand.AddChild("HeroStats");
    const Vec3 hpAt{kLeftX, kTopRow, 0.0f};
    const Vec3 strengthAt{kLeftX, kBottomRow, 0.0f};
    const Vec3 levelAt{kRightX, kTopRow, 0.0f};
    const Vec3 goldAt{kRightX, kBottomRow, 0.0f};
    Icon(root, "HPIcon", hpAt, "heart");
    Node& hp = Value(root, "HP", hpAt, 56.0f, 22);
    // The base HP with the armour bonus, beside the run's HP.
    Node& baseHP = Value(root, "BaseHP", {hpAt.x + 62.0f, hpAt.y, 0.0f}, 90.0f, 14);
    Icon(root, "StrengthIcon", strengthAt, "strength");
    Node& strength = Value(root, "Strength", strengthAt, 56.0f, 22);
    Icon(root, "LevelIcon", levelAt, "level");
    Node& level = Value(root, "Level", levelAt, 36.0f, 22);

    Node& bar = root.AddChild("ExpBar");
    bar.localPosition = {kRightX + 112.0f, kTopRow, 0.0f};
    bar.size = {100.0f, 14.0f};
    bar.AddImage().sprite = "progress_normal";
    Node& fill = bar.AddChild("Fill");
    fill.size = bar.size;
    Image& fillImage = fill.AddImage();
    fillImage.sprite = "progress_fill";
    fillImage.fillAmount = 0.0f;
    Node& exp = bar.AddChild("Text");
    exp.localPosition = {0.0f, -16.0f, 0.0f};
    exp.size = {100.0f, 16.0f};
    exp.AddText().fontSize = 12;

    Icon(root, "GoldIcon", goldAt, "gold");
    Node& gold = Value(root, "Gold", goldAt, 70.0f, 18);
    const Vec3 gemsAt{goldAt.x + 108.0f, goldAt.y, 0.0f};
    Icon(root, "GemsIcon", gemsAt, "gem");
    Node& gems = Value(root, "Gems", gemsAt, 40.0f, 18);

    ObjectLinks* links = ObjectLinks::instance;
    if (links == nullptr) return;
    // The run's HP and the base HP must stay first and second of their group.
    links->HPIconsText.insert(links->HPIconsText.begin(), {NodeRef(hp), NodeRef(baseHP)});
    PutFirst(links->strengthIconsText, strength);
    PutFirst(links->levelIconsText, level);
    PutFirst(links->goldIconsText, gold);
    PutFirst(links->gemsIconsText, gems);
    links->expStatText = exp;
    links->expStatProgressBar = fill;
}

}  // namespace ashgrove
