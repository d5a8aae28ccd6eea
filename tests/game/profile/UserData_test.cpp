/*
 * Drives the stored player profile through first runs, restarts, lost or damaged keys, count
 * limits, rewards and order ids. UserData::getInstance() loads from the settings store, so a test
 * prepares the store first, loads, changes the profile through its methods, and then compares
 * memory, the GameData::money mirror and the store. relaunch() stands between what was saved and
 * what the next load finds, which is how disk contents are judged. The parameterised suites share
 * one fixture and differ in the case table that damages the store or applies a change.
 */
#include "profile/UserData.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "profile/GlobalInfo.h"
#include "profile/ProfileKeys.h"
#include "stage/NotificationCenter.h"
#include "stage/UserDefault.h"
#include "support/BoardLayerFixture.h"

namespace {

class UserDataTest : public BoardLayerTest {
  protected:
    // These tests work on settings, notifications and the profile, so the fixture is told to go
    // without a board.
    bool wantsBoard() const override { return false; }
    // Asks the director at every call instead of keeping a reference, so a call after relaunch()
    // gets the settings of that moment.
    stage::UserDefault& store() { return director_->settings(); }

    // Counts "UpdateStoneShow" posts from now on.
    void countGemPosts() {
        // The node is held in a member because it is handed on as a raw pointer and must outlive
        // this function.
        observer_ = stage::Node::create();
        director_->notifications().addObserver(observer_.get(), "UpdateStoneShow",
                                               [this](stage::Ref*) { ++gemPosts_; });
    }

    stage::Ptr<stage::Node> observer_;
    int gemPosts_ = 0;
};

// The brace lists below follow this order: gems, bombs, single recolours, board recolours. A fresh
// profile is {36, 3, 3, 3}.
struct Counts {
    int gems, bombs, singles, boards;
    // Compares all four counts, so a test that changes one of them also proves that the other
    // three stayed as they were.
    bool operator==(const Counts&) const = default;
};

Counts countsOf(const UserData& p) {
    return {p.getUserStone(), p.getBoomPropNum(), p.getChangeOneColorPropNum(), p.getChangeAllColorPropNum()};
}

// Lets a failed EXPECT_EQ print the counts by name. It sits in the namespace of Counts so that
// gtest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << "{gems " << c.gems << ", bombs " << c.bombs << ", singles " << c.singles << ", boards "
              << c.boards << "}";
}

}  // namespace

TEST_F(UserDataTest, FirstRunSeedsTheStoreWithTheStartingProfile) {
    // The mirror still holds 999 here, so the 36 checked after the load shows that getInstance()
    // is what sets it.
    EXPECT_EQ(GameData::money, 999);
    UserData* profile = UserData::getInstance();

    EXPECT_EQ(countsOf(*profile), (Counts{36, 3, 3, 3}));
    EXPECT_EQ(GameData::money, 36);
    EXPECT_EQ(profile->getPTMaxScore(), 0);
    EXPECT_EQ(store().getStringForKey("LastLoadDay"), "12345");
    const std::pair<const char*, stage::Value> seeded[] = {{"UserStone", 36},
                                                           {"BoomPropNum", 3},
                                                           {"ChangeOneColorPropNum", 3},
                                                           {"ChangeAllColorPropNum", 3},
                                                           {"LeiJiDenglu", 0},
                                                           {"LastLoadDay", "12345"},
                                                           {"IsMarktoday", false},
                                                           {"DaZhuanPanUseNum", 0},
                                                           {"IsBuyXinshou", false},
                                                           {"IsBuyShouChong", false},
                                                           {"IsBuyChaozi", false},
                                                           {"PT_MAX_score", 0}};
    // Looks into the raw map instead of using a getter: a getter could answer 0 or false for a key
    // that was not seeded and hide the gap.
    for (const auto& [key, value] : seeded) EXPECT_EQ(store().values().at(key), value) << key;
    // This key is left out of the seeding, and its getter still has to answer 0 without it.
    EXPECT_FALSE(store().hasKey("Dalibao"));
    EXPECT_EQ(profile->getDaLiBaoNum(), 0);
}

