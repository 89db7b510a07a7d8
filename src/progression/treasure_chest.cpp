// The chest window's steps: opening, the taps, the bonus panel, crediting and hiding.
#include "core/calculations.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "dungeon/area.h"
#include "dungeon/area_manager.h"
#include "dungeon/area_picks.h"
#include "dungeon/location.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "progression/equipment.h"
#include "progression/rewards_manager.h"
#include "progression/treasure.h"
#include "progression/treasure_manager.h"
#include "progression/treasure_manager_state.h"
#include "ui/menu_area.h"
#include "ui/motion/fades.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

// With `show` the node is activated first, because StopParticles may have hidden it earlier;
// without it the node's active state is left as it is. A missing node, or one without particles,
// is passed over.
void PlayParticles(const NodeRef& ref, bool show) {
    Node* n = ref.get();
    if (n == nullptr) return;
    if (show) n->SetActive(true);
    if (n->particles() != nullptr) n->particles()->Play();
}

void StopParticles(const NodeRef& ref, bool hide) {
    Node* n = ref.get();
    if (n == nullptr) return;
    if (n->particles() != nullptr) n->particles()->Stop();
    if (hide) n->SetActive(false);
}

bool ParticlesPlaying(const NodeRef& ref) {
    const Node* n = ref.get();
    return n != nullptr && n->particles() != nullptr && n->particles()->IsPlaying();
}

SoundManager* Sound() {
    return SoundManager::instance;
}

// The game manager's own step is off exactly while a run is played; a run already left another
// way (the pause window) must not be left a second time when the chest closes.
bool RunStillOn() {
    // Without a game manager the run counts as still on, so FinishHiding leaves the dungeon in
    // that case too.
    const GameManager* game = GameManager::instance;
    return game == nullptr || !game->enabled;
}

// The menu world's area; during a run the hero's area stands in for a missing menu world.
const Area* CurrentArea() {
    if (const MenuArea* menu = Globals::actualMenuArea; menu != nullptr && menu->area) {
        return menu->area;
    }
    // May be null; the gem and material draws then pick nothing, and ClaimAllTreasures skips them.
    return AreaManager::instance != nullptr ? AreaManager::instance->HeroArea() : nullptr;
}

}  // namespace

// The null location passed on is what makes PickChest treat the chest as the daily one.
void TreasureManager::PickDailyRewardChest() {
    if (dailyRewardTreasure == nullptr) return;
    const Node* from = dailyRewardChestImage.get();
    PickChest(nullptr, *dailyRewardTreasure, from != nullptr ? from->WorldPosition() : Vec3{});
}

void TreasureManager::PickChest(Location* _location, const Treasure& _chest, Vec3 _startPos) {
    // One chest at a time: a second pick while one is open would pay the first one's draws twice.
    if (open_) return;
    open_ = true;
    finishing_ = false;
    watching_ = false;
    if (Node* amount = treasureAmountText.get(); amount && amount->text())
        amount->text()->text = "";
    // Taps stay off while the chest flies in; ChestOpened turns them on.
    EnableButtons(false);
    SetChestSprite(_chest.sprite);
    // Must be set before the first amount is drawn, since the skipped taps and the gold amount
    // depend on it.
    TreasureManagerState::dailyReward = _location == nullptr;
    Vec3 start = _startPos;
    // A tile's own position wins over `_startPos`, which counts only for the daily chest or a tile
    // without a node.
    if (_location != nullptr && _location->rt) start = _location->rt->WorldPosition();
    // ClaimAllTreasures pays whatever is set here, and a daily chest can skip gems or material, so
    // a claim left from the previous chest would be paid again.
    ClaimedGem = nullptr;
    ClaimedMaterial = nullptr;
    ClaimedGemsQ = ClaimedMaterialQ = ClaimedGoldQ = 0;
    chestTapped = 0;
    if (Node* window = chestPickingWindow.get()) window->SetActive(true);
    if (Node* bonus = BonusRootGO.get()) bonus->SetActive(false);
    if (Sound() != nullptr) Sound()->PlaySoundPickChest();
    if (chestRT == nullptr || chestRT->rt.get() == nullptr) {
        // With no chest to move there is no arrival to wait for, so the window opens for taps at
        // once.
        ChestOpened();
        return;
    }
    Node& chest = *chestRT->rt.get();
    chest.SetActive(true);
    chest.SetWorldPosition(start);
    chestRT->Go(true, Vec3{0.0f, 0.0f, 0.0f}, [this] { ChestOpened(); });
}

