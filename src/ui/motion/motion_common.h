#pragma once
// Helpers shared by the motion components: the alpha rule of the faded lists and the step of a
// 0..1 progress.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/node.h"

namespace ashgrove {

// Gives every picture of `images`, text of `texts` and outline effect colour of `outlines` the
// alpha, keeping red, green and blue. Nodes that are gone, or lack that part, are skipped.
// Inline: the fades call it every frame, mostly for a single text.
inline void SetFadedAlpha(const std::vector<NodeRef>& images, const std::vector<NodeRef>& texts,
                          const std::vector<NodeRef>& outlines, float alpha) {
    for (const NodeRef& ref : images) {
        if (Node* n = ref.get(); n && n->image()) n->image()->color.a = alpha;
    }
    for (const NodeRef& ref : texts) {
        if (Node* n = ref.get(); n && n->text()) n->text()->color.a = alpha;
    }
    for (const NodeRef& ref : outlines) {
        if (Node* n = ref.get(); n && n->outline()) n->outline()->effectColor.a = alpha;
    }
}

// t + deltaTime / duration. A duration of 0 or less ends at once (returns 2) instead of
// dividing by zero, which would leave t NaN, and never ending, on a frame without time.
// Inline: every timed motion steps it every frame.
inline float AdvanceProgress(float t, float deltaTime, float duration) {
    if (!(duration > 0.0f)) return 2.0f;
    return t + deltaTime / duration;
}

// True when `steps` float additions of `step` to t surely leave it below 1, and so do all the
// sums on the way (step > 0: they only grow): the exact sum t + steps * step, with room for
// the rounding of every addition (at most 2^-24 each while |t| < 2), stays below 1 less one
// unit. A few multiplications instead of a walk of the sums; false only means "walk to know".
inline bool SumStaysBelowOne(float t, float step, std::int64_t steps) {
    if (!(step > 0.0f) || !(t > -2.0f) || !(t < 1.0f) || steps <= 0) return steps <= 0;
    const double n = static_cast<double>(steps);
    const double reach = static_cast<double>(t) + n * static_cast<double>(step) + n * 0x1p-23;
    return reach < 1.0 - 0x1p-23;
}
// The same for `frames` steps of AdvanceProgress.
inline bool ProgressStaysBelowOne(float t, float deltaTime, float duration, std::int64_t frames) {
    return duration > 0.0f && SumStaysBelowOne(t, deltaTime / duration, frames);
}
// For the time jump: how many frames may pass before the frame in which t, advanced by
// AdvanceProgress each frame, passes 1 (t > 1, or t >= 1 with `reachOne`); at most `horizon`.
std::int64_t ProgressFramesBefore(float t, float deltaTime, float duration, bool reachOne,
                                  std::int64_t horizon);
// `frames` steps of AdvanceProgress, bit for bit.
float AdvanceProgressFrames(float t, float deltaTime, float duration, std::int64_t frames);
// No part able to take taps under the node, if it is still there.
inline bool TakesNoTaps(const NodeRef& ref) {
    const Node* n = ref.get();
    return n == nullptr || n->TapPartsBelow() == 0;
}
// Fading pictures moves no tap unless one of them takes taps only above an alpha.
inline bool FadingTakesNoTaps(const std::vector<NodeRef>& images) {
    for (const NodeRef& ref : images) {
        const Node* n = ref.get();
        const Image* img = n != nullptr ? n->image() : nullptr;
        if (img != nullptr && img->raycastTarget && img->alphaHitThreshold > 0.0f) return false;
    }
    return true;
}
// Nothing below the node runs per frame (no component, no particles) that hiding it in the
// middle of a jump would cut short at another frame than the stepped frames would. The node's
// own components are the motion's: the builders give a fading node no other.
bool RunsNothingBelow(const NodeRef& ref);
// For the time jump: the end of a motion that hides, moves or scales no part able to take
// taps, fades none whose taps depend on its alpha, and hides nothing that runs per frame,
// changes only looks (with no callback to run). Nobody taps or looks inside a jump, and the
// rules read such nodes only at frames that are due for their own reasons, so the end need not
// be due: it may pass inside a jump, at the frame it falls in, as the frame-by-frame steps
// would make it.
inline bool EndOnlyLooks(const NodeRef& shown, const NodeRef& moved,
                         const std::vector<NodeRef>& fadedImages) {
    return TakesNoTaps(shown) && TakesNoTaps(moved) && FadingTakesNoTaps(fadedImages) &&
           RunsNothingBelow(shown);
}
// For a SkipFrames of `frames` whose end may fall inside it: t after the frames that only move
// it on before the last Update, which is the skip's last frame, or the frame t passes 1 in when
// that comes first (that Update ends the motion, and the frames after it find it off). One walk
// of AdvanceProgress's sums, bit for bit.
float ProgressBeforeLastUpdate(float t, float deltaTime, float duration, bool reachOne,
                               std::int64_t frames);
// Runs a one-shot callback and empties its slot first, so that the callback may start the
// component again with a new one.
void RunOnce(std::function<void()>& slot);

// Shows or hides a node that may be gone.
void SetActiveIfAlive(const NodeRef& node, bool active);

}  // namespace ashgrove
