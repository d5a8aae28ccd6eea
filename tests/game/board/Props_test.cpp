// The prop bar: arming, hints, charging from stock or gems, the colour picker and every refusal.

#include "board/Logic.h"
#include "profile/PropTable.h"
#include "stage/Label.h"
#include "support/BoardFixture.h"

namespace {

// Tags of the buttons on the board. They arm skillID 1, 2 and 3 in this order.
constexpr int kBomb = 5001;
constexpr int kOneColour = 5002;
constexpr int kAllColour = 5003;

class BoardProps : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        startBoard(2);  // treasure: no banner, taps accepted at once
    }

    // The profile only offers additions, so each value is set by adding the difference: wanting 4
    // bombs with 1 in stock adds 3, and wanting fewer adds a negative number. The final call
    // brings the counters on the buttons up to date.
    void setStock(int bombs, int oneColour, int allColour, int gems) {
        auto* p = UserData::getInstance();
        p->addBoomPropNum(bombs - p->getBoomPropNum());
        p->addChangeOneColorPropNum(oneColour - p->getChangeOneColorPropNum());
        p->addChangeAllColorPropNum(allColour - p->getChangeAllColorPropNum());
        p->addUserStone(gems - p->getUserStone());
        board()->UpdatePropNum();
    }

    void tapButton(int tag) {
        stage::Node* button = board()->getChildByTag(tag);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on without the
        // tap.
        ASSERT_NE(button, nullptr);
        tap(button->getPosition());
    }

    // The count is a label with tag 1 inside the button. The button itself must exist, because it
    // is used without a check.
    std::string counter(int tag) const {
        auto* label = dynamic_cast<stage::Label*>(board()->getChildByTag(tag)->getChildByTag(1));
        return label ? label->getString() : "<none>";
    }

    // An empty string means that no hint is shown, so tests can compare with "" to see that it has
    // gone.
    std::string hint() const {
        auto* s = dynamic_cast<stage::Sprite*>(board()->getChildByName("skillText"));
        return s ? s->getTextureFile() : "";
    }

    // Colours are listed in block-list order, so two results can be compared block by block.
    std::vector<int> colours() const {
        std::vector<int> out;
        for (const auto& pop : GameData::getInstance()->get_allPop()) out.push_back(pop->getColor());
        return out;
    }

    // Opens the colour picker over the block of the cell (single recolour armed).
    void openPicker(int row, int col) {
        // The prop has to be armed first; a tap on the cell without it would select a colour group
        // instead.
        tapButton(kOneColour);
        ASSERT_EQ(GameData::skillID, 2);
        tapCell(row, col);
        ASSERT_NE(board()->getChildByName("changeSelect"), nullptr);
    }

    // Runs steps until the removal that was confirmed is over.
    void finishRemoval() {
        // The limit of 20 steps keeps a removal that never ends from hanging the test. The checks
        // after it fail instead.
        for (int i = 0; i < 20 && GameData::is_remove; ++i) steps();
    }
};

TEST_F(BoardProps, ThePropBarShowsThreeButtonsWithTheirCounts) {
    setStock(4, 0, 12, 36);
    board()->UpdatePropNum();
    EXPECT_EQ(counter(kBomb), "4");
    EXPECT_EQ(counter(kOneColour), "0");
    EXPECT_EQ(counter(kAllColour), "12");
    auto* label = dynamic_cast<stage::Label*>(board()->getChildByTag(kBomb)->getChildByTag(1));
    EXPECT_EQ(label->getSystemFontName(), "Consolas");
    EXPECT_EQ(label->getPosition(), stage::Vec2(80, -10));
    EXPECT_EQ(label->getAnchorPoint(), stage::Vec2(0, 0));
    // The three buttons sit side by side along the bottom.
    const float y = board()->getChildByTag(kBomb)->getPositionY();
    EXPECT_EQ(board()->getChildByTag(kOneColour)->getPositionY(), y);
    EXPECT_LT(board()->getChildByTag(kBomb)->getPositionX(),
              board()->getChildByTag(kOneColour)->getPositionX());
    EXPECT_LT(board()->getChildByTag(kOneColour)->getPositionX(),
              board()->getChildByTag(kAllColour)->getPositionX());
}

