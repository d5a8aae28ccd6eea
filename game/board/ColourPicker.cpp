// The colour picker of the single-block recolour: five swatches and a back button above the picked
// block; the next touch anywhere closes it, and only a swatch recolours and charges.

#include "app/SoundManager.h"
#include "board/HelloWorld.h"
#include "profile/PropTable.h"
#include "stage/Director.h"
#include "stage/Events.h"
#include "stage/Log.h"
#include "state/GameData.h"
#include "state/Pop.h"

namespace {
// name is the child name under which the touch handler finds the swatch again; colour is the
// number handed to Pop::setColor.
struct Swatch {
    const char* image;
    const char* name;
    const char* logLine;
    int colour;
};
// In the order the touch tests them.
constexpr Swatch kSwatches[] = {
    {"pop/images/red.png", "changeRed", "change red", 3},
    {"pop/images/blank.png", "changeGreen", "change green", 1},
    {"pop/images/zi.png", "changeZi", "change zi", 5},
    {"pop/images/yellow.png", "changeYellow", "change yellow", 4},
    {"pop/images/bluk.png", "changeBluk", "change bluk", 2},
};

// Recolours the picked block, paid with a prop or with gems; nothing when neither is there.
void recolourPicked(HelloWorld& board, int colour) {
    auto selection = GameData::getInstance()->get_ClickPop();
    // The empty test comes first, so nothing is paid when no block is picked.
    if (selection.empty() || board.payForProp(prop::OneColour) == HelloWorld::Paid::Refused) return;
    Pop* pop = selection.front().get();
    pop->setISClicked(true);
    pop->setColor(colour);
    pop->change_color();
    board.add_money(board.money_point);
    // The new colour may leave the board without a move.
    board.endLevelIfNoMove();
}
}  // namespace

// q is the centre of the arrow; the panel and the swatches are placed upwards from there. An image
// that fails to load is left out, and a missing arrow or panel counts as size 0.
void HelloWorld::add_changeColorSelect(stage::Vec2 q) {
    const float vw = stage::Director::getInstance()->getVisibleSize().width;
    std::vector<stage::Ptr<stage::Node>> pieces;

    auto arrow = stage::Sprite::create("pop/images/daoju/jiantou.png");
    float arrowH = 0;
    if (arrow) {
        arrow->setPosition(q);
        addChild(arrow, 2);
        arrowH = arrow->getContentSize().height;
        pieces.push_back(arrow);
    }
    q.y += arrowH;
    // moveLevelBanner would set this back to true on its next step if it did not find the child
    // named changeSelect.
    GameData::isCanComplet = false;

    auto panel = stage::Sprite::create("pop/images/daoju/changeColor.png");
    const float panelW = panel ? panel->getContentSize().width : 0;
    const float panelH = panel ? panel->getContentSize().height : 0;
    stage::Vec2 r{q.x, q.y + arrowH + panelH / 2 - 20};
    // Keeps the panel on the screen: at a width of 640, a panel 400 wide moves to 440 for q.x 600
    // and to 200 for q.x 100.
    if (q.x + panelW / 2 > vw) r.x = vw - panelW / 2;
    if (r.x - panelW / 2 < 0) r.x = panelW / 2;
    if (panel) {
        panel->setPosition(r);
        panel->setScale(1.0f);
        addChild(panel, 1, "changeSelect");
        pieces.push_back(panel);
    }

    const float sx = r.x - 40;
    std::vector<stage::Ptr<stage::Node>> swatches;
    float lastX = sx;
    for (int i = 0; i < 5; ++i) {
        auto swatch = stage::Sprite::create(kSwatches[i].image);
        if (!swatch) continue;
        const float w = swatch->getContentSize().width;
        // The third swatch stands at sx, the others w + 40 apart: with w 60 they are at -200,
        // -100, 0, 100 and 200 from sx, and the back button follows at 301.
        lastX = sx + (i - 2) * (w + 40);
        swatch->setPosition(lastX, r.y);
        swatch->setScale(1.0f);
        addChild(swatch, 1, kSwatches[i].name);
        swatches.push_back(swatch);
        pieces.push_back(swatch);
        if (i == 4) lastX += w + 41;
    }
    auto back = stage::Sprite::create("pop/images/daoju/changeBack.png");
    if (back) {
        back->setPosition(lastX, r.y);
        back->setScale(1.0f);
        addChild(back, 1, "changeBackButton");
        pieces.push_back(back);
    }

    auto listener = stage::EventListenerTouchOneByOne::create();
    // The handler needs its listener in order to remove it; a plain pointer keeps the listener
    // from owning itself through its own callback.
    stage::EventListener* self = listener.get();
    listener->onTouchBegan = [this, self, pieces, back](stage::Touch* touch, stage::Event*) {
        SoundManager::getInstance()->playUseChangeOneColorProp();
        const stage::Vec2 at = touch->getLocation();
        for (const auto& swatch : kSwatches) {
            stage::Node* node = getChildByName(swatch.name);
            if (!node || !node->getBoundingBox().containsPoint(at)) continue;
            stage::debug("%s", swatch.logLine);
            // Must run before the selection is cleared below, since it reads the picked block from
            // there.
            recolourPicked(*this, swatch.colour);
        }
        // Only logs, because the lines below close the picker after any touch.
        if (back && back->getBoundingBox().containsPoint(at)) stage::debug("change changeBack");

        GameData::isCanComplet = true;
        endProp();
        GameData::getInstance()->remove_allPop_ofClickPop();
        for (const auto& piece : pieces) {
            if (piece->getParent()) piece->removeFromParent();
        }
        // Comes after the last use of the captures, because dropping the listener can destroy this
        // callback and the pieces it holds.
        stage::Director::getInstance()->eventDispatcher().removeEventListener(self);
        return false;
    };
    stage::Director::getInstance()->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}
