#include "platform/scheduler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/behaviour.h"
#include "platform/frame_clock.h"
#include "platform/node.h"

namespace ashgrove {

namespace detail {

struct StepChain {
    using Kind = StepKind;
    struct Step {
        Kind kind = Kind::action;
        float seconds = 0.0f;
        std::function<void()> action;
        std::function<bool()> condition;
    };
    // Nearly every chain is a wait and an action or two: those steps live in the chain itself,
    // longer chains put the rest in `more`.
    static constexpr std::size_t kInlineSteps = 3;
    std::array<Step, kInlineSteps> first;
    std::vector<Step> more;
    std::size_t count = 0;
    std::size_t index = 0;
    bool waiting = false;
    // The timed wait the chain stands in, copied from its step when the wait begins, so that
    // the frame's pass and the time jump read it without finding the step: none (also for the
    // other waits), frame time or real time.
    enum class Timed : std::uint8_t { none, frame, real };
    Timed timed = Timed::none;
    float waitSeconds = 0.0f;
    double waitStart = 0.0;
    std::int64_t waitFrame = 0;
    // The frame the current timed wait ends in for frames of `dueStep`: the clock adds the same
    // step each frame, so the answer holds while the clock's step changes stay at
    // `dueStepChanges` (FrameClock::KeptFor). When the search gave up
    // (`dueExact` false) it is only a frame the wait does not end before.
    std::int64_t dueFrame = -1;
    float dueStep = 0.0f;
    std::int64_t dueStepChanges = -1;
    bool dueExact = false;
    bool owned = false;
    std::weak_ptr<const void> owner;
    bool cancelled = false;
    bool done = false;
    // What the handles to the chain share while it is in use, made by the first Start().
    Lifetime life;

    LifeHandle Handle() { return LifeHandle(life.Token(this)); }
    // Back to a chain with no steps, keeping the storage of the longer step list.
    void Reset() {
        life.Restart();
        for (std::size_t i = 0; i < count && i < kInlineSteps; ++i) {
            first[i].kind = Kind::action;
            first[i].seconds = 0.0f;
            first[i].action = nullptr;
            first[i].condition = nullptr;
        }
        more.clear();
        count = 0;
        index = 0;
        waiting = false;
        timed = Timed::none;
        dueFrame = -1;
        dueExact = false;
        owned = false;
        owner.reset();
        cancelled = false;
        done = false;
    }

