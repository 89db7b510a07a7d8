#pragma once
// The title screen over the main menu at start-up, and its dressing for the season.
#include <string>
#include <vector>

#include "platform/node.h"

namespace ashgrove {

class Fader;

// Picks the title picture and effect of the current season.
class GameInitialization {
public:
    NodeRef TitleScreenIm;                        // the title image
    std::vector<std::string> TitleScreenSprites;  // one picture per season, spring first
    std::vector<NodeRef> SeasonEffect;            // one effect object per season

    void Initialize();
};

class TitleScreen {
public:
    TitleScreen(Node& screen, Fader& allScreenFader) : screen_(screen), allScreenFader(&allScreenFader) {}

    // Plays every title effect where it stands.
    void Start();
    // The title's button: a short fade through black into the main menu.
    void HideTitleScreen();

    std::vector<NodeRef> devilEffects;

private:
    NodeRef screen_;
    Fader* allScreenFader;
};

}  // namespace ashgrove
