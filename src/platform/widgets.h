#pragma once
// The optional parts a node can carry (at most one of each kind): a picture, a text, an outline
// effect, a button, a particle effect and an animation state machine. They hold data that the
// drawing backend reads and tests assert on; only Particles and Animator have behaviour.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"

namespace ashgrove {

class Engine;
class Node;

// A widget's switch that decides whether it can take taps. It reads and assigns like a bool,
// and tells the node carrying the widget when it changes, so that the node's count of what can
// take taps below it stays right (the hit test passes over subtrees whose count is zero).
class TapSwitch {
  public:
    TapSwitch(bool on) : on_(on) {}  // NOLINT: reads like the bool it stands for
    // A copy belongs to no node until one carries it.
    TapSwitch(const TapSwitch& other) : on_(other.on_) {}
    TapSwitch& operator=(const TapSwitch& other) { return *this = static_cast<bool>(other); }
    TapSwitch& operator=(bool on);
    operator bool() const { return on_; }  // NOLINT: reads like the bool it stands for

  private:
    friend class Node;
    Node* owner_ = nullptr;
    bool on_;
};

struct Image {
    std::string sprite;
    Color color = Color::White();
    // A state tint multiplied into the colour when drawn (buttons cross-fade it).
    Color tint = Color::White();
    float fillAmount = 1.0f;  // 0..1, the visible part of a bar
    TapSwitch enabled = true;
    // Taps hit this image when it is enabled, its node is active and the tap is in its rect.
    TapSwitch raycastTarget = false;
    // With a threshold above 0 the image takes taps only while its alpha is at least that much
    // (there are no per-pixel alphas here, so the whole picture counts).
    float alphaHitThreshold = 0.0f;
};

struct Text {
    // May hold colour tags: "<color=#FF8>{0}</color>"; see rich_text.h.
    std::string text;
    int fontSize = 24;
    Color color = Color::White();
    Color tint = Color::White();
    TapSwitch enabled = true;
    TapSwitch raycastTarget = false;
};

// The outline effect drawn around a text or picture.
struct Outline {
    Color effectColor = Color::Black();
    float distance = 1.0f;
};

enum class SelectionState { normal = 0, highlighted = 1, pressed = 2, selected = 3, disabled = 4 };

// The colour of each button state, multiplied into its graphics.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = {0.961f, 0.961f, 0.961f, 1.0f};
    Color pressedColor = {0.784f, 0.784f, 0.784f, 1.0f};
    Color selectedColor = {0.961f, 0.961f, 0.961f, 1.0f};
    Color disabledColor = {0.784f, 0.784f, 0.784f, 0.502f};
    float fadeDuration = 0.1f;  // seconds of real time
};

struct Button {
    bool interactable = true;
    std::function<void()> onClick;
    ColorBlock colors;
    // Highlighted, pressed or selected as the backend reports pointer and focus; disabled wins.
    SelectionState visualState = SelectionState::normal;

    SelectionState State() const { return interactable ? visualState : SelectionState::disabled; }
};

// The particle time an engine owes the effects of its tree: how many frames have passed and
// the step of each. Effects read it to catch up when somebody looks at them.
struct ParticleClock {
    std::int64_t frames = 0;
    float step = 0.0f;
};

// A particle effect: headless it only keeps time, so that pools know which effects are busy.
// An effect that has been played is listed until it stops, so that the engine finds the
// playing ones without walking the scene. One whose node is hidden leaves the list too (it
// does not advance while hidden) and its node lists it again when it shows. A listed effect
// on a shown node of an engine's tree owes that engine's frames instead of adding them one by
// one; whatever reads or changes its state first adds them, with the same float additions in
// the same order, so that it looks exactly as if it had been advanced frame by frame.
class Particles {
  public:
    Particles() = default;
    // A copy is a new effect of its own: it is not listed until it plays.
    Particles(const Particles& other);
    Particles& operator=(const Particles& other);
    ~Particles();

