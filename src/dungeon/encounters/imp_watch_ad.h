#pragma once
// The imp's offer: gold for watching a rewarded video. The offer is used up once its video has
// answered, whatever the answer, or once its window is closed.
#include <string>

#include "platform/lifetime.h"

namespace ashgrove {

class Location;
class MenuWindow;
class Node;

class ImpWatchAd {
  public:
    static inline ImpWatchAd* instance = nullptr;
    // The offer on screen, paid by the in-game video path on success.
    static inline int goldAmount = 0;
    static constexpr const char* offerText =
        "Greetings big friend, wanna earn <color=#ff0>{0}</color> gold coins by watching an ad?";

    ImpWatchAd();
    ~ImpWatchAd();
    ImpWatchAd(const ImpWatchAd&) = delete;
    ImpWatchAd& operator=(const ImpWatchAd&) = delete;

    // Scene parts, set by the encounter layout.
    MenuWindow* watchAdWindow = nullptr;
    Node* mainText = nullptr;

    // The tile the window is open for; null while it is closed.
    Location* location = nullptr;

    void Show(Location& _location);
    // The watch button.
    void Watch();
    // The close button; also the end of the offer once its video has answered.
    void Hide();

    bool IsShown() const { return location != nullptr; }
    static std::string OfferText(int _goldAmount);

  private:
    int offer_ = 0;  // counts openings, so that a late answer cannot close a newer offer
    // This offer's video is under way. A second start would find no video ready and answer
    // "none" at once, using the offer up before the video being watched could pay it.
    bool watching_ = false;
    Lifetime lifetime_;
};

}  // namespace ashgrove
