#include "app/ChooseScene.h"

#include <cstdio>

#include "app/GameControl.h"
#include "app/MenuButtons.h"
#include "app/MenuPulse.h"
#include "app/Observers.h"
#include "app/SceneFactory.h"
#include "app/SoundManager.h"
#include "board/GameData.h"
#include "profile/SavedBoard.h"
#include "profile/UserData.h"
#include "sfunityoffline/SFGameNativeInterface.h"
#include "stage/Director.h"
#include "stage/Label.h"
#include "stage/NotificationCenter.h"
#include "stage/UserDefault.h"
#include "stage/ui/Layout.h"
#include "store/SDKManager.h"

namespace {

// The limited-time pack of a player short of gems lies above the other dialogs.
constexpr int kShortOfGemsPackZOrder = 11;
constexpr float kUserIdFontSize = 36;
// The id label's centre: 200 in from the right edge, 40 up from the bottom.
constexpr float kUserIdInsetRight = 200;
constexpr float kUserIdY = 40;

struct ButtonSpec {
    const char* name;
    ChooseScene::ButtonTag tag;
    const char* boughtKey;  // hidden once this pack is bought; null for always shown
};

// In the order they are set up on entry.
constexpr ButtonSpec kButtons[] = {
    {"Button_jdms", ChooseScene::JinDian, nullptr},
    {"Button_mark", ChooseScene::Mark, nullptr},
    {"Button_dbms", ChooseScene::DuoBao, nullptr},
    {"Button_shop", ChooseScene::Shop, nullptr},
    {"Button_LBshouchong", ChooseScene::ShouChong, "IsBuyShouChong"},
    {"Button_LBxinshou", ChooseScene::XinShou, "IsBuyXinshou"},
};

constexpr const char* kContinueButton = "Button_continue";

bool isBought(const char* key) {
    return key && stage::UserDefault::getInstance()->getBoolForKey(key);
}

}  // namespace

stage::Ptr<ChooseScene> ChooseScene::create() {
    return stage::createWith<ChooseScene>();
}

bool ChooseScene::init() {
    rootNode = stage::ui::LayoutLoader::load("ChooseScene.csb");
    if (!rootNode) return false;
    addChild(rootNode);
    return BaseScene::init();
}

void ChooseScene::onEnter() {
    BaseScene::onEnter();
    for (const auto& entry : kButtons) {
        auto* button = bindMenuButton(
            rootNode.get(), entry.name, entry.tag,
            [this](stage::Ref* sender, stage::ui::TouchEventType type) { touchEvent(sender, type); });
        if (!button) continue;
        if (isBought(entry.boughtKey))
            button->setVisible(false);
        else
            button->runAction(makeMenuPulse());
    }
    // Shown only while a saved classic board can be continued.
    if (auto* button = bindMenuButton(
            rootNode.get(), kContinueButton, JiXu,
            [this](stage::Ref* sender, stage::ui::TouchEventType type) { touchEvent(sender, type); })) {
        saved_ = readSavedBoard();
        button->setVisible(saved_.has_value());
        if (saved_) button->runAction(makeMenuPulse());
    }
    SoundManager::playMusic(SoundManager::kMenuMusic, true);
    // A one-time pack bought after its dialog was left still hides its button.
    stage::NotificationCenter::getInstance()->addObserver(this, SDKManager::s_PayResultMes,
                                                          [this](stage::Ref*) { UpdateShow(); });

    char text[100] = {};
    std::snprintf(text, sizeof text, "用户id:%d", SFGameNativeInterface::getUserId());
    auto label = stage::Label::createWithSystemFont(text, "", kUserIdFontSize);
    addChild(label);
    label->setPosition(stage::Director::getInstance()->getVisibleSize().width - kUserIdInsetRight, kUserIdY);

    // The day's sign-in opens after the label so that its backdrop covers the label like every dialog.
    if (GameControl::getInstance()->IsFistLoadGameToday()) SceneFactory::openLayer(this, LayerTag::Mark);
}

ChooseScene::~ChooseScene() {
    stopObserving(this);
}

void ChooseScene::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    // A mode once started is started once, even if a second press lands before the scene changes.
    if (leaving_) return;
    auto tag = releasedButtonTag(sender, type);
    if (!tag) return;
    switch (*tag) {
        case Mark:
            SceneFactory::openLayer(this, LayerTag::Mark);
            break;
        case ShouChong:
            SceneFactory::openLayer(this, LayerTag::ShouChongLibao);
            break;
        case XinShou:
            SceneFactory::openLayer(this, LayerTag::XinShouLibao);
            break;
        case JinDian:
            leaving_ = true;
            GameControl::getInstance()->ClikStarJinDianMoshi(this);
            break;
        case JiXu:
            if (!saved_) break;
            leaving_ = true;
            GameControl::getInstance()->continueSavedBoard(*saved_);
            break;
        case DuoBao:
            enterDuoBao();
            break;
        case Shop:
            SceneFactory::openLayer(this, LayerTag::Shop);
            break;
        default:
            break;
    }
}

void ChooseScene::UpdateShow() {
    for (const auto& entry : kButtons) {
        if (!isBought(entry.boughtKey)) continue;
        if (auto* button = rootNode->getChildByName(entry.name)) button->setVisible(false);
    }
}

void ChooseScene::enterDuoBao() {
    if (GameData::money - kDuoBaoFee < 0) {
        // The pack takes the fee and starts the game itself once bought.
        SceneFactory::openLayer(this, LayerTag::ChooseceneXSLB, kShortOfGemsPackZOrder);
        return;
    }
    leaving_ = true;
    UserData::getInstance()->addUserStone(-kDuoBaoFee);
    GameControl::getInstance()->ClikStarDuoBaoMoshi(this);
}