// Every row of the prop table has its button, counter and hint on the board, and arms once its
// price is there: a row added without its art or with a wrong price fails here.
TEST_F(BoardProps, EveryPropOfTheTableArmsFromItsButtonOnceItsPriceIsThere) {
    for (const PropRow& row : kPropTable) {
        // Adds the key of the row to each failure message, as the checks are the same for all
        // rows.
        SCOPED_TRACE(row.counterKey);
        auto* button = dynamic_cast<stage::Sprite*>(board()->getChildByTag(row.buttonTag));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTextureFile(), row.button);
        auto* profile = UserData::getInstance();
        // One gem short of the price and no stock: the first tap must be refused, and the same tap
        // with exactly the price must arm. For the bomb that means 4 gems and then 5.
        setStock(0, 0, 0, row.price - 1);
        // This goes by the id of the row, not through the separate functions that setStock() uses,
        // so it also shows that the id and the counter on the button belong together.
        profile->addPropNum(row.id, 2 - profile->getPropNum(row.id));
        board()->UpdatePropNum();
        EXPECT_EQ(counter(row.buttonTag), "2");
        // Back to no stock, so that only the gems decide whether the prop can be armed.
        profile->addPropNum(row.id, -2);
        board()->UpdatePropNum();
        GameData::isCanBuyXianShi = false;  // a refusal opens no pack over the board
        tapButton(row.buttonTag);
        EXPECT_EQ(GameData::skillID, prop::None);
        setStock(0, 0, 0, row.price);
        tapButton(row.buttonTag);
        EXPECT_EQ(GameData::skillID, row.id);
        EXPECT_EQ(hint(), row.hint);
        // A tap on the armed button disarms it, so the next row starts with no prop armed.
        tapButton(row.buttonTag);  // put away again
        EXPECT_EQ(GameData::skillID, prop::None);
    }
}

TEST_F(BoardProps, ABombWithStockCostsOneBombAndNoGems) {
    // Without any gems the bomb can only be paid from stock.
    setStock(2, 0, 0, 0);
    tapButton(kBomb);
    EXPECT_EQ(GameData::skillID, 1);
    EXPECT_EQ(hint(), "pop/images/daoju/beng33.png");
    tapCell(5, 5);
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 9);
    EXPECT_EQ(hint(), "");  // a selection of two or more takes the hint away
    // The second tap on the same cell confirms the selection and starts the removal.
    tapCell(5, 5);
    finishRemoval();
    EXPECT_EQ(UserData::getInstance()->getBoomPropNum(), 1);
    EXPECT_EQ(counter(kBomb), "1");
    EXPECT_EQ(GameData::money, 0);
    EXPECT_EQ(GameData::skillID, 0);
    // The full board has 100 blocks and the bomb takes nine.
    EXPECT_EQ(GameData::getInstance()->get_allPop_size(), 91);
}

TEST_F(BoardProps, ABombWithoutStockIsPaidInGemsAtTheRemoval) {
    // The bomb costs 5 gems, so 2 of the 7 must be left.
    setStock(0, 0, 0, 7);
    tapButton(kBomb);
    tapCell(1, 1);  // a corner: four blocks
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 4);
    EXPECT_EQ(GameData::money, 7);  // nothing is charged at arming
    tapCell(1, 1);
    finishRemoval();
    EXPECT_EQ(GameData::money, 2);
    // The running gem count and the saved profile must agree after the charge.
    EXPECT_EQ(UserData::getInstance()->getUserStone(), 2);
    EXPECT_EQ(counter(kBomb), "0");
}

TEST_F(BoardProps, ABoardRecolourWithoutStockRecoloursWithinOneStepForGems) {
    setStock(0, 0, 0, 20);
    const auto before = colours();
    tapButton(kAllColour);
    EXPECT_EQ(GameData::skillID, 3);
    EXPECT_EQ(hint(), "pop/images/daoju/changeColorText.png");
    // Empties the sound record, so that the check below only hears what the step plays.
    sounds();
    // The tap only arms this prop. The recolour and the charge of 15 gems happen in the next step,
    // without a tap on the board.
    steps();
    EXPECT_EQ(GameData::skillID, 0);
    EXPECT_EQ(GameData::money, 5);
    EXPECT_EQ(counter(kAllColour), "0");
    // Single blocks may draw the same colour again; one difference anywhere on the board is
    // enough.
    EXPECT_NE(colours(), before);
    EXPECT_TRUE(played(sounds(), "GK_caihong"));
    EXPECT_EQ(hint(), "");  // the prop is used: its words say so a moment, then go
    EXPECT_NE(board()->getChildByName("skillDone"), nullptr);
}

