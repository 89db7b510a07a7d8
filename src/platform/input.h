#pragma once
// Taps and the system back key. A tap at a canvas point goes to the top-most active tap target
// under it (an enabled image or text with its tap flag, or a node with a button); a tap on a
// part inside a button reaches that button. While a blocker node is active it catches every
// tap. Scripts tap nodes by path and get told why a tap did not land.
#include <string_view>
#include <vector>

#include "platform/node.h"

namespace ashgrove {

enum class TapResult {
    ok,               // a button was clicked, or a tap target took the tap
    notFound,         // no node at that path
    hidden,           // the node is not active in the hierarchy
    notTappable,      // the node has no button and no tap target
    notInteractable,  // its button is switched off
    blocked,          // a full-screen blocker is up
    covered,          // another tap target lies on top of the node's centre
    missed,           // nothing under the point
};

const char* TapResultName(TapResult result);

struct TapOutcome {
    TapResult result = TapResult::missed;
    // The node that took the tap, if any; a click that destroys it leaves this dangling, so
    // read it before anything else runs.
    Node* target = nullptr;
};

class Input {
  public:
    explicit Input(Node& root) : root_(root) {}

    // A tap at a point of the canvas (origin at the centre, y up).
    TapOutcome Tap(Vec2 point);
    // Taps the centre of the node at `path` below the root, only if it would land on it.
    TapOutcome TapNode(std::string_view path);
    TapOutcome TapNode(Node& node);

    // The node under the point that would take a tap, blockers aside.
    Node* HitTest(Vec2 point) const;
    // HitTest at the node's centre, the point TapNode taps. It searches only what is drawn over
    // the node where it can, and the whole tree where the answer lies under it.
    Node* HitTestCentreOf(Node& node) const;

    void AddBlocker(Node& node);
    void RemoveBlocker(Node& node);
    bool Blocked() const;

    // The back key: a press counts in the next frame the engine runs.
    void PressBack() { backPending_ = true; }
    // A press waiting for the next frame.
    bool BackPending() const { return backPending_; }
    bool BackPressedThisFrame() const { return backThisFrame_; }
    // Called by the engine at the start of each frame.
    void BeginFrame();

  private:
    TapOutcome Deliver(Node& hit);
    Node& root_;
    std::vector<NodeRef> blockers_;
    bool backPending_ = false;
    bool backThisFrame_ = false;
};

}  // namespace ashgrove
