// Every button that costs money shows, in the pack's art, the price the payment library charges for the
// product its dialog asks for.

#include <nlohmann/json.hpp>

#include "sfunityoffline/control.h"
#include "sfunityoffline/products.h"
#include "stage/FileUtils.h"
#include "support/DialogFixture.h"

namespace {

// One row per paid button. The defaults suit a button that is there as soon as its dialog opens on
// a classic board; first is pressed beforehand where the paid button only appears after a free
// one.
struct Case {
    const char* dialog;
    LayerTag tag;
    const char* button;
    int mode = 1;                 // the board beneath: 1 classic, 2 treasure
    const char* first = nullptr;  // the free button that makes the paid one appear
};

// GoogleTest prints a failing parameter through this operator; without it the message would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.dialog << " " << c.button;
}

const Case kCases[] = {
    {"Shop", LayerTag::Shop, "Button_2Y"},
    {"Shop", LayerTag::Shop, "Button_6Y"},
    {"Shop", LayerTag::Shop, "Button_8Y"},
    {"Shop", LayerTag::Shop, "Button_10Y"},
    {"ValuePack", LayerTag::ChaoZhiLibao, "Button_8Ygm"},
    {"BigPack", LayerTag::DaLibao, "Button_18Ygm"},
    {"FirstPack", LayerTag::ShouChongLibao, "Button_qd"},
    {"StarterPack", LayerTag::XinShouLibao, "Button_qd"},
    {"LimitedOnBoard", LayerTag::XianShiLibao, "Button_qd"},
    {"LimitedOnModeChoice", LayerTag::ChooseceneXSLB, "Button_qd"},
    {"LimitedOnContinue", LayerTag::AccountCommonGoOnXSLB, "Button_qd"},
    {"Cards", LayerTag::AccountCommonOuShu, "Button_qd", 1, "Button_fyz"},
    {"SignIn", LayerTag::Mark, "Button_qblq", 1, "Button_lqjl"},
    {"MoreSeconds", LayerTag::AccountDuoBaoGoOn, "Button_jx", 2},
};

class PayButtonsTest : public DialogTest, public testing::WithParamInterface<Case> {
  protected:
    // What the pack says each paid button image shows.
    static nlohmann::json payButtons() {
        const auto* files = stage::FileUtils::getInstance();
        const auto text = files->getStringFromFile(files->fullPathForFilename("ui/pay_buttons.json"));
        // Parsing with exceptions off turns malformed text into a discarded value, and a missing
        // file gives null. Neither contains a key, so both cases end at the test's contains check
        // instead of throwing.
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
};

TEST_P(PayButtonsTest, ShowsThePriceThePaymentLibraryCharges) {
    const Case& c = GetParam();
    std::vector<sfunityoffline::PromptRequest> asked;
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Ask);
    // The prompt answers with a cancel, so the press buys nothing. It writes into asked, a local,
    // which is why it is cleared once the payments have settled.
    sfunityoffline::setPrompt([&](const sfunityoffline::PromptRequest& q) {
        asked.push_back(q);
        return sfunityoffline::kResultCancelled;
    });
    startBoard(c.mode);
    if (c.mode == 2) GameData::isDie = true;  // the treasure clock ran out beneath its continue
    auto dialog = open<BaseLayer>(c.tag);
    ASSERT_NE(dialog, nullptr);
    if (c.first) {
        ASSERT_TRUE(press(dialog.get(), c.first));
    }
    auto* paid = button(dialog.get(), c.button);
    ASSERT_NE(paid, nullptr);
    // Read before the press, so the comparison is with the art the player saw when deciding to
    // pay.
    const std::string image = paid->currentImage();
    ASSERT_TRUE(press(dialog.get(), c.button));
    settlePayments();
    sfunityoffline::setPrompt({});

    ASSERT_EQ(asked.size(), 1u) << "one question for one press";
    const int code = asked[0].productCode;
    // Product code 5, for example, needs ui/pay_5.png, so a button wired to another product fails
    // here even if the prices agree.
    EXPECT_EQ(image, "ui/pay_" + std::to_string(code) + ".png") << "the product's own button art";
    const auto shown = payButtons();
    ASSERT_TRUE(shown.contains(image)) << image << " is not in the pack's ui/pay_buttons.json";
    EXPECT_EQ(shown[image]["price"], sfunityoffline::formatButtonPrice(asked[0].priceFen));
    EXPECT_EQ(asked[0].priceFen, sfunityoffline::findProduct(code)->priceFen);
}

// A test name needs both parts to be unique: the Shop rows share a dialog, and Button_qd recurs
// across dialogs. The first row becomes Shop_Button_2Y.
INSTANTIATE_TEST_SUITE_P(EveryPaidButton, PayButtonsTest, testing::ValuesIn(kCases), [](const auto& test) {
    return std::string(test.param.dialog) + "_" + test.param.button;
});

}  // namespace
