#pragma once
// Fading components: the full-screen Fader (also the input blocker), FadeMove (floating
// numbers and banners), FadeScale (popping windows and buttons) and FadeScaleMove (cards that
// fly out of a list and back). Each runs per frame while switched on and switches itself off
// at the end of its motion. For the time jump each knows the frame its motion ends in and lets
// the frames before it pass at once; an end that only changes looks may pass inside a jump.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/color.h"
#include "platform/curve.h"
#include "platform/node.h"

namespace ashgrove {

// A full-screen image that fades in (darkens) or out (clears), and catches every tap while it
// is shown. Created hidden, with its image's colour as `col`.
class Fader : public Behaviour {
  public:
    // `image` is the node of the full-screen picture; the fader's own node when null.
    Fader(Engine& engine, Node* node, Node* image = nullptr);
    ~Fader() override;

    // In: alpha 0 to `targetAlpha`; out: `targetAlpha` to 0. The callback runs on the frame
    // after the fade reached its end; a fade that ends at alpha 0 hides the fader then.
    void Go(bool fadeIn, float targetAlpha, float duration,
            std::function<void()> runWhenFinished = {});
    // Shows the fader without touching its colour, so that it catches every tap.
    void BlockInput();
    void UnblockInput();
    void Update(float deltaTime) override;
    std::int64_t FramesBeforeDue(float deltaTime, std::int64_t horizon) const override;
    void SkipFrames(std::int64_t frames, float deltaTime) override;

    float startAlpha = 0.0f;
    float alpha = 0.0f;
    float endAlpha = 0.0f;
    float t = 0.0f;
    float dur = 0.0f;
    NodeRef fader;
    Color col;
    std::function<void()> callback;
    bool finished = false;

  private:
    void Show(bool shown);
    void Advance(float deltaTime);
    void ApplyAlpha(float a);
};

class FadeMove : public Behaviour {
  public:
    // `rt` and `controlGO` start as the component's own node.
    FadeMove(Engine& engine, Node* node);

    // Showing floats in and hides `controlGO` at the end; hiding plays it backwards and keeps
    // it shown.
    void Go(bool show);
    void Update(float deltaTime) override;
    std::int64_t FramesBeforeDue(float deltaTime, std::int64_t horizon) const override;
    void SkipFrames(std::int64_t frames, float deltaTime) override;

    Curve moveCurveX = Curve::Constant(0.0f);
    Curve moveCurveY = Curve::Linear();
    Curve fadeCurve = Curve::Linear();
    float duration = 0.3f;
    NodeRef controlGO;
    NodeRef rt;
    std::vector<NodeRef> fadedImages, fadedTexts, fadedOutlines;
    Vec3 pos;
    float t = 0.0f;
    float lerpValue = 0.0f;
    float endLerpValue = 0.0f;
    bool disableAtEnd = false;
    bool showing = false;
    Color col;

  private:
    // The place at progress p; Place adds the faded parts' alpha.
    void Move(float p);
    void Place(float p);
    void Finish();
};

class FadeScale : public Behaviour {
  public:
    // `rt` and `contents` start as the component's own node.
    FadeScale(Engine& engine, Node* node);

    // Hiding switches `contents` off at the end; the callback runs after the end either way.
    void Go(bool show, std::function<void()> callback = {});
    void Update(float deltaTime) override;
    std::int64_t FramesBeforeDue(float deltaTime, std::int64_t horizon) const override;
    void SkipFrames(std::int64_t frames, float deltaTime) override;

    Curve scaleCurve = Curve::Linear();
    float duration = 0.3f;
    float endAlpha = 1.0f;
    NodeRef contents;
    std::vector<NodeRef> fadedImages, fadedTexts, fadedOutlines;
    Vec3 scale;
    float t = 0.0f;
    float lerpValue = 0.0f;
    float endLerpValue = 0.0f;
    float scaleValue = 0.0f;
    NodeRef rt;
    bool disableAtEnd = false;
    bool showing = false;
    Color col;
    std::function<void()> callback;

  private:
    void Apply(float p);
    void Finish();
};

class FadeScaleMove : public Behaviour {
  public:
    // `rt` and `controlGO` start as the component's own node.
    FadeScaleMove(Engine& engine, Node* node);

    // Showing flies from the current position to `destPos`; hiding flies back to where the
    // last show started, whatever `destPos` says.
    void Go(bool show, Vec3 destPos, std::function<void()> callback = {});
    void Update(float deltaTime) override;
    std::int64_t FramesBeforeDue(float deltaTime, std::int64_t horizon) const override;
    void SkipFrames(std::int64_t frames, float deltaTime) override;

    Curve moveCurveX = Curve::Constant(1.0f);
    Curve moveCurveY = Curve::Constant(1.0f);
    Curve scaleCurve = Curve::Linear();
    float duration = 0.3f;
    NodeRef controlGO;
    NodeRef rt;
    std::vector<NodeRef> fadedImages, fadedTexts, fadedOutlines;
    Vec3 pos{0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f, 1.0f, 1.0f};
    Vec3 origPos{0.0f, 0.0f, 0.0f};
    Vec3 destPos{0.0f, 0.0f, 0.0f};
    float t = 0.0f;
    float lerpValue = 0.0f;
    float endLerpValue = 0.0f;
    float scaleValue = 0.0f;
    bool disableAtEnd = false;
    bool showing = false;
    Color col;
    std::function<void()> callback;

  private:
    void Place();
    void ApplyScaleAndAlpha(float p);
    void Finish();
    Vec3 shownFrom_;
};

}  // namespace ashgrove
