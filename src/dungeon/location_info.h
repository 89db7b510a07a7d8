#pragma once
// The message for a tap on the locked stairs (or the closed final chest): shown once per floor.
namespace ashgrove {

class Location;

class LocationInfo {
  public:
    static inline bool alreadyShown = false;

    static void ShowMessage(Location& _location, bool _chest);
};

}  // namespace ashgrove