// Stock is used before gems. With only 3 gems the recolour could not have been paid any other way.
TEST_F(BoardProps, ABoardRecolourWithStockUsesOneAndKeepsTheGems) {
    setStock(0, 0, 2, 3);
    tapButton(kAllColour);
    steps();
    EXPECT_EQ(UserData::getInstance()->getChangeAllColorPropNum(), 1);
    EXPECT_EQ(counter(kAllColour), "1");
    EXPECT_EQ(GameData::money, 3);
}

TEST_F(BoardProps, APropNobodyCanAffordCancelsTheSelectionAndOffersThePack) {
    // Four gems are one short of the bomb, the cheapest prop.
    setStock(0, 0, 0, 4);
    // A group is selected first, so that the refusal has a highlight and a score display to clear.
    ASSERT_TRUE(selectAnyGroup());
    tapButton(kBomb);
    EXPECT_EQ(GameData::skillID, 0);
    EXPECT_EQ(hint(), "");
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 0);
    EXPECT_EQ(board()->getChildByName("oneClickScoreText"), nullptr);
    for (const auto& pop : GameData::getInstance()->get_allPop()) {
        EXPECT_EQ(pop->getChildByName("clickP"), nullptr);
    }
    // The pack is recognised by its drawing order of 11. A board where it cannot be opened writes
    // a log line instead, and either one shows that the offer was made.
    const bool packOpened = std::any_of(board()->getChildren().begin(), board()->getChildren().end(),
                                        [](const auto& c) { return c->getLocalZOrder() == 11; });
    EXPECT_TRUE(packOpened || loggedLine("dialog 6 is not available"));
}

TEST_F(BoardProps, APropNobodyCanAffordDoesNothingMoreOnceTheLevelIsOutOfPlay) {
    setStock(0, 0, 0, 4);
    // With this flag false the refusal must stay quiet, with neither a pack nor the log line.
    GameData::isCanBuyXianShi = false;
    // Earlier lines are dropped, so the search below sees only what this tap writes.
    stage::Log::clear();
    tapButton(kOneColour);
    EXPECT_EQ(GameData::skillID, 0);
    EXPECT_FALSE(loggedLine("dialog 6 is not available"));
    EXPECT_FALSE(std::any_of(board()->getChildren().begin(), board()->getChildren().end(),
                             [](const auto& c) { return c->getLocalZOrder() == 11; }));
}

TEST_F(BoardProps, AnotherPropButtonReArmsAndReplacesTheHint) {
    setStock(1, 1, 1, 0);
    tapButton(kBomb);
    tapButton(kOneColour);
    EXPECT_EQ(GameData::skillID, 2);
    EXPECT_EQ(hint(), "pop/images/daoju/changeColorClick.png");
    int hints = 0;
    // Counts the children, because a lookup by name would not show a second hint left under the
    // new one. Each match adds 1.
    for (const auto& c : board()->getChildren()) hints += c->getName() == "skillText";
    EXPECT_EQ(hints, 1);
}

TEST_F(BoardProps, ASecondTapOnTheArmedPropPutsItAway) {
    setStock(1, 1, 1, 0);
    tapButton(kBomb);
    // A square is selected in between, so putting the bomb away must drop the selection as well as
    // the hint.
    tapCell(5, 5);
    tapButton(kBomb);
    EXPECT_EQ(GameData::skillID, 0);
    EXPECT_EQ(hint(), "");
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 0);
    tapButton(kBomb);  // and a third arms it again
    EXPECT_EQ(GameData::skillID, 1);
    // Arming and putting away cost nothing, however often they are repeated.
    EXPECT_EQ(UserData::getInstance()->getBoomPropNum(), 1);
}

