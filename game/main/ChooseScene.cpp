#include "main/ChooseScene.h"

#include <string>

#include "app/BaseLayer.h"
#include "app/Language.h"
#include "app/MenuButtons.h"
#include "app/MenuPulse.h"
#include "app/Observers.h"
#include "app/SceneFactory.h"
#include "app/SoundManager.h"
#include "main/GameControl.h"
#include "main/NewGameQuestion.h"
#include "profile/SavedBoard.h"
#include "profile/UserData.h"
#include "sfunityoffline/SFGameNativeInterface.h"
#include "stage/Director.h"
#include "stage/Label.h"
#include "stage/NotificationCenter.h"
#include "stage/UserDefault.h"
#include "stage/ui/Layout.h"
#include "stage/ui/Widget.h"
#include "state/GameData.h"
#include "state/Rules.h"
#include "store/GemPanel.h"
#include "store/SDKManager.h"

namespace {

// The limited-time pack of a player short of gems lies above the other dialogs.
constexpr int kShortOfGemsPackZOrder = 11;
constexpr float kUserIdFontSize = 36;
// The id label's centre: 200 in from the right edge, 40 up from the bottom.
constexpr float kUserIdInsetRight = 200;
constexpr float kUserIdY = 40;
// The gem balance sits at the top, between the two pack buttons.
constexpr stage::Vec2 kGemPanelAt{320, 1090};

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
constexpr const char* kLanguageButton = "Button_lang";
constexpr const char* kUserIdName = "Text_userId";
constexpr const char* kResumeCaptionName = "Text_resume";
// The question before a new game over a saved level, above the other dialogs.
constexpr const char* kQuestionName = "newGameQuestion";
constexpr int kQuestionZOrder = 12;
// The resumed level's caption, in the button's own space, where the image leaves it room.
constexpr float kResumeCaptionSize = 22;
const stage::Vec2 kResumeCaptionAt{205, 27};

bool isBought(const char* key) {
    return key && stage::UserDefault::getInstance()->getBoolForKey(key);
}

}  // namespace

// Under a dialog the buttons cannot be pressed; holding their pulses there keeps the picture under
// the dimmer still, and a still picture costs nothing to draw.
void ChooseScene::holdPulsesUnderDialogs() {
    bool covered = false;
    for (const auto& child : getChildren())
        covered = covered || (child->isVisible() && dynamic_cast<BaseLayer*>(child.get()));
    if (covered == pulsesHeld_) return;
    pulsesHeld_ = covered;
    auto hold = [covered](stage::Node* button) {
        if (!button) return;
        if (covered)
            button->pause();
        else
            button->resume();
    };
    for (const auto& entry : kButtons) hold(rootNode->getChildByName(entry.name));
    hold(rootNode->getChildByName(kContinueButton));
}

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
        if (saved_) {
            button->runAction(makeMenuPulse());
            showResumedLevel(*button);
        }
    }
    SoundManager::playMusic(SoundManager::kMenuMusic, true);
    // A one-time pack bought after its dialog was left still hides its button.
    stage::NotificationCenter::getInstance()->addObserver(this, SDKManager::s_PayResultMes,
                                                          [this](stage::Ref*) { UpdateShow(); });

    // The switch does not pulse: it is a setting, not an offer.
    bindMenuButton(rootNode.get(), kLanguageButton, Lang,
                   [this](stage::Ref* sender, stage::ui::TouchEventType type) { touchEvent(sender, type); });

    auto label = stage::Label::createWithSystemFont(userIdText(), "", kUserIdFontSize);
    label->setName(kUserIdName);
    addChild(label);
    label->setPosition(stage::Director::getInstance()->getVisibleSize().width - kUserIdInsetRight, kUserIdY);

    if (auto gems = GemPanel::create()) {
        gems->setPosition(kGemPanelAt);
        addChild(gems);
    }
    // Entering treasure mode spends gems: quiet after the scene opens and after each dialog over it.
    treasureGuard_.watch(this);

    schedule([this](float) { holdPulsesUnderDialogs(); }, 0, "holdPulses");

    // The day's sign-in opens after the label so that its backdrop covers the label like every dialog.
    if (GameControl::getInstance()->IsFistLoadGameToday()) SceneFactory::openLayer(this, LayerTag::Mark);
}

ChooseScene::~ChooseScene() {
    stopObserving(this);
}

void ChooseScene::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    // A mode once started is started once, even if a second press lands before the scene changes.
    if (leaving_) return;
    auto* node = dynamic_cast<stage::Node*>(sender);
    if (node && node->getTag() == DuoBao && treasureGuard_.ignores(type)) return;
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
            startClassic();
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
        case Lang:
            switchLanguage();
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

void ChooseScene::startClassic() {
    auto start = [this] {
        leaving_ = true;
        GameControl::getInstance()->ClikStarJinDianMoshi(this);
    };
    if (!saved_) {
        start();
        return;
    }
    // A new game replaces the saved level: the player says so first.
    if (getChildByName(kQuestionName)) return;
    if (auto question = NewGameQuestion::create(saved_->guanka, saved_->score, start)) {
        question->setName(kQuestionName);
        addChild(question, kQuestionZOrder);
    }
}

std::string ChooseScene::userIdText() const {
    return Language::label("user_id", {std::to_string(SFGameNativeInterface::getUserId())});
}

namespace {
std::string resumedLevelText(const SavedBoard& saved) {
    return Language::label("resume_level", {std::to_string(saved.guanka), std::to_string(saved.score)});
}
}  // namespace

void ChooseScene::switchLanguage() {
    Language::choose(Language::other());
    if (auto* label = getChildByName<stage::Label>(kUserIdName)) label->setString(userIdText());
    auto* button = rootNode->getChildByName(kContinueButton);
    auto* caption = button ? button->getChildByName<stage::ui::Text>(kResumeCaptionName) : nullptr;
    if (caption && saved_) caption->setString(resumedLevelText(*saved_));
}

void ChooseScene::showResumedLevel(stage::Node& button) {
    // Under the button's "RESUME": the level and the score Continue goes on with.
    auto caption = stage::ui::Text::create(resumedLevelText(*saved_), "", kResumeCaptionSize);
    caption->setTextColor({255, 255, 255, 255});
    caption->setName(kResumeCaptionName);
    caption->setPosition(kResumeCaptionAt);
    button.addChild(caption, 1);
}

void ChooseScene::enterDuoBao() {
    if (GameData::money - rules::kTreasureFee < 0) {
        // The pack takes the fee and starts the game itself once bought.
        SceneFactory::openLayer(this, LayerTag::ChooseceneXSLB, kShortOfGemsPackZOrder);
        return;
    }
    leaving_ = true;
    UserData::getInstance()->addUserStone(-rules::kTreasureFee);
    GameControl::getInstance()->ClikStarDuoBaoMoshi(this);
}
