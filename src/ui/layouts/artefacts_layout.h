#pragma once
// The nodes of the artefact powers in the game scene: the row of four artefact buttons (each
// with its picture, count-down text and three effects), the "select a target" line, Loki's
// spark with its two emitters.
#include <array>

#include "platform/node.h"

namespace ashgrove {

class Engine;
class FadeScale;

struct ArtefactButtonNodes {
    NodeRef button;  // the tap target
    NodeRef image;
    NodeRef coolDownText;
    NodeRef ps1, ps2, ps3;
    FadeScale* pop = nullptr;
};

struct ArtefactsNodes {
    NodeRef root;
    NodeRef row;  // the buttons' parent
    std::array<ArtefactButtonNodes, 4> buttons;
    NodeRef selectMonsterText;
    NodeRef lokiSpark, lokiPS1, lokiPS2;
};

ArtefactsNodes BuildArtefactsLayout(Engine& engine, Node& gameSceneRoot);

}  // namespace ashgrove
