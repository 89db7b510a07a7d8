// The artefact look-up by index: the entry's own place first, the walk when the list is not in
// index order, and nothing for indices the list does not hold.
#include <gtest/gtest.h>

#include <vector>

#include "combat/artefacts_manager.h"
#include "platform/engine.h"

namespace ashgrove::testing {
namespace {

Artefact WithIndex(int index) {
    Artefact a;
    a.index = index;
    return a;
}

TEST(ArtefactLookup, FindsByIndexWhateverTheOrderOfTheList) {
    Engine engine;
    Node& node = engine.Root().AddChild("Artefacts");
    auto& manager = node.AddBehaviour<ArtefactsManager>(engine);
    struct Case {
        std::vector<int> indices;
        int wanted;
        int expectedAt;  // -1: not found
    };
    const Case cases[] = {
        {{1, 2, 3}, 2, 1},   // in order: found in its own place
        {{3, 1, 2}, 1, 1},   // out of order: the own place holds another artefact
        {{3, 1, 2}, 3, 0},   // beyond its own place in a short list
        {{5, 6}, 6, 1},      // index past the list's length
        {{1, 2, 3}, 0, -1},  // no artefact has index 0
        {{1, 2, 3}, 4, -1},  // past the last index
        {{}, 1, -1},         // an empty list
    };
    for (const Case& c : cases) {
        manager.artefacts.clear();
        for (int i : c.indices) manager.artefacts.push_back(WithIndex(i));
        const ArtefactsManager& constManager = manager;
        const Artefact* found = constManager.FindArtefactByIndex(c.wanted);
        if (c.expectedAt < 0) {
            EXPECT_EQ(found, nullptr) << c.wanted;
            EXPECT_EQ(manager.FindArtefactByIndex(c.wanted), nullptr);
        } else {
            EXPECT_EQ(found, &manager.artefacts[static_cast<std::size_t>(c.expectedAt)])
                << c.wanted;
            EXPECT_EQ(manager.FindArtefactByIndex(c.wanted), found);
        }
    }
}

}  // namespace
}  // namespace ashgrove::testing
