// Board set-up: the scene around the layer, the order of construction, the grid and the banner.

#include "board/HelloWorld.h"

#include "app/BaseScene.h"
#include "app/Observers.h"
#include "app/SceneFactory.h"
#include "board/Logic.h"
#include "stage/AudioEngine.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/Random.h"
#include "stage/ui/Menu.h"
#include "state/BoardTags.h"
#include "state/GameData.h"
#include "state/Pop.h"
#include "store/SDKManager.h"

int HelloWorld::time_index = 0;
HelloWorld* HelloWorld::hello = nullptr;

namespace {
constexpr const char* kBoardMusic = "pop/sound/BGM_gkn.mp3";

// Returns where the block of a grid cell stands.
stage::Vec2 cellCentre(int row, int col) {
    return {GameData::startPoint.x + col * (GameData::w + 1),
            GameData::startPoint.y + row * (GameData::h + 1)};
}
}  // namespace

stage::Ptr<stage::Scene> HelloWorld::createScene() {
    auto scene = BaseScene::create();
    if (!scene) return nullptr;
    if (auto layer = HelloWorld::create()) scene->addChild(layer);
    return scene;
}

stage::Ptr<HelloWorld> HelloWorld::create() {
    return stage::createWith<HelloWorld>();
}

HelloWorld* HelloWorld::getInstance() {
    return hello;
}

void HelloWorld::resetClassState() {
    time_index = 0;
    hello = nullptr;
}

HelloWorld::~HelloWorld() {
    stopObserving(this);
    if (hello == this) hello = nullptr;
}

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    // A prop armed on the last board has no hint here; it must not act on this one.
    GameData::skillID = 0;
    ki = 0;
    uki = 0;
    showSomeMove.clear();
    auto* director = stage::Director::getInstance();
    const stage::Size vs = director->getVisibleSize();
    const stage::Vec2 origin = director->getVisibleOrigin();

#ifndef __EMSCRIPTEN__
    // A web page has no quit: there the board has no power button (the pause leads out of the board).
    auto close = stage::MenuItemImage::create("CloseNormal.png", "CloseSelected.png",
                                              [this](stage::Ref* sender) { askToQuit(sender); });
    if (close) {
        const stage::Size cs = close->getContentSize();
        close->setPosition(origin.x + vs.width - cs.width / 2, origin.y + cs.height / 2);
        auto menu = stage::Menu::create({close});
        menu->setPosition(0, 0);
        addChild(menu, 1);
    }
#endif

    if (auto bg = stage::Sprite::create("pop/images/bg.png")) {
        bg->setAnchorPoint({0, 0});
        bg->setPosition(0, 0);
        addChild(bg, 0);
    }
    if (auto bar = stage::Sprite::create("pop/images/bb1.png")) {
        bar->setPosition(vs.width / 2 + origin.x, vs.height + origin.y - bar->getContentSize().height / 2);
        addChild(bar, 0);
    }

    add_showSomeGuanka();
    add_screen_pop();

    guanKa_point = {70, 1100};
    add_pause({70, 1015});
    score_point = {320, 1015};
    add_score(score_point);
    muBiao_point = {250, 1100};
    money_point = {800, 1100};
    add_money(money_point);
    index_ = 0;

    if (GameData::mode == 1) {
        add_guanKa(guanKa_point);
        add_muBiao(muBiao_point);
    } else {
        // A treasure game leaves the saved classic level alone.
        GameData::isCanComplet = true;
        time_value = GameData::timeValue;
        // A new clock starts a whole second: the count of the board before may have run on meanwhile.
        time_index = 0;
        add_haveTime(guanKa_point);
        add_maxScore(muBiao_point);
    }
    add_skill(money_point);

    schedule([this](float dt) { remove_clicked_pop(dt); }, 0.05f, "remove_clicked_pop");
    schedule([this](float dt) { moveEffectAll(dt); }, 0.05f, "moveEffectAll");

    hello = this;
    // The saved board is replaced, never deleted, by a new classic board: a kill right after a
    // Continue, a paid continue or the next level keeps the game. A board set up without blocks is
    // a level continued on its verdict, which the file already holds.
    if (GameData::mode == 1 && GameData::getInstance()->get_allPop_size() > 0) writeSavedBoard(boardToKeep());
    if (!GameData::isOffMusic && !GameData::isOffBackgroundMusic) {
        stage::AudioEngine::getInstance()->playBackgroundMusic(kBoardMusic, true);
    }
    GameData::isCanBuyXianShi = true;
    stage::NotificationCenter::getInstance()->addObserver(
        this, "UpdateStoneShow", [this](stage::Ref* sender) { UpdateStoneShow(sender); });
    return true;
}

