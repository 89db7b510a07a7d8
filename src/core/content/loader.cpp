// Loading a content folder: reads each file, validates its records, then links references
// between records. The first fault ends the load and comes back as a ContentError.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "core/content.h"
#include "core/content/json_reader.h"
#include "core/content/records.h"

namespace ashgrove {
namespace content {
namespace {

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

std::string Indexed(const char* list, std::size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// Reads a whole file and returns its top-level object. The faults found here leave record and
// field empty, since the file as a whole is to blame.
Json ReadFile(const std::filesystem::path& path, const std::string& name) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw LoadFailure{{name, "", "", "cannot read the file"}};
    // Checked before any content is read, so an oversized file never gets into memory.
    if (size > kMaxFileBytes) throw LoadFailure{{name, "", "", "file larger than 16 MiB"}};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open leaves the fail bit set without end of file and is caught here. An empty file
    // gets past this test and is then reported as invalid JSON by the parser.
    if (!in && !in.eof()) throw LoadFailure{{name, "", "", "cannot read the file"}};
    try {
        Json json = Json::parse(text.str());
        if (!json.is_object()) throw LoadFailure{{name, "", "", "expected a JSON object"}};
        return json;
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // The library's messages start with a bracketed tag such as
        // [json.exception.parse_error.101]; cutting after "] " keeps only the readable part.
        const std::size_t tag = what.find("] ");
        if (tag != std::string::npos) what = what.substr(tag + 2);
        throw LoadFailure{{name, "", "", "invalid JSON: " + what}};
    }
}

// Index fields that must be unique; the error names the later record and the earlier one.
class UniqueIndex {
  public:
    // emplace leaves an existing entry alone, so on a repeat it->second still names the record
    // that first used the value. With index 3 in equipment[2] and again in equipment[7],
    // equipment[7] fails with "duplicate 3 (also equipment[2])".
    void Add(RecordReader& where, const char* field, int value) {
        const auto [it, inserted] = seen_.emplace(value, where.record());
        if (!inserted) {
            where.Fail(field, "duplicate " + std::to_string(value) + " (also " + it->second + ")");
        }
    }

  private:
    std::map<int, std::string> seen_;
};

// Fills one Content step by step. Open puts the current file into name_ and json_, the Load
// methods read it through RecordReader and store the results in c_, and later steps look up their
// references in what earlier ones stored. It is good for a single Run, which moves c_ out.
class Loader {
  public:
    explicit Loader(const std::filesystem::path& dir) : dir_(dir) {}

    // The order follows the references: equipment names treasures, areas name spells, encounters
    // and treasures, and shop rows name treasures. Treasures and equipment refer to each other, so
    // the treasures' side waits for LinkTreasuresToEquipment, after both lists exist.
    Content Run() {
        LoadTreasures();
        LoadEquipment();
        LinkTreasuresToEquipment();
        LoadArtefacts();
        LoadMonsters();
        LoadSpells();
        LoadAreas();
        LoadHeroes();
        LoadShop();
        // c_ is a member, so it is not moved without being told to, and Content cannot be copied.
        // Moving a vector hands over its buffer, so pointers to elements, such as those in gems
        // and materials, stay valid.
        return std::move(c_);
    }

  private:
    // The returned reader refers to json_, which the next Open overwrites, so a reader must be
    // finished with before another file is opened.
    RecordReader Open(const char* file) {
        name_ = (dir_ / file).lexically_normal().string();
        json_ = ReadFile(dir_ / file, name_);
        return RecordReader(json_, name_, "");
    }

    // Resolves an id to a pointer into c_.treasures, so it works only once LoadTreasures has
    // filled that list, and the list must not grow afterwards. With nullopt as type, any kind of
    // treasure is accepted. The reader passed in decides which record the error names.
    const Treasure* TreasureRef(RecordReader& r, const char* field, const std::string& id,
                                std::optional<TreasureType> type) {
        const Treasure* t = c_.FindTreasure(id);
        if (t == nullptr) r.Fail(field, "no treasure with id \"" + id + "\" in treasures.json");
        if (type && t->treasureType != *type) {
            r.Fail(field, "treasure \"" + id + "\" has the wrong treasureType");
        }
        return t;
    }

