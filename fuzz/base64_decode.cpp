// Fuzzes the Base64 decoder: decoded bytes must encode and decode back to themselves.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persistence/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ashgrove;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto bytes = Base64Decode(text);
    if (!bytes) return 0;
    if (Base64Decode(Base64Encode(*bytes)) != bytes) std::abort();
    return 0;
}
