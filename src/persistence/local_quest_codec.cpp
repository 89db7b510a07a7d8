/*
 * Turns a local quest into text and back. Encoding builds an object of nine members, writes it as
 * a byte stream and wraps that in Base64; decoding undoes these steps in reverse and ends with
 * nullopt at the first that fails. Both directions must keep the same member order, since decoding
 * checks names by position.
 */
#include "persistence/local_quest_codec.h"

#include <array>

#include "persistence/base64.h"

namespace ashgrove {
namespace {

// Names of the six integers in stored order. The ints array in LocalQuestToNrbf and the
// assignments from ints[0] to ints[5] follow the same order and have to change with it.
constexpr std::array<const char*, 6> intMembers = {
    "_monsterToKillIndex", "_treasureToCollectIndex", "_amount", "_completed",
    "_rewardIndex",        "_rewardAmount",
};

constexpr std::uint64_t kindMask = std::uint64_t{3} << 62;
constexpr std::uint64_t ticksMask = ~kindMask;

// The format's DateTime: local ticks as they stand, the kind in the top two bits.
std::uint64_t DateBits(DateTime d) {
    // The ticks are or-ed in unmasked, so they must lie from 0 to below 2 to the power 62, or they
    // would alter the kind.
    const std::uint64_t kind = d.kind == DateTimeKind::utc     ? 1
                               : d.kind == DateTimeKind::local ? 2
                                                               : 0;
    return static_cast<std::uint64_t>(d.ticks) | (kind << 62);
}

std::optional<DateTime> DateFromBits(std::uint64_t bits) {
    // With the top two bits cleared the cast cannot give a negative number, so only the upper
    // bound needs a test.
    const std::int64_t ticks = static_cast<std::int64_t>(bits & ticksMask);
    if (ticks > DateTime::maxTicks) return std::nullopt;
    const std::uint64_t kind = bits >> 62;
    // Kind 3 is a local time inside the repeated hour of a daylight-saving change.
    const DateTimeKind k = kind == 0   ? DateTimeKind::unspecified
                           : kind == 1 ? DateTimeKind::utc
                                       : DateTimeKind::local;
    // Kind 3 does not survive a round trip: it becomes local here, and DateBits writes local as 2.
    return DateTime{ticks, k};
}

}  // namespace

nrbf::Object LocalQuestToNrbf(const LocalQuest& q) {
    nrbf::Object o{"LocalQuest", saveLibraryName, {}};
    o.members.push_back({"type", nrbf::Value::Enum("LocalQuestType", saveLibraryName,
                                                   static_cast<std::int32_t>(q.type))});
    o.members.push_back({"_active", nrbf::Value::Bool(q._active)});
    o.members.push_back({"_expires", nrbf::Value::DateTimeBits(DateBits(q._expires))});
    const std::array<int, 6> ints = {
        q._monsterToKillIndex, q._treasureToCollectIndex, q._amount, q._completed, q._rewardIndex,
        q._rewardAmount};
    for (std::size_t i = 0; i < ints.size(); ++i) {
        o.members.push_back({intMembers[i], nrbf::Value::Int32(ints[i])});
    }
    return o;
}

std::optional<LocalQuest> LocalQuestFromNrbf(const nrbf::Object& o) {
    // The count is settled before m is indexed below. ClassNameIs accepts a namespace before the
    // name, and the library name is not compared.
    if (!nrbf::ClassNameIs(o.className, "LocalQuest") || o.members.size() != 9) return std::nullopt;
    const auto& m = o.members;
    if (m[0].name != "type" || m[1].name != "_active" || m[2].name != "_expires") {
        return std::nullopt;
    }
    const std::optional<std::int32_t> type = m[0].value.AsEnum("LocalQuestType");
    const std::optional<bool> active = m[1].value.AsBool();
    const std::optional<std::uint64_t> expiresBits = m[2].value.AsDateTimeBits();
    // Enum numbers other than 0 and 1 are refused, so the later cast gives a known quest type.
    if (!type || (*type != 0 && *type != 1) || !active || !expiresBits) return std::nullopt;
    const std::optional<DateTime> expires = DateFromBits(*expiresBits);
    if (!expires) return std::nullopt;
    std::array<int, 6> ints{};
    for (std::size_t i = 0; i < ints.size(); ++i) {
        // The integers follow the three leading members: i = 0 is m[3] and i = 5 is m[8].
        const nrbf::Member& member = m[3 + i];
        const std::optional<std::int32_t> v = member.value.AsInt32();
        if (member.name != intMembers[i] || !v) return std::nullopt;
        ints[i] = *v;
    }
    // Filled only after every member has passed, so a half-read quest is never returned.
    LocalQuest q;
    q.type = static_cast<LocalQuestType>(*type);
    q._active = *active;
    q._expires = *expires;
    q._monsterToKillIndex = ints[0];
    q._treasureToCollectIndex = ints[1];
    q._amount = ints[2];
    q._completed = ints[3];
    q._rewardIndex = ints[4];
    q._rewardAmount = ints[5];
    return q;
}

std::string EncodeLocalQuest(const LocalQuest& quest) {
    return Base64Encode(nrbf::Write(LocalQuestToNrbf(quest)));
}

std::optional<LocalQuest> DecodeLocalQuestBytes(std::span<const std::uint8_t> bytes) {
    const nrbf::ReadResult r = nrbf::Read(bytes);
    if (!r.root) return std::nullopt;
    return LocalQuestFromNrbf(*r.root);
}

std::optional<LocalQuest> DecodeLocalQuest(std::string_view base64) {
    const std::optional<std::vector<std::uint8_t>> bytes = Base64Decode(base64);
    if (!bytes) return std::nullopt;
    return DecodeLocalQuestBytes(*bytes);
}

}  // namespace ashgrove
