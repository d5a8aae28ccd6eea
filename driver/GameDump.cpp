// The game state part of the dump: every GameData class-wide field, the board origin, the blocks in
// block-list order and the selection in order.
#include "Dump.h"
#include "app/Language.h"
#include "state/GameData.h"
#include "state/Pop.h"

namespace driver {

std::string dumpLanguage() {
    return Language::current();
}

// The class-wide fields are read without an instance, so they appear even while GameData::share is
// null.
nlohmann::json dumpGame() {
    // Each entry is a pair that starts with a string, which makes nlohmann::json build an object.
    // The two numbers of startPoint become an array instead.
    nlohmann::json out = {
        {"x", GameData::x},
        {"y", GameData::y},
        {"w", GameData::w},
        {"h", GameData::h},
        {"startPoint", {GameData::startPoint.x, GameData::startPoint.y}},
        {"mode", GameData::mode},
        {"guanka", GameData::guanka},
        {"score", GameData::score},
        {"max_score", GameData::max_score},
        {"timeValue", GameData::timeValue},
        {"money", GameData::money},
        {"skillID", GameData::skillID},
        {"is_remove", GameData::is_remove},
        {"isDie", GameData::isDie},
        {"isPause", GameData::isPause},
        {"isCanComplet", GameData::isCanComplet},
        {"isCanBuyXianShi", GameData::isCanBuyXianShi},
        {"isPlayToMoney", GameData::isPlayToMoney},
        {"isOffMusic", GameData::isOffMusic},
        {"isOffBackgroundMusic", GameData::isOffBackgroundMusic},
    };
    // Both start as empty arrays and stay so when there is no GameData instance.
    nlohmann::json blocks = nlohmann::json::array(), selection = nlohmann::json::array();
    if (GameData* data = GameData::share) {
        for (const auto& pop : data->get_allPop())
            blocks.push_back({pop->getTag(), pop->getColor(), pop->getISClicked()});
        // A selected block is given by its tag alone.
        for (const auto& pop : data->get_ClickPop()) selection.push_back(pop->getTag());
    }
    out["blocks"] = std::move(blocks);
    out["selection"] = std::move(selection);
    return out;
}

}  // namespace driver
