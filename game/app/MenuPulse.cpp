/*
 * Chains a relative growth with its reverse, so the scale does not drift.
 */
#include "app/MenuPulse.h"

stage::Ptr<stage::RepeatForever> makeMenuPulse() {
    auto grow = stage::ScaleBy::create(0.8f, 1.2f);
    return stage::RepeatForever::create(stage::Sequence::create({grow, grow->reverse()}));
}
