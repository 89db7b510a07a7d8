#pragma once
// The teleport window: shows the portal of a teleport tile and, when accepted, takes the run two
// floors down or to the last floor; declining uses the portal up.
namespace ashgrove {

class Location;
class MenuWindow;
class Node;
struct SpecialEncounter;

class SpecialEncounterTeleport {
  public:
    static inline SpecialEncounterTeleport* instance = nullptr;

    SpecialEncounterTeleport();
    ~SpecialEncounterTeleport();
    SpecialEncounterTeleport(const SpecialEncounterTeleport&) = delete;
    SpecialEncounterTeleport& operator=(const SpecialEncounterTeleport&) = delete;

    // Scene parts, set by the encounter layout.
    MenuWindow* menuWindow = nullptr;
    Node* teleportImage = nullptr;
    Node* teleportText = nullptr;

    // The tile and encounter the window is open for; null while it is closed.
    Location* location = nullptr;
    const SpecialEncounter* encounter = nullptr;

    void Show(Location& _location, const SpecialEncounter& _encounter);
    // The accept button.
    void TeleportPlayer();
    // The close button.
    void Hide();

    bool IsShown() const { return location != nullptr; }
};

}  // namespace ashgrove
