// Fuzzes the MS-NRBF reader and the local-quest reader on top of it. Whatever the reader
// accepts must write back into a stream it accepts again.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "persistence/local_quest_codec.h"
#include "persistence/nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ashgrove;
    const std::span<const std::uint8_t> bytes(data, size);
    const nrbf::ReadResult r = nrbf::Read(bytes);
    if (!r.root) return 0;
    const nrbf::ReadResult again = nrbf::Read(nrbf::Write(*r.root));
    if (!again.root || again.root->members.size() != r.root->members.size()) std::abort();
    if (const std::optional<LocalQuest> q = LocalQuestFromNrbf(*r.root)) {
        if (DecodeLocalQuest(EncodeLocalQuest(*q)) != q) std::abort();
    }
    return 0;
}
