/*
 * Shows queued messages one at a time and moves the line in and out. Show fills four parallel
 * queues; StartNext takes one message and starts the move in, LineIn pays the gold and waits, and
 * LineOut either goes idle or waits out the gap and starts the next. The `ready` flag is true only
 * while nothing is in progress, which keeps a second chain from starting. DungeonScaleEffect
 * drives each move: Update advances the progress and fires the callback, while ShowLooks derives
 * position and fade from it.
 */
#include "dungeon/dungeon_message.h"

#include <algorithm>

#include "core/helpers.h"
#include "platform/engine.h"
#include "progression/rewards_manager.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

// The fade scales the remembered starting alpha, not the current one, so repeated calls do not
// compound: a base of 0.8 at 0.5 gives 0.4 each time.
void SetAlpha(Node* n, float baseAlpha, float a) {
    if (n == nullptr) return;
    const float value = baseAlpha * a;
    if (n->image() != nullptr) n->image()->color.a = value;
    if (n->text() != nullptr) n->text()->color.a = value;
    if (n->outline() != nullptr) n->outline()->effectColor.a = value;
}

// Takes the first of image, text and outline that exists; SetAlpha later applies that one value to
// all of them on the node.
float StartingAlpha(const Node* n) {
    if (n == nullptr) return 1.0f;
    if (n->image() != nullptr) return n->image()->color.a;
    if (n->text() != nullptr) return n->text()->color.a;
    if (n->outline() != nullptr) return n->outline()->effectColor.a;
    return 1.0f;
}

void SetActive(const NodeRef& ref, bool on) {
    if (Node* n = ref.get()) n->SetActive(on);
}

}  // namespace

DungeonScaleEffect::DungeonScaleEffect(Engine& engine, Node* node) : Behaviour(engine, node) {
    rt = node;
    // Added after this one, so that in a frame with looks it shows what this one's Update left.
    auto show = [this](float) { ShowLooks(); };
    if (node != nullptr) {
        // With a node the hook is added to that node; without one this object owns it, so `looks_`
        // is set in both cases.
        looks_ = &node->AddBehaviour<UpdateHook>(engine, show, UpdateHook::Kind::looks);
    } else {
        ownedLooks_ = std::make_unique<UpdateHook>(engine, nullptr, show, UpdateHook::Kind::looks);
        looks_ = ownedLooks_.get();
    }
    // Switched on only while a move runs, so that the frames between messages cost nothing.
    SetRunning(false);
}

void DungeonScaleEffect::SetRunning(bool on) {
    running_ = on;
    enabled = on;
    looks_->enabled = on;
}

// Must run before the first move, while the parts still have their full colours: the alphas are
// read before Apply(0) overwrites them, and a call on a faded line would remember 0.
void DungeonScaleEffect::Init() {
    bgrAlpha_ = StartingAlpha(BgrImage.get());
    textAlpha_ = StartingAlpha(MessageText.get());
    outlineAlpha_ = StartingAlpha(MessageOutline.get());
    Apply(0.0f);
    SetPartsActive(false);
}

void DungeonScaleEffect::Apply(float alpha) {
    SetAlpha(BgrImage.get(), bgrAlpha_, alpha);
    SetAlpha(MessageText.get(), textAlpha_, alpha);
    SetAlpha(MessageOutline.get(), outlineAlpha_, alpha);
}

void DungeonScaleEffect::SetPartsActive(bool on) {
    SetActive(BgrImage, on);
    SetActive(MessageText, on);
    SetActive(MessageOutline, on);
}

// Starts a move at once, even over a running one; the earlier move's callback is then replaced
// without being called. ShowLooks comes first because it still needs the old start, end and
// progress.
void DungeonScaleEffect::Go(bool _showing, std::function<void()> _callback) {
    // A move cut short leaves the line where its last frame put it.
    ShowLooks();
    Showing = _showing;
    callback = std::move(_callback);
    startPos = _showing ? StartPos : ShownPos;
    endPos = _showing ? ShownPos : EndPos;
    startAlpha = _showing ? 0.0f : 1.0f;
    endAlpha = _showing ? 1.0f : 0.0f;
    AmplitudeY = endPos.y - startPos.y;
    t = 0.0f;
    if (_showing) SetPartsActive(true);
    // The stored progress belongs to the previous path, so nothing may be shown until the first
    // Update of this move.
    lookPending_ = false;
    SetRunning(true);
}

// With a Duration of 0.5, a frame of 0.1 adds 0.2. A Duration of 0 or less ends the move in one
// frame. The result may pass 1, which the callers test with a comparison.
float DungeonScaleEffect::Advanced(float progress, float deltaTime) const {
    if (progress < 1.0f) progress += Duration > 0.0f ? deltaTime / Duration : 1.0f;
    return progress;
}

// Counts the frames that can pass before the one that ends the move. With a Duration of 0.5 and
// frames of 0.125 the progress goes 0.25, 0.5, 0.75, 1, so the answer is 3.
std::int64_t DungeonScaleEffect::FramesBeforeDue(float deltaTime, std::int64_t horizon) const {
    if (!running_) return horizon;
    // The step of Advanced, worked out once: the same sums frame by frame.
    const float step = Duration > 0.0f ? deltaTime / Duration : 1.0f;
    float progress = t;
    for (std::int64_t k = 0; k < horizon; ++k) {
        if (progress < 1.0f) progress += step;
        if (progress >= 1.0f) return k;
        // Without time passing the progress never reaches 1, so the loop need not run to the
        // horizon.
        if (!(deltaTime > 0.0f)) return horizon;
    }
    return horizon;
}

