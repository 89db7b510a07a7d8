/*
 * Builds a PNG in memory and, for files, writes it out in one go. EncodePng puts a filter byte
 * before each row, wraps the rows in a zlib stream of stored blocks and frames header, data and
 * end as chunks, each with its length and CRC. An empty result is its sign of bad sizes, which
 * WritePngFile turns into an error text.
 */
#include "platform/sdl/png_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace ashgrove {
namespace {

const std::array<std::uint32_t, 256>& CrcTable() {
    // Built on the first call and shared afterwards. Entry n is the effect of eight single-bit
    // steps on byte n, so that Crc32 can take a whole byte at a time.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Highest byte first, as PNG and the Adler sum need it: 258 becomes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // The length counts the data alone, but the CRC also covers the four type letters, so its
    // range starts here, after the length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Crc32({out.data() + start, out.size() - start}));
}

// The zlib stream of the raw scan lines: a header, stored blocks of at most 65535 bytes and
// the Adler-32 of the data.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        // 70000 bytes become blocks of 65535 and 4465, and only the second is marked as last. The
        // loop tests at its end, so even empty input yields the one final block a stream needs.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        // The block length and its bitwise complement, low byte first: 258 is written as 02 01 FD
        // FE.
        z.push_back(static_cast<std::uint8_t>(n & 0xFF));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        // Reducing at each byte keeps both sums below 65521, so they cannot overflow and each fits
        // its 16-bit half.
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    PutU32(z, (b << 16) | a);
    return z;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    const auto& table = CrcTable();
    // The inversion here undoes the one at the end, so passing an earlier result as crc continues
    // the sum over further bytes.
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes) c = table[(c ^ byte) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0) return {};
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // The row copies below rely on this exact size to stay inside the span.
    if (rgba.size() != row * static_cast<std::size_t>(height)) return {};

    std::vector<std::uint8_t> raw;
    raw.reserve((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        const auto* line = rgba.data() + row * static_cast<std::size_t>(y);
        raw.insert(raw.end(), line, line + row);
    }

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", StoredZlib(raw));
    PutChunk(out, "IEND", {});
    return out;
}

bool WritePngFile(const std::string& path, int width, int height,
                  std::span<const std::uint8_t> rgba, std::string& error) {
    const std::vector<std::uint8_t> png = EncodePng(width, height, rgba);
    // Tested before the file is opened, since opening would already empty an existing one.
    if (png.empty()) {
        error = "the picture has no pixels";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return false;
    }
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so a full disk may show only now; the state is tested
    // after it.
    file.close();
    if (!file) {
        error = std::string("cannot write ") + path;
        return false;
    }
    return true;
}

}  // namespace ashgrove
