#pragma once
// Colour components: TweenColor (the low-HP flash and other tints, there and back or one way),
// ImageSwitcher (chasing lights) and MultiImageButton (a button whose state colour tints
// several graphics together).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/color.h"
#include "platform/node.h"

namespace ashgrove {

class TweenColor : public Behaviour {
  public:
    TweenColor(Engine& engine, Node* node);

    // Both directions: start colour to end colour and back, then the callback; otherwise only
    // the way back (end colour to start colour), then the callback.
    void Go(bool bothDirections, std::function<void()> callback = {});
    // 1: start to end colour; 2: end to start colour.
    void GoTween(int direction);
    void Update(float deltaTime) override;
    std::int64_t FramesBeforeDue(float deltaTime, std::int64_t horizon) const override;
    void SkipFrames(std::int64_t frames, float deltaTime) override;

    float duration = 0.05f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    std::vector<NodeRef> coloredImages;
    std::vector<NodeRef> coloredTexts;
    float t = 0.0f;
    Color col;
    Color startingColor;
    Color endingColor;
    int direction = 0;
    std::function<void()> onFinish;

  private:
    void Apply(Color c);
};

class ImageSwitcher : public Behaviour {
  public:
    ImageSwitcher(Engine& engine, Node* node);

    void Go();
    void Stop();
    void Update(float deltaTime) override;

    std::vector<NodeRef> Lights;  // nodes whose images change colour
    std::vector<Color> Colors;
    float Interval = 0.75f;
    float t = -1.0f;
    int index = 0;
};

// Reads the state of the button on its node each frame and cross-fades the tint of every
// graphic (image or text) of `GraphicTargets` to that state's colour.
class MultiImageButton : public Behaviour {
  public:
    MultiImageButton(Engine& engine, Node* node);
    void Update(float deltaTime) override;

    std::vector<NodeRef> GraphicTargets;

    // The colour of a state in the button's colour block; white for any other value.
    static Color StateColor(const ColorBlock& colors, SelectionState state);

  private:
    struct Fade {
        NodeRef graphic;
        Color from;
    };
    void StartFade(Color target, bool instant);
    std::optional<SelectionState> last_;
    std::vector<Fade> fades_;
    Color target_;
    float elapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
};

}  // namespace ashgrove
