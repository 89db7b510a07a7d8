#pragma once
// Connects the managers of the game scene to the game manager's start-up and run slots.
namespace ashgrove {

class Engine;
class GameManager;
class Node;
class AdsService;
struct AdUnitIds;
class BoltEffect;
struct Content;

// Called once the game scene's objects exist, before the game manager starts.
void WireGame(Engine& engine, Node& gameSceneRoot, GameManager& manager, const Content& content,
              AdsService& ads, const AdUnitIds& adUnits, BoltEffect* bolts = nullptr);

}  // namespace ashgrove
