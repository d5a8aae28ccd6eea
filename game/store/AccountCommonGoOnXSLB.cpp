/*
 * Closing removes the pack here and reports true, so the base's touch handler does not remove it
 * again.
 */
#include "store/AccountCommonGoOnXSLB.h"

stage::Ptr<AccountCommonGoOnXSLB> AccountCommonGoOnXSLB::create() {
    return stage::createWith<AccountCommonGoOnXSLB>();
}

bool AccountCommonGoOnXSLB::clickClose() {
    removeFromParent();
    return true;
}

void AccountCommonGoOnXSLB::EndReward() {}
