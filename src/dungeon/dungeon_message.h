#pragma once
// The message line of a run: messages queue up and slide in one after another, each optionally
// paying gold once it is fully in. DungeonScaleEffect is the line's slide-and-fade motion.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/behaviour.h"
#include "platform/curve.h"
#include "platform/node.h"

namespace ashgrove {

class DungeonScaleEffect : public Behaviour {
  public:
    DungeonScaleEffect(Engine& engine, Node* node);

    // Remembers the starting colours, makes the three parts transparent and hides them.
    void Init();
    void Go(bool _showing, std::function<void()> _callback);
    // Moves the line on and ends it; where the line stands and how faded it is follow in the
    // frames that update the looks (a cosmetic companion), since nothing of the rules reads them.
    void Update(float deltaTime) override;
    // For the time jump: the frame the move ends in (with its callback) is due; the frames
    // before it only move and fade the line, which takes no taps.
    std::int64_t FramesBeforeDue(float deltaTime, std::int64_t horizon) const override;
    void SkipFrames(std::int64_t frames, float deltaTime) override;
    bool Running() const { return running_; }

    NodeRef rt;
    NodeRef BgrImage, MessageText, MessageOutline;
    float Duration = 0.5f;
    Vec3 StartPos{0.0f, -100.0f, 0.0f};
    Vec3 ShownPos{0.0f, 0.0f, 0.0f};
    Vec3 EndPos{0.0f, 100.0f, 0.0f};
    Curve Ycurve = Curve::Linear();
    std::function<void()> callback;
    bool Showing = false;
    Vec3 startPos, endPos, pos;
    float t = 0.0f;
    float startAlpha = 0.0f, endAlpha = 0.0f;
    float AmplitudeY = 0.0f;

  private:
    void Apply(float alpha);
    void SetPartsActive(bool on);
    float Advanced(float progress, float deltaTime) const;
    // The line as the last Update left it: placed and faded at `shownT_`, the progress the
    // frame started with.
    void ShowLooks();
    void SetRunning(bool on);
    float bgrAlpha_ = 1.0f, textAlpha_ = 1.0f, outlineAlpha_ = 1.0f;
    bool running_ = false;
    float shownT_ = 0.0f;
    // An Update ran since the move started: there is a place to show.
    bool lookPending_ = false;
    Behaviour* looks_ = nullptr;
    std::unique_ptr<Behaviour> ownedLooks_;  // only without a node to hold it
};

class DungeonMessage {
  public:
    static inline DungeonMessage* instance = nullptr;
    static constexpr float shownSeconds = 1.6f;
    static constexpr float gapSeconds = 0.4f;

    DungeonMessage(Engine& engine, Node& root);
    ~DungeonMessage();
    DungeonMessage(const DungeonMessage&) = delete;
    DungeonMessage& operator=(const DungeonMessage&) = delete;

    // Queues a message; it starts at once when nothing is on screen.
    void Show(const std::string& _text, int _rewardAmount, const std::string& _rewardSprite,
              bool _rewardGold);

    DungeonScaleEffect* dungeonScaleEffect = nullptr;
    NodeRef rewardImage, messageText, rewardText, rewardEffect;
    std::deque<std::string> textsQueue;
    std::deque<int> rewardGoldQueue;
    std::deque<bool> doReward;
    std::deque<std::string> rewardSprites;
    bool rewardGold = false;
    int rewardAmount = 0;
    bool ready = true;

  private:
    void StartNext();
    void LineIn();
    void LineOut();
    Engine& engine_;
    NodeRef root_;
    Lifetime lifetime_;
};

}  // namespace ashgrove
