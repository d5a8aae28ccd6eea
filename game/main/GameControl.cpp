#include "main/GameControl.h"

#include <cstdio>

#include "app/SceneFactory.h"
#include "app/SoundManager.h"
#include "board/HelloWorld.h"
#include "profile/SavedBoard.h"
#include "rewards/DayCount.h"
#include "stage/AudioEngine.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scheduler.h"
#include "stage/UserDefault.h"
#include "state/GameData.h"
#include "state/Pop.h"
#include "state/Rules.h"

namespace {

// "LeiJiDenglu" above this means the seven-day cycle is complete.
constexpr int kLastCycleDay = 6;

void replaceScene(const stage::Ptr<stage::Scene>& scene) {
    if (scene) stage::Director::getInstance()->replaceScene(scene);
}

void setTimeScale(float scale) {
    stage::Director::getInstance()->scheduler().setTimeScale(scale);
}

}  // namespace

const std::array<GameControl::ClikFn, 3> GameControl::p_fuc = {
    &GameControl::ClikGameStart,
    &GameControl::ClikStarJinDianMoshi,
    &GameControl::ClikStarDuoBaoMoshi,
};

GameControl* GameControl::getInstance() {
    // Stateless, so one instance for the whole process serves every engine a test creates.
    static GameControl instance;
    return &instance;
}

void GameControl::dispatchCliKButton(ClikTag tag, stage::Node* sender) {
    auto index = static_cast<size_t>(tag);
    if (index >= p_fuc.size()) {
        stage::log("GameControl: no button operation for ClikTag %d", static_cast<int>(tag));
        return;
    }
    (this->*p_fuc[index])(sender);
}

void GameControl::ClikGameStart(stage::Node*) {
    replaceScene(SceneFactory::createScene(SceneTag::Choose));
}

void GameControl::ClikStarJinDianMoshi(stage::Node*) {
    SoundManager::playEffectFile(SoundManager::kClickFile);
    stage::debug("tag mode");
    GameData::mode = 1;
    // A classic game started here is new: no blocks are kept from a board played before.
    GameData::isPlayToMoney = false;
    replaceScene(HelloWorld::createScene());
}

void GameControl::ClikContinueJinDian(stage::Node*) {
    if (auto saved = readSavedBoard()) continueSavedBoard(*saved);
}

void GameControl::continueSavedBoard(const SavedBoard& saved) {
    SoundManager::playEffectFile(SoundManager::kClickFile);
    stage::debug("continue mode");
    GameData::mode = 1;
    GameData::guanka = saved.guanka;
    GameData::score = saved.score;
    auto* data = GameData::getInstance();
    data->remove_allPop_ofClickPop();
    data->remove_allPop_ofAllPop();
    switch (saved.verdict) {
        case SavedBoard::Verdict::Passed:
            // The level was passed: the next one is dealt afresh.
            GameData::isPlayToMoney = false;
            replaceScene(HelloWorld::createScene());
            return;
        case SavedBoard::Verdict::Missed:
            // An empty kept board under the continue offer it was left on.
            GameData::isPlayToMoney = true;
            replaceScene(HelloWorld::createScene());
            if (auto* board = HelloWorld::getInstance()) board->reopenMissedVerdict();
            return;
        case SavedBoard::Verdict::InPlay:
            break;
    }
    for (const auto& block : saved.blocks) {
        auto pop = Pop::create(block.colour);
        pop->setTag(block.tag);
        data->add_onePop_ofAllPop(pop.get());
    }
    // The board's own set-up places the kept blocks by their tags.
    GameData::isPlayToMoney = true;
    replaceScene(HelloWorld::createScene());
    // A board saved by an older game in the middle of a removal still has its holes: let it settle,
    // which also ends a level that has no move left.
    if (auto* board = HelloWorld::getInstance()) board->down_allPop();
}

void GameControl::ClikStarDuoBaoMoshi(stage::Node*) {
    SoundManager::playEffectFile(SoundManager::kClickFile);
    stage::debug("time mode");
    GameData::mode = 2;
    GameData::isCanComplet = true;
    GameData::score = 0;
    replaceScene(HelloWorld::createScene());
}

void GameControl::PauseClikContinue(stage::Node* dialog) {
    SoundManager::playEffectFile(SoundManager::kClickFile);
    setTimeScale(1);
    GameData::isPause = false;
    if (dialog) dialog->removeFromParent(true);
}

void GameControl::PauseClikLeave(stage::Node*) {
    SoundManager::playEffectFile(SoundManager::kClickFile);
    replaceScene(SceneFactory::createScene(SceneTag::Choose));
    GameData::isPause = false;
    if (GameData::mode == 2) GameData::timeValue = rules::kTreasureSeconds;
    GameData::score = 0;
    GameData::guanka = 1;
    GameData::isPlayToMoney = false;
    stage::AudioEngine::getInstance()->pauseBackgroundMusic();
    setTimeScale(1);
}

std::string GameControl::getCurrentTime() {
    // The engine's clock: the system's local calendar, or the date a host has set.
    stage::LocalDate today = stage::Director::getInstance()->clock().localDate();
    stage::debug("year = %d", today.year);
    char text[32] = {};
    std::snprintf(text, sizeof text, "%d%02d%02d", today.year, today.month, today.day);
    stage::debug("%s", text);
    return text;
}

bool GameControl::IsFistLoadGameToday() {
    auto* store = stage::UserDefault::getInstance();
    std::string today = getCurrentTime();
    // "LastLoadDay" holds the latest day seen. Only a later one is a new day: a clock set back, a
    // time zone behind or a wrong year opens no claim and no spin, and the stored day never moves
    // back, so no day is lost either when the clock is right again.
    if (!daycount::isLater(daycount::ofText(today), daycount::ofText(store->getStringForKey("LastLoadDay"))))
        return false;
    store->setStringForKey("LastLoadDay", today);
    store->setBoolForKey("IsMarktoday", false);
    store->setIntegerForKey("DaZhuanPanUseNum", 0);
    if (store->getIntegerForKey("LeiJiDenglu") > kLastCycleDay) store->setIntegerForKey("LeiJiDenglu", 0);
    store->flush();
    return true;
}
