#include "library.h"
#include "sfunityoffline/SFGameNativeInterface.h"

using sfunityoffline::detail::Library;

void SFGameNativeInterface::setSFIPayResulBack(SFNativeIPayResulBack* receiver) {
    Library::instance().setPayReceiver(receiver);
}

void SFGameNativeInterface::pay(const char* productCode) {
    Library::instance().pay(productCode);
}

void SFGameNativeInterface::setSFGameExitCallBack(SFNativeGameExitCallBack* receiver) {
    Library::instance().setExitReceiver(receiver);
}

void SFGameNativeInterface::onExit() {
    Library::instance().confirmExit();
}

bool SFGameNativeInterface::isMusicEnabled() {
    return Library::instance().musicEnabled();
}

int SFGameNativeInterface::getUserId() {
    return Library::instance().userId();
}

std::vector<SFUnfinishedPurchase> SFGameNativeInterface::getUnfinishedPurchases() {
    std::vector<SFUnfinishedPurchase> out;
    for (const auto& entry : Library::instance().unfinishedPurchases())
        out.push_back({entry.reference, entry.productCode});
    return out;
}

void SFGameNativeInterface::finishPurchase(const char* orderReference) {
    Library::instance().finishPurchase(orderReference);
}
