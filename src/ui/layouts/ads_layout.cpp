/*
 * Builds the two house-ad pieces as sibling nodes, a full-canvas card and a bottom strip, and
 * returns references to the parts that change later. Both are built complete and then switched
 * off, so neither shows until the holder of the returned views activates it.
 */
#include "ui/layouts/ads_layout.h"

#include "platform/engine.h"
#include "ui/scenes/menu_widgets.h"
#include "ui/scenes/scene_widgets.h"

namespace ashgrove {

HouseAdViews BuildHouseAdViews(Engine& engine, Node& parent) {
    (void)engine;
    HouseAdViews views;
    // The card takes every tap, so nothing under it can be pressed while the video runs.
    Node& card = AddPanel(parent, "HouseAdCard", {}, {kCanvasWidth, kCanvasHeight}, "",
                          Color{0.05f, 0.05f, 0.1f, 1.0f});
    card.image()->raycastTarget = true;
    card.tag = "window";
    AddFittedLabel(card, "Title", {0.0f, 120.0f, 0.0f}, {460.0f, 120.0f},
                   "New heroes wait in the guild hall", 34);
    views.countdown =
        AddFittedLabel(card, "Countdown", {0.0f, -40.0f, 0.0f}, {400.0f, 60.0f}, "Reward in 5", 30);
    // The centre sits 44 units in from the right and top edges, so the button stays on the canvas
    // while its side is at most 88.
    Node& close = AddPanel(card, "Close", {kHalfW - 44.0f, kHalfH - 44.0f, 0.0f},
                           {kMinButtonSide + 20.0f, kMinButtonSide + 20.0f}, "button");
    close.image()->raycastTarget = true;
    AddLabel(close, "Label", {}, close.size, "X", 28);
    views.card = card;
    views.close = close;
    card.SetActive(false);

    // At 60 high and centred 30 above the bottom edge, the strip lies flush with it.
    Node& strip = AddPanel(parent, "HouseAdBanner", {0.0f, -kHalfH + 30.0f, 0.0f},
                           {kCanvasWidth, 60.0f}, "", Color{0.15f, 0.12f, 0.08f, 1.0f});
    AddFittedLabel(strip, "Text", {}, {kCanvasWidth - 20.0f, 56.0f},
                   "Daily chests open every four hours", 22);
    views.banner = strip;
    strip.SetActive(false);
    return views;
}

}  // namespace ashgrove
