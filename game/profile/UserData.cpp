/*
 * Holds the player's profile as one shared object in front of the settings store. A change sets
 * its value in the store first and then goes through changed(), which flushes at once or, inside a
 * transaction, only leaves a mark; gem changes are announced through gemsChanged() in the same
 * way. When the outermost transaction ends, the marks become one flush followed by one
 * notification. Gems and props are also held in memory and must be changed through the adders
 * here, while the other values are read from the store at each call.
 */
#include "profile/UserData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "profile/ProfileKeys.h"
#include "profile/ProfileRecovery.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/UserDefault.h"
#include "state/GameData.h"

namespace {

// The claimed-days count runs 0 to 7: seven cycle days, 0 to 6, each claimed once.
constexpr int kCycleDays = 7;

// The granted orders remembered; the payment library hands out again only the few it was not told of.
constexpr std::size_t kGrantedOrdersKept = 32;

// Empty pieces are dropped: "a,,b" gives a and b, and a text without any entry gives an empty
// list.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// Dereferences without a test, so the engine has to be up; the destructor, which may run later
// than that, tests for itself first.
stage::UserDefault& store() {
    return *stage::UserDefault::getInstance();
}

bool flush() {
    // The store retries on its own and says why; this line marks the first save lost after a good one.
    const bool failedBefore = store().hasUnsavedChanges();
    if (store().flush()) return true;
    if (!failedBefore) stage::log("profile: the settings store could not be written");
    return false;
}

void postGemsChanged() {
    auto* director = stage::Director::getInstance();
    if (!director) return;
    if (director->isMainThread()) {
        director->notifications().postNotification("UpdateStoneShow");
        return;
    }
    // Observers are nodes of the main thread; they hear of it at the next frame.
    director->runOnMainThread([] {
        // Looked up when the queued call runs rather than captured, since the centre may be gone
        // by then.
        if (auto* notifications = stage::NotificationCenter::getInstance())
            notifications->postNotification("UpdateStoneShow");
    });
}

// count + n, held at the ends of int instead of wrapping: a balance near the top keeps the top.
int saturatingAdd(int count, int n) {
    // Summed in 64 bits because overflow of an int is undefined: 2147483000 + 1000 gives
    // 2147484000 here and is then held at 2147483647.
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

// After Destory() or reset() the next call builds a new profile from the store, so a pointer kept
// from before must not be used.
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
    // Cleared before the object is freed, because its destructor would otherwise flush the store.
    if (profile) profile->flushOnDestroy_ = false;
    profile.reset();
}

// The shared pointer is still empty while this runs, so nothing called from here may use
// getInstance(): it would start building another profile.
UserData::UserData(Key) {
    // Only a store and backup without any profile key are a first run; anything else is mended.
    recoverProfile(store());
    // Read only after the recovery, so that memory starts from the mended or seeded values.
    userStone_ = readProfileInteger(ProfileKey::UserStone);
    for (int i = 0; i < kPropCount; ++i) propNums_[i] = readProfileInteger(kPropTable[i].counterKey);
    GameData::money = userStone_;
}

UserData::~UserData() {
    // At process exit the engine may already be gone; then there is nothing left to flush.
    if (flushOnDestroy_ && stage::UserDefault::getInstance()) flush();
}

void UserData::initData() {
    seedFirstRun(store());
}

// The depth is counted in the profile, so transactions opened in nested calls join the outer one.
// The profile must not be dropped while one is open, or the count goes down on a new object.
UserData::Transaction::Transaction() {
    ++UserData::getInstance()->depth_;
}

// The result is lost here; a caller who must know whether the write succeeded calls commit()
// itself.
UserData::Transaction::~Transaction() {
    commit();
}

bool UserData::Transaction::commit() {
    // Keeps the destructor from counting down a second time after an explicit commit().
    if (!open_) return true;
    open_ = false;
    UserData& profile = *UserData::getInstance();
    // An inner transaction reports true before anything is written; only the outermost one learns
    // how the flush went.
    if (--profile.depth_ > 0) return true;
    return profile.commitOutermost();
}

bool UserData::commitOutermost() {
    bool written = true;
    // Each mark is cleared before its action, so that a transaction opened by an observer of the
    // notification sets marks of its own. The notification goes out even after a failed flush, as
    // the counts in memory have changed all the same.
    if (std::exchange(dirty_, false)) written = flush();
    if (std::exchange(gemsDirty_, false)) postGemsChanged();
    return written;
}

// Call it after the value is set in the store: outside a transaction it flushes right away.
void UserData::changed() {
    if (depth_ > 0) {
        dirty_ = true;
        return;
    }
    flush();
}

void UserData::gemsChanged() {
    if (depth_ > 0) {
        gemsDirty_ = true;
        return;
    }
    postGemsChanged();
}

// count is the member itself, so memory and store receive the same number. Nothing stops it at 0;
// a caller that takes away has to check the holding first.
void UserData::addCount(int& count, const char* key, int n) {
    count = saturatingAdd(count, n);
    store().setIntegerForKey(key, count);
    changed();
}

// The mirror and the store are up to date before the notification goes out, so an observer reads
// the new balance from either.
void UserData::addUserStone(int n) {
    userStone_ = saturatingAdd(userStone_, n);
    GameData::money = userStone_;
    store().setIntegerForKey(ProfileKey::UserStone, userStone_);
    changed();
    gemsChanged();
}

int UserData::getPropNum(int id) const {
    const int i = propIndex(id);
    return i < 0 ? 0 : propNums_[i];
}

void UserData::addPropNum(int id, int n) {
    const int i = propIndex(id);
    if (i >= 0) addCount(propNums_[i], kPropTable[i].counterKey, n);
}

int UserData::getPTMaxScore() const {
    return readProfileInteger(ProfileKey::PT_MAX_score);
}

void UserData::setPTMaxScore(int v) {
    store().setIntegerForKey(ProfileKey::PT_MAX_score, v);
    changed();
}

void UserData::AddMarkDay() {
    // The reward and the day's marks go together: a kill never leaves one without the other.
    Transaction claim;
    // Read before the count moves on: with 2 days claimed, day is 2, the grant is 20 gems and the
    // stored count becomes 3. Today's mark is not tested here, so ask isMarkToday() first.
    const int day = getAreadyMarkDay();
    AddMarRewardByDay(day);
    store().setIntegerForKey(ProfileKey::LeiJiDenglu, day + 1);
    store().setBoolForKey(ProfileKey::IsMarktoday, true);
    changed();
}

// Each grant flushes by itself unless a transaction is open, which is why AddMarkDay() and
// AddSevenDayMark() open one.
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
    // Turns seven flushes into one, and the four gem grants, 180 gems together, into one
    // notification.
    Transaction all;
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
    changed();
}

