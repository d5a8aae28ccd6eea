#pragma once
// A burst particle: a small sprite with its own velocity, gravity, step counter and remaining life.

#include "stage/Sprite.h"

class Effect : public stage::Sprite {
  public:
    // Makes a particle of a block colour (1 to 5) with a life of 100 steps; null when its image is
    // missing.
    static stage::Ptr<Effect> create(int colour);
    // Returns the particle image of a block colour ("" outside 1 to 5).
    static const char* imageOfColour(int colour);

    bool init() override { return true; }

    int getGetLiveValue() const { return live_; }
    void setLiveValue(int v) { live_ = v; }
    int getG() const { return g_; }
    void setG(int g) { g_ = g; }
    int getSpeedX() const { return speedX_; }
    void setSpeedX(int v) { speedX_ = v; }
    int getSpeedY() const { return speedY_; }
    void setSpeedY(int v) { speedY_ = v; }
    int getIndex() const { return index_; }
    void setIndex(int i) { index_ = i; }

    std::string typeName() const override { return "Effect"; }

    Effect() = default;
    ~Effect() override;

  private:
    int live_ = 100;
    int g_ = 0;
    int speedX_ = 0;
    int speedY_ = 0;
    int index_ = 1;
};
