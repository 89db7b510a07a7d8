/*
 * Builds the parts shared by the menu windows and estimates which font size lets a text fit its
 * box. TextFits imitates word wrapping with one fixed width per character, and FitFontSize tries
 * sizes downwards until it agrees. The button and label builders use that result as their font
 * size, once, when they are created; a later change of text is not fitted again.
 */
#include "ui/scenes/menu_widgets.h"

#include <algorithm>
#include <sstream>

#include "platform/rich_text.h"
#include "ui/motion/fades.h"
#include "ui/motion/menu_window.h"
#include "ui/scenes/scene_widgets.h"

namespace ashgrove {
namespace {

// Average advance of the text font's letters and its line height, in ems; generous, so that
// the estimate errs towards a smaller font.
constexpr float kCharEm = 0.64f;
constexpr float kLineEm = 1.25f;

}  // namespace

bool TextFits(const std::string& text, float fontSize, Vec2 box) {
    if (fontSize <= 0.0f) return false;
    const float charWidth = fontSize * kCharEm;
    int lines = 0;
    // Markup is removed first so that tags do not count towards the width.
    std::istringstream paragraphs(StripRichText(text));
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        ++lines;
        std::istringstream words(paragraph);
        std::string word;
        float lineWidth = 0.0f;
        while (words >> word) {
            // The size counts bytes, so a letter stored in several bytes is taken as wider than
            // one, which again favours a smaller font.
            const float w = static_cast<float>(word.size()) * charWidth;
            // Words are never split, so a single word wider than the box rules this size out.
            if (w > box.x) return false;
            // A space counts as one character. At size 25 a character is 16 wide, so in a box of
            // 100 "Tap to" takes 48 + 16 + 32 = 96 and fits; "start" would make 192 and opens a
            // second line. Two lines then need a height of 2 * 25 * 1.25 = 62.5.
            const float withSpace = lineWidth > 0.0f ? lineWidth + charWidth + w : w;
            if (withSpace > box.x) {
                ++lines;
                lineWidth = w;
            } else {
                lineWidth = withSpace;
            }
        }
    }
    // An empty text still counts as one line.
    return static_cast<float>(std::max(lines, 1)) * fontSize * kLineEm <= box.y;
}

int FitFontSize(const std::string& text, int maxFont, Vec2 box) {
    // Size 1 is returned without a check, so the result can be a size at which the text does not
    // fit. A maximum below 1 is raised to 1.
    int size = std::max(maxFont, 1);
    while (size > 1 && !TextFits(text, static_cast<float>(size), box)) --size;
    return size;
}

MenuWindowNodes AddMenuWindow(Engine& engine, Node& parent, const std::string& name,
                              Vec2 panelSize) {
    Node& root = parent.AddChild(name);
    root.tag = "window";
    // Added before the panel, so the dimming lies behind it.
    Node& backdrop =
        AddPanel(root, "Backdrop", {}, {kCanvasWidth, kCanvasHeight}, "", {0.0f, 0.0f, 0.0f, 0.6f});
    backdrop.image()->raycastTarget = true;
    Node& panel = AddPanel(root, "Panel", {}, panelSize, "panel");
    auto& pop = panel.AddBehaviour<FadeScale>(engine);
    pop.duration = 0.2f;
    pop.fadedImages.push_back(panel);
    auto& window = root.AddBehaviour<MenuWindow>(engine);
    window.tween = MenuWindow::TweenType::fadeScale;
    window.fader = backdrop;
    window.content = panel;
    window.fadeScaleScript = &pop;
    return {&window, &root, &panel};
}

Node& AddMenuButton(Node& parent, const std::string& name, Vec3 pos, Vec2 size,
                    const std::string& caption, int fontSize, std::function<void()> onClick) {
    // Raised before the caption is fitted, so the font is chosen for the real size: a request for
    // 110 x 30 becomes 110 x 44.
    size.x = std::max(size.x, kMinButtonSide);
    size.y = std::max(size.y, kMinButtonSide);
    Node& n = AddPanel(parent, name, pos, size, "button");
    n.image()->raycastTarget = true;
    n.AddButton().onClick = std::move(onClick);
    // The caption keeps a margin inside the button's frame.
    const Vec2 box{size.x - 12.0f, size.y - 8.0f};
    // The box leaves 6 free at the left and right and 4 above and below.
    Node& label = AddLabel(n, "Label", {}, box, caption, FitFontSize(caption, fontSize, box));
    label.text()->raycastTarget = false;
    return n;
}

Node& AddFittedLabel(Node& parent, const std::string& name, Vec3 pos, Vec2 size,
                     const std::string& text, int fontSize) {
    return AddLabel(parent, name, pos, size, text, FitFontSize(text, fontSize, size));
}

}  // namespace ashgrove