// The test itself asks for no flush between the load and the relaunch, so the seeding has to bring
// its own values to disk.
TEST_F(UserDataTest, SeededProfileIsOnDiskAfterARestart) {
    UserData::getInstance();
    relaunch();
    EXPECT_EQ(countsOf(*UserData::getInstance()), (Counts{36, 3, 3, 3}));
    EXPECT_EQ(director_->settings().getStringForKey("LastLoadDay"), "12345");
}

// With two profile keys present this is no first run: the 7 gems and the day stay, the three prop
// counts get their starting 3, and the log names what was given.
TEST_F(UserDataTest, APartialStoreKeepsItsValuesAndFillsOnlyTheMissingKeys) {
    store().setStringForKey("LastLoadDay", "20261224");
    store().setIntegerForKey("UserStone", 7);
    UserData* profile = UserData::getInstance();
    EXPECT_EQ(countsOf(*profile), (Counts{7, 3, 3, 3}));
    EXPECT_EQ(GameData::money, 7);
    EXPECT_EQ(store().getStringForKey("LastLoadDay"), "20261224");
    EXPECT_TRUE(logged("gave the missing BoomPropNum"));
}

// A store that still parses but lost keys: what it holds stays, the rest comes from the backup.
struct LostKeysCase {
    const char* name;
    // Runs on a complete, saved profile; the test flushes the result so that the next launch meets
    // the loss on disk.
    std::function<void(stage::UserDefault&)> damage;
    Counts expected;
};

void PrintTo(const LostKeysCase& c, std::ostream* os) {
    *os << c.name;
}

class LostKeysTest : public UserDataTest, public ::testing::WithParamInterface<LostKeysCase> {};

// The gems (36 + 140 = 176) and the day both differ from the starting values. A load that reseeded
// would show 36 and "12345", so 176 and "20261223" can be told apart from it.
TEST_P(LostKeysTest, TheBackupFillsWhatTheStoreLostAndNothingIsReseeded) {
    UserData* profile = UserData::getInstance();
    profile->addUserStone(140);  // 176 gems; the backup now holds the whole profile
    store().setStringForKey("LastLoadDay", "20261223");
    // Saves the intact profile with its new day. The damaged state must go out in a later save of
    // its own, so that the backup still has this one to offer.
    store().flush();
    GetParam().damage(store());
    store().flush();
    relaunch();

    EXPECT_EQ(countsOf(*UserData::getInstance()), GetParam().expected);
    EXPECT_EQ(store().getStringForKey("LastLoadDay"), "20261223");
    EXPECT_TRUE(logged("from the backup"));
    // The mended store is on disk: the next launch needs no mending.
    relaunch();
    EXPECT_EQ(countsOf(*UserData::getInstance()), GetParam().expected);
    EXPECT_FALSE(logged("profile: "));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, LostKeysTest,
    ::testing::Values(LostKeysCase{"DayKeyGone",
                                   [](stage::UserDefault& s) { s.deleteValueForKey("LastLoadDay"); },
                                   {176, 3, 3, 3}},
                      LostKeysCase{"EmptyDictionary",
                                   [](stage::UserDefault& s) {
                                       // Walks a copy of the map, since deleting from the live one
                                       // would invalidate the iterator of the loop.
                                       for (const auto& [key, value] : stage::ValueMap(s.values()))
                                           s.deleteValueForKey(key);
                                   },
                                   {176, 3, 3, 3}},
                      LostKeysCase{"GemsGone",
                                   [](stage::UserDefault& s) { s.deleteValueForKey("UserStone"); },
                                   {176, 3, 3, 3}}),
    [](const auto& test) { return std::string(test.param.name); });