    float duration = 1.0f;  // seconds of frame time
    bool looping = false;

    void Play();
    void Stop();
    bool IsPlaying() const {
        CatchUp();
        return playing_;
    }
    float Elapsed() const {
        CatchUp();
        return elapsed_;
    }
    int PlayCount() const { return playCount_; }
    // One frame of time; a non-looping effect stops at its end.
    void Advance(float deltaTime) {
        CatchUp();
        AddFrames(1, deltaTime);
    }
    // The same as `frames` calls of Advance(deltaTime).
    void AdvanceFrames(std::int64_t frames, float deltaTime) {
        CatchUp();
        AddFrames(frames, deltaTime);
    }
    // How many Advance(deltaTime) calls a playing effect has left before it stops (the
    // stopping one included), at most `horizon`; 0 when it is not playing.
    std::int64_t AdvancesUntilStopped(float deltaTime, std::int64_t horizon) const;

    // The node that carries the effect (null for an effect of no node).
    Node* owner() const { return owner_; }
    // Every effect played and not yet seen stopped, on the main thread; the engine prunes it.
    static std::vector<Particles*>& Listed() {
        static std::vector<Particles*> listed;
        return listed;
    }
    // Counts every entry into the list, so that an engine can tell when to look at it again.
    static std::uint64_t Listings() { return listings_; }

  private:
    friend class Engine;
    friend class Node;
    void List();
    // Leaves the list and the engine's time, with the frames owed so far added.
    void Unlist();
    // Adds the frames owed to the engine's clock, if any.
    void CatchUp() const {
        if (clock_ && clock_->frames != syncedAt_) CatchUpNow();
    }
    void CatchUpNow() const;
    void Detach() const;
    // The frames added one by one, on the state as it stands.
    void AddFrames(std::int64_t frames, float deltaTime) const;

    static inline std::uint64_t listings_ = 0;
    // Written when owed frames are caught up, which reading may do.
    mutable bool playing_ = false;
    mutable float elapsed_ = 0.0f;
    int playCount_ = 0;
    Node* owner_ = nullptr;
    bool listed_ = false;
    // The engine's clock whose frames the effect owes since `syncedAt_`; null when it owes none.
    mutable const ParticleClock* clock_ = nullptr;
    mutable std::int64_t syncedAt_ = 0;
    // The top of the owner's tree as last found, while Node::TreeMoves() is still `rootStamp_`
    // (only a move to another parent changes a node's tree).
    const Node* root_ = nullptr;
    std::uint64_t rootStamp_ = 0;
};

// Named animation states with trigger transitions. A trigger with no transition from the
// current state is dropped. Names are taken as views and compared in place, so that playing a
// state builds no string.
class Animator {
  public:
    struct Transition {
        std::string from;  // "" for any state
        std::string trigger;
        std::string to;
    };

    void AddState(std::string name);
    void AddTransition(std::string from, std::string trigger, std::string to);
    // The first state added is the current one until something else plays; "" before any.
    const std::string& CurrentState() const {
        return current_ < states_.size() ? states_[current_] : NoState();
    }
    // False when the state is unknown.
    bool Play(std::string_view state);
    // False when no transition takes the trigger from the current state.
    bool SetTrigger(std::string_view trigger);
    bool HasState(std::string_view name) const;
    const std::vector<std::string>& States() const { return states_; }
    // Counts every change of the current state (playing the same state again counts too), so
    // that a per-frame watcher can tell without comparing names.
    std::uint32_t StateChanges() const { return stateChanges_; }

  private:
    static constexpr std::size_t kNoState = static_cast<std::size_t>(-1);
    std::size_t IndexOf(std::string_view name) const;
    static const std::string& NoState();

    std::vector<std::string> states_;
    std::vector<Transition> transitions_;
    // The current state as its place in `states_` (states are never removed).
    std::size_t current_ = kNoState;
    std::uint32_t stateChanges_ = 0;
};

}  // namespace ashgrove
