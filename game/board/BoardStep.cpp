// The board's periodic step: treasure clock, recolour prop, banner, target marker, level end and the
// removal of the confirmed selection, one block per step.

#include <cstdlib>

#include "app/SceneFactory.h"
#include "app/SoundManager.h"
#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "board/PropActions.h"
#include "profile/PropTable.h"
#include "stage/Action.h"
#include "stage/AudioEngine.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Random.h"
#include "stage/ui/Layout.h"
#include "state/GameData.h"
#include "state/Pop.h"
#include "state/Rules.h"

namespace {
constexpr const char* kRemoveSound = "pop/sound/GK_xiaomie.mp3";
// How long "The whole board is repainted!" stays after the repaint, and how long it takes to fade.
constexpr float kRepaintNoticeSeconds = 1.0f;
constexpr float kRepaintFadeSeconds = 0.3f;
}  // namespace

// init schedules this every 0.05 seconds. tapBlock starts a removal only by setting is_remove; the
// calls that follow take the selection apart, and down_allPop clears the flag.
void HelloWorld::remove_clicked_pop(float) {
    auto* data = GameData::getInstance();

    if (GameData::mode == 2) {
        ++time_index;
        // The twentieth step completes one second, 20 times 0.05. A game that is over or paused
        // loses no time.
        if (time_index > 19 && !GameData::isDie && !GameData::isPause) {
            time_index = 0;
            --time_value;
            GameData::timeValue = time_value;
            add_haveTime(guanKa_point);
            if (isDie()) {
                GameData::isDie = true;
                endProp();
                // The next treasure board's init copies timeValue into time_value, so it has to
                // hold a full clock again.
                GameData::timeValue = rules::kTreasureSeconds;
                // The treasure board is never resumed: a classic start must not keep its blocks.
                GameData::isPlayToMoney = false;
                // A score equal to the pass mark still loses.
                if (GameData::score <= rules::kTreasurePassMark) {
                    SceneFactory::openLayer(this, LayerTag::AccountDuoBaoGoOn, 2);
                    SoundManager::getInstance()->playGameLose();
                } else {
                    // The banner reads the final score while it is made; the wheel follows it.
                    if (!SceneFactory::openLayer(this, LayerTag::TreasureWin, 2))
                        SceneFactory::openLayer(this, LayerTag::DuobaoTurntable, 2);
                    GameData::score = 0;
                    SoundManager::getInstance()->playGameWin();
                }
            }
        }
    }

    // An onStep that returns true takes up the rest of the step: no banner move, sweep or removal
    // happens until the next call.
    if (const PropAction* armed = findPropAction(GameData::skillID);
        armed && armed->onStep && armed->onStep(*this))
        return;

    if (GameData::mode == 1) {
        moveLevelBanner();
        showTargetMarker();
        if (GameData::isDie && data->get_allPop_size() > 0) sweepStep();
        // The payout judges a classic level only; a treasure game ends on its clock.
        if (GameData::isDie && !GameData::is_remove) payoutStep();
    }

    if (!GameData::is_remove) return;

    // Runs before the size test, so a hook that empties the selection ends the removal in this
    // same step.
    if (const PropAction* armed = findPropAction(GameData::skillID); armed && armed->onRemoval)
        armed->onRemoval(*this);

    // index_ holds the number of blocks scored in this removal: 6 or more earn the great praise, 4
    // or 5 the cool one, fewer none.
    if (data->get_ClickPop_size() == 0) {
        if (index_ > 5) {
            showPraise(true);
        } else if (index_ >= 4) {
            showPraise(false);
        }
        down_allPop();
        index_ = 0;
        return;
    }

    auto selection = data->get_ClickPop();
    // The copied pointer keeps the block alive while both lists and the layer let go of it.
    auto pop = selection.back();
    addEffectRomve(pop->getPosition(), 3, pop->getColor());
    data->remove_onePop_ofAllPop(pop.get());
    data->remove_onePop_ofClickPop(pop.get());
    removeChild(pop.get());
    if (!GameData::isOffMusic) {
        stage::AudioEngine::getInstance()->playEffect(kRemoveSound, false, 1.0f, 0.0f, 1.0f);
    }
    // index_ rises first, so the first block is priced as number 1. After the level's end a
    // removed block is neither scored nor counted towards praise.
    if (!GameData::isDie) {
        ++index_;
        GameData::score =
            GameData::addPoints(GameData::score, Logic::getInstance()->getOneByOneRomveOfIndex(index_));
        add_score(score_point);
    }
}

