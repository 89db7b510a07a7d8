// Layout of the artefact buttons, the target prompt and Loki's spark.
#include "ui/layouts/artefacts_layout.h"

#include <string>

#include "platform/engine.h"
#include "ui/motion/fades.h"

namespace ashgrove {

namespace {

constexpr float kButtonSize = 84.0f;
// Measured from centre to centre, so buttons 84 wide have 12 units between them.
constexpr float kButtonGap = 96.0f;

// The child stays active itself, so it shows whenever its parent does; the emitters of Loki's
// spark are hidden only through the spark node.
Node& Effect(Node& parent, const std::string& name, float duration, bool looping) {
    Node& n = parent.AddChild(name);
    Particles& ps = n.AddParticles();
    ps.duration = duration;
    ps.looping = looping;
    return n;
}

// `slot` counts from 1 and also goes into the node's name.
ArtefactButtonNodes BuildButton(Engine& engine, Node& row, int slot) {
    ArtefactButtonNodes out;
    Node& button = row.AddChild("ArtefactSlot" + std::to_string(slot));
    // Slots 1 to 4 land at 0, 96, 192 and 288 within the row. The row itself is shifted by -1.5
    // gaps (-144), so the buttons end up at -144, -48, 48 and 144, centred on the parent.
    button.localPosition = {static_cast<float>(slot - 1) * kButtonGap, 0.0f, 0.0f};
    button.size = {kButtonSize, kButtonSize};
    Image& frame = button.AddImage();
    frame.sprite = "artefact_slot";
    frame.raycastTarget = true;
    // Starts out not interactable; whoever runs the artefact has to enable the button before it
    // can be used.
    button.AddButton().interactable = false;
    out.button = NodeRef(button);

    Node& image = button.AddChild("Image");
    image.size = {kButtonSize - 12.0f, kButtonSize - 12.0f};
    image.AddImage().sprite = "artefact_empty";
    out.image = NodeRef(image);

    Node& text = button.AddChild("CoolDown");
    text.size = {kButtonSize, 32.0f};
    text.AddText().fontSize = 26;
    text.SetActive(false);
    out.coolDownText = NodeRef(text);

    out.ps1 = NodeRef(Effect(button, "Burst1", 0.5f, false));
    out.ps2 = NodeRef(Effect(button, "Burst2", 0.5f, false));
    out.ps3 = NodeRef(Effect(button, "Glow", 1.0f, true));
    // A plain pointer to the behaviour on the button node, so it must not be used once that node
    // is gone.
    out.pop = &button.AddBehaviour<FadeScale>(engine);
    return out;
}

}  // namespace

ArtefactsNodes BuildArtefactsLayout(Engine& engine, Node& gameSceneRoot) {
    ArtefactsNodes out;
    Node& root = gameSceneRoot.AddChild("Artefacts");
    out.root = NodeRef(root);
    Node& row = root.AddChild("ArtefactButtons");
    // In the bottom band below the hero's bar, clear of the floor's tiles and on the canvas.
    row.localPosition = {-1.5f * kButtonGap, -428.0f, 0.0f};
    out.row = NodeRef(row);
    for (int slot = 1; slot <= 4; ++slot) {
        // Slots count from 1 and the array from 0, so slot 4 goes into buttons[3].
        out.buttons[static_cast<std::size_t>(slot) - 1] = BuildButton(engine, row, slot);
    }
    Node& prompt = root.AddChild("SelectMonsterText");
    prompt.localPosition = {0.0f, 260.0f, 0.0f};
    prompt.size = {400.0f, 40.0f};
    prompt.AddText().text = "Select target monster";
    prompt.SetActive(false);
    out.selectMonsterText = NodeRef(prompt);

    // Both emitters loop under this one hidden node, so switching it shows or hides them together.
    Node& spark = root.AddChild("LokisSpark");
    spark.SetActive(false);
    out.lokiSpark = NodeRef(spark);
    out.lokiPS1 = NodeRef(Effect(spark, "Sparks1", 1.0f, true));
    out.lokiPS2 = NodeRef(Effect(spark, "Sparks2", 1.0f, true));
    return out;
}

}  // namespace ashgrove
