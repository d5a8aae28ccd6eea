#pragma once
// The board layer: the grid of blocks, the head-up panels, the prop bar, the level banner and the
// periodic steps that remove, score, collapse and end a level.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "profile/SavedBoard.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "state/BoardTags.h"

class Pop;

class HelloWorld : public stage::Layer {
  public:
    // Makes a board scene: a BaseScene holding a freshly set-up board layer.
    static stage::Ptr<stage::Scene> createScene();
    // Makes a board layer and sets it up; null when the set-up fails.
    static stage::Ptr<HelloWorld> create();
    // Returns the board layer set up last (null once it is gone).
    static HelloWorld* getInstance();
    // Forgets the state that boards carry over from one to the next (part of resetProcessState).
    static void resetClassState();

    bool init() override;
    std::string typeName() const override { return "HelloWorld"; }

    // --- set-up -----------------------------------------------------------------------------
    // Fills the grid: the kept blocks of the level in progress or a fresh random deal.
    void add_screen_pop();
    // Builds the sliding level banner (classic mode).
    void add_showSomeGuanka();
    // The power button: asks the exit question ("Quit the game? Your level is kept."), whose yes
    // saves as menuCloseCallback does and ends the application.
    void askToQuit(stage::Ref* sender);
    // Saves the board and the sound settings, then ends the application.
    void menuCloseCallback(stage::Ref* sender);
    // Saves what leaving the game keeps: the level in play, the sound settings and the best score.
    void saveForLeaving();
    // Returns the state of this classic board that a save keeps, always one the player could have
    // stopped in: a removal under way is kept whole once its first block has gone (its other points
    // added, the blocks settled) and not at all before; a level that has ended is kept as its
    // verdict, with the end bonus counted once.
    SavedBoard boardToKeep() const;
    // Shows the verdict of a level that missed its target again, on this empty board: the level
    // was saved on its verdict and is continued.
    void reopenMissedVerdict();

    // --- removal, scoring and collapse ----------------------------------------------------------
    // Runs one periodic step: clock, recolour prop, banner, target marker, level end, removal.
    void remove_clicked_pop(float dt);
    // Shows the size and score of the current selection.
    void add_showOnesClilkScore();
    // Removes the selection's size and score display.
    void removeOneClickScore();
    // Drops blocks into holes, closes empty columns and tests for the end of the level.
    void down_allPop();
    // Refills one empty cell (treasure mode); stops itself once the board is full.
    void addRomveAfterPosition(float dt);
    // Removes a finished praise animation.
    static void actionEnd(stage::Node* node);

    // --- level end ------------------------------------------------------------------------------
    // Tells whether the level is over: no move left (classic) or no time left (treasure).
    bool isDie();
    // Ends a classic level that has no move left: shows the end-bonus panel and starts the sweep.
    // Runs after every collapse and after either recolour.
    void endLevelIfNoMove();
    // Draws the end-bonus panel around p, computing the bonus the first time on this board.
    void add_lastPopScore(stage::Vec2 p);
    // Removes the end-bonus panel.
    void removeLasePopScore();
    // Judges the finished classic level and opens the matching dialog.
    void dieAccountCheck(float dt);

    // --- particles ------------------------------------------------------------------------------
    // Bursts count particles of a block colour at p.
    void addEffectRomve(stage::Vec2 p, int count, int colour);
    // Moves, shrinks and ages every live particle by one step.
    void moveEffectAll(float dt);

    // --- head-up panels -------------------------------------------------------------------------
    // Draws the score panel at p and notes a new best score.
    void add_score(stage::Vec2 p);
    // Draws the classic level panel at p.
    void add_guanKa(stage::Vec2 p);
    // Draws the treasure clock panel at p.
    void add_haveTime(stage::Vec2 p);
    // Draws the classic target panel at p.
    void add_muBiao(stage::Vec2 p);
    // Draws the treasure target panel (always 7000) at p.
    void add_maxScore(stage::Vec2 p);
    // Draws the gem panel at p and gives its icon a fresh tap handler.
    void add_money(stage::Vec2 p);
    // Creates the pause button and its touch handler.
    void add_pause(stage::Vec2 p);
    // Redraws the gem panel (observer of "UpdateStoneShow").
    void UpdateStoneShow(stage::Ref* sender);
    // Opens the shop over the board (the gem panel's plus); the board stays paused while it is open.
    void openShop();
    // Stores the classic best score reached on this board, if it beats the stored one. The score
    // panel only notes a new best: the store flushes to disk, which is too slow for every removed
    // block, so this runs at every collapse, at the verdict, on leaving and in the background.
    void storeBestScore();

