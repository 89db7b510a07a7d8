#include "ui/motion/fades.h"

#include "platform/engine.h"
#include "ui/motion/motion_common.h"

namespace ashgrove {
// --- Fader ---

Fader::Fader(Engine& engine, Node* node, Node* image) : Behaviour(engine, node) {
    Node* pic = image ? image : node;
    fader = NodeRef(pic);
    if (pic) {
        col = pic->AddImage().color;
        // A full-screen picture on top of everything: while shown it takes every tap.
        engine.input.AddBlocker(*pic);
    }
    Show(false);
    enabled = false;
}

Fader::~Fader() {
    if (Node* pic = fader.get()) engine().input.RemoveBlocker(*pic);
}

void Fader::Show(bool shown) {
    // The picture and the fader's node go together, so that a hidden fader never leaves a
    // transparent picture behind that still takes every tap.
    SetActiveIfAlive(fader, shown);
    if (node()) node()->SetActive(shown);
}

void Fader::ApplyAlpha(float a) {
    alpha = a;
    if (Node* pic = fader.get()) {
        Image* img = pic->image();
        (img != nullptr ? *img : pic->AddImage()).color = col.WithAlpha(a);
    }
}

void Fader::Go(bool fadeIn, float targetAlpha, float duration,
               std::function<void()> runWhenFinished) {
    startAlpha = fadeIn ? 0.0f : targetAlpha;
    endAlpha = fadeIn ? targetAlpha : 0.0f;
    dur = duration;
    callback = std::move(runWhenFinished);
    finished = false;
    t = 0.0f;
    ApplyAlpha(startAlpha);
    Show(true);
    enabled = true;
}

void Fader::BlockInput() {
    Show(true);
}

void Fader::UnblockInput() {
    Show(false);
}

void Fader::Update(float deltaTime) {
    if (finished) {
        enabled = false;
        if (endAlpha == 0.0f) Show(false);
        RunOnce(callback);
        return;
    }
    Advance(deltaTime);
}

void Fader::Advance(float deltaTime) {
    ApplyAlpha(LerpClamped(startAlpha, endAlpha, t));
    t = AdvanceProgress(t, deltaTime, dur);
    if (t >= 1.0f) {
        ApplyAlpha(endAlpha);
        finished = true;
    }
}

// The fader takes every tap while it is shown, whatever its alpha, and it is still shown in
// the frame its fade reaches the end: only the frame after, which hides it and runs the
// callback, is due. The end's own frame may be the last of a jump.
std::int64_t Fader::FramesBeforeDue(float deltaTime, std::int64_t horizon) const {
    if (finished) return 0;
    const std::int64_t beforeEnd = ProgressFramesBefore(t, deltaTime, dur, true, horizon);
    return beforeEnd < horizon ? beforeEnd + 1 : horizon;
}

void Fader::SkipFrames(std::int64_t frames, float deltaTime) {
    if (frames <= 0 || finished) return;
    // Every frame but the last only moves t on; the last one is the frame itself.
    t = AdvanceProgressFrames(t, deltaTime, dur, frames - 1);
    Advance(deltaTime);
}

// --- FadeMove ---

FadeMove::FadeMove(Engine& engine, Node* node)
    : Behaviour(engine, node), controlGO(node), rt(node) {
    enabled = false;
}

void FadeMove::Move(float p) {
    lerpValue = p;
    pos = {moveCurveX.Evaluate(p), moveCurveY.Evaluate(p), 0.0f};
    if (Node* n = rt.get()) n->localPosition = pos;
}

void FadeMove::Place(float p) {
    Move(p);
    SetFadedAlpha(fadedImages, fadedTexts, fadedOutlines, fadeCurve.Evaluate(1.0f - p));
}

void FadeMove::Go(bool show) {
    showing = show;
    disableAtEnd = show;
    t = 0.0f;
    endLerpValue = show ? 1.0f : 0.0f;
    Place(show ? 0.0f : 1.0f);
    SetActiveIfAlive(controlGO, true);
    enabled = true;
    if (!(duration > 0.0f)) Finish();
}

void FadeMove::Update(float deltaTime) {
    t = AdvanceProgress(t, deltaTime, duration);
    const float p = showing ? t : 1.0f - t;
    if (t > 1.0f) {
        // The end writes the same faded parts' alpha straight after: the last frame only moves.
        Move(p);
        Finish();
        return;
    }
    Place(p);
}

std::int64_t FadeMove::FramesBeforeDue(float deltaTime, std::int64_t horizon) const {
    // An end beyond the horizon needs no look at what the end would change.
    if (ProgressStaysBelowOne(t, deltaTime, duration, horizon)) return horizon;
    if (EndOnlyLooks(controlGO, rt, fadedImages)) return horizon;
    return ProgressFramesBefore(t, deltaTime, duration, false, horizon);
}

void FadeMove::SkipFrames(std::int64_t frames, float deltaTime) {
    if (frames <= 0) return;
    t = ProgressBeforeLastUpdate(t, deltaTime, duration, false, frames);
    Update(deltaTime);
}

void FadeMove::Finish() {
    enabled = false;
    // The position stays where the Place just before put it, at lerpValue; only the alpha of
    // the end differs from that Place's.
    SetFadedAlpha(fadedImages, fadedTexts, fadedOutlines, fadeCurve.Evaluate(1.0f - endLerpValue));
    if (disableAtEnd) SetActiveIfAlive(controlGO, false);
}

// --- FadeScale ---

FadeScale::FadeScale(Engine& engine, Node* node)
    : Behaviour(engine, node), contents(node), rt(node) {
    enabled = false;
}

void FadeScale::Apply(float p) {
    lerpValue = p;
    scaleValue = scaleCurve.Evaluate(p);
    scale = {scaleValue, scaleValue, 0.0f};
    if (Node* n = rt.get()) n->localScale = scale;
    SetFadedAlpha(fadedImages, fadedTexts, fadedOutlines, LerpClamped(0.0f, endAlpha, p));
}

void FadeScale::Go(bool show, std::function<void()> cb) {
    showing = show;
    disableAtEnd = !show;
    callback = std::move(cb);
    t = 0.0f;
    endLerpValue = show ? 1.0f : 0.0f;
    Apply(show ? 0.0f : 1.0f);
    SetActiveIfAlive(contents, true);
    enabled = true;
    if (!(duration > 0.0f)) Finish();
}

void FadeScale::Update(float deltaTime) {
    t = AdvanceProgress(t, deltaTime, duration);
    Apply(showing ? t : 1.0f - t);
    if (t > 1.0f) Finish();
}

std::int64_t FadeScale::FramesBeforeDue(float deltaTime, std::int64_t horizon) const {
    // An end beyond the horizon needs no look at what the end would change.
    if (ProgressStaysBelowOne(t, deltaTime, duration, horizon)) return horizon;
    if (!callback && EndOnlyLooks(contents, rt, fadedImages)) return horizon;
    return ProgressFramesBefore(t, deltaTime, duration, false, horizon);
}

void FadeScale::SkipFrames(std::int64_t frames, float deltaTime) {
    if (frames <= 0) return;
    t = ProgressBeforeLastUpdate(t, deltaTime, duration, false, frames);
    Update(deltaTime);
}

void FadeScale::Finish() {
    enabled = false;
    scaleValue = scaleCurve.Evaluate(endLerpValue);
    scale = {scaleValue, scaleValue, 0.0f};
    if (Node* n = rt.get()) n->localScale = scale;
    SetFadedAlpha(fadedImages, fadedTexts, fadedOutlines, endAlpha);
    if (disableAtEnd) SetActiveIfAlive(contents, false);
    RunOnce(callback);
}

// --- FadeScaleMove ---

FadeScaleMove::FadeScaleMove(Engine& engine, Node* node)
    : Behaviour(engine, node), controlGO(node), rt(node) {
    enabled = false;
}

void FadeScaleMove::ApplyScaleAndAlpha(float p) {
    lerpValue = p;
    scaleValue = scaleCurve.Evaluate(p);
    scale = {scaleValue, scaleValue, scaleValue};
    if (Node* n = rt.get()) n->localScale = scale;
    SetFadedAlpha(fadedImages, fadedTexts, fadedOutlines, p);
}

void FadeScaleMove::Go(bool show, Vec3 dest, std::function<void()> cb) {
    Vec3 current = rt ? rt->localPosition : Vec3{};
    if (show) {
        origPos = current;
        destPos = dest;
        shownFrom_ = current;
    } else {
        destPos = shownFrom_;
        origPos = current;
    }
    showing = show;
    disableAtEnd = !show;
    callback = std::move(cb);
    t = 0.0f;
    endLerpValue = show ? 1.0f : 0.0f;
    ApplyScaleAndAlpha(show ? 0.0f : 1.0f);
    pos = origPos;
    if (Node* n = rt.get()) n->localPosition = pos;
    SetActiveIfAlive(controlGO, true);
    enabled = true;
    if (!(duration > 0.0f)) Finish();
}

void FadeScaleMove::Update(float deltaTime) {
    t = AdvanceProgress(t, deltaTime, duration);
    // The end writes the place, scale and alpha afresh: the last frame's own would be lost.
    if (t > 1.0f) {
        Finish();
        return;
    }
    Place();
}

std::int64_t FadeScaleMove::FramesBeforeDue(float deltaTime, std::int64_t horizon) const {
    // An end beyond the horizon needs no look at what the end would change.
    if (ProgressStaysBelowOne(t, deltaTime, duration, horizon)) return horizon;
    if (!callback && EndOnlyLooks(controlGO, rt, fadedImages)) return horizon;
    return ProgressFramesBefore(t, deltaTime, duration, false, horizon);
}

void FadeScaleMove::SkipFrames(std::int64_t frames, float deltaTime) {
    if (frames <= 0) return;
    t = ProgressBeforeLastUpdate(t, deltaTime, duration, false, frames);
    Update(deltaTime);
}

void FadeScaleMove::Place() {
    float p = showing ? t : 1.0f - t;
    float k = t < 1.0f ? t : 1.0f;
    float bx = origPos.x + (destPos.x - origPos.x) * k;
    float by = origPos.y + (destPos.y - origPos.y) * k;
    pos = {moveCurveX.Evaluate(p) * bx, moveCurveY.Evaluate(p) * by, 0.0f};
    if (Node* n = rt.get()) n->localPosition = pos;
    ApplyScaleAndAlpha(p);
}

void FadeScaleMove::Finish() {
    enabled = false;
    pos = destPos;
    if (Node* n = rt.get()) n->localPosition = pos;
    ApplyScaleAndAlpha(endLerpValue);
    if (disableAtEnd) SetActiveIfAlive(controlGO, false);
    RunOnce(callback);
}

}  // namespace ashgrove