void HelloWorld::applyBoardRecolour() {
    // The hint of this prop says what has just happened: it stays a moment, then fades away.
    stage::Ptr<stage::Node> said(getChildByName("skillText"));
    // The hint is already held in said, since this call takes it off the board. Disarming before
    // the payment also keeps a refused recolour from being tried again on the next step.
    endProp();
    if (payForProp(prop::AllColour) == Paid::Refused) {
        stage::debug("no money to skillID3");
        return;
    }
    if (said) {
        // Under its new name the fading hint is no longer found as skillText, the name looked up
        // above for an armed prop's hint.
        addChild(said, 1, "skillDone");
        said->runAction(stage::Sequence::create({stage::DelayTime::create(kRepaintNoticeSeconds),
                                                 stage::FadeTo::create(kRepaintFadeSeconds, 0),
                                                 stage::RemoveSelf::create()}));
    }
    Logic::getInstance()->updataTempPopColor();
    add_money(money_point);
    SoundManager::getInstance()->playUseChangeAllColorProp();
    endLevelIfNoMove();
}

void HelloWorld::settleBomb() {
    endProp();
    SoundManager::getInstance()->playBoomProp();
    const Paid paid = payForProp(prop::Bomb);
    // A refused bomb removes no block: changeColor_ofClickPop runs while the selection is still
    // listed, then the list is emptied.
    if (paid == Paid::Refused) {
        Logic::getInstance()->changeColor_ofClickPop();
        GameData::getInstance()->remove_allPop_ofClickPop();
    } else if (paid == Paid::WithGems) {
        add_money(money_point);
    }
}

void HelloWorld::moveLevelBanner() {
    if (showSomeMove.empty()) {
        ki = 0;
        uki = 0;
        // The colour picker keeps taps refused while it is open.
        if (!getChildByName("changeSelect")) GameData::isCanComplet = true;
        return;
    }
    GameData::isCanComplet = false;
    const float vw = stage::Director::getInstance()->getVisibleSize().width;
    const float x = showSomeMove.front()->getPositionX();
    bool moves = true;
    // Near the centre the banner rests for ten steps, half a second. From the eleventh on it moves
    // again with ki back at 0, so it leaves slowly: 10 per step inside this window, then 13, 16
    // and so on outside it.
    if (std::abs(static_cast<int>(x - vw / 2)) < 15) {
        ++uki;
        moves = uki > 10;
        if (moves) ki = 0;
    }
    if (moves) {
        // Loops over a copy because the erase below changes showSomeMove.
        auto sliding = showSomeMove;
        for (const auto& sprite : sliding) {
            sprite->setPositionX(sprite->getPositionX() - static_cast<float>(ki + 10));
            if (sprite->getPositionX() < -100) std::erase(showSomeMove, sprite);
        }
    }
    ki += 3;
}

void HelloWorld::showTargetMarker() {
    if (GameData::score < Logic::getInstance()->getMuBiao() || isAddTagYes || getChildByName("tagYes"))
        return;
    // Set before the image loads, so a missing image is not tried again on every step.
    isAddTagYes = true;
    auto marker = stage::Sprite::create("pop/images/tagYes.png");
    if (!marker) return;
    marker->setPosition(score_point.x, score_point.y - marker->getContentSize().height - 27);
    addChild(marker, 1, "tagYes");
}

void HelloWorld::showPraise(bool great) {
    // One draw picks the variant for both the file and the sound, so the two match.
    const bool first = stage::random(0, 1) == 0;
    const char* file = great ? (first ? "great.csb" : "great_1.csb") : (first ? "cool.csb" : "cool_1.csb");
    auto* sounds = SoundManager::getInstance();
    if (great && first) {
        sounds->playGreate();
    } else if (great) {
        sounds->playGreate_1();
    } else if (first) {
        sounds->playCool();
    } else {
        sounds->playCool_1();
    }

    auto* scene = stage::Director::getInstance()->getRunningScene();
    auto node = stage::ui::LayoutLoader::load(file);
    if (!scene || !node) return;
    scene->addChild(node, 3);
    auto timeline = stage::ui::LayoutLoader::loadTimeline(file);
    // Without a timeline no last frame would come to remove the node, so it goes at once.
    if (!timeline) {
        stage::log("praise %s has no timeline", file);
        actionEnd(node.get());
        return;
    }
    // The callback takes a plain pointer, so the timeline running on the node does not own that
    // node.
    stage::Node* shown = node.get();
    timeline->setLastFrameCallFunc([shown] { actionEnd(shown); });
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 40, false);
}

void HelloWorld::actionEnd(stage::Node* node) {
    if (node && node->getParent()) node->removeFromParent();
}