void TreasureManager::ChestOpened() {
    PlayParticles(OpenedChestPS1, true);
    PlayParticles(OpenedChestPS2, false);
    EnableButtons(true);
    chestTapped = 0;
    // A daily chest may skip the gems: a draw of 0.6 starts it at step 1, the material, while a
    // draw of 0.1 leaves it at step 0. A chest from a tile starts at 0.
    if (dailyReward() && Random::Rules().Value() > 0.25f) chestTapped = 1;
}

// Each accepted tap runs the step that chestTapped points at: 0 gems, 1 material, 2 gold, anything
// higher closes. The button test drops taps made while a reward is still being shown, so no step
// is run twice.
void TreasureManager::TapOpenedChest() {
    if (!open_ || !ButtonsEnabled()) return;
    // Init hides the reward picture, so the first tap has to bring it back.
    if (Node* image = rewardImage.get(); image != nullptr && !image->ActiveSelf()) {
        image->SetActive(true);
    }
    switch (chestTapped) {
        case 0:
            TapGems();
            break;
        case 1:
            TapMaterial();
            break;
        case 2:
            TapGold();
            break;
        default:
            TapClose();
            break;
    }
}

void TreasureManager::TapGems() {
    SetChestSprite(openedChestSprite);
    PlayParticles(ChestGlowRayPS, true);
    StopParticles(OpenedChestPS2, false);
    ClaimRewardGem1();
    if (Sound() != nullptr) Sound()->PlaySoundPickTreasure();
    // A daily chest that gave gems may skip the material. With a draw above 0.25 the step goes
    // from 0 to 1 here and to 2 at the end of the method, so the next tap gives gold; otherwise it
    // ends at 1.
    if (dailyReward() && Random::Rules().Value() > 0.25f) chestTapped += 1;
    ShowChestTapEffect();
    RaiseRewardPanel(ClaimedGem != nullptr ? ClaimedGem->sprite : std::string(), ClaimedGemsQ);
    chestTapped += 1;
}

void TreasureManager::TapMaterial() {
    SetChestSprite(openedChestSprite);
    // The glow may still be running from the gems tap, and is started here only if it is not.
    if (!ParticlesPlaying(ChestGlowRayPS)) PlayParticles(ChestGlowRayPS, true);
    StopParticles(OpenedChestPS2, false);
    ShowChestTapEffect();
    if (Sound() != nullptr) Sound()->PlaySoundPickTreasure();
    ClaimRewardMaterial1();
    RaiseRewardPanel(ClaimedMaterial != nullptr ? TreasureSprite(*ClaimedMaterial) : std::string(),
                     ClaimedMaterialQ);
    chestTapped += 1;
}

// The chest picture is not changed here, because every way to the gold passes through the gems or
// the material, and both have set the open picture.
void TreasureManager::TapGold() {
    ShowChestTapEffect();
    if (Sound() != nullptr) Sound()->PlaySoundPickGold();
    ClaimRewardGold1();
    RaiseRewardPanel(goldTreasure != nullptr ? goldTreasure->sprite : std::string(), ClaimedGoldQ);
    chestTapped += 1;
}

