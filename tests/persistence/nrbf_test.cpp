/*
 * Tests the binary record format in which local quests are stored, from raw bytes up to the Base64
 * text kept in a save. Small helpers build streams byte by byte, so the writer can be compared
 * with an exact layout and the reader can be fed input that the writer would not produce. The last
 * tests go through the quest codec, which adds its own rules about class name, member order, types
 * and ranges on top of a well-formed stream.
 */
#include "persistence/nrbf.h"

#include <gtest/gtest.h>

#include "persistence/base64.h"
#include "persistence/local_quest_codec.h"

namespace ashgrove {
namespace {

using nrbf::Object;
using nrbf::Value;
using Bytes = std::vector<std::uint8_t>;

// Takes ints so that callers can list plain literals such as 0xff without a narrowing error; each
// is cut to its low byte.
void Append(Bytes& b, std::initializer_list<int> bytes) {
    for (const int x : bytes) b.push_back(static_cast<std::uint8_t>(x));
}
// Lowest byte first, so 2 becomes 2, 0, 0, 0. The value is made unsigned before shifting, which
// turns -1 into four 0xff bytes.
void AppendI32(Bytes& b, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
// Writes the length as a single byte. The format spends seven bits per length byte, so this holds
// only for strings of up to 127 bytes.
void AppendString(Bytes& b, const std::string& s) {
    b.push_back(static_cast<std::uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

// Header with root 1, library 2 "L".
Bytes Preamble() {
    Bytes b;
    // Record type 0, root id 1, header id -1, then version 1.0: 17 bytes in all. The major version
    // starts at offset 1 + 4 + 4 = 9, the byte that the "version 2" case changes.
    Append(b, {0});
    AppendI32(b, 1);
    AppendI32(b, -1);
    AppendI32(b, 1);
    AppendI32(b, 0);
    Append(b, {12});
    AppendI32(b, 2);
    AppendString(b, "L");
    return b;
}

// Class "C" (id 1) with one member "a" of the given type byte and info bytes.
Bytes OneMemberClass(int binaryType, std::initializer_list<int> info) {
    // Stops right after the library id. The caller appends the member's value, any array record it
    // refers to, and the end record 11.
    Bytes b = Preamble();
    Append(b, {5});
    AppendI32(b, 1);
    AppendString(b, "C");
    AppendI32(b, 1);
    AppendString(b, "a");
    Append(b, {binaryType});
    Append(b, info);
    AppendI32(b, 2);
    return b;
}

TEST(NrbfWriter, WritesTheRecordsOfTheFormat) {
    Object o{"C", "L", {{"a", Value::Int32(5)}, {"b", Value::ByteArray({7, 8})}}};
    Bytes expected = Preamble();
    Append(expected, {5});
    AppendI32(expected, 1);
    AppendString(expected, "C");
    AppendI32(expected, 2);
    AppendString(expected, "a");
    AppendString(expected, "b");
    Append(expected, {0, 7, 8, 2});  // primitive, primitive array; int32, byte
    AppendI32(expected, 2);          // library
    AppendI32(expected, 5);          // a
    Append(expected, {9});           // b: a reference to the array record
    AppendI32(expected, 3);
    // The array follows the object that refers to it. Ids 1 and 2 belong to the root and the
    // library, so it gets 3; then come length 2, element type byte, the bytes 7 and 8, and the end
    // record.
    Append(expected, {15});
    AppendI32(expected, 3);
    AppendI32(expected, 2);
    Append(expected, {2, 7, 8, 11});
    EXPECT_EQ(nrbf::Write(o), expected);
}

TEST(NrbfRoundTrip, KeepsEveryMemberKind) {
    Object o{"Ashgrove.PlayerStats", "Ashgrove", {}};
    o.members = {
        {"selectedChar", Value::Int32(-3)},
        {"gems", Value::Int32Array({1, -2, 2147483647})},
        {"materials", Value::Null(nrbf::ValueKind::int32Array)},
        {"artefacts", Value::ByteArray({0, 255})},
        {"sounds", Value::Bool(true)},
        {"reviewed", Value::Bool(false)},
        {"lastTreasureGeneration", Value::DateTimeBits(0x8000000000000123ull)},
        {"big", Value::Int64(-1)},
        {"name", Value::String("héros")},
        {"kind", Value::Enum("Ashgrove.Kind", "Ashgrove", 1)},
        {"empty", Value::ByteArray({})},
    };
    const nrbf::ReadResult r = nrbf::Read(nrbf::Write(o));
    ASSERT_TRUE(r.root) << r.error;
    const Object& back = *r.root;
    EXPECT_EQ(back.className, "Ashgrove.PlayerStats");
    EXPECT_EQ(back.library, "Ashgrove");
    ASSERT_EQ(back.members.size(), o.members.size());
    EXPECT_EQ(back.Find("selectedChar")->AsInt32(), -3);
    EXPECT_EQ(back.Find("gems")->ints, (std::vector<int>{1, -2, 2147483647}));
    EXPECT_TRUE(back.Find("materials")->isNull);
    EXPECT_EQ(back.Find("artefacts")->bytes, (Bytes{0, 255}));
    EXPECT_EQ(back.Find("sounds")->AsBool(), true);
    EXPECT_EQ(back.Find("reviewed")->AsBool(), false);
    EXPECT_EQ(back.Find("lastTreasureGeneration")->AsDateTimeBits(), 0x8000000000000123ull);
    EXPECT_EQ(back.Find("big")->bits, ~std::uint64_t{0});
    EXPECT_EQ(back.Find("name")->text, "héros");
    // The enum was written as "Ashgrove.Kind", so the lookup accepts the name without its
    // namespace.
    EXPECT_EQ(back.Find("kind")->AsEnum("Kind"), 1);
    EXPECT_TRUE(back.Find("empty")->bytes.empty());
    // An empty array and a null one are different values, and the format must keep them apart.
    EXPECT_FALSE(back.Find("empty")->isNull);
}

TEST(NrbfReader, ReadsAClassRecordThatReusesMetadata) {
    // Two enum members: the second names the first's metadata by id (ClassWithId).
    Bytes b = Preamble();
    Append(b, {5});
    AppendI32(b, 1);
    AppendString(b, "C");
    AppendI32(b, 2);
    AppendString(b, "x");
    AppendString(b, "y");
    Append(b, {4, 4});
    AppendString(b, "E");
    AppendI32(b, 2);
    AppendString(b, "E");
    AppendI32(b, 2);
    AppendI32(b, 2);
    // The value of x brings its full class description: id -3, name "E", one int32 member called
    // value__, library 2, and then the number 1.
    Append(b, {5});
    AppendI32(b, -3);
    AppendString(b, "E");
    AppendI32(b, 1);
    AppendString(b, "value__");
    Append(b, {0, 8});
    AppendI32(b, 2);
    AppendI32(b, 1);
    // The value of y is only 13 bytes: record type 1, its own id -4, the id -3 whose description
    // it borrows, and the number 0.
    Append(b, {1});
    AppendI32(b, -4);
    AppendI32(b, -3);
    AppendI32(b, 0);
    Append(b, {11});
    const nrbf::ReadResult r = nrbf::Read(b);
    ASSERT_TRUE(r.root) << r.error;
    EXPECT_EQ(r.root->Find("x")->AsEnum("E"), 1);
    EXPECT_EQ(r.root->Find("y")->AsEnum("E"), 0);
}

// Takes its argument by value, so the caller's stream stays open and can still be extended.
Bytes WithEnd(Bytes b) {
    Append(b, {11});
    return b;
}

TEST(NrbfReader, RefusesDamagedStreams) {
    const Bytes good = nrbf::Write(LocalQuestToNrbf(LocalQuest{}));
    ASSERT_TRUE(nrbf::Read(good).root);

    // Every truncation of a good stream.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // The longest cut, one byte short, removes only the end record, so a stream that is
        // complete except for its end is refused as well.
        EXPECT_FALSE(nrbf::Read(std::span(good.data(), n)).root) << "cut at " << n;
    }

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Claims 2147483647 int32 elements but supplies four bytes. The length has to be checked
    // against the bytes that are left before anything is allocated for it.
    Bytes hugeArray = OneMemberClass(7, {8});
    Append(hugeArray, {9});
    AppendI32(hugeArray, 3);
    Append(hugeArray, {15});
    AppendI32(hugeArray, 3);
    AppendI32(hugeArray, 0x7fffffff);
    Append(hugeArray, {8, 0, 0, 0, 0, 11});
    Bytes hugeMembers = Preamble();
    Append(hugeMembers, {5});
    AppendI32(hugeMembers, 1);
    AppendString(hugeMembers, "C");
    // More than a billion members announced, with a single byte following.
    AppendI32(hugeMembers, 0x40000000);
    Append(hugeMembers, {11});
    Bytes hugeString = Preamble();
    Append(hugeString, {5});
    AppendI32(hugeString, 1);
    // Seven bits per length byte, lowest first: four times 0x7f gives 28 set bits, and 7 << 28
    // adds three more, for a length of 2147483647 with two bytes left.
    Append(hugeString, {0xff, 0xff, 0xff, 0xff, 0x07, 'C', 11});
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes badBool = OneMemberClass(0, {1});
    Append(badBool, {2, 11});
    Bytes unknownRecord = Preamble();
    Append(unknownRecord, {16, 1, 0, 0, 0, 0, 0, 0, 0, 11});
    Bytes dangling = OneMemberClass(7, {8});
    Append(dangling, {9});
    AppendI32(dangling, 9);
    Bytes doubleRef = Preamble();
    Append(doubleRef, {5});
    AppendI32(doubleRef, 1);
    AppendString(doubleRef, "C");
    AppendI32(doubleRef, 2);
    AppendString(doubleRef, "a");
    AppendString(doubleRef, "b");
    Append(doubleRef, {7, 7, 2, 2});
    AppendI32(doubleRef, 2);
    // Both members point to array 3, which appears once. An array may belong to one member only.
    Append(doubleRef, {9, 3, 0, 0, 0, 9, 3, 0, 0, 0, 15, 3, 0, 0, 0, 0, 0, 0, 0, 2, 11});
    Bytes wrongElement = OneMemberClass(7, {8});
    // The member is declared as an int32 array, but the record says its elements are bytes. With
    // length 0, no element data can be at fault, only the type.
    Append(wrongElement, {9, 3, 0, 0, 0, 15, 3, 0, 0, 0, 0, 0, 0, 0, 2, 11});
    Bytes unknownLibrary = Preamble();
    Append(unknownLibrary, {5});
    AppendI32(unknownLibrary, 1);
    AppendString(unknownLibrary, "C");
    AppendI32(unknownLibrary, 0);
    AppendI32(unknownLibrary, 77);
    Append(unknownLibrary, {11});
    Bytes objectMember = OneMemberClass(2, {});  // a member of type "object"
    Append(objectMember, {10, 11});
    Bytes noRoot = Preamble();
    Append(noRoot, {11});
    Bytes badVersion = good;
    badVersion[9] = 2;
    Bytes deep = Preamble();
    // Each pass opens a class whose one member is again a class, so the record of the next pass
    // stands where that member's value belongs. This nests twelve levels, with ids 10 to 21.
    for (int d = 0; d < 12; ++d) {
        Append(deep, {5});
        AppendI32(deep, d + 10);
        AppendString(deep, "C");
        AppendI32(deep, 1);
        AppendString(deep, "a");
        Append(deep, {4});
        AppendString(deep, "C");
        // The first 2 is the library of the member's class, part of its type information; the
        // second is the library of the class being described.
        AppendI32(deep, 2);
        AppendI32(deep, 2);
    }
    Bytes strayArray = WithEnd(OneMemberClass(0, {8}));
    strayArray.pop_back();
    // Gives member a the value 5, then adds an empty byte array with id 3 that no member points
    // to.
    Append(strayArray, {5, 0, 0, 0, 15, 3, 0, 0, 0, 0, 0, 0, 0, 2, 11});
    Bytes twoRoots = good;
    twoRoots.pop_back();
    {
        const Bytes other = OneMemberClass(0, {8});
        // Cuts off the header and library, which the stream already has, so that the copy starts
        // at its class record. Byte 0 is then the record type and byte 1 the low byte of the
        // object id.
        Bytes second(other.begin() + static_cast<long>(Preamble().size()), other.end());
        second[1] = 99;  // a new object id
        twoRoots.insert(twoRoots.end(), second.begin(), second.end());
        Append(twoRoots, {5, 0, 0, 0, 11});
    }
    const Case cases[] = {
        {"empty", {}},
        {"array nobody refers to", strayArray},
        {"second top-level object", twoRoots},
        {"no header", Bytes{11}},
        {"wrong first record", WithEnd(Bytes{12, 2, 0, 0, 0, 1, 'L'})},
        {"huge array", hugeArray},
        {"huge member count", hugeMembers},
        {"huge string", hugeString},
        {"trailing bytes", trailing},
        {"boolean 2", badBool},
        {"unknown record type", unknownRecord},
        {"dangling reference", WithEnd(dangling)},
        {"array referenced twice", doubleRef},
        {"wrong element type", wrongElement},
        {"unknown library", unknownLibrary},
        {"object member", objectMember},
        {"no root object", noRoot},
        {"version 2", badVersion},
        {"nested too deeply", deep},
    };
    for (const Case& c : cases) {
        const nrbf::ReadResult r = nrbf::Read(c.bytes);
        EXPECT_FALSE(r.root) << c.name;
        // A refusal must also come with a message, not just an empty root.
        EXPECT_FALSE(r.error.empty()) << c.name;
    }
}

TEST(NrbfReader, CapsTheNumberOfRecords) {
    Bytes b = Preamble();
    // The ids 100 to 5099 are all different, so no repeated library id can cause the refusal.
    for (int i = 0; i < 5000; ++i) {
        Append(b, {12});
        AppendI32(b, 100 + i);
        AppendString(b, "L");
    }
    const nrbf::ReadResult r = nrbf::Read(WithEnd(b));
    EXPECT_FALSE(r.root);
    // This stream has no root object either and would be refused for that alone; the message shows
    // that the record limit was what stopped it.
    EXPECT_NE(r.error.find("too many records"), std::string::npos) << r.error;
}

// The six plain numbers, -1, 3, 7, 2, 0 and 175, all differ, so a value decoded into the wrong
// field breaks the comparison.
LocalQuest SampleQuest() {
    LocalQuest q;
    q.type = LocalQuestType::collect;
    q._active = true;
    q._expires = *DateTime::FromCivil({2024, 1, 15, 16, 0, 0, 0}, DateTimeKind::local);
    q._monsterToKillIndex = -1;
    q._treasureToCollectIndex = 3;
    q._amount = 7;
    q._completed = 2;
    q._rewardIndex = 0;
    q._rewardAmount = 175;
    return q;
}

TEST(LocalQuestCodec, RoundTripsThroughBase64) {
    const LocalQuest q = SampleQuest();
    const std::string text = EncodeLocalQuest(q);
    const std::optional<LocalQuest> back = DecodeLocalQuest(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, q);
    // Compares an optional with a plain quest. An empty optional is unequal to any quest, so this
    // also proves that decoding succeeded.
    EXPECT_EQ(DecodeLocalQuest(EncodeLocalQuest(LocalQuest{})), LocalQuest{});
}

TEST(LocalQuestCodec, AcceptsOnlyTheNineMembersWithTheirTypes) {
    using Edit = void (*)(Object&);
    struct Case {
        const char* name;
        Edit edit;
    };
    // Members are edited by position: 0 is the type, 1 active, 2 the expiry, 3 and 4 the monster
    // and treasure indexes, 5 the amount. Order counts as well as name and type, which is why
    // swapping 3 and 4 is refused although both hold an int32.
    const Case cases[] = {
        {"other class", [](Object& o) { o.className = "PlayerStats"; }},
        {"eight members", [](Object& o) { o.members.pop_back(); }},
        {"ten members",
         [](Object& o) {
             o.members.push_back({"extra", Value::Int32(1)});
         }},
        {"members swapped", [](Object& o) { std::swap(o.members[3], o.members[4]); }},
        {"renamed member", [](Object& o) { o.members[5].name = "amount"; }},
        {"int64 amount", [](Object& o) { o.members[5].value = Value::Int64(7); }},
        {"type as int", [](Object& o) { o.members[0].value = Value::Int32(1); }},
        {"type of another enum",
         [](Object& o) { o.members[0].value = Value::Enum("Other", "L", 1); }},
        {"type out of range",
         [](Object& o) { o.members[0].value = Value::Enum("LocalQuestType", "L", 2); }},
        {"active as byte", [](Object& o) { o.members[1].value = Value::Byte(1); }},
        {"expires as int64", [](Object& o) { o.members[2].value = Value::Int64(5); }},
        {"expires past the end",
         [](Object& o) { o.members[2].value = Value::DateTimeBits(DateTime::maxTicks + 1); }},
    };
    for (const Case& c : cases) {
        // A new object for each case, so the edits do not add up. The writer then encodes it as a
        // well-formed stream, which leaves the refusal to the codec's own checks.
        Object o = LocalQuestToNrbf(SampleQuest());
        c.edit(o);
        EXPECT_FALSE(DecodeLocalQuestBytes(nrbf::Write(o))) << c.name;
    }
    // A namespaced class name from another build still reads.
    Object o = LocalQuestToNrbf(SampleQuest());
    o.className = "Game.LocalQuest";
    EXPECT_TRUE(DecodeLocalQuestBytes(nrbf::Write(o)));
}

TEST(LocalQuestCodec, BadTextReadsAsNone) {
    EXPECT_FALSE(DecodeLocalQuest("not base64!"));
    EXPECT_FALSE(DecodeLocalQuest(""));
    EXPECT_FALSE(DecodeLocalQuest("AAAA"));  // Base64, but not a stream
    const Bytes quest = nrbf::Write(LocalQuestToNrbf(SampleQuest()));
    // Valid Base64 of a quest without its last byte, so the text decodes and the refusal comes
    // from reading the stream.
    EXPECT_FALSE(DecodeLocalQuest(Base64Encode(std::span(quest.data(), quest.size() - 1))));
}

}  // namespace
}  // namespace ashgrove
