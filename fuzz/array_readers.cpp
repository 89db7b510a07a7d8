// Fuzzes the indexed-array and byte-array readers. The first byte gives the array size and
// the second which indexes exist; the rest is the stored text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persistence/value_encodings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ashgrove;
    if (size < 2) return 0;
    const int count = data[0];
    const unsigned mask = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const auto exists = [mask](int index) { return (mask >> (index % 8)) & 1u; };

    const std::vector<int> indexed = DecodeIndexedArray(text, count, exists);
    if (indexed.size() != static_cast<std::size_t>(count)) std::abort();
    for (const int v : indexed) {
        if (v < 0 || v > indexedBlockMax) std::abort();
    }
    const std::string written = EncodeIndexedArray(count, indexed);
    if (written.size() != static_cast<std::size_t>(count) * indexedBlockWidth) std::abort();
    if (DecodeIndexedArray(written, count, {}) != indexed) std::abort();

    const std::vector<std::uint8_t> bytes = DecodeByteArray(text, count);
    if (bytes.size() != static_cast<std::size_t>(count)) std::abort();
    if (DecodeByteArray(EncodeByteArray(bytes), count) != bytes) std::abort();
    return 0;
}
