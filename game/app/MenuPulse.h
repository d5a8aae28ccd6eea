#pragma once
// The pulse of the menu buttons: scale by 1.2 over 0.8 s and back, forever.

#include "stage/Action.h"

// Makes a fresh pulse to run on one button.
stage::Ptr<stage::RepeatForever> makeMenuPulse();
