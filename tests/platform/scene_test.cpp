// The scene graph as tests read it: paths, activity, transforms, widgets, scene loading and
// the JSON dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/scene_dump.h"

namespace ashgrove {
namespace {

// Builds small trees in code and reads them back through paths, transforms, widgets, scene loads
// and dumps. Tests of nodes alone mostly need just a root Node, while those about time or scene
// loading pair an Engine with a HeadlessBackend, whose RunFrames lets queued loads, steps and
// destruction take effect. Expected transforms are worked out separately, by hand or with
// WorldByLevels, and dumps are compared as exact text or as parsed JSON.
TEST(NodeTest, PathsFindAndActivity) {
    Node root("");
    Node& c = root.AddChild("A").AddChild("B").AddChild("C");
    EXPECT_EQ(c.Path(), "A/B/C");
    EXPECT_EQ(root.Find("A/B/C"), &c);
    EXPECT_EQ(root.Find(c.Path()), &c);
    EXPECT_EQ(root.Find("A/X/C"), nullptr);
    EXPECT_EQ(root.Find(""), &root);
    // Paths are relative to the node that is asked, so the search from A leaves out its own name.
    EXPECT_EQ(root.Find("A")->Find("B/C"), &c);

    EXPECT_TRUE(c.ActiveInHierarchy());
    root.Find("A")->SetActive(false);
    // Hiding an ancestor leaves the node's own switch on; only the answer for the hierarchy
    // changes.
    EXPECT_TRUE(c.ActiveSelf());
    EXPECT_FALSE(c.ActiveInHierarchy());
}

// Unnamed nodes at the top of the chain add nothing, not even a slash; further down an empty
// name still sits between its slashes.
TEST(NodeTest, PathsOfUnnamedNodes) {
    struct Case {
        std::vector<std::string> names;  // from below the root down
        std::string path;
    };
    const Case cases[] = {
        {{"A"}, "A"},
        {{""}, ""},
        {{"", ""}, ""},
        {{"", "B"}, "B"},
        {{"", "", "C"}, "C"},
        {{"A", "", "C"}, "A//C"},
        {{"A", "", ""}, "A//"},
        {{"", "B", ""}, "B/"},
        {{"Long name", "x"}, "Long name/x"},
    };
    for (const Case& c : cases) {
        // The root has a name here, yet it appears in none of the expected paths.
        Node root("Root");
        Node* n = &root;
        for (const std::string& name : c.names) n = &n->AddChild(name);
        EXPECT_EQ(n->Path(), c.path) << c.path;
    }
    EXPECT_EQ(Node("Alone").Path(), "");
}

// The local offset is scaled by the parent before it is added: x is 10 + 5 * 2 = 20 and y is 20 -
// 5 * 2 = 10. Alpha multiplies down the chain, 0.5 * 0.5 = 0.25.
TEST(NodeTest, WorldTransformFollowsParents) {
    Node root("");
    Node& parent = root.AddChild("P");
    parent.localPosition = {10, 20, 0};
    parent.localScale = {2, 2, 1};
    parent.alpha = 0.5f;
    Node& child = parent.AddChild("C");
    child.localPosition = {5, -5, 0};
    child.alpha = 0.5f;
    EXPECT_EQ(child.WorldPosition(), (Vec3{20, 10, 0}));
    EXPECT_FLOAT_EQ(child.WorldAlpha(), 0.25f);
    // Placement runs the same sum backwards: (0 - 10) / 2 = -5 and (0 - 20) / 2 = -10.
    child.SetWorldPosition({0, 0, 0});
    EXPECT_EQ(child.localPosition, (Vec3{-5, -10, 0}));
}

// The world transform summed one level at a time from the root down.
void WorldByLevels(const Node& n, Vec3& position, Vec3& scale) {
    if (!n.Parent()) {
        position = n.localPosition;
        scale = n.localScale;
        return;
    }
    // Fills both outputs with the parent's world values, which the lines below then turn into this
    // node's.
    WorldByLevels(*n.Parent(), position, scale);
    const Vec3 l = n.localPosition, ls = n.localScale;
    // Position has to come before scale, because a node's offset is scaled by its ancestors only.
    // Swapped, the node's own scale would creep into its position.
    position = {position.x + l.x * scale.x, position.y + l.y * scale.y, position.z + l.z * scale.z};
    scale = {scale.x * ls.x, scale.y * ls.y, scale.z * ls.z};
}

// Chains of every depth around the length of one walk up the tree, with sums that round:
// the world position, the scale and a placement agree to the bit with the level-by-level sums.
TEST(NodeTest, DeepChainsSumTheirTransformsLevelByLevel) {
    for (int depth : {1, 2, 15, 16, 17, 18, 31, 32, 33, 50}) {
        Node root("");
        root.localPosition = {0.3f, -1.7f, 0.1f};
        root.localScale = {1.1f, 0.9f, 1.0f};
        Node* n = &root;
        for (int i = 0; i < depth; ++i) {
            n = &n->AddChild("L" + std::to_string(i));
            const float f = static_cast<float>(i);
            n->localPosition = {0.1f * f + 0.7f, -0.3f * f, 0.01f * f};
            // The factors vary with the level and are not powers of two, so the products round and
            // a different order of multiplying can show up in the last bits.
            n->localScale = {i % 3 == 0 ? 1.03f : 0.97f, i % 2 == 0 ? 1.01f : 0.99f, 1.0f};
        }
        Vec3 position, scale;
        WorldByLevels(*n, position, scale);
        Vec3 gotPosition, gotScale;
        n->WorldTransform(gotPosition, gotScale);
        EXPECT_EQ(gotPosition, position) << "depth " << depth;
        EXPECT_EQ(gotScale, scale) << "depth " << depth;
        EXPECT_EQ(n->WorldPosition(), position) << "depth " << depth;
        EXPECT_EQ(n->WorldScale(), scale) << "depth " << depth;

        Vec3 origin, parentScale;
        // Even at depth 1 the node has a parent, the root, so this dereference holds for every
        // depth in the list.
        WorldByLevels(*n->Parent(), origin, parentScale);
        const Vec3 target{12.5f, -3.25f, 0.5f};
        n->SetWorldPosition(target);
        // The expected value divides by the parent's scale. Multiplying by a reciprocal instead
        // could round differently and fail this exact comparison.
        EXPECT_EQ(n->localPosition, (Vec3{(target.x - origin.x) / parentScale.x,
                                          (target.y - origin.y) / parentScale.y,
                                          (target.z - origin.z) / parentScale.z}))
            << "depth " << depth;
    }
}

// Moving a node below its own child, or below itself, would cut the loop off from the root, so
// SetParent returns false for both.
TEST(NodeTest, ReparentingRefusesCycles) {
    Node root("");
    Node& a = root.AddChild("A");
    Node& b = a.AddChild("B");
    EXPECT_FALSE(a.SetParent(b));
    EXPECT_FALSE(a.SetParent(a));
    EXPECT_TRUE(b.SetParent(root));
    EXPECT_EQ(root.Find("B"), &b);
    // A moved node goes to the end of its new parent's children, here after A.
    EXPECT_EQ(b.SiblingIndex(), 1u);
}

// A behaviour that moves its own node while the node is being destroyed: the node is already
// out of its parent, so the move is refused instead of reaching past the parent's children.
TEST(NodeTest, ANodeBeingDestroyedCannotBeMoved) {
    struct MovesAway : Behaviour {
        MovesAway(Engine& e, Node* n, Node& to, bool& refused)
            : Behaviour(e, n), to(to), refused(refused) {}
        // Runs while the node is being torn down. node() still answers here, and the refusal is
        // written to a variable of the test because the behaviour itself is about to go.
        ~MovesAway() override { refused = !node()->SetParent(to); }
        void Update(float) override {}
        Node& to;
        bool& refused;
    };
    Engine engine;
    Node& doomed = engine.Root().AddChild("Doomed");
    Node& shelter = engine.Root().AddChild("Shelter");
    // Starts as false, so the check below also proves that the destructor ran.
    bool refused = false;
    doomed.AddBehaviour<MovesAway>(engine, shelter, refused);
    ASSERT_TRUE(engine.Root().DestroyChild(&doomed));
    EXPECT_TRUE(refused);
    EXPECT_EQ(shelter.ChildCount(), 0u);
}

TEST(NodeTest, WeakRefsReadNullOnceTheNodeIsGone) {
    Node root("");
    Node& a = root.AddChild("A");
    NodeRef ref(a);
    EXPECT_EQ(ref.get(), &a);
    root.DestroyChild(&a);
    EXPECT_EQ(ref.get(), nullptr);
    // A reference that once had a node stays distinguishable from one that was never set, although
    // both read null.
    EXPECT_FALSE(ref.Unset());
}

TEST(WidgetTest, ParticlesStopAfterTheirDurationUnlessLooping) {
    Engine engine;
    HeadlessBackend backend(engine);
    Particles& ps = engine.Root().AddChild("Fx").AddParticles();
    ps.duration = 0.5f;
    ps.Play();
    // The stop has to fall exactly on the thirtieth frame. That fits steps of 1/60 s: 29 of them
    // make about 0.483 s, and one more reaches the 0.5 s duration.
    backend.RunFrames(29);
    EXPECT_TRUE(ps.IsPlaying());
    backend.RunFrames(1);
    EXPECT_FALSE(ps.IsPlaying());
    ps.looping = true;
    ps.Play();
    // Two seconds are four times the duration, so only looping can keep the effect playing.
    backend.Advance(2.0);
    EXPECT_TRUE(ps.IsPlaying());
}

// A playing effect keeps no time while a node above it is hidden, and picks up again once it
// shows, however it is shown: its own parent switched on, or moved under a shown one.
TEST(WidgetTest, ParticlesPauseWhileHiddenAndResumeWhenShown) {
    Engine engine;
    HeadlessBackend backend(engine);
    Node& screen = engine.Root().AddChild("Screen");
    Node& fx = screen.AddChild("Fx");
    Particles& ps = fx.AddParticles();
    ps.looping = true;
    ps.Play();
    backend.RunFrames(3);
    const float before = ps.Elapsed();
    EXPECT_GT(before, 0.0f);
    screen.SetActive(false);
    backend.RunFrames(5);
    // Exact equality is meant: not even one hidden frame may leak into the elapsed time.
    EXPECT_EQ(ps.Elapsed(), before);
    screen.SetActive(true);
    backend.RunFrames(1);
    EXPECT_GT(ps.Elapsed(), before);

    Node& shelf = engine.Root().AddChild("Shelf");
    shelf.SetActive(false);
    // The effect's own switch and that of its old parent stay on; the move alone hides it.
    fx.SetParent(shelf);
    // Read after the move, so time gained before it is settled and only the hidden frames are
    // measured.
    const float parked = ps.Elapsed();
    backend.RunFrames(2);
    EXPECT_EQ(ps.Elapsed(), parked);
    fx.SetParent(screen);
    backend.RunFrames(2);
    EXPECT_GT(ps.Elapsed(), parked);
}

// An effect advances with the engine whose tree holds it, also after it moved from one tree to
// another.
TEST(WidgetTest, ParticlesAdvanceOnlyWithTheEngineOfTheirTree) {
    Engine first;
    Engine second;
    HeadlessBackend firstBackend(first);
    HeadlessBackend secondBackend(second);
    Node& fx = first.Root().AddChild("Holder").AddChild("Fx");
    Particles& ps = fx.AddParticles();
    ps.looping = true;
    ps.Play();
    // Running the other engine first shows that playing alone gives no time; the frames must come
    // from the engine that holds the tree.
    secondBackend.RunFrames(3);
    EXPECT_EQ(ps.Elapsed(), 0.0f);
    firstBackend.RunFrames(1);
    const float moved = ps.Elapsed();
    EXPECT_GT(moved, 0.0f);
    // From here the roles swap: the first engine must let go of the effect and the second must
    // pick it up, with the elapsed time carried over.
    fx.SetParent(second.Root());
    firstBackend.RunFrames(3);
    EXPECT_EQ(ps.Elapsed(), moved);
    secondBackend.RunFrames(1);
    EXPECT_GT(ps.Elapsed(), moved);
}

TEST(WidgetTest, AnimatorFollowsTriggersOfTheCurrentState) {
    Animator a;
    a.AddState("Idle");
    a.AddState("Attack");
    a.AddState("Die");
    a.AddTransition("Idle", "attack", "Attack");
    a.AddTransition("Attack", "done", "Idle");
    a.AddTransition("", "die", "Die");
    // No state was played yet, so the first one added is the one an animator starts in.
    EXPECT_EQ(a.CurrentState(), "Idle");
    // The done trigger leads out of Attack only. In Idle it changes nothing and reports false.
    EXPECT_FALSE(a.SetTrigger("done"));
    EXPECT_TRUE(a.SetTrigger("attack"));
    EXPECT_EQ(a.CurrentState(), "Attack");
    EXPECT_TRUE(a.SetTrigger("die"));
    EXPECT_EQ(a.CurrentState(), "Die");
    EXPECT_FALSE(a.Play("Fly"));
    EXPECT_TRUE(a.Play("Idle"));
}

TEST(EngineTest, AdditiveLoadNotifiesOnTheNextFrameAndUnloadWaitsForTheFrameEnd) {
    Engine engine;
    HeadlessBackend backend(engine);
    engine.RegisterScene(0, "Loading", [](Node& r) { r.AddChild("Bar"); });
    engine.RegisterScene(1, "Game", [](Node& r) { r.AddChild("Menu"); });
    ASSERT_TRUE(engine.LoadScene(0));
    EXPECT_NE(engine.Find("Loading/Bar"), nullptr);
    // No scene is registered under 7, so the load is refused at once instead of failing in a later
    // frame.
    EXPECT_FALSE(engine.LoadSceneAdditive(7));

    bool loaded = false;
    // A weak reference, because the test has to look at this root after the engine may have freed
    // it.
    NodeRef loading(engine.SceneRoot(0));
    ASSERT_TRUE(engine.LoadSceneAdditive(1, [&] {
        loaded = true;
        EXPECT_TRUE(engine.UnloadScene(0));
        // Out of the tree at once, but alive until the frame ends.
        EXPECT_EQ(engine.Find("Loading"), nullptr);
        EXPECT_NE(loading.get(), nullptr);
    }));
    // An additive load is only queued by the call; the scene counts as loaded once a frame has
    // run.
    EXPECT_FALSE(engine.IsSceneLoaded(1));
    backend.RunFrames(1);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(engine.IsSceneLoaded(1));
    EXPECT_FALSE(engine.IsSceneLoaded(0));
    // The frame that ran the callback has ended, so the unloaded root is now really freed.
    EXPECT_EQ(loading.get(), nullptr);
    EXPECT_NE(engine.Find("Game/Menu"), nullptr);

    // A single load replaces every scene but keeps other roots (the persistent group).
    engine.Root().AddChild("Immortals");
    engine.LoadScene(0);
    EXPECT_FALSE(engine.IsSceneLoaded(1));
    EXPECT_NE(engine.Find("Immortals"), nullptr);
}

TEST(EngineTest, ReloadingASceneFromInsideItsOwnStepFindsTheNewOne) {
    Engine engine;
    HeadlessBackend backend(engine);
    int builds = 0;
    // Each build tags its Bar with a running number, which tells the new node from the old one of
    // the same name and path.
    engine.RegisterScene(0, "Loading",
                         [&](Node& r) { r.AddChild("Bar").tag = std::to_string(++builds); });
    engine.LoadScene(0);
    Node& bar = *engine.Find("Loading/Bar");
    bool after = false;
    // The step belongs to a node of the very scene it reloads, so the load must not free that node
    // while the step is still running.
    engine.scheduler.Steps(bar).NextFrame().Then([&] {
        engine.LoadScene(0);
        EXPECT_EQ(engine.Find("Loading/Bar")->tag, "2");
        after = bar.Name() == "Bar";  // the old node is still safe to read in this step
    });
    backend.RunFrames(1);
    EXPECT_TRUE(after);
    // Only the new scene root is left; the old one has gone with the end of the frame.
    EXPECT_EQ(engine.Root().ChildCount(), 1u);
}

TEST(EngineTest, QuitKeepsTheFirstReason) {
    Engine engine;
    engine.RequestQuit("back key");
    engine.RequestQuit("other");
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(engine.QuitReason(), "back key");
}

TEST(SceneDumpTest, WritesActiveNodesWithTextsButtonsAndImages) {
    Node root("");
    Node& w = root.AddChild("Win");
    w.AddText().text = "<color=#FF8>12</color> \"gold\"";
    w.AddButton().interactable = false;
    Image& img = w.AddImage();
    img.sprite = "coin";
    // The alpha of 0.5 is 127.5 on a scale of 255 and is expected to round up to 128, the 80 at
    // the end of the colour below.
    img.color = {1, 0, 0, 0.5f};
    w.AddChild("Hidden").SetActive(false);
    w.AddChild("Shown");

    // Compared as text, so the order of the keys counts as well. The hidden child is left out, and
    // Shown has no keys for the widgets and children it lacks.
    EXPECT_EQ(DumpScene(w),
              R"({"name":"Win","path":"Win","text":"12 \"gold\"","button":{"interactable":false},)"
              R"("image":{"sprite":"coin","color":"#FF000080","fill":1,"enabled":true},)"
              R"("children":[{"name":"Shown","path":"Win/Shown"}]})");
    SceneDumpOptions raw;
    raw.rawText = true;
    EXPECT_NE(DumpScene(w, raw).find(R"(<color=#FF8>12</color>)"), std::string::npos);
}

TEST(SceneDumpTest, PrettyAndCompactDumpsParseToTheSameTree) {
    Node root("");
    Node& menu = root.AddChild("Menu \"main\"");
    // The space after the control character also ends its hex escape, which would otherwise
    // swallow any hex digits that follow.
    menu.AddText().text = "tab\there\x02 <color=red>caf\xC3\xA9</color>";
    Node& list = menu.AddChild("List");
    for (int i = 0; i < 3; ++i) list.AddChild("Row" + std::to_string(i)).AddButton();
    list.AddChild("Off").SetActive(false);
    SceneDumpOptions pretty;
    pretty.pretty = true;
    SceneDumpOptions all;
    all.includeInactive = true;

    auto compact = nlohmann::json::parse(DumpScene(menu));
    // The two layouts differ in white space, so they are compared after parsing.
    EXPECT_EQ(nlohmann::json::parse(DumpScene(menu, pretty)), compact);
    EXPECT_EQ(compact["text"], "tab\there\x02 caf\xC3\xA9");
    EXPECT_EQ(compact["children"][0]["children"].size(), 3u);
    EXPECT_EQ(compact["children"][0]["children"][2]["path"], "Menu \"main\"/List/Row2");
    auto everything = nlohmann::json::parse(DumpScene(menu, all));
    // The three rows plus the hidden node make four; in this dump the hidden one carries an active
    // key set to false.
    EXPECT_EQ(everything["children"][0]["children"].size(), 4u);
    EXPECT_EQ(everything["children"][0]["children"][3]["active"], false);
}

TEST(SceneDumpTest, QuotesControlCharactersAndBadUtf8) {
    EXPECT_EQ(JsonQuote("a\nb\\\x01"), R"("a\nb\\\u0001")");
    EXPECT_EQ(JsonQuote("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
    // A stray byte and a sequence cut off by the end of the text each become U+FFFD, which is EF
    // BF BD in UTF-8, so the output stays valid.
    EXPECT_EQ(JsonQuote("x\xFFy\xC3"), "\"x\xEF\xBF\xBDy\xEF\xBF\xBD\"");
    // These bytes would encode the surrogate U+D800, which UTF-8 forbids. Each of the three is
    // replaced by itself, not the group as one.
    EXPECT_EQ(JsonQuote("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace ashgrove
