/*
 * Makes burst particles by picking the image for a block colour and loading it into a new sprite.
 */
#include "state/Effect.h"

#include "stage/Log.h"

const char* Effect::imageOfColour(int colour) {
    switch (colour) {
        case 1:
            return "pop/images/effect/effect4.png";
        case 2:
            return "pop/images/effect/effect1.png";
        case 3:
            return "pop/images/effect/effect2.png";
        case 4:
            return "pop/images/effect/effect3.png";
        case 5:
            return "pop/images/effect/effect5.png";
        default:
            return "";
    }
}

stage::Ptr<Effect> Effect::create(int colour) {
    auto effect = stage::makeRef<Effect>();
    // The base init is named explicitly because Effect's own init() hides the overload that takes
    // an image.
    if (!effect->Sprite::init(imageOfColour(colour)) || !effect->init()) return nullptr;
    return effect;
}

Effect::~Effect() {
    stage::debug("Effect ~Effect ");
}
