// Screenshots are valid PNG files that read back to the same pixels, also when the image
// data spans many deflate blocks.
#include "platform/sdl/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "png_reader.h"

namespace ashgrove {
namespace {

std::vector<std::uint8_t> Pattern(int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
    return rgba;
}

TEST(PngWriter, PicturesReadBackPixelForPixel) {
    struct Case {
        int w, h;
    };
    // One pixel; a picture whose data spans several 65535-byte blocks; the canvas itself.
    for (Case c : {Case{1, 1}, Case{300, 170}, Case{540, 960}}) {
        const std::vector<std::uint8_t> pixels = Pattern(c.w, c.h);
        std::string error;
        const auto pic = test::DecodeStoredPng(EncodePng(c.w, c.h, pixels), error);
        ASSERT_TRUE(pic) << error;
        EXPECT_EQ(pic->width, c.w);
        EXPECT_EQ(pic->height, c.h);
        EXPECT_TRUE(pic->rgba == pixels) << c.w << " x " << c.h;
    }
}

TEST(PngWriter, KnownCrcAndRefusedSizes) {
    const std::string text = "IEND";
    EXPECT_EQ(Crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}),
              0xAE426082u);
    const std::vector<std::uint8_t> four(4, 0);
    EXPECT_TRUE(EncodePng(0, 1, four).empty());
    EXPECT_TRUE(EncodePng(2, 1, four).empty());  // two pixels need eight bytes
    std::string error;
    EXPECT_FALSE(WritePngFile("/nonexistent-folder/shot.png", 1, 1, four, error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace ashgrove
