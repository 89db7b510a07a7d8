#pragma once
// Number and date texts shared by every screen, the text of an artefact's description, and the
// sizing of an image to a sprite's proportions. Comma groups and a point for decimals.
#include <optional>
#include <string>
#include <string_view>

#include "platform/date_time.h"

namespace ashgrove {

struct Artefact;

struct SpriteSize {
    float width = 0.0f;
    float height = 0.0f;
};

// What FitSpriteToImage asks of the image: hidden, or shown at this size.
struct ImageFit {
    bool shown = false;
    float width = 0.0f;
    float height = 0.0f;
};

class Helpers {
  public:
    // 1234567 -> "1,234,567"; negative numbers with a leading minus.
    static std::string NumberToString(int number);
    // Room for the longest of those texts ("-2,147,483,648").
    static constexpr int kNumberTextSize = 16;
    // Writes the text of NumberToString so that it ends just before `end` and returns where it
    // starts: a caller composes a longer text from the right in its own buffer.
    static char* WriteNumber(int number, char* end);
    // 0, 1 or 2 decimals (any other count means 2); no zero before the point below 1; decimal
    // midpoints away from zero; "0" when the text would be empty.
    static std::string NumberToString(float number, int _noOfDecimals);
    static std::string ArtefactDescription(const Artefact* _artefact);
    // "yyyy-mm-dd[( |T)hh:mm[:ss]]" or "m/d/yyyy[ h:mm[:ss][ AM|PM]]"; anything else gives
    // DateTime::MinValue().
    static DateTime StringToDate(std::string_view _dateAsString);
    // The parsed value, or the lowest float when the text is not a finite number.
    static float StringToFloat(std::string_view _floatAsString);
    // No sprite (or one without area): hidden. Otherwise the longer side becomes _imageSize.
    static ImageFit FitSpriteToImage(std::optional<SpriteSize> _sprite, float _imageSize);
};

}  // namespace ashgrove
