#pragma once
// The engine with a running scene, a writable folder and the button and backdrop images the widget,
// layout and menu tests build on.

#include "support/EngineFixture.h"

namespace stage::testing {

class StageTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        director_->files().setWritablePath(scratch_ / "data");
        image("btn_normal.png", 200, 80);
        image("btn_pressed.png", 200, 80);
        image("btn_disabled.png", 200, 80);
        image("pop/images/bg.png", 640, 1136);
        frames();
    }
};

}  // namespace stage::testing