void DungeonScaleEffect::SkipFrames(std::int64_t frames, float deltaTime) {
    if (!running_ || frames <= 0) return;
    // Every frame but the last only moves t on; the last one is the frame itself.
    for (std::int64_t k = 0; k + 1 < frames; ++k) t = Advanced(t, deltaTime);
    // The last frame goes through Update so that the shown progress is set and an ending move
    // still runs its callback.
    Update(deltaTime);
}

void DungeonScaleEffect::ShowLooks() {
    if (!lookPending_) return;
    pos.x = startPos.x + (endPos.x - startPos.x) * std::min(1.0f, shownT_);
    const float alpha = startAlpha + (endAlpha - startAlpha) * shownT_;
    // Hiding plays the curve backwards from the end. With the default positions and a linear
    // curve, halfway in is y = -50 and halfway out is y = 50.
    pos.y = Showing ? startPos.y + Ycurve.Evaluate(shownT_) * AmplitudeY
                    : endPos.y - Ycurve.Evaluate(1.0f - shownT_) * AmplitudeY;
    pos.z = startPos.z;
    if (Node* n = rt.get()) n->localPosition = pos;
    Apply(alpha);
}

void DungeonScaleEffect::Update(float deltaTime) {
    if (!running_) return;
    // Kept from before the step, so the first frame shows the line at its start.
    shownT_ = t;
    lookPending_ = true;
    t = Advanced(t, deltaTime);
    if (t < 1.0f) return;
    // The final position and alpha are set directly below; a look left pending would put the line
    // back to the frame before.
    lookPending_ = false;
    SetRunning(false);
    if (Node* n = rt.get()) n->localPosition = endPos;
    if (Showing) {
        Apply(1.0f);
    } else {
        Apply(0.0f);
        SetPartsActive(false);
    }
    // The callback is moved out and the move already stopped before the call, because the callback
    // may call Go, whose new callback and running state must survive.
    auto done = std::move(callback);
    callback = nullptr;
    if (done) done();
}

DungeonMessage::DungeonMessage(Engine& engine, Node& root) : engine_(engine), root_(root) {
    instance = this;
}

DungeonMessage::~DungeonMessage() {
    // Ended first, because the waiting steps were scheduled under this lifetime and hold `this`.
    lifetime_.End();
    // A newer object may have taken over the pointer, and it must not be cleared then.
    if (instance == this) instance = nullptr;
}

// The four queues must grow and shrink together, since the same position in each describes one
// message.
void DungeonMessage::Show(const std::string& _text, int _rewardAmount,
                          const std::string& _rewardSprite, bool _rewardGold) {
    textsQueue.push_back(_text);
    rewardGoldQueue.push_back(_rewardAmount);
    doReward.push_back(_rewardGold);
    rewardSprites.push_back(_rewardSprite);
    if (ready) StartNext();
}

void DungeonMessage::StartNext() {
    if (textsQueue.empty()) {
        ready = true;
        return;
    }
    // Stays false through both moves, the display time and the gap, so a Show in that time only
    // queues.
    ready = false;
    rewardAmount = rewardGoldQueue.front();
    rewardGoldQueue.pop_front();
    rewardGold = doReward.front();
    doReward.pop_front();
    const std::string text = textsQueue.front();
    textsQueue.pop_front();
    const std::string sprite = rewardSprites.front();
    rewardSprites.pop_front();
    if (Node* n = rewardText.get(); n != nullptr && n->text() != nullptr) {
        n->text()->text = Helpers::NumberToString(rewardAmount);
    }
    if (Node* n = messageText.get(); n != nullptr && n->text() != nullptr) n->text()->text = text;
    if (Node* n = rewardImage.get(); n != nullptr && n->image() != nullptr) {
        n->image()->sprite = sprite;
    }
    // The reward stays hidden while the line moves in; LineIn reveals it only for a message that
    // pays.
    SetActive(rewardImage, false);
    SetActive(rewardText, false);
    // Without the effect the chain goes on directly, so messages still pay and the queue still
    // empties.
    if (dungeonScaleEffect == nullptr) {
        LineIn();
        return;
    }
    dungeonScaleEffect->Go(true, [this] { LineIn(); });
}

// Gold is paid here and not in Show, so the reward of a message still in the queue has not been
// credited yet.
void DungeonMessage::LineIn() {
    if (rewardGold) {
        if (RewardsManager::instance != nullptr) {
            RewardsManager::instance->RewardGold(rewardAmount);
        }
        SetActive(rewardImage, true);
        SetActive(rewardText, true);
        if (SoundManager::instance != nullptr) SoundManager::instance->PlaySoundPickGold();
        if (Node* fx = rewardEffect.get()) {
            if (Node* pic = rewardImage.get()) fx->SetWorldPosition(pic->WorldPosition());
            if (fx->particles() != nullptr) fx->particles()->Play();
        }
    }
    engine_.scheduler.Steps(lifetime_.Watch()).Wait(shownSeconds).Then([this] {
        SetActive(rewardImage, false);
        SetActive(rewardText, false);
        if (dungeonScaleEffect == nullptr) {
            LineOut();
            return;
        }
        dungeonScaleEffect->Go(false, [this] { LineOut(); });
    });
}

void DungeonMessage::LineOut() {
    if (textsQueue.empty()) {
        ready = true;
        return;
    }
    // With the default Duration, two queued messages start about 3 seconds apart: 0.5 in, 1.6
    // shown, 0.5 out and 0.4 gap.
    engine_.scheduler.Steps(lifetime_.Watch()).Wait(gapSeconds).Then([this] { StartNext(); });
}

}  // namespace ashgrove