// Every way a prop or a pop ends, from a board with two of each prop and gems to spare.
class FinishedAction;
// The action gets the running fixture as its argument, because the list of cases is built before
// any fixture exists.
struct Finish {
    const char* name;
    std::function<void(FinishedAction&)> play;
};
void PrintTo(const Finish& finish, std::ostream* os) {
    *os << finish.name;
}

// The actions are lambdas outside the class and cannot reach protected members. The small wrappers
// and the using lines therefore make public just what they need.
class FinishedAction : public BoardProps, public ::testing::WithParamInterface<Finish> {
  public:
    void tapNamed(const char* name) {
        stage::Node* node = board()->getChildByName(name);
        ASSERT_NE(node, nullptr) << name;
        tap(node->getPosition());
    }
    void tapArmed(int tag) { tapButton(tag); }
    // Selects a group and taps its first block again, which confirms the removal, and then runs it
    // to its end.
    void pop() {
        ASSERT_TRUE(selectAnyGroup());
        tap(GameData::getInstance()->get_ClickPop().front()->getPosition());
        finishRemoval();
    }
    using BoardProps::finishRemoval;
    using BoardProps::openPicker;
    using BoardProps::selectAnyGroup;
    using BoardProps::tapCell;
};

TEST_P(FinishedAction, LeavesNoHintNoPreviewAndNoPickerOnTheBoard) {
    // Enough of everything, so that no case is refused unless it arranges the refusal itself.
    setStock(2, 2, 2, 100);
    GetParam().play(*this);
    steps(40);  // long enough for a notice of what happened to fade
    EXPECT_EQ(GameData::skillID, 0);
    for (const char* name : {"skillText", "skillDone", "oneClickScoreText", "changeSelect"})
        EXPECT_EQ(board()->getChildByName(name), nullptr) << name;
    // The digits of the group score are found by their range of tags, so one left behind is
    // noticed even when the score text has gone.
    EXPECT_EQ(childrenTagged(boardtag::kGroupScoreDigits.first, boardtag::kGroupScoreDigits.last), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnd, FinishedAction,
    ::testing::Values(Finish{"BombUsed",
                             [](FinishedAction& f) {
                                 f.tapArmed(kBomb);
                                 // The first tap selects the square of nine and the second
                                 // confirms it.
                                 f.tapCell(5, 5);
                                 f.tapCell(5, 5);
                                 f.finishRemoval();
                             }},
                      Finish{"BombPutAway",
                             [](FinishedAction& f) {
                                 f.tapArmed(kBomb);
                                 f.tapArmed(kBomb);
                             }},
                      Finish{"OneBlockRepainted",
                             [](FinishedAction& f) {
                                 f.openPicker(5, 5);
                                 f.tapNamed("changeRed");
                             }},
                      Finish{"PickerClosedByItsBackButton",
                             [](FinishedAction& f) {
                                 f.openPicker(5, 5);
                                 f.tapNamed("changeBackButton");
                             }},
                      Finish{"WholeBoardRepainted", [](FinishedAction& f) { f.tapArmed(kAllColour); }},
                      Finish{"WholeBoardRefusedAtUse",
                             [](FinishedAction& f) {
                                 // The order matters here. Without stock the prop is armed on the
                                 // strength of the 100 gems, and only then are the gems taken
                                 // away. The next step finds nothing to pay with and must refuse
                                 // at use, not at arming.
                                 auto* p = UserData::getInstance();
                                 p->addChangeAllColorPropNum(-p->getChangeAllColorPropNum());
                                 f.tapArmed(kAllColour);
                                 p->addUserStone(-p->getUserStone());
                                 // The running count is separate from the profile, so it is
                                 // emptied as well.
                                 GameData::money = 0;
                             }},
                      Finish{"GroupPopped", [](FinishedAction& f) { f.pop(); }},
                      Finish{"GroupSelectedThenPropArmedAndUsed",
                             [](FinishedAction& f) {
                                 // The group selected first must disappear along with its score,
                                 // though it was never popped.
                                 ASSERT_TRUE(f.selectAnyGroup());
                                 f.tapArmed(kAllColour);
                             }}),
    [](const auto& test) { return std::string(test.param.name); });

// Each case names one static flag and the value that should block the prop bar.
struct Refusal {
    const char* name;
    bool* flag;
    bool value;
};

class PropRefusal : public BoardProps, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PropRefusal, PropButtonsDoNothing) {
    // Stock and gems are plentiful, so a refusal can only come from the flag.
    setStock(3, 3, 3, 100);
    *GetParam().flag = GetParam().value;
    tapButton(kBomb);
    // The board recolour is tried too, since it would need no further tap to take effect.
    tapButton(kAllColour);
    EXPECT_EQ(GameData::skillID, 0);
    EXPECT_EQ(hint(), "");
}