    // Loaded lists ordered by index must be exactly 1..n, so that element k - 1 has index k.
    template <typename T>
    void CheckDense(RecordReader& top, const char* list, const std::vector<T>& items, int T::*index,
                    std::size_t minimum) {
        if (items.size() < minimum) {
            top.Fail(list, "expected at least " + std::to_string(minimum) +
                               " records (the heroes wear indexes 1 to 20)");
        }
        // Needs the items sorted and free of duplicates. With indexes 1, 2, 4 the element at i = 2
        // has 4 instead of 3, so 3 is reported missing.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].*index != static_cast<int>(i) + 1) {
                top.Fail(list, "indexes must run from 1 to " + std::to_string(items.size()) +
                                   " without gaps; " + std::to_string(i + 1) + " is missing");
            }
        }
    }

    void LoadTreasures();
    void LoadEquipment();
    void LinkTreasuresToEquipment();
    void LoadArtefacts();
    void LoadMonsters();
    void LoadSpells();
    void LoadAreas();
    void LoadHeroes();
    void LoadShop();

    std::filesystem::path dir_;
    std::string name_;
    Json json_;
    Content c_;
    // Runs parallel to c_.treasures: element i is the equipment index that treasure i names, or
    // nullopt. Kept until the equipment is loaded.
    std::vector<std::optional<int>> treasureEquipment_;
    // A member rather than a local because monsters.json and the tile sets in areas.json share one
    // range of monster indexes.
    UniqueIndex monsterIndexes_;
};

// Reads the records first, checking ids and indexes as they come, then stores them, builds the
// sorted pointer lists and at last resolves the treasures named at the top of the file. Gems and
// materials are numbered apart, so a gem and a material may both have index 1.
void Loader::LoadTreasures() {
    RecordReader top = Open("treasures.json");
    std::map<std::string, std::string> ids;
    UniqueIndex gemIndexes;
    UniqueIndex materialIndexes;
    std::vector<PendingTreasure> pending =
        top.Records<PendingTreasure>("treasures", true, [&](RecordReader& r) {
            PendingTreasure p = ReadTreasure(r);
            if (!ids.emplace(p.treasure.id, r.record()).second) {
                r.Fail("id",
                       "duplicate \"" + p.treasure.id + "\" (also " + ids[p.treasure.id] + ")");
            }
            if (p.treasure.treasureType == TreasureType::gems) {
                gemIndexes.Add(r, "index", p.treasure.index);
            }
            if (p.treasure.treasureType == TreasureType::material) {
                materialIndexes.Add(r, "index", p.treasure.index);
            }
            return p;
        });
    for (PendingTreasure& p : pending) {
        c_.treasures.push_back(p.treasure);
        treasureEquipment_.push_back(p.equipmentIndex);
    }
    // A separate pass, because pointers taken while c_.treasures was still growing would dangle
    // after a reallocation.
    for (const Treasure& t : c_.treasures) {
        if (t.treasureType == TreasureType::gems) c_.gems.push_back(&t);
        if (t.treasureType == TreasureType::material) c_.materials.push_back(&t);
    }
    const auto byIndex = [](const Treasure* a, const Treasure* b) { return a->index < b->index; };
    std::sort(c_.gems.begin(), c_.gems.end(), byIndex);
    std::sort(c_.materials.begin(), c_.materials.end(), byIndex);

    c_.goldTreasure =
        TreasureRef(top, "goldTreasure", top.String("goldTreasure"), TreasureType::gold);
    c_.goldManyTreasure =
        TreasureRef(top, "goldManyTreasure", top.String("goldManyTreasure"), TreasureType::gold);
    c_.gemTreasure = TreasureRef(top, "gemTreasure", top.String("gemTreasure"), TreasureType::gems);
    if (c_.gemTreasure->index != 1) {
        top.Fail("gemTreasure", "expected the gem with index 1 (the spendable gem balance)");
    }
    c_.dailyRewardTreasure = TreasureRef(top, "dailyRewardTreasure",
                                         top.String("dailyRewardTreasure"), TreasureType::chest);
    for (const std::string& id : top.Strings("treasureCrates", std::nullopt)) {
        c_.treasureCrates.push_back(TreasureRef(top, "treasureCrates", id, TreasureType::crate));
    }
    if (c_.treasureCrates.empty()) top.Fail("treasureCrates", "expected at least one crate");
    c_.bonesSprites = top.Strings("bonesSprites", std::nullopt);
    if (c_.bonesSprites.empty()) top.Fail("bonesSprites", "expected at least one picture");
    top.Done();
}

void Loader::LoadEquipment() {
    RecordReader top = Open("equipment.json");
    UniqueIndex indexes;
    std::vector<Equipment> pieces = top.Records<Equipment>("equipment", true, [&](RecordReader& r) {
        PendingEquipment p = ReadEquipment(r);
        indexes.Add(r, "index", p.equipment.index);
        // Resolved here and not after the loop, so that a bad id is reported against this very
        // equipment record.
        p.equipment.material = TreasureRef(r, "material", p.material, TreasureType::material);
        p.equipment.gem = TreasureRef(r, "gem", p.gem, TreasureType::gems);
        return p.equipment;
    });
    std::sort(pieces.begin(), pieces.end(),
              [](const Equipment& a, const Equipment& b) { return a.index < b.index; });
    CheckDense(top, "equipment", pieces, &Equipment::index, 20);
    top.Done();
    c_.equipment = std::move(pieces);
}

void Loader::LinkTreasuresToEquipment() {
    // name_ still holds the path of equipment.json from the last Open, while the faults found here
    // belong to treasures.json.
    name_ = (dir_ / "treasures.json").lexically_normal().string();
    for (std::size_t i = 0; i < c_.treasures.size(); ++i) {
        if (!treasureEquipment_[i]) continue;
        // c_.equipment has its final contents by now, so these pointers stay good. An index
        // without a match, such as 25 among 20 pieces, gives nullptr and ends the load.
        c_.treasures[i].equipment = c_.FindEquipment(*treasureEquipment_[i]);
        if (c_.treasures[i].equipment == nullptr) {
            throw LoadFailure{{name_, Indexed("treasures", i), "equipment",
                               "no piece with index " + std::to_string(*treasureEquipment_[i]) +
                                   " in equipment.json"}};
        }
    }
}

void Loader::LoadArtefacts() {
    RecordReader top = Open("artefacts.json");
    UniqueIndex indexes;
    std::vector<Artefact> artefacts =
        top.Records<Artefact>("artefacts", true, [&](RecordReader& r) {
            Artefact a = ReadArtefact(r);
            indexes.Add(r, "index", a.index);
            return a;
        });
    std::sort(artefacts.begin(), artefacts.end(),
              [](const Artefact& a, const Artefact& b) { return a.index < b.index; });
    CheckDense(top, "artefacts", artefacts, &Artefact::index, 20);
    // Shares the file with the artefacts, so it has to be read before Done, which would otherwise
    // call it an unknown field.
    std::vector<Keyframe> keys = top.Records<Keyframe>("upgradeCurve", true, ReadKeyframe);
    if (keys.empty()) top.Fail("upgradeCurve", "expected at least one keyframe");
    top.Done();
    c_.artefacts = std::move(artefacts);
    c_.upgradeCurve = Curve(std::move(keys));
}

void Loader::LoadMonsters() {
    RecordReader top = Open("monsters.json");
    c_.monsterTemplates = top.Records<Monster>("monsters", true, [&](RecordReader& r) {
        Monster m = ReadMonster(r);
        // Only uniqueness is checked: unlike equipment, monster indexes may have gaps.
        monsterIndexes_.Add(r, "monsterIndex", m.monsterIndex);
        return m;
    });
    if (c_.monsterTemplates.empty()) top.Fail("monsters", "expected at least one monster");
    c_.gemsNeededPerAttempt = top.PositiveInt("gemsNeededPerAttempt", 10);
    top.Done();
}

void Loader::LoadSpells() {
    RecordReader top = Open("spells.json");
    std::map<std::string, std::string> names;
    c_.spells = top.Records<Spell>("spells", true, [&](RecordReader& r) {
        Spell s = ReadSpell(r);
        if (!names.emplace(s.spellName, r.record()).second) {
            r.Fail("spellName",
                   "duplicate \"" + s.spellName + "\" (also " + names[s.spellName] + ")");
        }
        return s;
    });
    UniqueIndex kinds;
    c_.specialEncounters =
        top.Records<SpecialEncounter>("specialEncounters", true, [&](RecordReader& r) {
            SpecialEncounter e = ReadSpecialEncounter(r);
            // One record per kind, since FindSpecialEncounter returns the first match and would
            // never reach a second.
            kinds.Add(r, "type", static_cast<int>(e.type));
            return e;
        });
    top.Done();
}

// A floor is rolled from the five content weights (one draw below their sum) and the last
// floor of a dungeon holds a chest from chestsInArea: without either no floor can be played.
void CheckFloorWeights(const RecordReader& r, const Area& a) {
    // The cast makes the whole sum 64-bit. Five weights of up to 2147483647 each would overflow an
    // int; the default weights give 550 + 160 + 110 + 8 + 10 = 838.
    const long long total = static_cast<long long>(a.weightNothing) + a.weightMonster +
                            a.weightTreasure + a.weightSpecEncounter + a.weightSpell;
    if (total <= 0) {
        r.Fail("weightNothing", "the five content weights add up to 0: no floor can be rolled");
    }
    if (total > 1000000000) {
        r.Fail("weightNothing",
               "the five content weights add up to more than 1000000000: no floor can be rolled");
    }
    long long chests = 0;
    // Only weights above 0 count, so a negative one could not cancel a positive one: 5 and -5 give
    // 5, not 0.
    for (const auto& c : a.chestsInArea) chests += c.weight > 0 ? c.weight : 0;
    if (chests <= 0) {
        r.Fail("chestsInArea",
               "expected a chest with a weight above 0: the last floor of a dungeon holds one");
    }
}

void Loader::LoadAreas() {
    RecordReader top = Open("areas.json");
    std::map<std::string, std::string> ids;
    const auto treasures = [&](RecordReader& r, const char* list,
                               std::optional<TreasureType> type) {
        std::vector<Area::TreasuresInArea> out;
        // Records is used for its checks and record paths; the entries go into out, and the ints
        // it returns are thrown away.
        r.Records<int>(list, false, [&](RecordReader& e) {
            PendingTreasureEntry p = ReadTreasureEntry(e);
            out.push_back({TreasureRef(e, "treasure", p.treasure, type), p.weight});
            return 0;
        });
        return out;
    };
    c_.areas = top.Records<Area>("areas", true, [&](RecordReader& r) {
        Area a;
        a.id = r.String("id");
        if (!ids.emplace(a.id, r.record()).second) {
            r.Fail("id", "duplicate \"" + a.id + "\" (also " + ids[a.id] + ")");
        }
        a.stairsUp = r.String("stairsUp");
        a.stairsDownLocked = r.String("stairsDownLocked");
        a.stairsDownUnlocked = r.String("stairsDownUnlocked");
        a.tilesSpring = r.Records<Area::LocationConfig>("tilesSpring", false, ReadLocationConfig);
        a.tilesSummer = r.Records<Area::LocationConfig>("tilesSummer", false, ReadLocationConfig);
        a.tilesAutumn = r.Records<Area::LocationConfig>("tilesAutumn", false, ReadLocationConfig);
        a.tilesWinter = r.Records<Area::LocationConfig>("tilesWinter", false, ReadLocationConfig);
        a.basicSpritesDungeon =
            r.Records<Area::LocationConfig>("basicSpritesDungeon", false, ReadLocationConfig);
        a.goldHealthStrengthInArea = treasures(r, "goldHealthStrengthInArea", std::nullopt);
        a.gemsInArea = treasures(r, "gemsInArea", TreasureType::gems);
        a.materialsInArea = treasures(r, "materialsInArea", TreasureType::material);
        a.chestsInArea = treasures(r, "chestsInArea", TreasureType::chest);
        a.spellsInArea = r.Records<Area::SpellsInArea>("spellsInArea", false, [&](RecordReader& e) {
            Area::SpellsInArea entry = ReadSpellEntry(e);
            if (c_.FindSpell(entry.spell) == nullptr) {
                e.Fail("spell", "no spell named \"" + entry.spell + "\" in spells.json");
            }
            return entry;
        });
        a.specialEncounterInArea = r.Records<Area::SpecialEncountersInArea>(
            "specialEncounterInArea", false, [&](RecordReader& e) {
                Area::SpecialEncountersInArea entry = ReadEncounterEntry(e);
                if (c_.FindSpecialEncounter(entry.specialEncounter) == nullptr) {
                    e.Fail("specialEncounter", "no such encounter in spells.json");
                }
                return entry;
            });
        a.weightNothing = r.NonNegativeInt("weightNothing", 550);
        a.weightMonster = r.NonNegativeInt("weightMonster", 160);
        a.weightTreasure = r.NonNegativeInt("weightTreasure", 110);
        a.weightSpecEncounter = r.NonNegativeInt("weightSpecEncounter", 8);
        a.weightSpell = r.NonNegativeInt("weightSpell", 10);
        CheckFloorWeights(r, a);
        return a;
    });
    c_.tileSets = top.Records<TileSet>("tileSets", false, [&](RecordReader& r) {
        TileSet t = ReadTileSet(r);
        for (std::size_t i = 0; i < t.MonsterTemplates.size(); ++i) {
            // ReadTileSet has already read these monsters, so this reader serves only to name the
            // record in an error, such as tileSets[0].MonsterTemplates[2]. No field is read
            // through it and Done is not called, so handing it the whole of json_ does not matter.
            RecordReader m(json_, name_, r.record() + "." + Indexed("MonsterTemplates", i));
            monsterIndexes_.Add(m, "monsterIndex", t.MonsterTemplates[i].monsterIndex);
        }
        return t;
    });
    std::vector<MenuArea> menuAreas =
        top.Records<MenuArea>("menuAreas", true, [&](RecordReader& r) {
            MenuArea m;
            m.index = r.Int("index");
            const std::string area = r.String("area");
            m.area = c_.FindArea(area);
            if (m.area == nullptr) r.Fail("area", "no area with id \"" + area + "\"");
            m.areaName = r.String("areaName");
            return m;
        });
    if (menuAreas.size() != static_cast<std::size_t>(Globals::NumberOfCharacters)) {
        top.Fail("menuAreas", "expected one menu area per hero (5)");
    }
    top.Done();
    c_.menuAreas = std::move(menuAreas);
}

void Loader::LoadHeroes() {
    RecordReader top = Open("heroes.json");
    // The file's order is kept and decides which hero is which; only their number is checked here.
    c_.heroes = top.Records<EquipCharacter>("heroes", true, ReadHero);
    if (c_.heroes.size() != static_cast<std::size_t>(Globals::NumberOfCharacters)) {
        top.Fail("heroes", "expected five heroes in hero order");
    }
    top.Done();
}

void Loader::LoadShop() {
    RecordReader top = Open("shop.json");
    // Reads the two lists whose rows may carry any kind of treasure. A row with no treasure id
    // keeps slot.treasure as ReadShopSlot left it. The minimum makes sure that the elements used
    // by fixed position exist: element 8 needs 9 rows.
    const auto rows = [&](const char* list, std::size_t minimum, const char* why) {
        std::vector<ShopSlot> out = top.Records<ShopSlot>(list, true, [&](RecordReader& r) {
            auto [slot, treasure] = ReadShopSlot(r);
            if (!treasure.empty())
                slot.treasure = TreasureRef(r, "treasure", treasure, std::nullopt);
            return slot;
        });
        if (out.size() < minimum) top.Fail(list, why);
        return out;
    };
    UniqueIndex indexes;
    c_.shop.materialRows = top.Records<ShopSlot>("materialRows", true, [&](RecordReader& r) {
        auto [slot, treasure] = ReadShopSlot(r);
        if (slot.itemToBuy != ShopItems::treasure || slot.currency != Currency::gold) {
            r.Fail("itemToBuy", "a material row sells \"treasure\" for \"gold\"");
        }
        if (slot.index < 1) r.Fail("index", "expected a positive integer");
        indexes.Add(r, "index", slot.index);
        if (!treasure.empty()) {
            slot.treasure = TreasureRef(r, "treasure", treasure, TreasureType::material);
        }
        return slot;
    });
    c_.shop.goldInAps = rows("goldInAps", 1, "needs element 0: the row that the gold video pays");
    c_.shop.gemsInAps = rows("gemsInAps", 9, "needs element 8: the row that the gems video pays");
    top.Done();
}

}  // namespace
}  // namespace content

