/*
 * Creates the basic nodes the layouts are made of, each placed relative to its parent. A button is
 * a panel with a click action and a caption as its child, so moving or hiding the button takes the
 * caption along.
 */
#include "ui/scenes/scene_widgets.h"

namespace ashgrove {

Node& AddPanel(Node& parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& sprite,
               Color color) {
    Node& n = parent.AddChild(name);
    n.localPosition = pos;
    n.size = size;
    Image& image = n.AddImage();
    image.sprite = sprite;
    image.color = color;
    return n;
}

Node& AddLabel(Node& parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& text,
               int fontSize) {
    Node& n = parent.AddChild(name);
    n.localPosition = pos;
    n.size = size;
    Text& t = n.AddText();
    t.text = text;
    t.fontSize = fontSize;
    return n;
}

Node& AddButton(Node& parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& caption,
                std::function<void()> onClick) {
    Node& n = AddPanel(parent, name, pos, size, "button");
    n.AddButton().onClick = std::move(onClick);
    // The caption gets the whole button as its box and a fixed size of 22; unlike AddMenuButton,
    // nothing shrinks a long text.
    AddLabel(n, "Label", {}, size, caption, 22);
    return n;
}

}  // namespace ashgrove