// Nothing has been credited before this point; the taps only drew and showed the rewards. If a
// video is ready, the payment waits for the player's answer on the bonus panel, otherwise the
// single amounts are paid now.
void TreasureManager::TapClose() {
    if (!dailyReward() && AreaManager::instance != nullptr) AreaManager::instance->SaveFinishInfo();
    EnableButtons(false);
    if (Node* panel = chestContent.get()) panel->SetActive(false);
    chestTapped += 1;
    if (isAdReady && isAdReady()) {
        if (Node* bonus = BonusRootGO.get()) bonus->SetActive(true);
        // The chest stays open and unpaid here, until WatchAdChestBonus or NotWatchAdChestBonus
        // settles it.
        return;
    }
    ClaimAllTreasures(1);
    HideChest(0.75f);
}

void TreasureManager::ShowChestTapEffect() {
    if (ParticlesPlaying(chestRewardPS)) StopParticles(chestRewardPS, false);
    if (Node* anim = chestTapAnim.get(); anim != nullptr && anim->animator() != nullptr) {
        anim->animator()->Play("tap");
    }
    // Locks the taps until ClaimRewardEffect unlocks them, so the next reward cannot replace this
    // one while its panel is still rising.
    EnableButtons(false);
}

void TreasureManager::RaiseRewardPanel(const std::string& sprite, int amount) {
    if (Node* image = rewardImage.get(); image != nullptr && image->image() != nullptr) {
        image->image()->sprite = sprite;
    }
    if (Node* label = treasureAmountText.get(); label != nullptr && label->text() != nullptr) {
        label->text()->text = Helpers::NumberToString(amount);
    }
    Node* panel = chestContent.get();
    if (chestContentMotion == nullptr || panel == nullptr) {
        // Without a panel or its motion the effect must still run, because it is the step that
        // turns the buttons on again.
        ClaimRewardEffect();
        return;
    }
    panel->SetActive(true);
    // Each reward starts again from the centre and moves to rewardPanelShownPos, by default 150
    // units up.
    panel->localPosition = Vec3{0.0f, 0.0f, 0.0f};
    chestContentMotion->Go(true, rewardPanelShownPos, [this] { ClaimRewardEffect(); });
}

void TreasureManager::ClaimRewardEffect() {
    if (Node* ps = chestRewardPS.get(); ps != nullptr && chestContent) {
        ps->SetWorldPosition(chestContent->WorldPosition());
    }
    PlayParticles(chestRewardPS, true);
    // After the gold chestTapped is 3, so the buttons come back once more for the closing tap;
    // TapClose makes it 4, which keeps them off. The lifetime watch ties this step to the manager
    // it uses.
    engine_.scheduler.Steps(lifetime_.Watch()).Wait(0.3f).Then([this] {
        // The closing tap may have come in between only if the buttons were on; they were not.
        if (open_ && !finishing_ && chestTapped <= 3) EnableButtons(true);
    });
}

// Only draws and remembers the reward; the stock changes in ClaimAllTreasures. The gem kind is
// picked by weight from the current area's list.
void TreasureManager::ClaimRewardGem1() {
    ClaimedGemsQ = Calculations::GemsFromChest();
    const Area* area = CurrentArea();
    ClaimedGem = area != nullptr ? AreaPicks::FindTreasureByWeight(area->gemsInArea) : nullptr;
}

void TreasureManager::ClaimRewardMaterial1() {
    ClaimedMaterialQ = Calculations::MaterialFromChest();
    const Area* area = CurrentArea();
    ClaimedMaterial =
        area != nullptr ? AreaPicks::FindTreasureByWeight(area->materialsInArea) : nullptr;
}

void TreasureManager::ClaimRewardGold1() {
    const int gold = Calculations::GoldFromChest(goldTreasure);
    // A draw of 50 gives 50 in a daily chest and 100 in one from a tile; the video then doubles
    // that to 100 or 200.
    ClaimedGoldQ = dailyReward() ? gold : gold * 2;
}

