#pragma once
// Base64 with the standard alphabet and "=" padding: the text form of serialised records.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ashgrove {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Nullopt unless the text is whole groups of four characters of the alphabet with at most two
// "=" at the very end. Spaces and line breaks are skipped, as the stores of earlier builds may
// hold wrapped text.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace ashgrove
