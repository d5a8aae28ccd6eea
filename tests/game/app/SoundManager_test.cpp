/*
 * Checks the audio requests SoundManager hands to the recording backend: preloading on first use,
 * the named play operations, playing by number, and the sound switch. After the first test, each
 * test fetches the singleton and then empties the recorder, because the preload requests would
 * otherwise be counted with the sounds under test. The switch is the shared flag
 * GameData::isOffMusic, which the tests set directly.
 */
#include "app/SoundManager.h"

#include "support/GameFixture.h"

namespace {

class SoundManagerTest : public GameTest {};

TEST_F(SoundManagerTest, FirstUsePreloadsBothTracksThenEveryEffectInTableOrder) {
    GameData::isOffMusic = true;  // preloading ignores the switch
    SoundManager::getInstance();
    auto requests = takeAudio();
    // Two tracks plus thirteen effects. A shorter list must stop the test here, since the checks
    // below index up to requests[14].
    ASSERT_EQ(requests.size(), 15u);
    EXPECT_EQ(requests[0].kind, "preload-music");
    EXPECT_EQ(requests[0].file, "pop/sound/BGM_gkn.mp3");
    EXPECT_EQ(requests[1].kind, "preload-music");
    EXPECT_EQ(requests[1].file, "pop/sound/BGM_gkw.mp3");
    for (int i = 0; i < SoundManager::kEffectCount; ++i) {
        EXPECT_EQ(requests[2 + i].kind, "preload-effect");
        EXPECT_EQ(requests[2 + i].file, SoundManager::m_soundList[i]);
    }
    SoundManager::getInstance();
    EXPECT_TRUE(backend_->recorder().takeRequests().empty()) << "preloads only once";
}

TEST_F(SoundManagerTest, EachNamedOperationPlaysItsFileOnceCentredAtFullGain) {
    using Play = void (SoundManager::*)();
    struct Case {
        Play play;
        const char* file;
    };
    // Row n must describe effect number n, because the loop plays each row by its member function
    // and again through playBytag(n). The loop runs to kEffectCount, so the table needs a row for
    // every effect.
    const Case cases[] = {
        {&SoundManager::playButtonClickEffect, "pop/sound/btn_click.mp3"},
        {&SoundManager::playUseChangeAllColorProp, "pop/sound/GK_caihong.mp3"},
        {&SoundManager::playUseChangeOneColorProp, "pop/sound/GK_tiaosepan.mp3"},
        {&SoundManager::playGreate, "pop/sound/GK_great.mp3"},
        {&SoundManager::playCool, "pop/sound/GK_cool.mp3"},
        {&SoundManager::playMuBiaoDaCheng, "pop/sound/GK_mbdc.mp3"},
        {&SoundManager::playReadGo, "pop/sound/GK_readygo.mp3"},
        {&SoundManager::playGameWin, "pop/sound/TG_success.mp3"},
        {&SoundManager::playGameLose, "pop/sound/TG_lose.mp3"},
        {&SoundManager::playMasterDown, "pop/sound/GK_qzlx.mp3"},
        {&SoundManager::playBoomProp, "pop/sound/GK_zhadan.mp3"},
        {&SoundManager::playGreate_1, "pop/sound/GK_great_2.mp3"},
        {&SoundManager::playCool_1, "pop/sound/GK_cool_2.mp3"},
    };
    auto* sound = SoundManager::getInstance();
    backend_->recorder().takeRequests();
    for (int n = 0; n < SoundManager::kEffectCount; ++n) {
        Play play = cases[n].play;  // a copy: GCC's bounds check misreads an indexed member call
        (sound->*play)();
        sound->playBytag(static_cast<SoundManager::ESoundEffect>(n));
        auto requests = takeAudio();
        // One request comes from the named operation and one from the number; both must name the
        // same file.
        ASSERT_EQ(requests.size(), 2u) << cases[n].file;
        for (const auto& r : requests) {
            EXPECT_EQ(r.kind, "effect");
            EXPECT_EQ(r.file, cases[n].file) << "effect " << n;
            EXPECT_FALSE(r.loop);
            EXPECT_FLOAT_EQ(r.pitch, 1.0f);
            EXPECT_FLOAT_EQ(r.pan, 0.0f);
            EXPECT_FLOAT_EQ(r.gain, 1.0f);
        }
    }
}

TEST_F(SoundManagerTest, SoundSwitchSilencesEveryWayASoundStarts) {
    auto* sound = SoundManager::getInstance();
    backend_->recorder().takeRequests();
    // The second pass, with the switch on again, proves that these same three calls do sound, so
    // the silence of the first pass comes from the switch.
    for (bool off : {true, false}) {
        GameData::isOffMusic = off;
        EXPECT_EQ(SoundManager::isCanPlaySound(), !off);
        sound->playBytag(SoundManager::Greate);
        SoundManager::playEffectFile("pop/sound/click.wav");
        SoundManager::playMusic(SoundManager::kMenuMusic, true);
        auto requests = takeAudio();
        EXPECT_EQ(requests.size(), off ? 0u : 3u) << "isOffMusic " << off;
    }
}

TEST_F(SoundManagerTest, NumbersOutsideTheTablePlayNothing) {
    auto* sound = SoundManager::getInstance();
    backend_->recorder().takeRequests();
    // Valid numbers run from 0 to 12, so -1 and 13 are the nearest ones on either side.
    for (int n : {-1, 13, 100}) {
        sound->playBytag(static_cast<SoundManager::ESoundEffect>(n));
        EXPECT_TRUE(backend_->recorder().takeRequests().empty()) << n;
        EXPECT_EQ(logCount("SoundManager: no sound effect " + std::to_string(n)), 1);
    }
}

}  // namespace