INSTANTIATE_TEST_SUITE_P(Situations, PropRefusal,
                         ::testing::Values(Refusal{"RemovalRunning", &GameData::is_remove, true},
                                           Refusal{"TapsRefused", &GameData::isCanComplet, false},
                                           Refusal{"LevelOver", &GameData::isDie, true},
                                           Refusal{"Paused", &GameData::isPause, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BoardProps, PropButtonsDoNothingOnAClearedBoardAwaitingItsVerdict) {
    // 100 gems would pay for the recolour, so only the empty board can be the reason for the
    // refusal.
    setStock(0, 0, 0, 100);
    for (const auto& pop : GameData::getInstance()->get_allPop()) {
        GameData::getInstance()->remove_onePop_ofAllPop(pop.get());
        board()->removeChild(pop.get());
    }
    tapButton(kAllColour);
    // The recolour would act in a step, so one has to run before the gems are checked.
    steps();
    EXPECT_EQ(GameData::skillID, 0);
    EXPECT_EQ(GameData::money, 100);
}

TEST_F(BoardProps, PropButtonsDoNothingWhileThePickerIsOpenOnAClassicBoard) {
    // Replaces the board from SetUp() with a classic one, whose banner must be gone before it
    // accepts taps.
    startBoard(1);
    waitForBanner();
    setStock(3, 3, 3, 100);
    openPicker(5, 5);
    steps(3);  // the picker keeps taps refused across steps
    EXPECT_FALSE(GameData::isCanComplet);
    tapButton(kBomb);
    // A touch beside the swatches closes the picker, so skillID need not still be 2. What counts
    // is that the bomb was not armed and none was used.
    EXPECT_NE(GameData::skillID, 1);
    EXPECT_EQ(UserData::getInstance()->getBoomPropNum(), 3);
}

// Ties the node name of a swatch to the colour number that the block must get.
struct Pick {
    const char* swatch;
    int colour;
};

class PickerSwatch : public BoardProps, public ::testing::WithParamInterface<Pick> {};

TEST_P(PickerSwatch, ASwatchRecoloursThePickedBlockAndChargesOneProp) {
    setStock(0, 2, 0, 0);
    // The pointer is taken before the picker opens and checked after the pick, so the block must
    // be recoloured in place and not replaced by a new one.
    Pop* picked = popAt(4, 6);
    openPicker(4, 6);
    EXPECT_EQ(picked->getChildByName("clickP"), nullptr);  // the picked block is not highlighted
    // Empties the sound record, so the sound checked below can only come from the swatch.
    sounds();
    tap(board()->getChildByName(GetParam().swatch)->getPosition());
    EXPECT_TRUE(played(sounds(), "GK_tiaosepan"));
    EXPECT_EQ(picked->getColor(), GetParam().colour);
    EXPECT_EQ(picked->getTextureFile(), Pop::imageOfColor(GetParam().colour));
    EXPECT_EQ(picked->getChildByName("clickP"), nullptr);
    // One of the two in stock is used. There are no gems, so nothing else could have paid.
    EXPECT_EQ(UserData::getInstance()->getChangeOneColorPropNum(), 1);
    EXPECT_EQ(counter(kOneColour), "1");
    EXPECT_EQ(board()->getChildByName("changeSelect"), nullptr);
    EXPECT_EQ(board()->getChildByName(GetParam().swatch), nullptr);
    // Closing the picker must let the blocks accept taps again, or the board would stay locked.
    EXPECT_TRUE(GameData::isCanComplet);
    EXPECT_EQ(GameData::skillID, 0);
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 0);
}

// The five swatches cover the colours 1 to 5 once each.
INSTANTIATE_TEST_SUITE_P(Swatches, PickerSwatch,
                         ::testing::Values(Pick{"changeRed", 3}, Pick{"changeGreen", 1}, Pick{"changeZi", 5},
                                           Pick{"changeYellow", 4}, Pick{"changeBluk", 2}),
                         [](const auto& test) { return std::string(test.param.swatch); });

TEST_F(BoardProps, APickWithoutStockCostsTenGemsAndRedrawsThem) {
    setStock(0, 0, 0, 12);
    openPicker(3, 3);
    tap(board()->getChildByName("changeRed")->getPosition());
    EXPECT_EQ(popAt(3, 3)->getColor(), 3);
    EXPECT_EQ(GameData::money, 2);
    // The gem display must have been redrawn as well: 12 - 10 leaves a 2.
    EXPECT_EQ(dynamic_cast<stage::Sprite*>(board()->getChildByTag(400002))->getTextureFile(),
              "pop/images/b2.png");
}

TEST_F(BoardProps, ATouchBesideTheSwatchesClosesThePickerWithoutCharging) {
    setStock(0, 1, 0, 50);
    const int before = popAt(2, 2)->getColor();
    openPicker(2, 2);
    // A point near the corner of the screen, away from the panel and its swatches.
    tap({5, 5});
    EXPECT_EQ(popAt(2, 2)->getColor(), before);
    EXPECT_EQ(UserData::getInstance()->getChangeOneColorPropNum(), 1);
    EXPECT_EQ(GameData::money, 50);
    EXPECT_EQ(GameData::skillID, 0);
    EXPECT_TRUE(GameData::isCanComplet);
    // The pieces are separate children of the board, so each has to be removed by itself and is
    // looked for by its own name.
    for (const char* piece : {"changeSelect", "changeRed", "changeGreen", "changeZi", "changeYellow",
                              "changeBluk", "changeBackButton"}) {
        EXPECT_EQ(board()->getChildByName(piece), nullptr) << piece;
    }
    // The next tap on the board is a plain selection tap again.
    stage::Log::clear();
    // The log line shows that the tap took the ordinary selection path, so neither the picker nor
    // the armed recolour is still in the way.
    tapCell(2, 2);
    EXPECT_TRUE(loggedLine("show all clicked "));
}

TEST_F(BoardProps, TheBackButtonClosesThePickerWithoutCharging) {
    setStock(0, 1, 0, 0);
    // The only recolour in stock is still there afterwards, because the charge comes with the
    // choice of a colour and not with opening the picker.
    openPicker(2, 2);
    tap(board()->getChildByName("changeBackButton")->getPosition());
    EXPECT_TRUE(loggedLine("change changeBack"));
    EXPECT_EQ(UserData::getInstance()->getChangeOneColorPropNum(), 1);
    EXPECT_EQ(board()->getChildByName("changeSelect"), nullptr);
}

class PickerEdge : public BoardProps, public ::testing::WithParamInterface<int> {};

// In the outer columns a panel centred on the block could reach past the screen, so it has to be
// shifted inwards there.
TEST_P(PickerEdge, ThePanelStaysOnScreenAboveThePickedBlock) {
    setStock(0, 1, 0, 0);
    openPicker(5, GetParam());
    stage::Node* panel = board()->getChildByName("changeSelect");
    const stage::Rect box = panel->getBoundingBox();
    const float vw = director_->getVisibleSize().width;
    EXPECT_GE(box.getMinX(), 0);
    EXPECT_LE(box.getMaxX(), vw);
    // The lower edge of the panel must lie above the centre of the block.
    EXPECT_GT(box.getMinY(), popAt(5, GetParam())->getPositionY());
    for (const char* piece : {"changeRed", "changeGreen", "changeZi", "changeYellow", "changeBluk"}) {
        // The swatches are placed on the board and not inside the panel, so shifting the panel
        // alone would not bring them along. Each one is checked against the screen edges.
        const stage::Rect s = board()->getChildByName(piece)->getBoundingBox();
        EXPECT_GE(s.getMinX(), 0) << piece;
        EXPECT_LE(s.getMaxX(), vw) << piece;
    }
}

// The two outermost columns and one in the middle.
INSTANTIATE_TEST_SUITE_P(Columns, PickerEdge, ::testing::Values(1, 5, 10));

}  // namespace
