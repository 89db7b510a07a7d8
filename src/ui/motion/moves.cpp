#include "ui/motion/moves.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/random.h"
#include "ui/motion/motion_common.h"

namespace ashgrove {

// --- MenuMoveTo ---

MenuMoveTo::MenuMoveTo(Engine& engine, Node* node) : Behaviour(engine, node), rt(node) {
    enabled = false;
}

void MenuMoveTo::Go(bool show) {
    showing = show;
    shown = show;
    startPos = offScreenPos;
    endPos = onScreenPos;
    deltaX = endPos.x - startPos.x;
    deltaY = endPos.y - startPos.y;
    t = 0.0f;
    pos = show ? startPos : endPos;
    if (Node* n = rt.get()) {
        n->localPosition = pos;
        n->SetActive(true);
    }
    enabled = true;
    if (!(duration > 0.0f)) Finish();
}

void MenuMoveTo::Update(float deltaTime) {
    lerpValue = showing ? t : 1.0f - t;
    t = AdvanceProgress(t, deltaTime, duration);
    pos = {startPos.x + motionCurveX.Evaluate(lerpValue) * deltaX,
           startPos.y + motionCurveY.Evaluate(lerpValue) * deltaY, startPos.z};
    if (Node* n = rt.get()) n->localPosition = pos;
    if (t > 1.0f) Finish();
}

std::int64_t MenuMoveTo::FramesBeforeDue(float deltaTime, std::int64_t horizon) const {
    // An end beyond the horizon needs no look at what the end would change.
    if (ProgressStaysBelowOne(t, deltaTime, duration, horizon)) return horizon;
    if (TakesNoTaps(rt) && RunsNothingBelow(rt)) return horizon;
    return ProgressFramesBefore(t, deltaTime, duration, false, horizon);
}

void MenuMoveTo::SkipFrames(std::int64_t frames, float deltaTime) {
    if (frames <= 0) return;
    // Every frame but the last only moves t on; the last one is the frame itself, or the
    // frame of the end when that comes first.
    t = ProgressBeforeLastUpdate(t, deltaTime, duration, false, frames);
    Update(deltaTime);
}

void MenuMoveTo::Finish() {
    enabled = false;
    pos = showing ? endPos : startPos;
    if (Node* n = rt.get()) {
        n->localPosition = pos;
        if (DeactivateOnFinish && !showing) n->SetActive(false);
    }
}

// --- Move ---

Move::Move(Engine& engine, Node* node) : Behaviour(engine, node) {
    enabled = false;
}

void Move::Place(float p) {
    pos = {startPos.x + motionCurveX.Evaluate(p) * deltaX,
           startPos.y + motionCurveY.Evaluate(p) * deltaY, startPos.z};
    if (node()) node()->localPosition = pos;
}

void Move::Go(bool showIt, float dur) {
    show = showIt;
    duration = dur;
    Vec3 current = node() ? node()->localPosition : Vec3{};
    // Both directions run over the same span, origPos to the in-game spot; hiding plays it
    // backwards from wherever the node is now.
    if (show) {
        origPos = current;
        startPos = current;
        endPos = {current.x, inGameYPos, current.z};
    } else {
        startPos = origPos;
        endPos = current;
    }
    deltaX = endPos.x - startPos.x;
    deltaY = endPos.y - startPos.y;
    t = 0.0f;
    if (!(duration > 0.0f)) {
        pos = show ? endPos : startPos;
        if (node()) node()->localPosition = pos;
        enabled = false;
        return;
    }
    enabled = true;
}

void Move::Update(float deltaTime) {
    lerpValue = show ? t : 1.0f - t;
    t = AdvanceProgress(t, deltaTime, duration);
    Place(lerpValue);
    if (t > 1.0f) {
        pos = show ? endPos : startPos;
        if (node()) node()->localPosition = pos;
        enabled = false;
    }
}

std::int64_t Move::FramesBeforeDue(float deltaTime, std::int64_t horizon) const {
    return ProgressFramesBefore(t, deltaTime, duration, false, horizon);
}

void Move::SkipFrames(std::int64_t frames, float deltaTime) {
    if (frames <= 0) return;
    t = AdvanceProgressFrames(t, deltaTime, duration, frames - 1);
    Update(deltaTime);
}

// --- MoveTowardsObject ---

MoveTowardsObject::MoveTowardsObject(Engine& engine, Node* node) : Behaviour(engine, node) {
    enabled = false;
}

void MoveTowardsObject::Go(const std::string& spriteName, const Node& source,
                           const Node& destination, int amount, std::function<void(int)> cb,
                           bool fade, bool playEffect, float flightSpeed) {
    if (Node* s = sprite.get()) {
        Image& img = s->AddImage();
        img.sprite = spriteName;
        img.color = col.WithAlpha(1.0f);
    }
    startPos = source.WorldPosition();
    endPos = destination.WorldPosition();
    speed = flightSpeed;
    float distance = Distance(startPos, endPos);
    // No distance or no speed: the flight lands on its first frame instead of never or NaN.
    speedKoef = (distance > 0.0f && speed > 0.0f) ? speed / distance : 1.0e6f;
    if (movedTransform.Unset() && node()) {
        movedTransform = NodeRef(node()->ChildCount() > 0 ? node()->Child(0) : node());
    }
    if (Node* m = movedTransform.get()) {
        m->rotation = {};
        m->localPosition = {};
        m->SetActive(true);
    }
    value = amount;
    callback = std::move(cb);
    fadeEffect = fade;
    playPS = playEffect;
    PSfinished = !playEffect;
    if (playEffect) {
        if (Node* fx = effectPS.get()) fx->AddParticles().Play();
    }
    moveFinished = false;
    t = 0.0f;
    if (node()) node()->SetActive(true);
    enabled = true;
}

void MoveTowardsObject::Update(float deltaTime) {
    if (!moveFinished) {
        t += deltaTime * speedKoef;
        Fly();
        if (t > 1.0f) {
            moveFinished = true;
            SetActiveIfAlive(movedTransform, false);
            if (callback) callback(value);
        }
    }
    if (!PSfinished) PSfinished = TrailStopped();
    if (moveFinished && PSfinished) {
        enabled = false;
        if (node()) node()->SetActive(false);
    }
}

void MoveTowardsObject::Fly() {
    pos = LerpClamped(startPos, endPos, t);
    if (Node* m = movedTransform.get()) {
        m->SetWorldPosition(pos);
        m->rotation.z += 10.0f;
    }
    if (fadeEffect) {
        if (Node* s = sprite.get()) {
            // The image was added when the flight started: it is used as it is, not added again.
            Image* img = s->image() != nullptr ? s->image() : &s->AddImage();
            img->color.a = t < 1.0f ? 1.0f - t : 0.0f;
        }
    }
}

// A trail on a hidden part (the moved part hides when it lands) cannot play on: it counts as
// stopped, and is stopped, instead of keeping the component running for ever.
bool MoveTowardsObject::TrailStopped() {
    Node* fx = effectPS.get();
    Particles* ps = fx ? fx->particles() : nullptr;
    if (!ps || !ps->IsPlaying()) return true;
    if (fx->ActiveInHierarchy()) return false;
    ps->Stop();
    return true;
}

// The landing runs the callback and the end switches the component off: both are due. The
// frames of the flight itself may pass at once.
std::int64_t MoveTowardsObject::FramesBeforeDue(float deltaTime, std::int64_t horizon) const {
    if (moveFinished) {
        const Node* fx = effectPS.get();
        const Particles* ps = fx ? fx->particles() : nullptr;
        if (PSfinished || !ps || !ps->IsPlaying() || !fx->ActiveInHierarchy()) return 0;
        // Seen stopped by the update of the frame after the one whose particle step stops it.
        return ps->AdvancesUntilStopped(deltaTime, horizon);
    }
    if (horizon <= 0) return horizon;
    // The step of Update, the same product every frame.
    const float step = deltaTime * speedKoef;
    if (SumStaysBelowOne(t, step, horizon)) return horizon;
    float tt = t + step;
    if (tt > 1.0f) return 0;
    if (!(step > 0.0f)) return horizon;
    for (std::int64_t k = 1; k < horizon; ++k) {
        tt += step;
        if (tt > 1.0f) return k;
    }
    return horizon;
}

void MoveTowardsObject::SkipFrames(std::int64_t frames, float deltaTime) {
    if (frames <= 0) return;
    if (!moveFinished) {
        // The part turns by 10 degrees a frame: the same sums as stepping, then one placing.
        // The sums run in locals, kept apart from the scene's fields until the end.
        Node* m = movedTransform.get();
        float progress = t;
        float turn = m ? m->rotation.z : 0.0f;
        for (std::int64_t k = 0; k + 1 < frames; ++k) {
            progress += deltaTime * speedKoef;
            turn += 10.0f;
        }
        t = progress;
        if (m) m->rotation.z = turn;
    }
    // A trail that stops during the skipped frames is seen stopped by the last one's update,
    // as it would be after the particle steps of the frames before it.
    if (!PSfinished) {
        const Node* fx = effectPS.get();
        const Particles* ps = fx ? fx->particles() : nullptr;
        if (ps && fx->ActiveInHierarchy() && ps->AdvancesUntilStopped(deltaTime, frames) < frames) {
            PSfinished = true;
        }
    }
    Update(deltaTime);
}

// --- LocationsMove ---

LocationsMove::LocationsMove(Engine& engine, Node* node) : Behaviour(engine, node), rt(node) {
    enabled = false;
}

void LocationsMove::Go(Vec3 target, bool smoothMotion) {
    Node* n = rt.get();
    if (!n) return;
    float dx = target.x - n->localPosition.x;
    float dy = target.y - n->localPosition.y;
    float squared = dx * dx + dy * dy;
    if (squared <= 15.0f) return;
    if (!smoothMotion) {
        n->localPosition = target;
        return;
    }
    if (setInputBlocked) setInputBlocked(true);
    startPos = n->localPosition;
    endPos = target;
    totalDistance = std::sqrt(squared);
    t = 0.0f;
    enabled = true;
}

void LocationsMove::Update(float deltaTime) {
    float before = t;
    t = AdvanceProgress(t, deltaTime, duration);
    step = t - before;
    pos = LerpClamped(startPos, endPos, t);
    if (t > 1.0f) pos = endPos;
    if (Node* n = rt.get()) n->localPosition = pos;
    if (t > 1.0f) {
        enabled = false;
        if (setInputBlocked) setInputBlocked(false);
    }
}

// --- FloatingMarker ---

FloatingMarker::FloatingMarker(Engine& engine, Node* node) : Behaviour(engine, node), rt(node) {
    cosmetic = true;  // icons that float or swing take no taps
    enabled = false;
}

void FloatingMarker::Resett() {
    // The markers are reset together, most of them already off: those cost no call.
    if (enabled) enabled = false;
    origPos = {0.0f, 13.0f, 0.0f};
    pos = origPos;
    rot = {};
    if (Node* n = rt.get()) {
        n->localPosition = pos;
        n->rotation = rot;
    }
    t = 0.0f;
    durationRot = Random::Cosmetic().Range(2.5f, 4.5f);
    coolDown = Random::Cosmetic().Range(0.5f, 1.5f);
}

void FloatingMarker::PlayEffect(bool lock) {
    Resett();
    lockRotation = lock;
    t = lock ? 0.0f : Random::Cosmetic().Value();
    enabled = true;
}

void FloatingMarker::Update(float deltaTime) {
    Node* n = rt.get();
    if (lockRotation) {
        if (coolDown > 0.0f) {
            coolDown -= deltaTime;
            return;
        }
        t = AdvanceProgress(t, deltaTime, durationRot);
        rot = {0.0f, 0.0f, rotationCurve.Evaluate(t)};
        if (t > 1.0f) {
            rot = {};
            coolDown = Random::Cosmetic().Range(1.5f, 5.5f);
            t = 0.0f;
        }
        if (n) n->rotation = rot;
        return;
    }
    t = AdvanceProgress(t, deltaTime, durationFloat);
    pos = {origPos.x + motionCurveX.Evaluate(t), origPos.y + motionCurveY.Evaluate(t), origPos.z};
    if (n) n->localPosition = pos;
    if (t > 1.0f) t = 0.0f;
}

// --- FX_Track_Player ---

FX_Track_Player::FX_Track_Player(Engine& engine, Node* node, Node* followed)
    : Behaviour(engine, node), myTransform(node) {
    cosmetic = true;  // an effect following a figure
    target = NodeRef(followed ? followed : engine.Root().FindWithTag("Player"));
}

void FX_Track_Player::Update(float) {
    Node* me = myTransform.get();
    Node* followed = target.get();
    if (me && followed) me->SetWorldPosition(followed->WorldPosition());
}

}  // namespace ashgrove
