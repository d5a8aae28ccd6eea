/*
 * Holds the state of a game in two forms: static values such as mode, score and flags, and lists
 * of blocks, selected blocks and particles inside a single instance. Callers get copies of the
 * lists and change the real ones through the add and remove methods. A block can be in both block
 * lists, and removing it from one leaves the other untouched.
 */
#include "state/GameData.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "state/Effect.h"
#include "state/Pop.h"
#include "state/Rules.h"

// reset() repeats these starting values, so a change here has to be made there as well.
int GameData::w = 10;
int GameData::h = 10;
stage::Vec2 GameData::startPoint{0, 0};
int GameData::mode = 1;
int GameData::guanka = 1;
int GameData::score = 0;
int GameData::max_score = 0;
int GameData::timeValue = rules::kTreasureSeconds;
int GameData::money = 999;
int GameData::skillID = 0;
bool GameData::is_remove = false;
bool GameData::isDie = false;
bool GameData::isPause = false;
bool GameData::isCanComplet = true;
bool GameData::isCanBuyXianShi = true;
bool GameData::isPlayToMoney = false;
bool GameData::isOffMusic = false;
bool GameData::isOffBackgroundMusic = false;

GameData* GameData::share = nullptr;

namespace {

// Matches by pointer identity and erases one entry at most; an item that is not in the list
// changes nothing.
template <class List, class T>
void removeFirst(List& list, T* item) {
    auto it = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

GameData::GameData() = default;
GameData::~GameData() = default;

GameData* GameData::getInstance() {
    // Never destroyed: blocks held here must not be torn down after the engine at process exit.
    static GameData* const instance = std::make_unique<GameData>().release();
    // Set on each call, so share is null until getInstance has run once.
    share = instance;
    return instance;
}

void GameData::reset() {
    w = 10;
    h = 10;
    startPoint = {0, 0};
    mode = 1;
    guanka = 1;
    score = 0;
    max_score = 0;
    timeValue = rules::kTreasureSeconds;
    money = 999;
    skillID = 0;
    is_remove = false;
    isDie = false;
    isPause = false;
    isCanComplet = true;
    isCanBuyXianShi = true;
    isPlayToMoney = false;
    isOffMusic = false;
    isOffBackgroundMusic = false;
    // The instance itself survives a reset; only its lists are emptied.
    GameData* data = getInstance();
    data->allPop_.clear();
    data->clickPop_.clear();
    data->allEffect_.clear();
}

GameData::PopList GameData::get_allPop() const {
    // Returned as a copy, so a caller can loop over it while removing blocks from the real list.
    return allPop_;
}

void GameData::add_onePop_ofAllPop(Pop* pop) {
    // Null is skipped, but a block added twice is listed twice, unlike in the selection.
    if (pop) allPop_.emplace_back(pop);
}

void GameData::remove_onePop_ofAllPop(Pop* pop) {
    removeFirst(allPop_, pop);
}

void GameData::remove_allPop_ofAllPop() {
    allPop_.clear();
}

int GameData::get_allPop_size() const {
    return static_cast<int>(allPop_.size());
}

GameData::PopList GameData::get_ClickPop() const {
    return clickPop_;
}

void GameData::add_onePop_ofClickPop(Pop* pop) {
    // A block already selected is not added again, so the selection's size counts distinct blocks.
    bool selected =
        std::any_of(clickPop_.begin(), clickPop_.end(), [pop](const auto& p) { return p.get() == pop; });
    if (pop && !selected) clickPop_.emplace_back(pop);
}

void GameData::remove_onePop_ofClickPop(Pop* pop) {
    removeFirst(clickPop_, pop);
}

void GameData::remove_allPop_ofClickPop() {
    clickPop_.clear();
}

int GameData::get_ClickPop_size() const {
    return static_cast<int>(clickPop_.size());
}

GameData::EffectList GameData::getAllEffect() const {
    return allEffect_;
}

void GameData::addOneEffectToAllEffect(Effect* effect) {
    if (effect) allEffect_.emplace_back(effect);
}

void GameData::removeOneOfAllEffect(Effect* effect) {
    removeFirst(allEffect_, effect);
}

int GameData::addPoints(int total, int points) {
    // Added in a wider type so the sum cannot overflow before it is checked. A total of 2147483600
    // plus 100 points would pass the largest 32-bit int and is held at 2147483647.
    const long long sum = static_cast<long long>(total) + points;
    return sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
}
