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

enum class Extra { None, AllCards, AllSignInDays, BoardSeconds };

struct Goods {
    Bundle bundle;
    Extra extra = Extra::None;
};

// The bought flags the table names: profile keys, or None.
namespace BoughtKey {
using namespace ProfileKey;
constexpr const char* None = nullptr;
}  // namespace BoughtKey

// By product code.
const Goods kGoods[kProductCount] = {
#define SFUNITYOFFLINE_PRODUCT(code, name, priceFen, oneTime, nameKey, gems, bombs, oneColour, allColour, \
                               extra, boughtKey, buttonWord)                                              \
    {{gems, bombs, oneColour, allColour, BoughtKey::boughtKey}, Extra::extra},
#include "sfunityoffline/product_table.def"
#undef SFUNITYOFFLINE_PRODUCT
};

// The shop's gem packages, the goods of the same price given in place of goods that belonged to a board.
constexpr ProductId kGemPackages[] = {ProductId::Gems30, ProductId::Gems100, ProductId::Gems130,
                                      ProductId::Gems160};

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
        case Extra::BoardSeconds:
            break;
    }
}

int grantInPlaceOfBoardGoods(int productCode) {
    const auto* bought = sfunityoffline::findProduct(productCode);
    if (!bought || hasProductGoods(productCode)) return 0;
    for (ProductId id : kGemPackages) {
        const int code = codeOf(id);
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
    return (goods.extra != Extra::None && goods.extra != Extra::BoardSeconds) || b.gems || b.bombs ||
           b.oneColour || b.allColour || b.boughtKey;
}

void grantCardReward(int tag) {
    if (tag < 0 || tag >= kCardRewardCount) return;
    UserData::Transaction grant;
    grantBundle(kCards[tag]);
}
