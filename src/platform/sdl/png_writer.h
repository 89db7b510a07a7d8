#pragma once
// A PNG encoder for screenshots: 8-bit RGBA, no filtering, the image data in stored (not
// compressed) deflate blocks, so that it needs no compression library.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ashgrove {

// The whole file for `width` x `height` pixels of 4 bytes each, rows from the top. Empty when
// the sizes do not match the pixels or are not positive.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba);

// Writes the file; false with a reason when it cannot be written.
bool WritePngFile(const std::string& path, int width, int height,
                  std::span<const std::uint8_t> rgba, std::string& error);

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace ashgrove
