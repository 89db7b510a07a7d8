/*
 * Turns one content record at a time into a game struct: each reader pulls named fields from the
 * RecordReader it is given, maps enum names to numbers through the tables below and reports broken
 * rules with Fail. References to other records are not looked up here; ids and equipment indexes
 * go back as read, in a Pending struct or a pair, for the loader to link. Small readers double as
 * callbacks for nested lists, as with the pictures and monsters of a tile set.
 */
#include "core/content/records.h"

namespace ashgrove::content {
namespace {

// The numbers must equal the values of TreasureType, because ReadTreasure casts the looked-up
// number without a check: "chest" gives 2, which is TreasureType::chest.
const std::vector<EnumName> kTreasureTypes = {{"gold", 0},   {"gems", 1},     {"chest", 2},
                                              {"health", 3}, {"strength", 4}, {"material", 5},
                                              {"crate", 6}};
const std::vector<EnumName> kEquipmentTypes = {{"weapon", 0}, {"armor", 1}, {"shield", 2},
                                               {"helmet", 3}, {"pants", 4}, {"boots", 5}};
const std::vector<EnumName> kEncounterTypes = {
    {"none", 0},     {"specialOffer", 1}, {"wizard", 2},          {"well", 3},
    {"fountain", 4}, {"quest", 5},        {"teleport2floors", 6}, {"teleportToBottom", 7}};
// Number 2 is left out here and 1 in the currency table below, so the numbers must not be taken
// for list positions.
const std::vector<EnumName> kShopItems = {{"gold", 0}, {"treasure", 1}, {"gems", 3}, {"empty", 4}};
const std::vector<EnumName> kCurrencies = {{"gold", 0}, {"videoAd", 2}, {"gems", 3}, {"empty", 4}};
// A subset of the currencies with the same numbers; a hero cannot be priced in video ads, as that
// name is not listed.
const std::vector<EnumName> kUnlockCurrencies = {{"gold", 0}, {"gems", 3}};
// Go by the second column, not by the number in a name: the two agree from p1 to p16, but
// p17_shield is 21 because the malus and spell entries take 17 to 20. Artefacts and spells both
// look up their power here.
const std::vector<EnumName> kArtefactPowers = {
    {"none", 0},
    {"p1_criticalStrike", 1},
    {"p2_reduceEnemySTR", 2},
    {"p3_healAfterAttack", 3},
    {"p4_poison", 4},
    {"p5_reflectAttack", 5},
    {"p6_fireball", 6},
    {"p7_stun", 7},
    {"p8_doubleHit", 8},
    {"p9_demoralize", 9},
    {"p10_hitMonstersAround", 10},
    {"p11_hitNewlyAppearedMonsters", 11},
    {"p12_seeingEye", 12},
    {"p13_gainExtraSTR", 13},
    {"p14_block", 14},
    {"p15_massAttack", 15},
    {"p16_heal", 16},
    {"malus01_poisonCloud", 17},
    {"spell_rage1", 18},
    {"spell_rage2", 19},
    {"spell_shield1", 20},
    {"p17_shield", 21},
    {"p18_massStun", 22},
    {"p19_thorsHammer", 23},
    {"p20_lokisSpell", 24},
    {"p21_reincarnate", 25},
    {"p22_instant_death", 26},
    {"p23_shield_when_under", 27},
};

std::vector<Area::LocationConfig> Pictures(RecordReader& r, const char* name) {
    return r.Records<Area::LocationConfig>(name, false, ReadLocationConfig);
}

}  // namespace

// The type is read before the index and the equipment reference, since both rules depend on it. A
// gem with index 1 uses stock position 0, and index 0 would point to -1; a gold record may stay at
// 0.
PendingTreasure ReadTreasure(RecordReader& r) {
    PendingTreasure p;
    Treasure& t = p.treasure;
    t.id = r.String("id");
    t.treasureType = static_cast<TreasureType>(r.Enum("treasureType", kTreasureTypes));
    const bool stocked =
        t.treasureType == TreasureType::gems || t.treasureType == TreasureType::material;
    // Gems and materials keep a stock at index - 1, so they need a position there.
    t.index = stocked ? r.PositiveInt("index") : r.NonNegativeInt("index", 0);
    t.treasureName = r.String("treasureName");
    t.basicAmount = r.NonNegativeInt("basicAmount", 1);
    t.price = r.NonNegativeInt("price", 10);
    t.sprite = r.String("sprite");
    p.equipmentIndex = r.OptionalPositiveInt("equipment");
    if (p.equipmentIndex && t.treasureType != TreasureType::material) {
        r.Fail("equipment", "only a material is tied to a piece of equipment");
    }
    t.floatAnimation = r.Bool("floatAnimation", true);
    return p;
}

PendingEquipment ReadEquipment(RecordReader& r) {
    PendingEquipment p;
    Equipment& e = p.equipment;
    e.index = r.PositiveInt("index");
    e.equipmentType = static_cast<EquipmentType>(r.Enum("equipmentType", kEquipmentTypes));
    // Asks for maxEquipClass names, which is 5. The copy below writes as many elements as the list
    // holds without looking at the target's size, so this count and the size of equipmentSprites
    // have to agree.
    const std::vector<std::string> sprites =
        r.Strings("equipmentSprites", static_cast<std::size_t>(Globals::maxEquipClass));
    std::copy(sprites.begin(), sprites.end(), e.equipmentSprites.begin());
    e.description = r.String("description");
    p.material = r.String("material");
    p.gem = r.String("gem");
    e.weaponAddonToSTR = r.Float("weaponAddonToSTR", 1.0f);
    e.weaponAddonToArtefact = r.Float("weaponAddonToArtefact", 0.0f);
    // Float also reads values that may be negative, such as tangents, so a coefficient that may
    // not be gets its own test; 0 passes.
    if (e.weaponAddonToSTR < 0.0f) r.Fail("weaponAddonToSTR", "expected a non-negative number");
    if (e.weaponAddonToArtefact < 0.0f) {
        r.Fail("weaponAddonToArtefact", "expected a non-negative number");
    }
    return p;
}

Artefact ReadArtefact(RecordReader& r) {
    Artefact a;
    a.index = r.PositiveInt("index");
    a.artefaktSprite = r.String("artefaktSprite");
    a.artefactName = r.String("artefactName");
    a.description = r.String("description");
    a.artefactPower = static_cast<ArtefactPower>(r.Enum("artefactPower", kArtefactPowers));
    a.maxProbab = r.NonNegativeInt("maxProbab", 50);
    a.defaultStrength = r.NonNegativeInt("defaultStrength", 2);
    a.strengthUpgradeCoef = r.Float("strengthUpgradeCoef", 1.0f);
    if (a.strengthUpgradeCoef < 0.0f) {
        r.Fail("strengthUpgradeCoef", "expected a non-negative number");
    }
    a.coolDown = r.NonNegativeInt("coolDown", 25);
    a.triggeredByPlayer = r.Bool("triggeredByPlayer", false);
    a.countDown = r.Bool("countDown", false);
    a.upgradeBasePrice = r.NonNegativeInt("upgradeBasePrice", 200);
    a.weaponBonus = r.Bool("weaponBonus", true);
    return a;
}

// Time and value have no fallback, while tangents left out count as 0, which makes the curve flat
// at that key. The order of times is not checked here, as each call sees a single key.
Keyframe ReadKeyframe(RecordReader& r) {
    Keyframe k;
    k.time = r.Float("time");
    k.value = r.Float("value");
    k.inTangent = r.Float("inTangent", 0.0f);
    k.outTangent = r.Float("outTangent", 0.0f);
    return k;
}

Monster ReadMonster(RecordReader& r) {
    Monster m;
    m.monsterIndex = r.PositiveInt("monsterIndex", 1);
    m.monsterSprite = r.String("monsterSprite");
    m.monsterName = r.String("monsterName");
    m.animator = r.String("animator");
    m.attackAnimationName = r.String("attackAnimationName");
    m.minDungeon = r.PositiveInt("minDungeon", 1);
    m.strCoef = r.Float("strCoef", 1.0f, true);
    m.hpCoef = r.Float("hpCoef", 1.0f, true);
    m.weight = r.NonNegativeInt("weight", 100);
    m.boss = r.Bool("boss", false);
    return m;
}

// The four sprite lists are requested with the same length, maxEquipClass or 5, so that one class
// number fits each of them.
EquipCharacter ReadHero(RecordReader& r) {
    const auto classes = static_cast<std::size_t>(Globals::maxEquipClass);
    EquipCharacter h;
    h.characterName = r.String("characterName");
    h.HPperLevel = r.PositiveInt("HPperLevel", 3);
    h.STRraiseEachXthLevel = r.PositiveInt("STRraiseEachXthLevel", 3);
    h.helmets = r.Strings("helmets", classes);
    h.shields = r.Strings("shields", classes);
    h.armors = r.Strings("armors", classes);
    h.weapons = r.Strings("weapons", classes);
    h.dummy = r.String("dummy");
    h.unlockCurrency = r.Enum("unlockCurrency", kUnlockCurrencies);
    h.unlockAmount = r.NonNegativeInt("unlockAmount");
    return h;
}

Area::LocationConfig ReadLocationConfig(RecordReader& r) {
    Area::LocationConfig c;
    c.locationSprite = r.String("locationSprite");
    c.weight = r.NonNegativeInt("weight");
    return c;
}

Area::SpellsInArea ReadSpellEntry(RecordReader& r) {
    Area::SpellsInArea s;
    s.spell = r.String("spell");
    s.weight = r.NonNegativeInt("weight");
    s.minDungNo = r.PositiveInt("minDungNo", 1);
    return s;
}

Area::SpecialEncountersInArea ReadEncounterEntry(RecordReader& r) {
    Area::SpecialEncountersInArea e;
    e.specialEncounter =
        static_cast<SpecialEncounterType>(r.Enum("specialEncounter", kEncounterTypes));
    e.weight = r.NonNegativeInt("weight");
    e.minDungNo = r.PositiveInt("minDungNo", 1);
    return e;
}

PendingTreasureEntry ReadTreasureEntry(RecordReader& r) {
    PendingTreasureEntry e;
    e.treasure = r.String("treasure");
    e.weight = r.NonNegativeInt("weight");
    return e;
}

TileSet ReadTileSet(RecordReader& r) {
    TileSet t;
    t.id = r.String("id");
    t.DungeonImageBottom = Pictures(r, "DungeonImageBottom");
    t.TilesHidden = Pictures(r, "TilesHidden");
    t.TilesFloor = Pictures(r, "TilesFloor");
    t.MonsterTemplates = r.Records<Monster>("MonsterTemplates", false, ReadMonster);
    // Walks pairs of field name and member pointer, so the nine names share one read with an empty
    // fallback. The first pair spells out std::pair to fix the element type; a further field must
    // therefore have the same type as ProgressBarNormal.
    for (auto [name, field] : {std::pair{"ProgressBarNormal", &t.ProgressBarNormal},
                               {"ProgressBarInfinite", &t.ProgressBarInfinite},
                               {"ProgressBarParts", &t.ProgressBarParts},
                               {"StairsUp", &t.StairsUp},
                               {"StairsDownLocked", &t.StairsDownLocked},
                               {"StairsDownUnlocked", &t.StairsDownUnlocked},
                               {"SelectDungLocked", &t.SelectDungLocked},
                               {"SelectDungUnlocked", &t.SelectDungUnlocked},
                               {"TileBlocker", &t.TileBlocker}}) {
        *field = r.String(name, std::string());
    }
    // The fallback is the value the member already has, so a point left out keeps the initial
    // value from TileSet.
    t.ArtefactsRTPos = r.Point("ArtefactsRTPos", t.ArtefactsRTPos);
    t.LvlExpBarRTPos = r.Point("LvlExpBarRTPos", t.LvlExpBarRTPos);
    t.PlayerInGameOffset = r.Point("PlayerInGameOffset", t.PlayerInGameOffset);
    return t;
}

Spell ReadSpell(RecordReader& r) {
    Spell s;
    s.spellName = r.String("spellName");
    s.spellSprite = r.String("spellSprite");
    s.spellPower = static_cast<ArtefactPower>(r.Enum("spellPower", kArtefactPowers));
    s.floatAnimation = r.Bool("floatAnimation", true);
    s.sound = r.String("sound", std::string(), false);
    // With nullopt in the place where other calls give a count, no fixed number of effects is
    // asked for.
    s.effectPS = r.Strings("effectPS", std::nullopt, false);
    return s;
}

SpecialEncounter ReadSpecialEncounter(RecordReader& r) {
    SpecialEncounter e;
    e.type = static_cast<SpecialEncounterType>(r.Enum("type", kEncounterTypes));
    // The table knows "none" because an area's encounter list may use it, so the lookup alone
    // would let it through here.
    if (e.type == SpecialEncounterType::none) r.Fail("type", "expected a kind other than none");
    e.specialEncounterSprite = r.String("specialEncounterSprite");
    e.description = r.String("description", std::string(), false);
    return e;
}

// Every field but the item and the currency has a fallback, so a row with just these two is
// complete: index 0, quantity 0, price 0 and no treasure.
std::pair<ShopSlot, std::string> ReadShopSlot(RecordReader& r) {
    ShopSlot s;
    s.index = r.NonNegativeInt("index", 0);
    s.itemToBuy = static_cast<ShopItems>(r.Enum("itemToBuy", kShopItems));
    s.currency = static_cast<Currency>(r.Enum("currency", kCurrencies));
    s.itemQuantity = r.NonNegativeInt("itemQuantity", 0);
    s.price = r.Float("price", 0.0f);
    if (s.price < 0.0f) r.Fail("price", "expected a non-negative number");
    s.addBonus = r.Bool("addBonus", false);
    s.QuantityPosY = r.Float("QuantityPosY", 0.0f);
    return {s, r.String("treasure", std::string())};
}

}  // namespace ashgrove::content
