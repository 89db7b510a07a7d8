// Lifetimes and weak references: references of every kind read null once their object is gone,
// however they were copied, moved or reassigned, and the token they share outlives them all.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/node.h"

namespace ashgrove {
namespace {

// Copies, moves and reassignments made before the node goes all read null after it; the last
// of them to go frees the shared token (the sanitizer build sees a leak or a use after free).
TEST(LifetimeTest, NodeRefsOfEveryOriginReadNullOnceTheNodeIsGone) {
    Node root("");
    Node& a = root.AddChild("A");
    Node& b = root.AddChild("B");
    NodeRef first(a);
    NodeRef copy = first;
    NodeRef source(a);
    NodeRef moved = std::move(source);
    NodeRef reassigned(b);
    reassigned = copy;
    std::vector<NodeRef> many(40, first);  // grows past one allocation: copies of copies
    auto held = std::make_unique<NodeRef>(first);

    for (const NodeRef* r : {&first, &copy, &moved, &reassigned, &many.back(), held.get()}) {
        EXPECT_EQ(r->get(), &a);
    }
    NodeRef toB(b);
    root.DestroyChild(&a);
    for (const NodeRef* r : {&first, &copy, &moved, &reassigned, &many.front(), held.get()}) {
        EXPECT_EQ(r->get(), nullptr);
        EXPECT_FALSE(*r);
        EXPECT_FALSE(r->Unset());
    }
    // The other node's references are untouched, and a dead one compares equal to none.
    EXPECT_EQ(toB.get(), &b);
    EXPECT_TRUE(first == NodeRef());
    EXPECT_FALSE(toB == first);
    held.reset();
    many.clear();
    // Reassigning a dead reference to a live node makes it read that node.
    first = toB;
    EXPECT_EQ(first.get(), &b);
}

TEST(LifetimeTest, UnsetReferencesAreNeitherAliveNorTied) {
    NodeRef none;
    NodeRef null(nullptr);
    NodeRef fromNull(static_cast<Node*>(nullptr));
    for (const NodeRef* r : {&none, &null, &fromNull}) {
        EXPECT_EQ(r->get(), nullptr);
        EXPECT_FALSE(*r);
        EXPECT_TRUE(r->Unset());
    }
    EXPECT_TRUE(none == null);
}

// A node's lifetime ends first thing in its destructor: a behaviour stopping with it that
// takes a new reference to the node, or watches it, gets one that is already dead.
TEST(LifetimeTest, ReferencesTakenWhileTheNodeIsDestroyedAreDead) {
    struct Witness : Behaviour {
        Witness(Engine& e, Node* n, bool& refAlive, bool& watchAlive)
            : Behaviour(e, n), refAlive(refAlive), watchAlive(watchAlive) {}
        ~Witness() override {
            refAlive = static_cast<bool>(NodeRef(node()));
            watchAlive = !node()->Watch().expired();
        }
        void Update(float) override {}
        bool& refAlive;
        bool& watchAlive;
    };
    Engine engine;
    Node& doomed = engine.Root().AddChild("Doomed");
    bool refAlive = true, watchAlive = true;
    doomed.AddBehaviour<Witness>(engine, refAlive, watchAlive);
    ASSERT_TRUE(engine.Root().DestroyChild(&doomed));
    EXPECT_FALSE(refAlive);
    EXPECT_FALSE(watchAlive);
}

// The watch pointer (for owners checked from anywhere) and the references are made on first
// use, in either order, and both end with the lifetime; a copied lifetime is a new one.
TEST(LifetimeTest, WatchAndReferencesEndTogetherAndCopiesLiveApart) {
    Node root("");
    Node& a = root.AddChild("A");
    std::weak_ptr<const void> watchedFirst = a.Watch();
    NodeRef ref(a);
    std::weak_ptr<const void> watchedLater = a.Watch();
    EXPECT_FALSE(watchedFirst.expired());
    EXPECT_FALSE(watchedFirst.owner_before(watchedLater) || watchedLater.owner_before(watchedFirst));
    root.DestroyChild(&a);
    EXPECT_TRUE(watchedFirst.expired());
    EXPECT_EQ(ref.get(), nullptr);

    auto original = std::make_unique<Lifetime>();
    Lifetime copy(*original);
    std::weak_ptr<const void> ofOriginal = original->Watch();
    std::weak_ptr<const void> ofCopy = copy.Watch();
    original.reset();
    EXPECT_TRUE(ofOriginal.expired());
    EXPECT_FALSE(ofCopy.expired());
    copy.End();
    EXPECT_TRUE(ofCopy.expired());
    EXPECT_TRUE(copy.Watch().expired());
    EXPECT_EQ(copy.Token(&copy), nullptr);
}

// References to behaviours hold the watch pointer instead; they end the same way.
TEST(LifetimeTest, BehaviourRefsReadNullOnceTheBehaviourIsGone) {
    struct Idle : Behaviour {
        using Behaviour::Behaviour;
        void Update(float) override {}
    };
    Engine engine;
    Node& holder = engine.Root().AddChild("Holder");
    WeakRef<Idle> ref(holder.AddBehaviour<Idle>(engine));
    WeakRef<Idle> copy = ref;
    EXPECT_NE(copy.get(), nullptr);
    ASSERT_TRUE(engine.Root().DestroyChild(&holder));
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(copy.Unset());
}

}  // namespace
}  // namespace ashgrove
