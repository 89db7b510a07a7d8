/*
 * Changes the colours of images and texts over time. TweenColor runs its progress t through one or
 * two legs and then calls back; ImageSwitcher shifts a list of colours along its lights at an
 * interval; MultiImageButton watches a button's state and fades its graphics to that state's
 * colour. The first two write a graphic's color and the last its tint, so they work on separate
 * fields.
 */
#include "ui/motion/tints.h"

#include "platform/engine.h"
#include "ui/motion/motion_common.h"

namespace ashgrove {
namespace {

// An image wins over a text on the same node; null tells the caller that there is nothing to tint.
Color* TintOf(Node& n) {
    if (Image* img = n.image()) return &img->tint;
    if (Text* txt = n.text()) return &txt->tint;
    return nullptr;
}

}  // namespace

// --- TweenColor ---

TweenColor::TweenColor(Engine& engine, Node* node) : Behaviour(engine, node) {
    enabled = false;
}

void TweenColor::Apply(Color c) {
    col = c;
    for (const NodeRef& ref : coloredImages) {
        if (Node* n = ref.get(); n && n->image()) n->image()->color = c;
    }
    for (const NodeRef& ref : coloredTexts) {
        if (Node* n = ref.get(); n && n->text()) n->text()->color = c;
    }
}

void TweenColor::Go(bool bothDirections, std::function<void()> callback) {
    // A new run replaces the callback of one still going, which is then dropped uncalled.
    onFinish = std::move(callback);
    GoTween(bothDirections ? 1 : 2);
}

void TweenColor::GoTween(int dir) {
    direction = dir;
    startingColor = dir == 1 ? startColor : endColor;
    endingColor = dir == 1 ? endColor : startColor;
    Apply(startingColor);
    t = 0.0f;
    enabled = true;
}

void TweenColor::Update(float deltaTime) {
    t = AdvanceProgress(t, deltaTime, duration);
    Apply(Color::Lerp(startingColor, endingColor, t));
    if (t <= 1.0f) return;
    if (direction == 1) {
        // The second leg starts from t = 0 in this same frame; what the first leg ran over is
        // dropped, and the callback waits for the end of the second.
        GoTween(2);
        return;
    }
    // Switched off before the callback, so that a callback which calls Go leaves the tween
    // running.
    enabled = false;
    RunOnce(onFinish);
}

// The turn from one direction to the other and the end are due; the colours in between are
// looks (no tap comes while frames pass at once).
std::int64_t TweenColor::FramesBeforeDue(float deltaTime, std::int64_t horizon) const {
    return ProgressFramesBefore(t, deltaTime, duration, false, horizon);
}

void TweenColor::SkipFrames(std::int64_t frames, float deltaTime) {
    if (frames <= 0) return;
    // With frames = 5, four steps only advance t and the fifth goes through Update, which sets the
    // colour and handles a turn or the end. Skipping beyond the due frame would make that turn
    // late.
    t = AdvanceProgressFrames(t, deltaTime, duration, frames - 1);
    Update(deltaTime);
}

// --- ImageSwitcher ---

ImageSwitcher::ImageSwitcher(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // chasing light colours
    enabled = false;
}

void ImageSwitcher::Go() {
    // -1 marks a switcher that has not run yet: 0.75 + 0.1 = 0.85 is past the interval, so the
    // first Update changes the colours at once. After a Stop, t carries on from where it was.
    if (t == -1.0f) t = Interval + 0.1f;
    if (node()) node()->SetActive(true);
    enabled = true;
}

void ImageSwitcher::Stop() {
    enabled = false;
    if (node()) node()->SetActive(false);
}

void ImageSwitcher::Update(float deltaTime) {
    if (t <= Interval) {
        t += deltaTime;
        return;
    }
    t = 0.0f;
    if (Colors.empty()) return;
    int count = static_cast<int>(Colors.size());
    index = (index + 1) % count;
    for (std::size_t i = 0; i < Lights.size(); ++i) {
        Node* n = Lights[i].get();
        if (!n || !n->image()) continue;
        // With 3 colours and index 1, lights 0, 1, 2 get colours 1, 2, 0; the next change moves
        // each colour one light towards the first.
        n->image()->color = Colors[static_cast<std::size_t>((index + static_cast<int>(i)) % count)];
    }
}

// --- MultiImageButton ---

MultiImageButton::MultiImageButton(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // button tints
}

Color MultiImageButton::StateColor(const ColorBlock& colors, SelectionState state) {
    switch (state) {
        case SelectionState::normal:
            return colors.normalColor;
        case SelectionState::highlighted:
            return colors.highlightedColor;
        case SelectionState::pressed:
            return colors.pressedColor;
        case SelectionState::selected:
            return colors.selectedColor;
        case SelectionState::disabled:
            return colors.disabledColor;
    }
    return Color::White();
}

void MultiImageButton::StartFade(Color target, bool instant) {
    target_ = target;
    elapsed_ = 0.0f;
    fades_.clear();
    for (const NodeRef& ref : GraphicTargets) {
        Node* n = ref.get();
        Color* tint = n ? TintOf(*n) : nullptr;
        if (!tint) continue;
        if (instant) {
            *tint = target;
        } else {
            // The fade starts from the tint on show, so a state change in mid-fade goes on without
            // a jump.
            fades_.push_back({ref, *tint});
        }
    }
}

void MultiImageButton::Update(float) {
    const Button* button = node() ? node()->button() : nullptr;
    if (!button) return;
    SelectionState state = button->State();
    if (!last_ || *last_ != state) {
        // The first state seen is taken at once, as a button shows its state when it appears.
        bool instant = !last_ || !(button->colors.fadeDuration > 0.0f);
        fadeDuration_ = button->colors.fadeDuration;
        last_ = state;
        StartFade(StateColor(button->colors, state), instant);
    }
    // An instant change leaves no fades, so a fadeDuration_ of zero does not reach the division
    // below.
    if (fades_.empty()) return;
    // Button colours fade in real time, so that a paused game still shows presses.
    elapsed_ += engine().clock.UnscaledDeltaTime();
    float k = elapsed_ / fadeDuration_;
    for (const Fade& f : fades_) {
        if (Node* n = f.graphic.get()) {
            if (Color* tint = TintOf(*n)) *tint = Color::Lerp(f.from, target_, k);
        }
    }
    if (k >= 1.0f) fades_.clear();
}

}  // namespace ashgrove
