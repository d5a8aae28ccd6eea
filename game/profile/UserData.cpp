#include "profile/UserData.h"

#include "board/GameData.h"
#include "profile/ProfileKeys.h"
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
    // Only a store without the day key is a first run: a damaged day key must not wipe the profile.
    if (!hasProfileKey(ProfileKey::LastLoadDay)) initData();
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
    stage::UserDefault& s = store();
    s.setIntegerForKey(ProfileKey::UserStone, 36);
    s.setIntegerForKey(ProfileKey::BoomPropNum, 3);
    s.setIntegerForKey(ProfileKey::ChangeOneColorPropNum, 3);
    s.setIntegerForKey(ProfileKey::ChangeAllColorPropNum, 3);
    s.setIntegerForKey(ProfileKey::LeiJiDenglu, 0);
    s.setStringForKey(ProfileKey::LastLoadDay, "12345");
    s.setBoolForKey(ProfileKey::IsMarktoday, false);
    s.setIntegerForKey(ProfileKey::DaZhuanPanUseNum, 0);
    s.setBoolForKey(ProfileKey::IsBuyXinshou, false);
    s.setBoolForKey(ProfileKey::IsBuyShouChong, false);
    s.setBoolForKey(ProfileKey::IsBuyChaozi, false);
    s.setIntegerForKey(ProfileKey::PT_MAX_score, 0);
    flush();
}

void UserData::addCount(int& count, const char* key, int n) {
    count += n;
    store().setIntegerForKey(key, count);
    flush();
}

void UserData::addUserStone(int n) {
    userStone_ += n;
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
    store().setIntegerForKey(ProfileKey::DaZhuanPanUseNum, getDaZhuanpanUseNum() + n);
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
