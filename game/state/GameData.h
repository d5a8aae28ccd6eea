#pragma once
// The state of a game in progress: class-wide fields every screen reads and writes, and one instance
// holding the blocks on the board, the current selection and the live burst particles.

#include <vector>

#include "stage/Ref.h"
#include "stage/Types.h"

class Pop;
class Effect;

class GameData {
  public:
    using PopList = std::vector<stage::Ptr<Pop>>;
    using EffectList = std::vector<stage::Ptr<Effect>>;

    // The board's shape: rows 1..x from the bottom, columns 1..y from the left; every board and the
    // sizes of the board's cell tables.
    static constexpr int x = 10;
    static constexpr int y = 10;
    // Block size from the block image; the pitch is w + 1 by h + 1.
    static int w;
    static int h;
    // Board origin: block (r, c) stands at startPoint + (c·(w + 1), r·(h + 1)).
    static stage::Vec2 startPoint;
    // 1 classic, 2 treasure.
    static int mode;
    static int guanka;
    static int score;
    static int max_score;
    static int timeValue;
    // Mirror of the profile's gem balance.
    static int money;
    // Armed prop: 0 none, else the id of a row of the prop table (profile/PropTable.h).
    static int skillID;
    static bool is_remove;
    static bool isDie;
    static bool isPause;
    static bool isCanComplet;
    static bool isCanBuyXianShi;
    static bool isPlayToMoney;
    static bool isOffMusic;
    static bool isOffBackgroundMusic;

    // The one instance; null until the first getInstance().
    static GameData* share;

    // Returns total with points added, held at the top of an int instead of wrapping.
    static int addPoints(int total, int points);

    // Returns the instance, creating it on first use; it is never destroyed.
    static GameData* getInstance();
    // Restores every class-wide field's initial value and empties the three lists (tests).
    static void reset();

    // Returns a copy of the block list that holds its own references.
    PopList get_allPop() const;
    // Appends a block (a block added twice is listed twice).
    void add_onePop_ofAllPop(Pop* pop);
    // Removes the first occurrence of the block, if present.
    void remove_onePop_ofAllPop(Pop* pop);
    // Empties the block list.
    void remove_allPop_ofAllPop();
    int get_allPop_size() const;

    // Returns a copy of the selection, in selection order.
    PopList get_ClickPop() const;
    // Appends a block unless it is already selected.
    void add_onePop_ofClickPop(Pop* pop);
    // Removes the first occurrence of the block, if present.
    void remove_onePop_ofClickPop(Pop* pop);
    // Empties the selection.
    void remove_allPop_ofClickPop();
    int get_ClickPop_size() const;

    // Returns a copy of the particle list.
    EffectList getAllEffect() const;
    // Appends a particle.
    void addOneEffectToAllEffect(Effect* effect);
    // Removes the first occurrence of the particle, if present.
    void removeOneOfAllEffect(Effect* effect);

    // Use getInstance(); public only so the instance can be made without a raw new.
    GameData();
    ~GameData();

  private:
    PopList allPop_;
    PopList clickPop_;
    EffectList allEffect_;
};