    bool Ended() const { return done || cancelled || (owned && owner.expired()); }
    Step& At(std::size_t i) { return i < kInlineSteps ? first[i] : more[i - kInlineSteps]; }
    const Step& At(std::size_t i) const {
        return i < kInlineSteps ? first[i] : more[i - kInlineSteps];
    }
    Step& Append() {
        if (count < kInlineSteps) return first[count++];
        ++count;
        return more.emplace_back();
    }
};

}  // namespace detail

using detail::StepChain;
using Kind = StepChain::Kind;

namespace {

// Waits end within this much of their length, so that sums of float frame steps that land a
// hair short of the length (0.7f is just below 0.7) do not cost a whole extra frame.
constexpr double kWaitSlack = 1e-6;

bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

StepChain* StepHandle::Chain() const {
    return static_cast<StepChain*>(const_cast<void*>(chain_.Object()));
}

void StepHandle::Cancel() {
    if (StepChain* chain = Chain()) chain->cancelled = true;
}

bool StepHandle::Running() const {
    const StepChain* chain = Chain();
    return chain && !chain->Ended();
}

StepBuilder::StepBuilder(Scheduler& scheduler, std::unique_ptr<StepChain> chain)
    : scheduler_(&scheduler), chain_(std::move(chain)) {}

StepBuilder::StepBuilder(StepBuilder&& other) noexcept
    : scheduler_(other.scheduler_), chain_(std::move(other.chain_)) {}

StepBuilder::~StepBuilder() {
    Launch();
}

StepBuilder& StepBuilder::Then(std::function<void()> action) {
    if (chain_) chain_->Append().action = std::move(action);
    return *this;
}

StepBuilder& StepBuilder::AddWait(Kind kind, float seconds) {
    if (chain_) {
        StepChain::Step& step = chain_->Append();
        step.kind = kind;
        step.seconds = seconds;
    }
    return *this;
}

StepBuilder& StepBuilder::AddWait(Kind kind, std::function<bool()>&& condition) {
    if (chain_) {
        StepChain::Step& step = chain_->Append();
        step.kind = kind;
        step.condition = std::move(condition);
    }
    return *this;
}

StepBuilder& StepBuilder::Wait(float seconds) {
    return AddWait(Kind::wait, seconds);
}

StepBuilder& StepBuilder::WaitRealtime(float seconds) {
    return AddWait(Kind::waitRealtime, seconds);
}

StepBuilder& StepBuilder::WaitUntil(std::function<bool()> condition) {
    return AddWait(Kind::waitUntil, std::move(condition));
}

StepBuilder& StepBuilder::WaitWhile(std::function<bool()> condition) {
    return AddWait(Kind::waitWhile, std::move(condition));
}

StepBuilder& StepBuilder::NextFrame() {
    return AddWait(Kind::nextFrame, 0.0f);
}

void StepBuilder::Launch() {
    if (chain_) scheduler_->Launch(std::move(chain_));
}

// The handle is made first: a chain that ends at once leaves it referring to nothing.
StepHandle StepBuilder::Start() {
    if (!chain_) return {};
    StepHandle handle(chain_->Handle());
    Launch();
    return handle;
}

Scheduler::Scheduler(const FrameClock& clock) : clock_(clock) {}

Scheduler::~Scheduler() = default;

std::unique_ptr<StepChain> Scheduler::NewChain() {
    if (spare_.empty()) return std::make_unique<StepChain>();
    std::unique_ptr<StepChain> chain = std::move(spare_.back());
    spare_.pop_back();
    return chain;
}

void Scheduler::Recycle(std::unique_ptr<StepChain> chain) {
    chain->Reset();
    spare_.push_back(std::move(chain));
}

StepBuilder Scheduler::Steps() {
    return StepBuilder(*this, NewChain());
}

StepBuilder Scheduler::Steps(const Node& owner) {
    return Steps(owner.Watch());
}

StepBuilder Scheduler::Steps(const Behaviour& owner) {
    return Steps(owner.Watch());
}

StepBuilder Scheduler::Steps(std::weak_ptr<const void> ownerLifetime) {
    std::unique_ptr<StepChain> chain = NewChain();
    chain->owned = true;
    chain->owner = std::move(ownerLifetime);
    return StepBuilder(*this, std::move(chain));
}

void Scheduler::CancelOwned(const std::weak_ptr<const void>& owner) {
    for (auto& chain : chains_) {
        if (chain->owned && SameOwner(chain->owner, owner)) chain->cancelled = true;
    }
}

void Scheduler::CancelSteps(const Node& owner) {
    CancelOwned(owner.Watch());
}

void Scheduler::CancelSteps(const Behaviour& owner) {
    CancelOwned(owner.Watch());
}

std::size_t Scheduler::RunningChains() const {
    return static_cast<std::size_t>(
        std::count_if(chains_.begin(), chains_.end(), [](const auto& c) { return !c->Ended(); }));
}

void Scheduler::Launch(std::unique_ptr<StepChain> chain) {
    if (!Advance(*chain)) {
        chains_.push_back(std::move(chain));
        chainsDue_.known = false;
    } else {
        Recycle(std::move(chain));
    }
}

// Most chains stand in a timed wait whose time has not come: Advance would return at once. One
// that ended meanwhile (cancelled, its owner gone) is left as it is: the clean-up after the
// frame's steps drops it either way.
bool Scheduler::StillWaiting(const StepChain& chain, std::int64_t frame) const {
    if (chain.timed == StepChain::Timed::none) return false;
    if (chain.waitFrame == frame) return true;
    const double now = chain.timed == StepChain::Timed::real ? clock_.RealTime() : clock_.Time();
    return now - chain.waitStart + kWaitSlack < chain.waitSeconds;
}

// Runs the chain as far as it goes this frame; true once it has ended. Every move to another
// step forgets the chains' earliest due frame.
bool Scheduler::Advance(StepChain& chain) {
    for (;;) {
        if (chain.Ended() || chain.index >= chain.count) {
            chain.done = true;
            chainsDue_.known = false;
            return true;
        }
        StepChain::Step& step = chain.At(chain.index);
        if (step.kind == Kind::action) {
            ++chain.index;
            chainsDue_.known = false;
            if (step.action) step.action();
            continue;
        }
        bool realtime = step.kind == Kind::waitRealtime;
        if (!chain.waiting) {
            chain.waiting = true;
            chain.dueFrame = -1;
            chainsDue_.known = false;
            chain.waitFrame = clock_.FrameCount();
            chain.waitStart = realtime ? clock_.RealTime() : clock_.Time();
            bool timed = step.kind == Kind::wait || realtime;
            if (timed) {
                chain.timed = realtime ? StepChain::Timed::real : StepChain::Timed::frame;
                chain.waitSeconds = step.seconds;
            }
            bool passesAtOnce =
                (timed && step.seconds <= 0.0f) ||
                (step.kind == Kind::waitUntil && (!step.condition || step.condition())) ||
                (step.kind == Kind::waitWhile && (!step.condition || !step.condition()));
            if (!passesAtOnce) return false;
        } else {
            if (chain.waitFrame == clock_.FrameCount()) return false;
            bool satisfied = true;
            switch (step.kind) {
                case Kind::wait:
                case Kind::waitRealtime: {
                    double now = realtime ? clock_.RealTime() : clock_.Time();
                    satisfied = now - chain.waitStart + kWaitSlack >= step.seconds;
                    break;
                }
                case Kind::waitUntil:
                    satisfied = !step.condition || step.condition();
                    break;
                case Kind::waitWhile:
                    satisfied = !step.condition || !step.condition();
                    break;
                default:
                    break;
            }
            if (!satisfied) return false;
        }
        chain.waiting = false;
        chain.timed = StepChain::Timed::none;
        ++chain.index;
        chainsDue_.known = false;
    }
}

void Scheduler::RunSteps() {
    // Chains launched by a step join the list's end and first run in the next frame. The list
    // may grow, but every chain in it lives until the clean-up below.
    std::size_t count = chains_.size();
    const std::int64_t frame = clock_.FrameCount();
    for (std::size_t i = 0; i < count; ++i) {
        StepChain* chain = chains_[i].get();
        if (chain->done || StillWaiting(*chain, frame)) continue;
        Advance(*chain);
    }
    // The ended chains leave the list before their steps go: what the steps held may start
    // chains as it is let go. Most frames end none, and the list is moved up only from the
    // first one that did.
    const auto firstEnded = std::find_if(chains_.begin(), chains_.end(),
                                         [](const auto& chain) { return chain->Ended(); });
    if (firstEnded == chains_.end()) return;
    std::size_t kept = static_cast<std::size_t>(firstEnded - chains_.begin());
    for (std::size_t i = kept; i < chains_.size(); ++i) {
        if (chains_[i]->Ended()) {
            ended_.push_back(std::move(chains_[i]));
        } else {
            if (kept != i) chains_[kept] = std::move(chains_[i]);
            ++kept;
        }
    }
    chains_.resize(kept);
    chainsDue_.known = false;  // it may point at a chain that is gone
    for (auto& chain : ended_) Recycle(std::move(chain));
    ended_.clear();
}

void Scheduler::Add(Behaviour* behaviour) {
    incoming_.push_back({behaviour, clock_.FrameCount()});
}

void Scheduler::Remove(Behaviour* behaviour) {
    if (behaviour->updateOrder_ == 0) {
        std::erase_if(incoming_, [&](const Entry& e) { return e.behaviour == behaviour; });
        return;
    }
    SetAwake(*behaviour, false);
    behaviour->updateOrder_ = 0;
    --admitted_;
}

std::size_t Scheduler::BehaviourCount() const {
    return admitted_ + incoming_.size();
}

void Scheduler::Refresh(Behaviour* behaviour) {
    if (behaviour->updateOrder_ == 0) return;  // not admitted yet: looked at when it is
    SetAwake(*behaviour, behaviour->IsActiveAndEnabled());
}

// Behaviours wake and fall asleep mostly near the end of the update order (a few places from
// it), so the place is looked for from the back and the entries behind it are moved by hand.
void Scheduler::PlaceInOrder(std::vector<Awake>& list, Awake entry, bool present) {
    std::size_t at = list.size();
    if (present) {
        list.push_back(entry);
        for (; at > 0 && list[at - 1].order > entry.order; --at) list[at] = list[at - 1];
        list[at] = entry;
        return;
    }
    while (at > 0 && list[at - 1].order > entry.order) --at;
    if (at == 0 || list[at - 1].behaviour != entry.behaviour) return;
    for (; at < list.size(); ++at) list[at - 1] = list[at];
    list.pop_back();
}

void Scheduler::SetAwake(Behaviour& behaviour, bool awake) {
    if (awake == behaviour.awake_) return;
    behaviour.awake_ = awake;
    behaviour.looksStamp_ = looksClock_;  // a sleeping behaviour's time does not pass
    const Awake entry{behaviour.updateOrder_, &behaviour};
    if (!behaviour.looksOnly_) {
        PlaceInOrder(awakeRules_, entry, awake);
    } else if (behaviour.updates_) {
        PlaceInOrder(awakeLooks_, entry, awake);
    } else {
        return;
    }
    ++awakeVersion_;
}

// A behaviour of the rules stays in its list, which the time jump asks; the updates pass over
// it.
void Scheduler::StopUpdates(Behaviour* behaviour) {
    if (!behaviour->updates_) return;
    behaviour->updates_ = false;
    if (!behaviour->awake_ || !behaviour->looksOnly_) return;
    ++awakeVersion_;
    PlaceInOrder(awakeLooks_, {behaviour->updateOrder_, behaviour}, false);
}

void Scheduler::AdmitIncoming() {
    // Called as the frame starts, after the clock ticked: everything added in earlier frames.
    std::int64_t frame = clock_.FrameCount();
    auto ready = [&](const Entry& e) { return e.addedInFrame < frame; };
    for (const Entry& e : incoming_) {
        if (!ready(e)) continue;
        e.behaviour->updateOrder_ = ++nextOrder_;
        e.behaviour->looksOnly_ = e.behaviour->cosmetic;
        ++admitted_;
        Refresh(e.behaviour);
    }
    std::erase_if(incoming_, ready);
}

namespace {

// The place in an awake list of the first behaviour after the order reached.
template <class List>
std::size_t After(const List& list, std::uint64_t reached) {
    const auto at =
        std::upper_bound(list.begin(), list.end(), reached,
                         [](std::uint64_t order, const auto& a) { return order < a.order; });
    return static_cast<std::size_t>(at - list.begin());
}

}  // namespace

template <class Step>
void Scheduler::ForEachAwake(std::vector<Awake>& list, Step&& step) {
    std::uint64_t version = awakeVersion_;
    for (std::size_t i = 0; i < list.size();) {
        const Awake next = list[i++];
        step(*next.behaviour);
        if (version != awakeVersion_) {
            version = awakeVersion_;
            i = After(list, next.order);
        }
    }
}

template <class Step>
void Scheduler::ForEachAwake(std::vector<Awake>& list, std::vector<Awake>& looks, Step&& step) {
    std::uint64_t reached = 0;
    std::uint64_t version = awakeVersion_;
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        if (version != awakeVersion_) {
            version = awakeVersion_;
            i = After(list, reached);
            j = After(looks, reached);
        }
        const bool inList = i < list.size();
        const bool inLooks = j < looks.size();
        if (!inList && !inLooks) return;
        const Awake next =
            inList && (!inLooks || list[i].order < looks[j].order) ? list[i++] : looks[j++];
        reached = next.order;
        step(*next.behaviour);
    }
}

void Scheduler::RunUpdates(bool looks) {
    if (!incoming_.empty()) AdmitIncoming();
    const float deltaTime = clock_.DeltaTime();
    looksClock_ += deltaTime;
    if (!looks) {
        ForEachAwake(awakeRules_, [deltaTime](Behaviour& b) {
            if (b.updates_) b.Update(deltaTime);
        });
        return;
    }
    RunUpdatesWithLooks(deltaTime);
}

// Out of line, so that the frames without looks, nearly all of a time jump's, do not pay for
// the registers the merged pass needs.
[[gnu::noinline]] void Scheduler::RunUpdatesWithLooks(float deltaTime) {
    ForEachAwake(awakeRules_, awakeLooks_, [this, deltaTime](Behaviour& b) {
        if (!b.looksOnly_) {
            if (b.updates_) b.Update(deltaTime);
            return;
        }
        const double since = looksClock_ - std::exchange(b.looksStamp_, looksClock_);
        b.Update(static_cast<float>(since));
    });
}

void Scheduler::CatchUpLooks() {
    ForEachAwake(awakeLooks_, [this](Behaviour& b) {
        if (b.looksStamp_ >= looksClock_) return;
        const double since = looksClock_ - std::exchange(b.looksStamp_, looksClock_);
        b.Update(static_cast<float>(since));
    });
}

namespace {

// How far ahead the end of a timed wait is searched for at least. A longer wait keeps the
// frame searched up to, and is searched again only when a time jump could reach that frame.
constexpr std::int64_t kDueSearch = 4096;
constexpr std::int64_t kDueAtOnce = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kDueNever = std::numeric_limits<std::int64_t>::max();

// When a timed wait ends: after how many of the coming frames (each adding `delta` to the clock)
// the time since the wait began reaches its length.
struct WaitEnd {
    double now;
    double waitStart;
    float delta;
    float seconds;

