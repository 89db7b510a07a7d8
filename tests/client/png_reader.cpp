/*
 * Turns PNG bytes back into RGBA pixels, for PNGs with stored blocks and unfiltered rows.
 * ReadStoredPng loads the bytes for DecodeStoredPng, which walks the chunks, joins the IDAT data,
 * has Inflate unpack it and strips the filter byte from each row. The first failed check ends the
 * decode with its reason in error and an empty result, so no partly decoded picture gets out.
 */
#include "png_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <span>

#include "platform/sdl/png_writer.h"

namespace ashgrove::test {
namespace {

// Big-endian, as PNG and the Adler-32 trailer store numbers. The four bytes are read unchecked, so
// the caller must know that they lie within b.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

bool Inflate(const std::vector<std::uint8_t>& z, std::vector<std::uint8_t>& out,
             std::string& error) {
    // Two header bytes and four of Adler-32 make six the minimum. The header pair, read
    // big-endian, must divide by 31, e.g. 0x7801 = 30721 = 31 * 991.
    if (z.size() < 6 || ((z[0] << 8) | z[1]) % 31 != 0) return error = "bad zlib header", false;
    std::size_t pos = 2;
    for (bool last = false; !last;) {
        if (pos + 5 > z.size()) return error = "truncated block", false;
        last = z[pos] & 1;
        if ((z[pos] >> 1) != 0) return error = "not a stored block", false;
        const unsigned len = z[pos + 1] | (z[pos + 2] << 8);
        const unsigned nlen = z[pos + 3] | (z[pos + 4] << 8);
        // nlen is the complement of len: a length of 5 is stored as 0x0005 and 0xFFFA.
        if ((len ^ 0xFFFFu) != nlen) return error = "bad block length", false;
        pos += 5;
        if (pos + len > z.size()) return error = "truncated block data", false;
        out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(pos),
                   z.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    }
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : out) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    if (pos + 4 > z.size() || U32(z, pos) != ((b << 16) | a)) return error = "bad Adler-32", false;
    return true;
}

}  // namespace

std::optional<Picture> DecodeStoredPng(const std::vector<std::uint8_t>& f, std::string& error) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (f.size() < 8 || std::memcmp(f.data(), signature, 8) != 0)
        return error = "no signature", std::nullopt;
    Picture pic;
    std::vector<std::uint8_t> idat;
    bool ended = false;
    for (std::size_t pos = 8; pos + 12 <= f.size() && !ended;) {
        const std::uint32_t len = U32(f, pos);
        if (pos + 12 + len > f.size()) return error = "truncated chunk", std::nullopt;
        const std::string type(f.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                               f.begin() + static_cast<std::ptrdiff_t>(pos + 8));
        // The CRC covers the type and the data but not the length field, hence len + 4 bytes from
        // pos + 4.
        const std::span<const std::uint8_t> typed(f.data() + pos + 4, len + 4);
        if (Crc32(typed) != U32(f, pos + 8 + len))
            return error = "bad CRC of " + type, std::nullopt;
        const std::size_t data = pos + 8;
        if (type == "IHDR") {
            pic.width = static_cast<int>(U32(f, data));
            pic.height = static_cast<int>(U32(f, data + 4));
            if (f[data + 8] != 8 || f[data + 9] != 6) return error = "not 8-bit RGBA", std::nullopt;
        } else if (type == "IDAT") {
            // The zlib stream may be split between IDAT chunks at any byte, so it is joined before
            // unpacking.
            idat.insert(idat.end(), f.begin() + static_cast<std::ptrdiff_t>(data),
                        f.begin() + static_cast<std::ptrdiff_t>(data + len));
        } else if (type == "IEND") {
            ended = true;
        }
        pos += 12 + len;
    }
    if (!ended) return error = "no IEND", std::nullopt;
    std::vector<std::uint8_t> raw;
    if (!Inflate(idat, raw, error)) return std::nullopt;
    const std::size_t row = static_cast<std::size_t>(pic.width) * 4;
    // One filter byte precedes each row: 300 x 170 pixels give 1201 * 170 = 204170 bytes. The
    // exact match keeps the row copies below within raw.
    if (raw.size() != (row + 1) * static_cast<std::size_t>(pic.height)) {
        return error = "wrong image data size", std::nullopt;
    }
    for (int y = 0; y < pic.height; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * (row + 1);
        if (raw[at] != 0) return error = "filtered row", std::nullopt;
        pic.rgba.insert(pic.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(at + 1),
                        raw.begin() + static_cast<std::ptrdiff_t>(at + 1 + row));
    }
    return pic;
}

std::optional<Picture> ReadStoredPng(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot open " + path, std::nullopt;
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return DecodeStoredPng(bytes, error);
}

}  // namespace ashgrove::test