// Empty parts are left out together with their separators: a fault of a whole file gives just
// "content/shop.json: cannot read the file".
std::string ContentError::Message() const {
    std::string m = file;
    if (!record.empty()) m += ": " + record;
    if (!field.empty()) m += ": field \"" + field + "\"";
    return m + ": " + problem;
}

namespace {

// Scans from the front and returns the address of the first match inside the vector, so the
// pointer holds as long as that vector neither reallocates nor is destroyed. The member pointer
// picks the field to compare, which lets one function serve all the lookups below.
template <typename T, typename Key>
const T* FindFirst(const std::vector<T>& records, Key T::*field, const Key& key) {
    for (const T& r : records) {
        if (r.*field == key) return &r;
    }
    return nullptr;
}

}  // namespace

const Treasure* Content::FindTreasure(const std::string& id) const {
    return FindFirst(treasures, &Treasure::id, id);
}

const Equipment* Content::FindEquipment(int index) const {
    return FindFirst(equipment, &Equipment::index, index);
}

const Artefact* Content::FindArtefact(int index) const {
    return FindFirst(artefacts, &Artefact::index, index);
}

const Area* Content::FindArea(const std::string& id) const {
    return FindFirst(areas, &Area::id, id);
}

const Spell* Content::FindSpell(const std::string& spellName) const {
    return FindFirst(spells, &Spell::spellName, spellName);
}

const SpecialEncounter* Content::FindSpecialEncounter(SpecialEncounterType type) const {
    return FindFirst(specialEncounters, &SpecialEncounter::type, type);
}

// Turns both kinds of exception into an error result. LoadFailure does not derive from
// std::exception, so it needs its own handler and keeps its file, record and field; for others,
// such as running out of memory, only the folder is named.
ContentResult LoadContent(const std::filesystem::path& dir) {
    try {
        return content::Loader(dir).Run();
    } catch (const content::LoadFailure& failure) {
        return failure.error;
    } catch (const std::exception& e) {
        return ContentError{dir.string(), "", "", std::string("cannot load content: ") + e.what()};
    }
}

}  // namespace ashgrove
