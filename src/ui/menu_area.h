#pragma once
// The world of one hero in the main menu: its number and the Area that its dungeons use.
#include <string>

namespace ashgrove {

struct Area;

struct MenuArea {
    int index = 0;
    const Area* area = nullptr;
    std::string areaName;  // display only
};

}  // namespace ashgrove
