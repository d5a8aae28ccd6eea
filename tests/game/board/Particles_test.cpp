// Burst particles: their spawn ranges, the exact parabola, the shrink and the life of 100 steps.

#include <cmath>

#include "state/Effect.h"
#include "support/BoardFixture.h"

namespace {

// The particles are listed in GameData and not in the board, so the tests find them there, and the
// list carries over when a new board starts.
class BoardParticles : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        startBoard(2);  // no banner; the step only keeps the clock
    }

    // Spawns one particle of the colour at p and returns it.
    Effect* spawn(stage::Vec2 p, int colour = 3) {
        // Relies on new particles being appended, so that the last entry is the one just made. The
        // returned pointer is not owning: a test that looks at the particle after it has burnt out
        // must hold a Ptr of its own.
        board()->addEffectRomve(p, 1, colour);
        return GameData::getInstance()->getAllEffect().back().get();
    }

    // Compares addresses only and never reads through the argument. The callers keep the particle
    // alive, so its address cannot be reused by a newer one.
    static bool listed(const Effect* effect) {
        for (const auto& e : GameData::getInstance()->getAllEffect()) {
            if (e.get() == effect) return true;
        }
        return false;
    }
};

TEST_F(BoardParticles, ABurstSpawnsParticlesOfTheBlockColourWithinTheirRanges) {
    // 200 bursts of three make the 600 particles, with colours cycling from 1 to 5. Particle i
    // belongs to burst i / 3, so particle 7 is in burst 2 and has colour 3.
    for (int i = 0; i < 200; ++i) board()->addEffectRomve({100, 200}, 3, 1 + i % 5);
    const auto effects = GameData::getInstance()->getAllEffect();
    ASSERT_EQ(effects.size(), 600u);
    for (size_t i = 0; i < effects.size(); ++i) {
        const Effect& e = *effects[i];
        EXPECT_GE(e.getSpeedX(), -30);
        EXPECT_LE(e.getSpeedX(), 30);
        EXPECT_GE(e.getSpeedY(), 30);
        EXPECT_LE(e.getSpeedY(), 90);
        EXPECT_GE(e.getG(), 3);
        EXPECT_LE(e.getG(), 9);
        EXPECT_EQ(e.getIndex(), 1);
        EXPECT_EQ(e.getGetLiveValue(), 100);
        EXPECT_EQ(e.getParent(), board());
        EXPECT_EQ(e.getPosition(), stage::Vec2(100, 200));
        EXPECT_EQ(e.getTextureFile(), Effect::imageOfColour(1 + static_cast<int>(i / 3) % 5));
    }
    EXPECT_EQ(std::string(Effect::imageOfColour(1)), "pop/images/effect/effect4.png");
    EXPECT_EQ(std::string(Effect::imageOfColour(2)), "pop/images/effect/effect1.png");
    EXPECT_EQ(std::string(Effect::imageOfColour(5)), "pop/images/effect/effect5.png");
}

TEST_F(BoardParticles, AParticleFollowsItsParabolaExactlyAndShrinksEachStep) {
    Effect* e = spawn({200, 300});
    // The random speeds and gravity are replaced before the first step, so the whole path is
    // known.
    e->setSpeedX(-7);
    e->setSpeedY(41);
    e->setG(5);
    for (int t = 1; t <= 60; ++t) {
        steps();
        EXPECT_EQ(e->getPositionX(), 200.0f - 7 * t) << "step " << t;
        // With these numbers the height is 338.5 after step 1 and 372 after step 2. Such halves
        // are exact in a float, which is why a strict comparison works; the scale needs a
        // tolerance because 0.9 is not exact.
        EXPECT_EQ(e->getPositionY(), static_cast<float>(300 + 41 * t - 5 * t * t / 2.0)) << "step " << t;
        EXPECT_NEAR(e->getScale(), std::pow(0.9, t), 1e-4) << "step " << t;
        EXPECT_EQ(e->getIndex(), t + 1);
    }
}

struct Flight {
    int speedY, g;
    int peakStep;    // the step with the greatest height
    int backByStep;  // the first step at or below the start again
};