// Pays the remembered claims, multiplied by `koef`: 1 normally, 2 after a watched video. It does
// not clear them, so a caller must make sure it runs once per chest; finishing_ serves that
// purpose. Gold is not reported to the quests.
void TreasureManager::ClaimAllTreasures(int koef) {
    RewardsManager* rewards = RewardsManager::instance;
    if (ClaimedGem != nullptr) {
        const int q = koef * ClaimedGemsQ;
        if (evaluateQuests) evaluateQuests(-1, ClaimedGem, q);
        if (rewards != nullptr) rewards->RewardGems(*ClaimedGem, q);
    }
    if (ClaimedMaterial != nullptr) {
        const int q = koef * ClaimedMaterialQ;
        if (evaluateQuests) evaluateQuests(-1, ClaimedMaterial, q);
        if (rewards != nullptr) rewards->RewardMaterials(*ClaimedMaterial, q);
    }
    if (rewards != nullptr) rewards->RewardGold(koef * ClaimedGoldQ);
}

void TreasureManager::WatchAdChestBonus() {
    if (!open_ || finishing_ || watching_ || !BonusShown()) return;
    watching_ = true;
    if (analyticsReady && analyticsReady() && logAnalyticsEvent) {
        logAnalyticsEvent("ad_started_daily_chest");
    }
    if (!watchAd) {
        // With no video step set the tap counts as a refusal, so the chest still pays once and
        // closes.
        NotWatchAdChestBonus();
        return;
    }
    watchAd([this, alive = lifetime_.Watch()](bool success) {
        // A video closed early calls back nothing; a late answer after "no" pays nothing more.
        if (alive.expired() || !open_ || finishing_) return;
        // Set before paying, so that any further answer is turned away by the test above.
        finishing_ = true;
        ClaimAllTreasures(success ? 2 : 1);
        HideChest(0.15f);
    });
}

// watching_ is not tested, so the player can still refuse while a video has given no answer;
// finishing_ then blocks a late one.
void TreasureManager::NotWatchAdChestBonus() {
    if (!open_ || finishing_ || !BonusShown()) return;
    finishing_ = true;
    ClaimAllTreasures(1);
    HideChest(0.3f);
}

void TreasureManager::HideChest(float _delay) {
    // On the way without a video this is the first place that sets the flag.
    finishing_ = true;
    // The chest stays in view for 0.15 plus `_delay` before it leaves: 0.9 after a plain close
    // with 0.75, and 0.3 after a video with 0.15.
    engine_.scheduler.Steps(lifetime_.Watch())
        .Then([this] {
            if (Node* bonus = BonusRootGO.get()) bonus->SetActive(false);
        })
        .Wait(0.15f)
        .Then([this] {
            SetChestSprite(closedChestSprite);
            StopParticles(OpenedChestPS1, true);
            StopParticles(OpenedChestPS2, false);
            StopParticles(ChestGlowRayPS, true);
        })
        .Wait(_delay)
        .Then([this] {
            if (chestRT == nullptr || chestRT->rt.get() == nullptr) {
                // Without a chest to move the window must still be closed, or open_ would stay
                // true and block every later chest.
                FinishHiding();
                return;
            }
            chestRT->Go(false, Vec3{0.0f, 0.0f, 0.0f}, [this] {
                engine_.scheduler.Steps(lifetime_.Watch()).Wait(0.1f).Then([this] {
                    FinishHiding();
                });
            });
        });
}

void TreasureManager::FinishHiding() {
    if (Node* window = chestPickingWindow.get()) window->SetActive(false);
    // Copied first, because the shared flag is cleared before the branch below needs it. open_ is
    // also reset before the outside steps run, so a chest opened from one of them is accepted.
    const bool daily = dailyReward();
    open_ = false;
    finishing_ = false;
    TreasureManagerState::dailyReward = false;
    if (daily) {
        if (finishHidingDailyChest) finishHidingDailyChest();
    } else if (AreaManager::instance != nullptr && RunStillOn()) {
        AreaManager::instance->LeaveDungeon();
    }
}

}  // namespace ashgrove