    // Whether the wait has ended k + 1 frames from now, as the clock's sums will say it: 1 yes,
    // 0 no, -1 too close to tell without the additions themselves. The product stands in for
    // the k + 1 additions; each of those, and each step of the test, rounds by at most half a
    // unit in the last place of numbers no larger than `scale`, so a margin beyond all of them
    // decides.
    int EndedAfter(std::int64_t k) const {
        const double frames = static_cast<double>(k + 1);
        const double reached = now + frames * delta;
        const double margin = reached - waitStart + kWaitSlack - seconds;
        const double scale = std::abs(now) + frames * delta + std::abs(waitStart) +
                             std::abs(static_cast<double>(seconds)) + 1.0;
        const double error = (frames + 4.0) * scale * std::numeric_limits<double>::epsilon();
        if (margin > error) return 1;
        if (margin < -error) return 0;
        return -1;
    }

    // The least k below `search` after which the wait has ended (`search` when there is none),
    // exactly as adding `delta` frame by frame finds it. It starts from the frame the lengths
    // give and checks it and the one before; only a margin too close to tell, which the sums
    // rarely leave, costs the additions.
    std::int64_t FirstFrame(std::int64_t search) const {
        if (delta > 0.0f) {
            const double left = static_cast<double>(seconds) - kWaitSlack - (now - waitStart);
            const double estimate = std::ceil(left / delta) - 1.0;
            if (estimate >= static_cast<double>(search)) {
                if (EndedAfter(search - 1) == 0) return search;
            } else {
                const std::int64_t k = estimate > 0.0 ? static_cast<std::int64_t>(estimate) : 0;
                if (EndedAfter(k) == 1 && (k == 0 || EndedAfter(k - 1) == 0)) return k;
            }
        }
        double sum = now;
        std::int64_t k = 0;
        for (; k < search; ++k) {
            sum += delta;
            if (sum - waitStart + kWaitSlack >= seconds) break;
        }
        return k;
    }
};

// The first frame in which the chain's current step may go on, for frames of `scaled` frame
// time and `real` real time: kDueAtOnce for a step that is not a timed wait, kDueNever when
// time stands still. A timed wait replays the clock's own sums (the same additions as Tick)
// from the current frame; the answer is kept on the chain. `exact` is false when the search
// gave up: the wait does not end before the frame returned, which is more than `horizon`
// frames away.
std::int64_t ChainDueFrame(StepChain& chain, const FrameClock& clock, float scaled, float real,
                           std::int64_t horizon, bool& exact) {
    exact = true;
    if (chain.timed == StepChain::Timed::none) return kDueAtOnce;
    const bool realtime = chain.timed == StepChain::Timed::real;
    const float delta = realtime ? real : scaled;
    const std::int64_t frame = clock.FrameCount();
    if (chain.dueFrame >= 0 && chain.dueStep == delta &&
        chain.dueStepChanges == clock.StepChanges() &&
        (chain.dueExact || chain.dueFrame - frame - 1 >= horizon)) {
        exact = chain.dueExact;
        return chain.dueFrame;
    }
    const double now = realtime ? clock.RealTime() : clock.Time();
    // Time that stands still ends the wait at once or never.
    const std::int64_t search = delta > 0.0f ? std::max(kDueSearch, horizon) : 1;
    const WaitEnd wait{now, chain.waitStart, delta, chain.waitSeconds};
    const std::int64_t k = wait.FirstFrame(search);
    if (k == search && !(delta > 0.0f)) return kDueNever;
    exact = k < search;
    chain.dueFrame = frame + k + 1;
    chain.dueStep = delta;
    chain.dueStepChanges = clock.KeptFor(scaled, real);
    chain.dueExact = exact;
    return chain.dueFrame;
}

}  // namespace

// A chain that ended is dropped at the next stepped frame and runs nothing, so it does not
// count. Most never end between two stepped frames: the first walk leaves the test to the chain
// it finds earliest (the later ones cannot change the answer), and only when that one ended does
// a second walk pass over every ended one.
void Scheduler::FindChainsDue(float scaled, float real, std::int64_t horizon) {
    for (const bool skipEnded : {false, true}) {
        std::int64_t earliest = kDueNever;
        const StepChain* earliestChain = nullptr;
        bool earliestExact = true;
        for (const auto& chain : chains_) {
            if (skipEnded && chain->Ended()) continue;
            bool exact = true;
            const std::int64_t frame = ChainDueFrame(*chain, clock_, scaled, real, horizon, exact);
            if (frame < earliest) {
                earliest = frame;
                earliestChain = chain.get();
                earliestExact = exact;
            }
            if (frame == kDueAtOnce) break;
        }
        chainsDue_ = {true,     scaled,        real,         clock_.KeptFor(scaled, real),
                      earliest, earliestChain, earliestExact};
        if (!earliestChain || !earliestChain->Ended()) return;
    }
}

std::int64_t Scheduler::ChainFramesBeforeDue(float scaled, float real, std::int64_t horizon) {
    // The earliest due frame holds while no chain moves on and its own chain runs; a chain
    // that ended (cancelled, its owner gone) can only have been due later or at the same frame
    // as a chain that still runs, unless it was the earliest itself.
    const ChainsDue& due = chainsDue_;
    const std::int64_t frame = clock_.FrameCount();
    if (!due.known || due.scaled != scaled || due.real != real ||
        due.stepChanges != clock_.StepChanges() || (due.chain && due.chain->Ended()) ||
        (!due.exact && due.frame - frame - 1 < horizon)) {
        FindChainsDue(scaled, real, horizon);
    }
    if (due.frame == kDueNever) return horizon;
    if (due.frame == kDueAtOnce) return 0;
    return std::min(std::max<std::int64_t>(due.frame - frame - 1, 0), horizon);
}

std::int64_t Scheduler::FramesBeforeDue(float realSeconds, std::int64_t horizon) {
    const float real = FrameClock::RealStep(realSeconds);
    const float scaled = clock_.ScaledStep(realSeconds);
    std::int64_t frames = horizon;
    if (!chains_.empty()) frames = ChainFramesBeforeDue(scaled, real, frames);
    // A cosmetic behaviour is never due (it has no frame of its own to ask about).
    for (const Awake& a : awakeRules_) {
        if (frames <= 0) return 0;
        frames = std::min(frames, a.behaviour->FramesBeforeDue(scaled, frames));
    }
    // Behaviours added during the last frame start in the next one, so they count too.
    for (const Entry& e : incoming_) {
        if (frames <= 0) return 0;
        const Behaviour* b = e.behaviour;
        if (b->IsActiveAndEnabled() && !b->cosmetic) {
            frames = std::min(frames, b->FramesBeforeDue(scaled, frames));
        }
    }
    return std::max<std::int64_t>(frames, 0);
}

void Scheduler::SkipFrames(std::int64_t frames, float deltaTime) {
    if (frames <= 0) return;
    if (!incoming_.empty()) AdmitIncoming();
    looksClock_ += static_cast<double>(frames) * deltaTime;
    ForEachAwake(awakeRules_, [&](Behaviour& b) { b.SkipFrames(frames, deltaTime); });
}

}  // namespace ashgrove