class ParticleFlight : public BoardParticles, public ::testing::WithParamInterface<Flight> {};

// 70 steps cover both flights and stay below the life of 100, so the particle is still there at
// the end.
TEST_P(ParticleFlight, SpeedAndGravityFixThePeakAndTheReturn) {
    const Flight f = GetParam();
    Effect* e = spawn({300, 500});
    e->setSpeedX(0);
    e->setSpeedY(f.speedY);
    e->setG(f.g);
    float best = 500;
    int peak = 0;
    int back = 0;
    for (int t = 1; t <= 70; ++t) {
        steps();
        // The strict comparison keeps the first step at the greatest height.
        if (e->getPositionY() > best) {
            best = e->getPositionY();
            peak = t;
        }
        // Zero means not yet back, so only the first return is recorded. Landing exactly on the
        // start height counts.
        if (back == 0 && e->getPositionY() <= 500) back = t;
    }
    EXPECT_EQ(peak, f.peakStep);
    EXPECT_EQ(back, f.backByStep);
}

// The second flight rises by 90t - 1.5t², which peaks at 1350 in step 30 and is exactly 0 again in
// step 60.
INSTANTIATE_TEST_SUITE_P(Flights, ParticleFlight,
                         ::testing::Values(Flight{30, 9, 3,
                                                  7},  // 30t − 4.5t²: 25.5, 42, 49.5, 48, ... 0 at 6.7
                                           Flight{90, 3, 30, 60}));

TEST_F(BoardParticles, AParticleBurnsOutOnItsHundredAndFirstStep) {
    Effect* e = spawn({300, 500});
    // Once the list and the board let go of the particle, this reference keeps it readable for the
    // last check.
    stage::Ptr<Effect> keep(e);
    steps(100);
    EXPECT_TRUE(listed(e));
    // The life value reaches 0 after 100 steps, but the particle is taken away only on the step
    // after that.
    EXPECT_EQ(e->getGetLiveValue(), 0);
    EXPECT_EQ(e->getParent(), board());
    steps();
    EXPECT_FALSE(listed(e));
    EXPECT_EQ(e->getParent(), nullptr);
}

TEST_F(BoardParticles, ParticlesOfAnEarlierBoardKeepAgeingOnTheNextOne) {
    Effect* e = spawn({300, 500});
    stage::Ptr<Effect> keep(e);
    steps(50);
    startBoard(2);
    EXPECT_TRUE(listed(e));
    // 50 and 60 steps pass the limit only together. If the new board reset the life, the particle
    // would still be listed here.
    steps(60);
    EXPECT_FALSE(listed(e));
}

TEST_F(BoardParticles, EveryRemovedBlockBurstsIntoThreeParticles) {
    GameData::skillID = 1;  // a bomb selection: nine blocks of any colours
    tapCell(5, 5);
    ASSERT_EQ(GameData::getInstance()->get_ClickPop_size(), 9);
    // The removal starts from the end of the selection, so the first burst has the colour and
    // place of the last block. Both are read before the confirming tap, while the block is still
    // there.
    const int colour = GameData::getInstance()->get_ClickPop().back()->getColor();
    const stage::Vec2 at = GameData::getInstance()->get_ClickPop().back()->getPosition();
    tapCell(5, 5);
    steps();
    const auto effects = GameData::getInstance()->getAllEffect();
    // One step removes one block, so only three particles exist although nine blocks were
    // selected.
    ASSERT_EQ(effects.size(), 3u);
    for (const auto& e : effects) {
        EXPECT_EQ(e->getTextureFile(), Effect::imageOfColour(colour));
        // The particle step runs after the removal step, so a new particle has taken its first step.
        EXPECT_EQ(e->getIndex(), 2);
        // This is the parabola at t = 1, where half of g has already been taken off the height.
        EXPECT_EQ(e->getPosition(),
                  stage::Vec2(at.x + e->getSpeedX(), at.y + e->getSpeedY() - e->getG() / 2.0f));
    }
}

}  // namespace