// A foreign key does not make the store a damaged profile: the starting counts are seeded, the 5
// is left alone and no repair is logged.
TEST_F(UserDataTest, OnlyAStoreAndBackupWithoutAnyProfileKeyAreAFirstRun) {
    store().setIntegerForKey("SomethingElse", 5);
    store().flush();
    relaunch();
    EXPECT_EQ(countsOf(*UserData::getInstance()), (Counts{36, 3, 3, 3}));
    EXPECT_EQ(store().getIntegerForKey("SomethingElse"), 5);
    EXPECT_FALSE(logged("profile: ")) << "a first run is no repair";
}

// The adders hold the count at the ends of int instead of wrapping; below 0 stays allowed, since the
// callers check before they take.
struct LimitCase {
    const char* name;
    // All five counts begin at start, then take add and then in turn. No start is negative,
    // because a negative count in the store is taken for damage on loading.
    int start, add, then, expected;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class CountLimitTest : public UserDataTest, public ::testing::WithParamInterface<LimitCase> {};

// The start values go into the store before getInstance(), so the load picks them up. Both steps
// then run on the same instance, which shows that a count already at its end stays there.
TEST_P(CountLimitTest, EveryAdderSaturatesAndStoresWhatItHolds) {
    const LimitCase& c = GetParam();
    for (const char* key :
         {"UserStone", "BoomPropNum", "ChangeOneColorPropNum", "ChangeAllColorPropNum", "DaZhuanPanUseNum"})
        store().setIntegerForKey(key, c.start);
    store().setStringForKey("LastLoadDay", "20261224");
    UserData* profile = UserData::getInstance();
    for (int n : {c.add, c.then}) {
        profile->addUserStone(n);
        profile->addBoomPropNum(n);
        profile->addChangeOneColorPropNum(n);
        profile->addChangeAllColorPropNum(n);
        profile->addDaZhuanpanUseNum(n);
    }
    EXPECT_EQ(countsOf(*profile), (Counts{c.expected, c.expected, c.expected, c.expected}));
    EXPECT_EQ(GameData::money, c.expected);
    EXPECT_EQ(store().getIntegerForKey("UserStone"), c.expected);
    EXPECT_EQ(store().getIntegerForKey("ChangeAllColorPropNum"), c.expected);
    // The spin count is read back through the range check, which takes a negative count for damage.
    EXPECT_EQ(profile->getDaZhuanpanUseNum(), c.expected < 0 ? 0 : c.expected);
}

// JustBelowTheTop: INT_MAX - 10 + 30 would overflow, so it stops at INT_MAX, and the further 1
// changes nothing. PayingPastTheBottom mirrors it: 0 + INT_MIN is still exact, and the -1 after it
// must not wrap round to a positive count.
INSTANTIATE_TEST_SUITE_P(Ends, CountLimitTest,
                         ::testing::Values(LimitCase{"PurchaseAtTheTop", INT_MAX, 30, 0, INT_MAX},
                                           LimitCase{"JustBelowTheTop", INT_MAX - 10, 30, 1, INT_MAX},
                                           LimitCase{"TwoHugeGrants", 0, INT_MAX, INT_MAX, INT_MAX},
                                           LimitCase{"PayingEverythingLeavesZero", 10, -10, 0, 0},
                                           LimitCase{"PayingPastTheBottom", 0, INT_MIN, -1, INT_MIN}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(UserDataTest, GemAdderUpdatesMemoryMirrorStoreAndPosts) {
    UserData* profile = UserData::getInstance();
    // Counting starts after the load, so nothing posted while loading could enter the total.
    countGemPosts();
    // Each pair is the amount added and the gems held afterwards: 36 + 0 = 36, 36 - 10 = 26, 26 -
    // 26 = 0, 0 + 180 = 180. Adding 0 posts as well, hence four posts for four steps.
    const std::pair<int, int> steps[] = {{0, 36}, {-10, 26}, {-26, 0}, {180, 180}};
    for (auto [add, gems] : steps) {
        profile->addUserStone(add);
        EXPECT_EQ(profile->getUserStone(), gems) << add;
        EXPECT_EQ(GameData::money, gems) << add;
        EXPECT_EQ(store().getIntegerForKey("UserStone"), gems) << add;
    }
    EXPECT_EQ(gemPosts_, 4);
}

// Different amounts for the three props (3 + 2 = 5, 3 - 3 = 0, 3 - 4 = -1) would expose an adder
// that writes to another one's key.
TEST_F(UserDataTest, PropAddersStoreTheirOwnKeyWithoutPosting) {
    UserData* profile = UserData::getInstance();
    countGemPosts();
    profile->addBoomPropNum(2);
    profile->addChangeOneColorPropNum(-3);
    profile->addChangeAllColorPropNum(-4);
    EXPECT_EQ(countsOf(*profile), (Counts{36, 5, 0, -1}));  // no count is clamped
    EXPECT_EQ(store().getIntegerForKey("BoomPropNum"), 5);
    EXPECT_EQ(store().getIntegerForKey("ChangeOneColorPropNum"), 0);
    EXPECT_EQ(store().getIntegerForKey("ChangeAllColorPropNum"), -1);
    EXPECT_EQ(gemPosts_, 0);
}

TEST_F(UserDataTest, ScoreWheelAndValuePackKeysAreReadAndWritten) {
    UserData* profile = UserData::getInstance();
    profile->setPTMaxScore(4200);
    profile->addDaZhuanpanUseNum(1);
    profile->addDaZhuanpanUseNum(1);
    profile->setIsBuyChaozi(true);
    EXPECT_EQ(profile->getPTMaxScore(), 4200);
    EXPECT_EQ(profile->getDaZhuanpanUseNum(), 2);
    EXPECT_TRUE(profile->getIsBuyChaozi());
    // The key has a capital P that the method name lacks; a key spelled like the method would be a
    // different entry.
    EXPECT_EQ(store().getIntegerForKey("DaZhuanPanUseNum"), 2);
}

// The day counts from 0, and after holds the totals once the reward is added to the starting {36,
// 3, 3, 3}.
struct DayReward {
    int day;
    Counts after;
};

void PrintTo(const DayReward& d, std::ostream* os) {
    *os << "day " << d.day;
}

class SignInRewardTest : public UserDataTest, public ::testing::WithParamInterface<DayReward> {};

TEST_P(SignInRewardTest, GrantsTheRewardOfItsDay) {
    UserData* profile = UserData::getInstance();
    profile->AddMarRewardByDay(GetParam().day);
    EXPECT_EQ(countsOf(*profile), GetParam().after);
}

// Even days give gems: 10, 20, 50 and 100 for days 0, 2, 4 and 6, so day 6 ends at 36 + 100 = 136.
// Odd days give 2 bombs, 3 single recolours and 4 board recolours. Days 7 and -1 lie outside the
// cycle and leave the counts alone.
INSTANTIATE_TEST_SUITE_P(Days, SignInRewardTest,
                         ::testing::Values(DayReward{0, {46, 3, 3, 3}}, DayReward{1, {36, 5, 3, 3}},
                                           DayReward{2, {56, 3, 3, 3}}, DayReward{3, {36, 3, 6, 3}},
                                           DayReward{4, {86, 3, 3, 3}}, DayReward{5, {36, 3, 3, 7}},
                                           DayReward{6, {136, 3, 3, 3}}, DayReward{7, {36, 3, 3, 3}},
                                           DayReward{-1, {36, 3, 3, 3}}));

TEST_F(UserDataTest, RewardOutsideTheCycleWritesNothing) {
    UserData* profile = UserData::getInstance();
    // A copy of the whole map, so the comparison also catches a write to a key that no count
    // shows.
    const stage::ValueMap before = store().values();
    countGemPosts();
    profile->AddMarRewardByDay(7);
    profile->AddMarRewardByDay(-1);
    EXPECT_EQ(store().values(), before);
    EXPECT_EQ(gemPosts_, 0);
}

TEST_F(UserDataTest, DailyClaimGrantsThatDayAndMovesTheCycleOn) {
    UserData* profile = UserData::getInstance();
    // Set after the load, so the claim has to take its day from the store. A 3 pays day 3, which
    // lifts the single recolours from 3 to 6, and the counter moves on to 4.
    store().setIntegerForKey("LeiJiDenglu", 3);
    profile->AddMarkDay();
    EXPECT_EQ(countsOf(*profile), (Counts{36, 3, 6, 3}));
    EXPECT_EQ(profile->getAreadyMarkDay(), 4);
    EXPECT_TRUE(profile->isMarkToday());
}

// The sum of days 0 to 6 is 10 + 20 + 50 + 100 = 180 gems, 2 bombs, 3 single and 4 board
// recolours, giving {216, 5, 6, 7}. Four of these days pay gems, yet one post is allowed. The
// sign-in counter and the day's mark belong to the daily claim and stay as they were.
TEST_F(UserDataTest, SevenDayClaimGrantsTheWholeCycleAndLeavesTheCounters) {
    UserData* profile = UserData::getInstance();
    store().setIntegerForKey("LeiJiDenglu", 2);
    countGemPosts();
    profile->AddSevenDayMark();
    EXPECT_EQ(countsOf(*profile), (Counts{216, 5, 6, 7}));
    EXPECT_EQ(gemPosts_, 1) << "one claim, one write, one post";
    EXPECT_EQ(profile->getAreadyMarkDay(), 2);
    EXPECT_FALSE(profile->isMarkToday());
}

TEST_F(UserDataTest, DestoryFlushesTheStoreOnceMore) {
    UserData::getInstance();
    store().setIntegerForKey("DaZhuanPanUseNum", 5);  // written by hand, not flushed
    UserData::Destory();
    relaunch();
    EXPECT_EQ(director_->settings().getIntegerForKey("DaZhuanPanUseNum"), 5);
    // After Destory() the next getInstance() has to build a profile again.
    EXPECT_NE(UserData::getInstance(), nullptr);
}

// --- an abrupt end right after an adder returns --------------------------------------------------

struct AbruptCase {
    const char* name;
    // Runs in the forked child; the parent learns of it through the settings file alone.
    std::function<void(UserData&)> change;
    Counts counts;
    const char* key;  // a stored key checked as well (nullptr: counts only)
    stage::Value value;
};

void PrintTo(const AbruptCase& c, std::ostream* os) {
    *os << c.name;
}

class AbruptEndTest : public UserDataTest, public ::testing::WithParamInterface<AbruptCase> {};

// SIGKILL lets no destructor, exit handler or later flush run, so whatever an adder left for
// afterwards is lost. The child's memory is its own copy, which leaves the saved file as the one
// way for the change to reach the parent.
TEST_P(AbruptEndTest, ChangeSurvivesAKillRightAfterTheAdderReturns) {
    // Loading before the fork puts the starting profile on disk, so the child makes a change to a
    // known state and not to a first run.
    UserData::getInstance();
    // The fork copies only this thread; with the settings writer idle, no lock it holds is copied held.
    director_->settings().waitForSyncs();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GetParam().change(*UserData::getInstance());
        kill(getpid(), SIGKILL);
        // If the signal could not be sent, this ends the child at once and keeps it from running
        // on into the parent's remaining tests.
        _exit(1);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An ordinary exit or a crash of the child would prove nothing about the kill, so the test
    // stops unless SIGKILL ended it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The parent still holds the profile from before the fork and has to drop it to see what the
    // child saved.
    relaunch();
    UserData* profile = UserData::getInstance();
    EXPECT_EQ(countsOf(*profile), GetParam().counts);
    EXPECT_EQ(GameData::money, GetParam().counts.gems);
    if (GetParam().key) {
        EXPECT_EQ(director_->settings().values().at(GetParam().key), GetParam().value);
    }
}

// The counts are the starting ones plus one change, for example 36 - 30 = 6 gems. DailyClaim pays
// day 0, so 36 + 10 = 46, and also checks the day's mark. Where the key is nullptr the value is
// not looked at.
INSTANTIATE_TEST_SUITE_P(
    Adders, AbruptEndTest,
    ::testing::Values(
        AbruptCase{"Gems", [](UserData& p) { p.addUserStone(-30); }, {6, 3, 3, 3}, "UserStone", 6},
        AbruptCase{"Bombs", [](UserData& p) { p.addBoomPropNum(-1); }, {36, 2, 3, 3}, "BoomPropNum", 2},
        AbruptCase{"SingleRecolours",
                   [](UserData& p) { p.addChangeOneColorPropNum(4); },
                   {36, 3, 7, 3},
                   nullptr,
                   {}},
        AbruptCase{
            "BoardRecolours", [](UserData& p) { p.addChangeAllColorPropNum(2); }, {36, 3, 3, 5}, nullptr, {}},
        AbruptCase{
            "BestScore", [](UserData& p) { p.setPTMaxScore(777); }, {36, 3, 3, 3}, "PT_MAX_score", 777},
        AbruptCase{"DailyClaim", [](UserData& p) { p.AddMarkDay(); }, {46, 3, 3, 3}, "IsMarktoday", true},
        AbruptCase{"SevenDayClaim", [](UserData& p) { p.AddSevenDayMark(); }, {216, 5, 6, 7}, nullptr, {}},
        AbruptCase{
            "WheelSpin", [](UserData& p) { p.addDaZhuanpanUseNum(1); }, {36, 3, 3, 3}, "DaZhuanPanUseNum", 1},
        AbruptCase{
            "ValuePack", [](UserData& p) { p.setIsBuyChaozi(true); }, {36, 3, 3, 3}, "IsBuyChaozi", true}),
    [](const auto& test) { return std::string(test.param.name); });

// --- damaged stores ------------------------------------------------------------------------------

struct DamagedCase {
    const char* name;
    std::function<void(stage::UserDefault&)> damage;
    // Turns a count or a flag into an int, so that one table serves both.
    std::function<int(UserData&)> read;
    // The value with the backup at hand. Without a backup the second test expects 0 for every row.
    int expected;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedStoreTest : public UserDataTest, public ::testing::WithParamInterface<DamagedCase> {};

// The load has saved a sound profile before the damage is flushed, so the backup can supply the
// value: gems stored as "lots" come back as 36.
TEST_P(DamagedStoreTest, DamagedValueTakesTheBackupsValueWithALogLine) {
    UserData::getInstance();
    GetParam().damage(director_->settings());
    director_->settings().flush();
    relaunch();

    UserData* profile = UserData::getInstance();
    EXPECT_EQ(GetParam().read(*profile), GetParam().expected);
    EXPECT_TRUE(logged("from the backup"));
    // One bad value must not make the store count as a first run or cost it its other keys.
    EXPECT_EQ(director_->settings().getStringForKey("LastLoadDay"), "12345");
}

TEST_P(DamagedStoreTest, WithoutABackupADamagedValueReadsZeroWithALogLine) {
    UserData::getInstance();
    GetParam().damage(director_->settings());
    director_->settings().flush();
    director_->settings().waitForSyncs();  // the backup is made when the save reaches the file
    std::filesystem::remove(director_->settings().backupPath());
    relaunch();

    UserData* profile = UserData::getInstance();
    // A damaged key is not a missing one: it reads 0, where a missing gem count would get its
    // starting 36.
    EXPECT_EQ(GetParam().read(*profile), 0);
    EXPECT_TRUE(logged("profile: "));
    // The rest of the profile is still there and the game goes on using it.
    EXPECT_EQ(director_->settings().getStringForKey("LastLoadDay"), "12345");
    profile->addUserStone(1);
    // Compares store and memory instead of a fixed number, because the sum depends on the case: 0
    // + 1 where the gems were damaged, 36 + 1 elsewhere.
    EXPECT_EQ(director_->settings().getIntegerForKey("UserStone"), profile->getUserStone());
}

// Damage means a wrong type (text or a flag for a count, a number for a flag) or a value out of
// range (-4 bombs, day 12). The last three rows expect 0 with and without a backup, so for them
// the log line is what shows where the value came from.
INSTANTIATE_TEST_SUITE_P(
    Keys, DamagedStoreTest,
    ::testing::Values(
        DamagedCase{"GemsAsText", [](stage::UserDefault& s) { s.setStringForKey("UserStone", "lots"); },
                    [](UserData& p) { return p.getUserStone(); }, 36},
        DamagedCase{"NegativeBombs", [](stage::UserDefault& s) { s.setIntegerForKey("BoomPropNum", -4); },
                    [](UserData& p) { return p.getBoomPropNum(); }, 3},
        DamagedCase{"PropCountAsFlag",
                    [](stage::UserDefault& s) { s.setBoolForKey("ChangeAllColorPropNum", true); },
                    [](UserData& p) { return p.getChangeAllColorPropNum(); }, 3},
        DamagedCase{"SignInDayBeyondTheCycle",
                    [](stage::UserDefault& s) { s.setIntegerForKey("LeiJiDenglu", 12); },
                    [](UserData& p) { return p.getAreadyMarkDay(); }, 0},
        DamagedCase{"FlagAsNumber", [](stage::UserDefault& s) { s.setIntegerForKey("IsBuyChaozi", 1); },
                    [](UserData& p) { return p.getIsBuyChaozi() ? 1 : 0; }, 0},
        DamagedCase{"BestScoreAsText",
                    [](stage::UserDefault& s) { s.setStringForKey("PT_MAX_score", "9e9"); },
                    [](UserData& p) { return p.getPTMaxScore(); }, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UserDataTest, DamagedDayKeyDoesNotWipeTheProfile) {
    UserData::getInstance()->addUserStone(100);
    // A number under a key that holds text. The 136 gems (36 + 100) have to survive, and the day
    // comes back as the text saved before.
    store().setIntegerForKey("LastLoadDay", 20261224);
    store().flush();
    relaunch();
    EXPECT_EQ(UserData::getInstance()->getUserStone(), 136);
    EXPECT_EQ(director_->settings().getStringForKey("LastLoadDay"), "12345");
}

// A store that cannot be saved is said once, until a save goes through again.
TEST_F(UserDataTest, ASaveThatFailsIsSaidOnceUntilOneGoesThroughAgain) {
    UserData* profile = UserData::getInstance();
    auto said = [] {
        int n = 0;
        for (const auto& line : stage::Log::lines())
            n += line.find("profile: the settings store could not be written") != std::string::npos;
        return n;
    };
    // This one value already fills the size limit, so together with the other keys the store is
    // too large and its save fails.
    const std::string tooLarge(stage::UserDefault::kMaxBytes, 'x');
    store().setStringForKey("huge", tooLarge);
    // Three adders, three failed saves, one line in the log.
    for (int i = 0; i < 3; ++i) profile->addUserStone(1);
    EXPECT_EQ(said(), 1);
    store().deleteValueForKey("huge");
    // With the large value gone this adder's save succeeds, which arms the message again. The next
    // two failures add one line, so the total is 2.
    profile->addBoomPropNum(1);
    EXPECT_FALSE(store().hasUnsavedChanges());
    store().setStringForKey("huge", tooLarge);
    profile->addUserStone(1);
    profile->addUserStone(1);
    EXPECT_EQ(said(), 2);
}

// The list is copied on the way in and on the way out: neither the 9 appended to the source nor
// the 100 written into the result reaches the stored {3, 1, 4}.
TEST_F(UserDataTest, GlobalInfoListStartsEmptyAndHandsOutCopies) {
    GlobalInfo* info = GlobalInfo::getInstance();
    EXPECT_TRUE(info->get_gizilist().empty());
    std::vector<int32_t> cells = {3, 1, 4};
    info->set_gizilist(cells);
    cells.push_back(9);
    std::vector<int32_t> copy = info->get_gizilist();
    copy[0] = 100;
    EXPECT_EQ(info->get_gizilist(), (std::vector<int32_t>{3, 1, 4}));
    EXPECT_EQ(info, GlobalInfo::getInstance());
}

TEST_F(UserDataTest, ATransactionReachesTheDiskInOneWriteWhenTheOutermostEnds) {
    UserData* profile = UserData::getInstance();
    countGemPosts();
    // Opens a second UserDefault on the same path, so it reads what the file holds and not what
    // the live store has in memory.
    const auto onDisk = [this] { return stage::UserDefault(store().path()).getIntegerForKey("UserStone"); };
    {
        UserData::Transaction outer;
        profile->addUserStone(10);
        {
            // The end of the inner transaction must not write: the file still says 36 gems while
            // memory says 36 + 10 = 46.
            UserData::Transaction inner;
            profile->addBoomPropNum(2);
            profile->setFlag("IsBuyChaozi", true);
        }
        EXPECT_EQ(onDisk(), 36) << "nothing is written before the outermost ends";
        EXPECT_EQ(gemPosts_, 0);
        EXPECT_EQ(profile->getUserStone(), 46) << "while memory has it";
    }
    stage::UserDefault disk(store().path());
    EXPECT_EQ(disk.getIntegerForKey("UserStone"), 46);
    EXPECT_EQ(disk.getIntegerForKey("BoomPropNum"), 5);
    EXPECT_TRUE(disk.getBoolForKey("IsBuyChaozi"));
    // The post waits for the outermost end as the write does, and comes once for the whole
    // transaction.
    EXPECT_EQ(gemPosts_, 1);
    profile->addUserStone(1);
    EXPECT_EQ(onDisk(), 47) << "an adder alone writes at once";
}

// The next id is one above the larger of the last id and the floor: 1, 2, then 7 + 1 = 8. Noting
// 20 raises the last id, noting 3 does not lower it, so 21 follows. The last id is read from disk,
// since one kept in memory would be handed out again after a restart.
TEST_F(UserDataTest, OrderIdsAreNeverHandedOutTwice) {
    UserData* profile = UserData::getInstance();
    EXPECT_EQ(profile->takeOrderId(0), 1);
    EXPECT_EQ(profile->takeOrderId(0), 2);
    EXPECT_EQ(profile->takeOrderId(7), 8) << "above the floor";
    profile->noteOrderIdUsed(20);
    profile->noteOrderIdUsed(3);
    EXPECT_EQ(profile->takeOrderId(0), 21);
    EXPECT_EQ(stage::UserDefault(store().path()).getIntegerForKey("LastOrderId"), 21);
}

// Of 40 recorded orders the latest 32 stay, ids 9 to 40. Recording "40" again must not take a
// second place, or "9" would drop out. Ids are compared whole: "4" is gone although "14" and "40"
// contain it.
TEST_F(UserDataTest, TheGrantedOrdersKeepTheLatestOnes) {
    UserData* profile = UserData::getInstance();
    for (int id = 1; id <= 40; ++id) profile->recordGrantedOrder(std::to_string(id));
    profile->recordGrantedOrder("40");
    EXPECT_FALSE(profile->isOrderGranted("8"));
    EXPECT_TRUE(profile->isOrderGranted("9"));
    EXPECT_TRUE(profile->isOrderGranted("40"));
    EXPECT_FALSE(profile->isOrderGranted("4"));
}
