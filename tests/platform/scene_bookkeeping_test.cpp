// Nodes keep their activity in the hierarchy, and the scheduler its list of behaviours that
// run, up to date as the tree changes. Random edits of a small tree, each followed by a frame,
// are checked against walks over the whole tree.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"

namespace ashgrove {
namespace {

// Edits a random tree and compares what the engine keeps with answers worked out afresh by the
// walk helpers. Each Marker writes itself to a shared log when it updates, so after a frame the
// log shows which behaviours ran and in what order. The test holds its own lists of nodes and
// behaviours, which must be trimmed before the engine destroys a subtree.
struct Marker : Behaviour {
    Marker(Engine& e, Node* n, std::vector<const Behaviour*>* log) : Behaviour(e, n), log(log) {}
    void Update(float) override { log->push_back(this); }
    std::vector<const Behaviour*>* log;
};

bool ActiveByWalk(const Node& n) {
    for (const Node* a = &n; a; a = a->Parent()) {
        if (!a->ActiveSelf()) return false;
    }
    return true;
}

// A node's offset is scaled by all its ancestors but not by its own scale. With a parent at 10
// scaled by 2 under a plain root, a local 5 ends up at 10 + 5 * 2 = 20.
Vec3 WorldByWalk(const Node& n) {
    if (!n.Parent()) return n.localPosition;
    Vec3 origin = WorldByWalk(*n.Parent());
    Vec3 scale{1, 1, 1};
    for (const Node* a = n.Parent(); a; a = a->Parent()) {
        scale = {scale.x * a->localScale.x, scale.y * a->localScale.y, scale.z * a->localScale.z};
    }
    return {origin.x + n.localPosition.x * scale.x, origin.y + n.localPosition.y * scale.y,
            origin.z + n.localPosition.z * scale.z};
}

// A node counts as inside itself, so the filters below also drop the root of a destroyed subtree.
bool Inside(const Node& n, const Node& top) {
    for (const Node* a = &n; a; a = a->Parent()) {
        if (a == &top) return true;
    }
    return false;
}

TEST(SceneBookkeepingTest, RandomEditsMatchWalksOverTheTree) {
    Engine engine;
    HeadlessBackend backend{engine};
    Node& top = engine.Root().AddChild("Top");
    std::vector<Node*> nodes{&top};
    // Behaviours in the order they were made, which is the order they update in.
    std::vector<Marker*> behaviours;
    std::vector<const Behaviour*> ran;
    std::mt19937 rng(11);
    // Needs n of at least 1, since n - 1 would wrap around at zero. The node list always holds
    // top, and the behaviour list is tested for being empty first.
    auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    auto pick = [&] { return nodes[below(nodes.size())]; };
    // Halves and doubles keep the sums exact, so both ways of adding up agree to the bit.
    auto factor = [&] { return below(3) == 0 ? 0.5f : (below(2) == 0 ? 2.0f : 1.0f); };

    for (int step = 0; step < 2000; ++step) {
        Node* n = pick();
        switch (below(8)) {
            case 0:
            case 1: {
                Node& child = n->AddChild("N" + std::to_string(step));
                child.localPosition = {static_cast<float>(below(64)), static_cast<float>(below(64)),
                                       0.0f};
                child.localScale = {factor(), factor(), 1.0f};
                nodes.push_back(&child);
                break;
            }
            case 2:
                n->SetActive(!n->ActiveSelf());
                break;
            case 3:
                behaviours.push_back(&n->AddBehaviour<Marker>(engine, &ran));
                break;
            case 4:
                if (!behaviours.empty()) {
                    Marker* b = behaviours[below(behaviours.size())];
                    b->enabled = !b->enabled;
                }
                break;
            case 5:
                // The target may lie below the node itself. The result is ignored because the
                // checks read whatever tree comes out, moved or not.
                if (n != &top) n->SetParent(*pick());
                break;
            case 6:
                n->localScale = {factor(), factor(), 1.0f};
                break;
            case 7:
                // Destroys only while more than 20 nodes exist, so the tree does not keep
                // shrinking back to nothing.
                if (n != &top && nodes.size() > 20) {
                    // Both lists are filtered while the subtree is still alive, because Inside
                    // follows parent pointers. Doing it after Destroy could read freed nodes, and
                    // stale entries could be picked in a later step.
                    std::erase_if(behaviours, [&](Marker* b) { return Inside(*b->node(), *n); });
                    std::erase_if(nodes, [&](Node* m) { return Inside(*m, *n); });
                    engine.Destroy(*n);
                }
                break;
        }
        ran.clear();
        backend.RunFrames(1);

        std::vector<const Behaviour*> expected;
        for (const Marker* b : behaviours) {
            if (b->enabled && ActiveByWalk(*b->node())) expected.push_back(b);
        }
        // Compares order as well as membership; erase_if keeps the remaining behaviours in the
        // order they were made.
        ASSERT_EQ(ran, expected) << "step " << step;
        for (const Node* m : nodes) {
            ASSERT_EQ(m->ActiveInHierarchy(), ActiveByWalk(*m)) << "step " << step;
            const Vec3 world = m->WorldPosition(), walked = WorldByWalk(*m);
            ASSERT_EQ(world, walked) << "step " << step;
        }
    }
    // Disabled and hidden behaviours count too, as the list on the right still holds them.
    EXPECT_EQ(engine.scheduler.BehaviourCount(), behaviours.size());
}

}  // namespace
}  // namespace ashgrove