    // --- props ----------------------------------------------------------------------------------
    // Builds the prop bar, its counters and its touch handler around p.
    void add_skill(stage::Vec2 p);
    // Adds the count label to a prop button.
    void addPropNumShow(stage::Node* button, int count);
    // Redraws the prop counters from the profile.
    void UpdatePropNum();
    // Opens the colour picker of the single recolour above q.
    void add_changeColorSelect(stage::Vec2 q);
    // Removes the armed-prop hint, if shown.
    void removeSkillText();
    // Disarms the prop (used, refused or cancelled) and takes its hint off the board.
    void endProp();
    // Where the armed-prop hint and the selected group's score sit: the free band between the head-up
    // panels and the board's frame, so neither ever covers a block.
    static constexpr stage::Vec2 kInfoBandCentre{320, 886};

    enum class Paid { Refused, FromStock, WithGems };
    // Pays for one use of a prop of the prop table: one from the stock (and the counters redrawn)
    // or, with none left, its price in gems; refused when neither is there.
    Paid payForProp(int prop);
    // Settles the armed whole-board recolour, or only logs when it cannot be paid.
    void applyBoardRecolour();
    // Settles the armed bomb; empties the selection when it cannot be paid.
    void settleBomb();

    // --- board-scene state (read by tests and the driver) --------------------------------------
    stage::Vec2 score_point{320, 1015};
    stage::Vec2 guanKa_point{70, 1100};
    stage::Vec2 muBiao_point{250, 1100};
    stage::Vec2 money_point{800, 1100};
    int time_value = 0;
    int index_ = 0;
    bool isAddTagYes = false;
    bool isAddAwardScore = false;
    int awardSocre = 0;
    std::vector<stage::Ptr<stage::Sprite>> showSomeMove;
    int ki = 0;
    int uki = 0;

    // Step counter shared by the treasure clock and the pause before the end sweep; it carries over
    // from one board to the next.
    static int time_index;
    static HelloWorld* hello;

    HelloWorld() = default;
    ~HelloWorld() override;

  private:
    // A classic level that has ended: its final score (the end bonus included) and its verdict,
    // fixed when the level runs out of moves.
    struct Outcome {
        int level;
        int score;
        bool passed;
    };

    int bestToStore_ = 0;
    std::optional<Outcome> outcome_;

    // Fixes the outcome of the level that has just run out of moves and keeps it on disk.
    void noteOutcome();

    // Adds one sprite per decimal digit of value, tagged tags.first onwards; place(k, n, w) gives the
    // centre of digit k of n whose image is w wide. Digits past tags.last are not drawn, since the
    // panel's next redraw could not find them to remove.
    void addDigits(const std::string& prefix, int value, boardtag::TagRange tags, int z,
                   const std::function<stage::Vec2(int k, int n, float w)>& place);
    // Draws the target panel: its caption, then value left-aligned after it, shifted by digitShift.
    void addTargetPanel(stage::Vec2 p, int value, float digitShift);
    // Removes every child tagged range.first..range.last.
    void removeTagRange(boardtag::TagRange range);
    // Puts a block of the colour at its grid cell and in the block list.
    void placeNewPop(int row, int col, int colour);
    // Slides the level banner by one step.
    void moveLevelBanner();
    // Shows the target-reached marker once the score meets the target.
    void showTargetMarker();
    // Runs one step of the end sweep and of the bonus payout.
    void sweepStep();
    void payoutStep();
    // Shows the banner of a finished level, cleared or below its target, with its sound.
    void showLevelEndBanner(bool cleared);
    // Plays a praise animation with its sound.
    void showPraise(bool great);
    // Handles a touch on the prop bar.
    void onPropBarTouch(stage::Vec2 location);
};
