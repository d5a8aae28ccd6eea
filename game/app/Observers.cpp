/*
 * Checks for the director before using the notification centre, so destructors can call it.
 */
#include "app/Observers.h"

#include "stage/Director.h"
#include "stage/NotificationCenter.h"

void stopObserving(const stage::Node* target) {
    if (stage::Director::getInstance()) stage::NotificationCenter::getInstance()->removeAllObservers(target);
}