void HelloWorld::placeNewPop(int row, int col, int colour) {
    auto pop = Pop::create(colour);
    if (!pop) return;
    pop->setPosition(cellCentre(row, col));
    addChild(pop, 1, boardtag::gridTag(row, col));
    GameData::getInstance()->add_onePop_ofAllPop(pop.get());
}

void HelloWorld::add_screen_pop() {
    isAddAwardScore = false;
    isAddTagYes = false;
    GameData::isDie = false;
    awardSocre = 0;

    // The block size comes from the block image itself.
    if (auto probe = Pop::create(2)) {
        GameData::w = static_cast<int>(probe->getContentSize().width);
        GameData::h = static_cast<int>(probe->getContentSize().height);
    }
    auto* director = stage::Director::getInstance();
    const stage::Size vs = director->getVisibleSize();
    const stage::Vec2 origin = director->getVisibleOrigin();
    GameData::startPoint = {vs.width / 2 - (GameData::w + 1) * (GameData::x + 1) / 2 + origin.x,
                            vs.height / 2 - (GameData::h + 1) * (GameData::y + 3) / 2 + origin.y + 28};

    auto* data = GameData::getInstance();
    if (GameData::isPlayToMoney && GameData::mode == 1) {
        GameData::isPlayToMoney = false;
        for (const auto& pop : data->get_allPop()) {
            // A kept block may still hang on the previous board (or on none, when it comes from the
            // saved board), or have lost its listener when that board's scene was released: move it
            // here, stand it on its cell and give it a listener either way.
            if (pop->getParent()) pop->removeFromParent(false);
            const int tag = pop->getTag();
            const boardtag::Cell cell = boardtag::cellOf(tag);
            pop->setPosition(cellCentre(cell.row, cell.col));
            addChild(pop, 1, tag);
            pop->add_click_event();
        }
        return;
    }

    for (const auto& pop : data->get_allPop()) {
        if (pop->getParent() == this) removeChild(pop.get());
    }
    data->remove_allPop_ofAllPop();
    data->remove_allPop_ofClickPop();
    for (int r = 1; r <= GameData::x; ++r) {
        for (int c = 1; c <= GameData::y; ++c) placeNewPop(r, c, stage::random(1, 5));
    }
}

void HelloWorld::add_showSomeGuanka() {
    GameData::isCanComplet = false;
    if (GameData::mode != 1) return;
    const stage::Size vs = stage::Director::getInstance()->getVisibleSize();
    auto slide = [this](const stage::Ptr<stage::Sprite>& sprite, stage::Vec2 centre, int z) {
        sprite->setPosition(centre);
        addChild(sprite, z);
        showSomeMove.push_back(sprite);
    };
    auto digitSprites = [](int value) {
        std::vector<stage::Ptr<stage::Sprite>> sprites;
        for (char d : std::to_string(value < 0 ? 0 : value)) {
            if (auto s = stage::Sprite::create(std::string("pop/images/") + d + ".png")) sprites.push_back(s);
        }
        return sprites;
    };

    const stage::Vec2 p{vs.width + 100, vs.height / 2 + 50};
    auto caption = stage::Sprite::create("pop/images/t2.png");
    if (caption) slide(caption, p, 3);
    auto level = digitSprites(GameData::guanka);
    const int n = static_cast<int>(level.size());
    for (int j = 0; j < n; ++j) {
        const float d = level[j]->getContentSize().width;
        slide(level[j], {p.x - (n - 1) * (d + 2) / 2 + j * d + 2, p.y}, 4);
    }

    stage::Vec2 q{vs.width + 50, vs.height / 2 - 50};
    if (auto targetCaption = stage::Sprite::create("pop/images/t5.png")) slide(targetCaption, q, 3);
    q.x += (caption ? caption->getContentSize().width / 2 : 0) + 15;
    auto target = digitSprites(Logic::getInstance()->getMuBiao());
    for (int j = 0; j < static_cast<int>(target.size()); ++j) {
        const float d = target[j]->getContentSize().width;
        slide(target[j], {q.x + j * d + 2, q.y}, 4);
    }
}

void HelloWorld::askToQuit(stage::Ref*) {
    // The exit question comes first; its yes keeps the level as menuCloseCallback does.
    SDKManager::getInstance()->EndGame();
}

void HelloWorld::menuCloseCallback(stage::Ref*) {
    saveForLeaving();
    stage::Director::getInstance()->end();
}

void HelloWorld::saveForLeaving() {
    Logic::getInstance()->saveGameData();
    Logic::getInstance()->saveCompletMusic();
    storeBestScore();
}
