/*
 * Keeps one process-wide list in a function-local static; reset empties it but keeps the instance.
 */
#include "profile/GlobalInfo.h"

GlobalInfo* GlobalInfo::getInstance() {
    static GlobalInfo instance;
    return &instance;
}

void GlobalInfo::reset() {
    getInstance()->gizilist.clear();
}
