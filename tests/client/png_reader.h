#pragma once
// Reads back the PNG files the client writes (8-bit RGBA, stored deflate blocks, no
// filtering), checking every chunk's CRC and the Adler-32 of the image data. Tests only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ashgrove::test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

std::optional<Picture> DecodeStoredPng(const std::vector<std::uint8_t>& file, std::string& error);
std::optional<Picture> ReadStoredPng(const std::string& path, std::string& error);

}  // namespace ashgrove::test
