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
