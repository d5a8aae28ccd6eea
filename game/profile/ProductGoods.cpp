#include "profile/ProductGoods.h"

#include "profile/ProfileKeys.h"
#include "profile/UserData.h"
#include "sfunityoffline/products.h"

namespace {

// A bundle of gems and props, and the bought flag of a one-time pack.
struct Bundle {
    int gems = 0;
    int bombs = 0;
    int oneColour = 0;
    int allColour = 0;
    const char* boughtKey = nullptr;
};

enum class Extra { None, AllCards, AllSignInDays };

struct Goods {
    Bundle bundle;
    Extra extra = Extra::None;
};

// By product code.
const Goods kGoods[kProductCount] = {
    {{120, 0, 0, 0, ProfileKey::IsBuyShouChong}},  // 0 first-purchase pack
    {{40, 0, 0, 0, ProfileKey::IsBuyXinshou}},     // 1 newcomer pack
    {{180}},                                       // 2 limited-time pack
    {{}, Extra::AllCards},                         // 3 open all cards
    {{}, Extra::AllSignInDays},                    // 4 claim all sign-in days
    {{30}},                                        // 5-8 the shop's gem packages (kFirstGemPackage)
    {{100}},
    {{130}},
    {{160}},
    {{30, 5, 5, 5}},                           // 9 big pack
    {{10, 2, 2, 2, ProfileKey::IsBuyChaozi}},  // 10 value pack
    {{}},                                      // 11 treasure continue: seconds on the board
};

// The shop's gem packages are products 5 to 8.
constexpr int kFirstGemPackage = 5;
constexpr int kLastGemPackage = 8;

// The card rewards, in card order.
const Bundle kCards[kCardRewardCount] = {
    {1}, {5}, {10}, {20}, {50}, {0, 1}, {0, 0, 1}, {0, 0, 0, 1},
};

void grantBundle(const Bundle& bundle) {
    auto* profile = UserData::getInstance();
    if (bundle.gems) profile->addUserStone(bundle.gems);
    if (bundle.bombs) profile->addBoomPropNum(bundle.bombs);
    if (bundle.oneColour) profile->addChangeOneColorPropNum(bundle.oneColour);
    if (bundle.allColour) profile->addChangeAllColorPropNum(bundle.allColour);
    if (bundle.boughtKey) profile->setFlag(bundle.boughtKey, true);
}

}  // namespace

void grantProductGoods(int productCode) {
    if (productCode < 0 || productCode >= kProductCount) return;
    // Gems, props and the pack's flag reach the store together.
    UserData::Transaction grant;
    const Goods& goods = kGoods[productCode];
    grantBundle(goods.bundle);
    switch (goods.extra) {
        case Extra::AllCards:
            for (int tag = 0; tag < kCardRewardCount; ++tag) grantCardReward(tag);
            break;
        case Extra::AllSignInDays:
            UserData::getInstance()->AddSevenDayMark();
            break;
        case Extra::None:
            break;
    }
}

int grantInPlaceOfBoardGoods(int productCode) {
    const auto* bought = sfunityoffline::findProduct(productCode);
    if (!bought || hasProductGoods(productCode)) return 0;
    for (int code = kFirstGemPackage; code <= kLastGemPackage; ++code) {
        const auto* package = sfunityoffline::findProduct(code);
        if (!package || package->priceFen != bought->priceFen) continue;
        grantProductGoods(code);
        return kGoods[code].bundle.gems;
    }
    return 0;
}

bool hasProductGoods(int productCode) {
    if (productCode < 0 || productCode >= kProductCount) return false;
    const Goods& goods = kGoods[productCode];
    const Bundle& b = goods.bundle;
    return goods.extra != Extra::None || b.gems || b.bombs || b.oneColour || b.allColour || b.boughtKey;
}

void grantCardReward(int tag) {
    if (tag < 0 || tag >= kCardRewardCount) return;
    UserData::Transaction grant;
    grantBundle(kCards[tag]);
}
