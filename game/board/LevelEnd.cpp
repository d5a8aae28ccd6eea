// The end of a level: the end-of-moves test, the classic sweep, the end bonus and the verdict.

#include <array>

#include "app/SceneFactory.h"
#include "app/SoundManager.h"
#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "stage/Action.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "state/BoardTags.h"
#include "state/GameData.h"
#include "state/Pop.h"

namespace {
// The leftover count and the bonus share this range; their digits start at its second tag.
constexpr boardtag::TagRange kPanelTags = boardtag::kEndBonusDigits;
constexpr const char* kBannerName = "levelEndBanner";
// The banner stands above the end-bonus panel, over the emptied board.
constexpr float kBannerLift = 200;

stage::Vec2 screenCentre() {
    const stage::Size vs = stage::Director::getInstance()->getVisibleSize();
    return {vs.width / 2, vs.height / 2};
}
}  // namespace

// Outside mode 1 the level ends when the time is exactly 0. In mode 1 it ends when no two side
// neighbours share a colour, which also holds for an empty board.
bool HelloWorld::isDie() {
    if (GameData::mode != 1) return time_value == 0;
    // Colour by grid cell, 0 where there is no block; one spare cell on every side.
    std::array<std::array<int, GameData::y + 2>, GameData::x + 2> colour{};
    const auto pops = GameData::getInstance()->get_allPop();
    for (const auto& pop : pops) {
        const boardtag::Cell cell = boardtag::cellOf(pop->getTag());
        if (boardtag::isOnBoard(cell)) colour[cell.row][cell.col] = pop->getColor();
    }
    for (int r = 1; r <= GameData::x; ++r) {
        for (int c = 1; c <= GameData::y; ++c) {
            const int k = colour[r][c];
            // Looking down and right is enough, since every neighbouring pair is met from its
            // upper or left block. The spare border reads as 0, so the last row and column need no
            // bounds test.
            if (k != 0 && (colour[r + 1][c] == k || colour[r][c + 1] == k)) return false;
        }
    }
    return true;
}

void HelloWorld::endLevelIfNoMove() {
    if (GameData::mode != 1 || GameData::isDie || !isDie()) return;
    // Must come before noteOutcome: this call works out awardSocre from the blocks still on the
    // board, and the verdict is based on it. Setting the isDie flag then keeps a later call from
    // ending the level twice.
    add_lastPopScore(screenCentre());
    GameData::isDie = true;
    GameData::isCanBuyXianShi = false;
    noteOutcome();
}

void HelloWorld::noteOutcome() {
    // The payout adds the bonus in steps of 100, so a bonus of 1980 pays 2000.
    const int paid = awardSocre > 0 ? (awardSocre + 99) / 100 * 100 : 0;
    const int score = GameData::addPoints(GameData::score, paid);
    // Settles the verdict on the score the payout will reach, before any of it is paid. Three
    // blocks left give a bonus of 1820, counted here as 1900. outcome_ must be set before saving,
    // because boardToKeep switches to the verdict when it is there.
    outcome_ = Outcome{GameData::guanka, score, score >= Logic::getInstance()->getMuBiao()};
    // From here on the level is kept as its verdict: a crash in the sweep or on the verdict dialog
    // never offers the level again.
    writeSavedBoard(boardToKeep());
}

// Expects the level and its score to be back in GameData already, since dieAccountCheck compares
// them with the target.
void HelloWorld::reopenMissedVerdict() {
    for (const auto& sprite : showSomeMove) sprite->removeFromParent();
    showSomeMove.clear();
    // Marks the bonus as already worked out, with nothing to pay, so drawing the panel cannot
    // award it again.
    isAddAwardScore = true;
    awardSocre = 0;
    GameData::isCanBuyXianShi = false;
    outcome_ = Outcome{GameData::guanka, GameData::score, false};
    dieAccountCheck(0);
}

void HelloWorld::sweepStep() {
    auto* data = GameData::getInstance();
    if (data->get_ClickPop_size() == 0) {
        for (const auto& pop : data->get_allPop()) data->add_onePop_ofClickPop(pop.get());
    }
    ++time_index;
    // Leaves the selected blocks standing until time_index passes 15, then starts their removal.
    // is_remove keeps this branch from running again while they go.
    if (time_index > 15 && !GameData::is_remove) {
        add_lastPopScore(screenCentre());
        GameData::is_remove = true;
    }
}