int UserData::getDaLiBaoNum() const {
    return readProfileInteger(ProfileKey::Dalibao);
}

bool UserData::getIsBuyChaozi() const {
    return readProfileBool(ProfileKey::IsBuyChaozi);
}

void UserData::setIsBuyChaozi(bool b) {
    setFlag(ProfileKey::IsBuyChaozi, b);
}

void UserData::setFlag(const char* key, bool value) {
    store().setBoolForKey(key, value);
    changed();
}

int UserData::takeOrderId(int floor) {
    // A stored id of 41 and a floor of 100 give 101. It is stored before it is returned, so the
    // next call starts above it.
    const int id = saturatingAdd(std::max(readProfileInteger(ProfileKey::LastOrderId), floor), 1);
    store().setIntegerForKey(ProfileKey::LastOrderId, id);
    changed();
    return id;
}

void UserData::noteOrderIdUsed(int id) {
    // The stored id may only rise; lowering it would let takeOrderId() hand out used ids again.
    if (id <= readProfileInteger(ProfileKey::LastOrderId)) return;
    store().setIntegerForKey(ProfileKey::LastOrderId, id);
    changed();
}

// The list is one text joined by commas, so a reference must not contain a comma: it would be read
// back as two orders.
void UserData::recordGrantedOrder(const std::string& reference) {
    std::vector<std::string> granted = splitList(readProfileString(ProfileKey::GrantedOrders));
    // A known reference keeps its place, so repeating it pushes no older one out.
    if (std::find(granted.begin(), granted.end(), reference) != granted.end()) return;
    granted.push_back(reference);
    // New references go to the end, so the oldest stand in front: with 33 entries the first one is
    // dropped.
    if (granted.size() > kGrantedOrdersKept)
        granted.erase(granted.begin(), granted.end() - static_cast<std::ptrdiff_t>(kGrantedOrdersKept));
    std::string text;
    for (const auto& id : granted) text += (text.empty() ? "" : ",") + id;
    store().setStringForKey(ProfileKey::GrantedOrders, text);
    changed();
}

bool UserData::isOrderGranted(const std::string& reference) const {
    const std::vector<std::string> granted = splitList(readProfileString(ProfileKey::GrantedOrders));
    return std::find(granted.begin(), granted.end(), reference) != granted.end();
}
