#pragma once
// The stored form of a local quest: Base64 of an MS-NRBF stream whose root is one LocalQuest
// class record with its nine members in order.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/nrbf.h"
#include "quests/local_quest.h"

namespace ashgrove {

// The assembly name the stream records for the quest and its type enum.
inline constexpr const char* saveLibraryName =
    "Ashgrove, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

nrbf::Object LocalQuestToNrbf(const LocalQuest& quest);
// Nullopt unless the object is a LocalQuest with exactly the nine members, in order, of the
// stored types (an enum of kill or collect, a bool, a date and six 32-bit integers).
std::optional<LocalQuest> LocalQuestFromNrbf(const nrbf::Object& object);

std::string EncodeLocalQuest(const LocalQuest& quest);
// Nullopt for text that is not Base64, not a stream the reader accepts, or not a LocalQuest.
std::optional<LocalQuest> DecodeLocalQuest(std::string_view base64);
std::optional<LocalQuest> DecodeLocalQuestBytes(std::span<const std::uint8_t> bytes);

}  // namespace ashgrove
