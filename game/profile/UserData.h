#pragma once
// The player profile in the settings store: gems, props, best score, sign-in and wheel counters.
// The gem and prop counts are kept in memory. A change made alone is stored and flushed before it
// returns; the changes of one operation (a purchase's goods and its flag, a claim and its marks) are
// made inside a Transaction and reach the store in one flush, so that a kill keeps all or none.
// The adders hold a count at the ends of int rather than letting it wrap.

#include <array>
#include <memory>
#include <string>

#include "profile/PropTable.h"

class UserData {
  public:
    // Returns the profile, creating it on first use (seeding the store on the very first run).
    static UserData* getInstance();
    // Flushes the store once more and frees the profile (application teardown).
    static void Destory();
    // Drops the profile without touching the store (tests that swap the engine).
    static void reset();

    // Seeds the store with the first-run values and flushes once.
    void initData();

    // Groups the changes made while it lives into one flush, made when the outermost one ends (or
    // at commit). Transactions nest; only the outermost flushes. "UpdateStoneShow" is posted once, after
    // the flush, when the gems changed (on the main thread; from another thread it is queued there).
    class Transaction {
      public:
        Transaction();
        // Commits, unless commit() has run.
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Ends the transaction now; true when the store was written (or had nothing to write) or an
        // outer transaction will write it.
        bool commit();

      private:
        bool open_ = true;
    };

    int getUserStone() const { return userStone_; }
    // Adds n gems (negative pays), stores, flushes, updates the gem mirror and posts "UpdateStoneShow".
    void addUserStone(int n);
    // Returns how many of a prop (profile/PropTable.h) the player holds; 0 for an id that names none.
    int getPropNum(int id) const;
    // Adds n of a prop, stores and flushes; an id that names no prop changes nothing.
    void addPropNum(int id, int n);
    int getBoomPropNum() const { return getPropNum(prop::Bomb); }
    int getChangeOneColorPropNum() const { return getPropNum(prop::OneColour); }
    int getChangeAllColorPropNum() const { return getPropNum(prop::AllColour); }
    void addBoomPropNum(int n) { addPropNum(prop::Bomb, n); }
    void addChangeOneColorPropNum(int n) { addPropNum(prop::OneColour, n); }
    void addChangeAllColorPropNum(int n) { addPropNum(prop::AllColour, n); }

    // Returns the best classic score.
    int getPTMaxScore() const;
    // Stores the best classic score and flushes; the caller decides whether it is better.
    void setPTMaxScore(int v);

    // Claims today's sign-in reward and moves the cycle on by one day.
    void AddMarkDay();
    // Grants the reward of cycle day 0 to 6; any other day grants nothing.
    void AddMarRewardByDay(int day);
    // Grants the rewards of all seven days, leaving the sign-in counters as they are.
    void AddSevenDayMark();
    // Returns the sign-in days claimed in the current cycle (0 to 7).
    int getAreadyMarkDay() const;
    // Tells whether today's sign-in reward has been claimed.
    bool isMarkToday() const;

    // Returns the lucky-wheel spins used today.
    int getDaZhuanpanUseNum() const;
    // Adds n spins used today, stores and flushes.
    void addDaZhuanpanUseNum(int n);
    // Returns the big-pack count.
    int getDaLiBaoNum() const;
    // Tells whether the value pack has been bought.
    bool getIsBuyChaozi() const;
    // Stores whether the value pack has been bought and flushes.
    void setIsBuyChaozi(bool b);
    // Stores a boolean profile key (a pack's bought flag) and flushes.
    void setFlag(const char* key, bool value);

    // Returns a purchase order id above every id used before, in this launch or any earlier one
    // (above floor too), and stores it.
    int takeOrderId(int floor);
    // Notes that order id is in use elsewhere (a purchase the library kept), so it is never handed out.
    void noteOrderIdUsed(int id);
    // Records that the goods of order reference are granted; the latest few are kept.
    void recordGrantedOrder(const std::string& reference);
    // Tells whether the goods of order reference have been granted.
    bool isOrderGranted(const std::string& reference) const;

    // Use getInstance(); the key keeps the constructor to this class.
    struct Key {
        explicit Key() = default;
    };
    explicit UserData(Key);
    ~UserData();
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

  private:
    static std::unique_ptr<UserData>& instance();
    void addCount(int& count, const char* key, int n);
    // Flushes now, or at the end of the open transaction.
    void changed();
    // Posts "UpdateStoneShow" now, or at the end of the open transaction.
    void gemsChanged();
    bool commitOutermost();

    int depth_ = 0;  // open transactions
    bool dirty_ = false;
    bool gemsDirty_ = false;

    int userStone_ = 0;
    std::array<int, kPropCount> propNums_{};
    bool flushOnDestroy_ = true;
};
