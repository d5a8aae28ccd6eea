/*
 * Checks the requests that AudioEngine passes on to the audio device. The fixture's backend
 * records them instead of playing, and each takeRequests() call returns what has gathered since
 * the last one. Files are resolved to full paths on the way, while currentMusic() keeps the name
 * the caller used.
 */
#include "stage/AudioEngine.h"

#include "support/WidgetFixture.h"

namespace stage {
namespace {

class AudioEngineTest : public testing::StageTest {
  protected:
    // The base set-up runs first; clearing the recorder last lets the tests count requests from
    // zero. A few bytes are enough for the sound files, since nothing here decodes them.
    void SetUp() override {
        StageTest::SetUp();
        scratch_.write("pop/sound/btn_click.mp3", "ID3");
        scratch_.write("pop/sound/BGM_gkw.mp3", "ID3");
        backend_->recorder().takeRequests();
    }
    AudioEngine& audio() { return *AudioEngine::getInstance(); }
};

TEST_F(AudioEngineTest, RequestsReachTheDeviceWithTheFilesFullPath) {
    audio().preloadEffect("pop/sound/btn_click.mp3");
    audio().playEffect("pop/sound/btn_click.mp3");
    audio().playBackgroundMusic("pop/sound/BGM_gkw.mp3", true);
    auto requests = backend_->recorder().takeRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, "preload-effect");
    EXPECT_EQ(requests[1].kind, "effect");
    EXPECT_EQ(requests[1].file, scratch_ / "pop/sound/btn_click.mp3");
    EXPECT_FALSE(requests[1].loop);
    // The call gave only a file name, so these are the defaults: no loop, normal pitch, centred,
    // full gain.
    EXPECT_EQ(requests[1].pitch, 1.0f);
    EXPECT_EQ(requests[1].pan, 0.0f);
    EXPECT_EQ(requests[1].gain, 1.0f);
    EXPECT_EQ(requests[2].kind, "music");
    EXPECT_TRUE(requests[2].loop);
    EXPECT_EQ(audio().currentMusic(), "pop/sound/BGM_gkw.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, PauseResumeAndStopFollowTheTrack) {
    audio().playBackgroundMusic("pop/sound/BGM_gkw.mp3", true);
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().currentMusic(), "");
}

TEST_F(AudioEngineTest, AMissingSoundIsLoggedOnceAndStillRequested) {
    audio().playEffect("pop/sound/none.mp3");
    audio().playEffect("pop/sound/none.mp3");
    int lines = 0;
    // Adds 1 for a line that names the file, since a bool converts to 0 or 1.
    for (const auto& line : Log::lines()) lines += line.find("none.mp3") != std::string::npos;
    EXPECT_EQ(lines, 1);
    auto requests = backend_->recorder().takeRequests();
    ASSERT_EQ(requests.size(), 2u);
    // With no file found there is no full path, so the name goes out as given.
    EXPECT_EQ(requests[0].file, "pop/sound/none.mp3");
}

}  // namespace
}  // namespace stage