void HelloWorld::payoutStep() {
    if (awardSocre > 0) {
        GameData::score = GameData::addPoints(GameData::score, 100);
        // The last step may take the rest below 0: a bonus of 380 goes 280, 180, 80, -20 and pays
        // 400. The panel shows a negative rest as 0.
        awardSocre -= 100;
        add_score(score_point);
        add_lastPopScore(screenCentre());
    }
    // Waits for both the bonus to be spent and the board to be empty, whichever comes last, so the
    // score is final when the banner judges it.
    if (awardSocre <= 0 && GameData::getInstance()->get_allPop_size() == 0) {
        GameData::isDie = false;
        scheduleOnce([this](float dt) { dieAccountCheck(dt); }, 1.5f, "dieAccountCheck");
        showLevelEndBanner(GameData::score >= Logic::getInstance()->getMuBiao());
    }
}

void HelloWorld::showLevelEndBanner(bool cleared) {
    removeChildByName(kBannerName);
    auto banner = stage::Sprite::create(cleared ? "pop/images/levelClear.png" : "pop/images/levelMissed.png");
    // A missing image also skips the sound, but the verdict does not depend on the banner and
    // still follows.
    if (!banner) return;
    const stage::Vec2 centre = screenCentre();
    banner->setPosition(centre.x, centre.y + kBannerLift);
    banner->setScale(0.2f);
    addChild(banner, 1, kBannerName);
    banner->runAction(
        stage::Sequence::create({stage::ScaleTo::create(0.18f, 1.12f), stage::ScaleTo::create(0.1f, 1)}));
    SoundManager::playEffectFile(cleared ? "pop/sound/GK_levelClear.mp3" : "pop/sound/GK_levelMissed.mp3");
}

void HelloWorld::dieAccountCheck(float) {
    stage::debug("check isDie");
    removeChildByName(kBannerName);
    storeBestScore();
    // A missed target returns before the level is raised, so guanka still names the level that was
    // lost.
    if (GameData::score < Logic::getInstance()->getMuBiao()) {
        stage::debug("Die....");
        SceneFactory::openLayer(this, LayerTag::AccountCommonGoOn, 2);
        return;
    }
    GameData::isPlayToMoney = false;
    // The dialog is chosen by the parity of the level just passed, so this must precede the
    // increment: passing level 3 opens XianShiLibao, then guanka becomes 4.
    SceneFactory::openLayer(
        this, GameData::guanka % 2 == 1 ? LayerTag::XianShiLibao : LayerTag::AccountCommonOuShu, 2);
    if (GameData::guanka < kMaxSavedLevel) ++GameData::guanka;
}

void HelloWorld::removeLasePopScore() {
    removeChildByName("lastText");
    removeChildByName("awardText");
    removeTagRange(kPanelTags);
}

void HelloWorld::add_lastPopScore(stage::Vec2 p) {
    removeLasePopScore();
    auto leftover = stage::Sprite::create("pop/images/last.png");
    if (!leftover) return;
    const stage::Size l = leftover->getContentSize();
    p.x -= l.width - 100;
    p.y += l.height + 5;
    leftover->setPosition(p);
    addChild(leftover, 1, "lastText");

    p.x += l.width / 2 + 25;
    const int k = GameData::getInstance()->get_allPop_size();
    const int n = static_cast<int>(std::to_string(k).size());
    // Makes room for the digits, which are laid out leftwards from this point so that their right
    // end is fixed.
    p.x += 40.0f * n;
    const stage::Vec2 countAt = p;
    addDigits("pop/images/", k, {kPanelTags.first + 1, kPanelTags.last}, 1,
              [countAt](int j, int digits, float d) {
                  return stage::Vec2{countAt.x - (digits - j) * (d + 2), countAt.y - 5};
              });

    p = leftover->getPosition();
    p.y -= l.height + 30;
    auto award = stage::Sprite::create("pop/images/award.png");
    if (!award) return;
    award->setPosition(p);
    addChild(award, 1, "awardText");
    p.x += award->getContentSize().width / 2 + 35;

    // The bonus is worked out on the first draw, while k is still the number of blocks left over.
    // Redraws during the sweep see fewer blocks and must not compute it again.
    if (!isAddAwardScore) {
        isAddAwardScore = true;
        awardSocre = Logic::getInstance()->getLastScore(k);
    }
    const int a = awardSocre < 0 ? 0 : awardSocre;
    const int m = static_cast<int>(std::to_string(a).size());
    p.x += 40.0f * m;
    const stage::Vec2 bonusAt = p;
    // Starts after the n tags used by the count: with 12 blocks left the count has first + 1 and
    // first + 2, and the bonus begins at first + 3.
    addDigits("pop/images/", a, {kPanelTags.first + 1 + n, kPanelTags.last}, 1,
              [bonusAt](int j, int digits, float d) {
                  return stage::Vec2{bonusAt.x - (digits - j) * (d + 2), bonusAt.y - 5};
              });
}
