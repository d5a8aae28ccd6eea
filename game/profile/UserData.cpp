#include "profile/UserData.h"

#include <climits>
#include <cstdint>

#include "board/GameData.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileRecovery.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/UserDefault.h"

namespace {

// The claimed-days count runs 0 to 7: seven cycle days, 0 to 6, each claimed once.
constexpr int kCycleDays = 7;

stage::UserDefault& store() {
    return *stage::UserDefault::getInstance();
}

void flush() {
    if (!store().flush()) stage::log("profile: the settings store could not be written");
}

// count + n, held at the ends of int instead of wrapping: a balance near the top keeps the top.
int saturatingAdd(int count, int n) {
    const std::int64_t sum = std::int64_t{count} + n;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace

std::unique_ptr<UserData>& UserData::instance() {
    static std::unique_ptr<UserData> profile;
    return profile;
}

UserData* UserData::getInstance() {
    std::unique_ptr<UserData>& profile = instance();
    if (!profile) profile = std::make_unique<UserData>(Key{});
    return profile.get();
}

void UserData::Destory() {
    instance().reset();
}

void UserData::reset() {
    std::unique_ptr<UserData>& profile = instance();
    if (profile) profile->flushOnDestroy_ = false;
    profile.reset();
}

UserData::UserData(Key) {
    // Only a store and backup without any profile key are a first run; anything else is mended.
    recoverProfile(store());
    userStone_ = readProfileInteger(ProfileKey::UserStone);
    boomPropNum_ = readProfileInteger(ProfileKey::BoomPropNum);
    changeOneColorPropNum_ = readProfileInteger(ProfileKey::ChangeOneColorPropNum);
    changeAllColorPropNum_ = readProfileInteger(ProfileKey::ChangeAllColorPropNum);
    GameData::money = userStone_;
}

UserData::~UserData() {
    // At process exit the engine may already be gone; then there is nothing left to flush.
    if (flushOnDestroy_ && stage::UserDefault::getInstance()) flush();
}

void UserData::initData() {
    seedFirstRun(store());
}

void UserData::addCount(int& count, const char* key, int n) {
    count = saturatingAdd(count, n);
    store().setIntegerForKey(key, count);
    flush();
}

void UserData::addUserStone(int n) {
    userStone_ = saturatingAdd(userStone_, n);
    GameData::money = userStone_;
    store().setIntegerForKey(ProfileKey::UserStone, userStone_);
    flush();
    stage::NotificationCenter::getInstance()->postNotification("UpdateStoneShow");
}

void UserData::addBoomPropNum(int n) {
    addCount(boomPropNum_, ProfileKey::BoomPropNum, n);
}

void UserData::addChangeOneColorPropNum(int n) {
    addCount(changeOneColorPropNum_, ProfileKey::ChangeOneColorPropNum, n);
}

void UserData::addChangeAllColorPropNum(int n) {
    addCount(changeAllColorPropNum_, ProfileKey::ChangeAllColorPropNum, n);
}

int UserData::getPTMaxScore() const {
    return readProfileInteger(ProfileKey::PT_MAX_score);
}

void UserData::setPTMaxScore(int v) {
    store().setIntegerForKey(ProfileKey::PT_MAX_score, v);
    flush();
}

void UserData::AddMarkDay() {
    const int day = getAreadyMarkDay();
    AddMarRewardByDay(day);
    store().setIntegerForKey(ProfileKey::LeiJiDenglu, day + 1);
    store().setBoolForKey(ProfileKey::IsMarktoday, true);
    flush();
}

void UserData::AddMarRewardByDay(int day) {
    switch (day) {
        case 0:
            addUserStone(10);
            break;
        case 1:
            addBoomPropNum(2);
            break;
        case 2:
            addUserStone(20);
            break;
        case 3:
            addChangeOneColorPropNum(3);
            break;
        case 4:
            addUserStone(50);
            break;
        case 5:
            addChangeAllColorPropNum(4);
            break;
        case 6:
            addUserStone(100);
            break;
        default:
            break;
    }
}

void UserData::AddSevenDayMark() {
    for (int day = 0; day < kCycleDays; ++day) AddMarRewardByDay(day);
}

int UserData::getAreadyMarkDay() const {
    return readProfileInteger(ProfileKey::LeiJiDenglu, 0, kCycleDays);
}

bool UserData::isMarkToday() const {
    return readProfileBool(ProfileKey::IsMarktoday);
}

int UserData::getDaZhuanpanUseNum() const {
    return readProfileInteger(ProfileKey::DaZhuanPanUseNum);
}

void UserData::addDaZhuanpanUseNum(int n) {
    store().setIntegerForKey(ProfileKey::DaZhuanPanUseNum, saturatingAdd(getDaZhuanpanUseNum(), n));
    flush();
}

int UserData::getDaLiBaoNum() const {
    return readProfileInteger(ProfileKey::Dalibao);
}

bool UserData::getIsBuyChaozi() const {
    return readProfileBool(ProfileKey::IsBuyChaozi);
}

void UserData::setIsBuyChaozi(bool b) {
    store().setBoolForKey(ProfileKey::IsBuyChaozi, b);
    flush();
}
