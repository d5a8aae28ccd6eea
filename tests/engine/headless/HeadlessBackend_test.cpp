/*
 * Checks the parts that stand in for real devices: the PNG size reader, the text size estimate and
 * the audio recorder. The PNG tests put files in a ScratchDir of their own and expect either a
 * size or an empty result. The text test compares measurements with one another instead of fixing
 * pixel values. The audio test makes a run of requests, then takes the list and reads it back in
 * order.
 */
#include "stage/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/EngineFixture.h"

namespace stage::headless {
namespace {

TEST(PngSizeTest, ReadsWidthAndHeightFromTheHeader) {
    const stage::testing::ScratchDir dir;
    auto p = std::filesystem::path(dir / "ok.png");
    // 70000 does not fit in 16 bits, so a reader that uses only the low two bytes of the height
    // would return 4464.
    stage::testing::writePngHeader(p, 141, 70000);
    auto size = readPngSize(p.string());
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, Size(141, 70000));
}

TEST(PngSizeTest, RefusesFilesThatAreNotPngs) {
    const stage::testing::ScratchDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.png", ""},
        {"text.png", "hello, this is certainly not an image"},
        {"short.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)},
        {"zero.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x10", 24)},
        {"jpeg.png", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0\1\1\0\0\1\0\1\0\0\0\0\0\0", 24)},
    };
    // Lengths are passed explicitly because the bytes contain zeros. short.png ends after the 16
    // bytes before the width, zero.png has width 0 and height 16, and jpeg.png has the full 24
    // bytes, so its length alone does not give it away.
    for (const Case& c : cases) {
        auto p = std::filesystem::path(dir / c.name);
        std::ofstream(p, std::ios::binary) << c.bytes;
        EXPECT_FALSE(readPngSize(p.string())) << c.name;
    }
    EXPECT_FALSE(readPngSize(std::filesystem::path(dir / "absent.png").string()));
}

TEST(PngSizeTest, APipeOrDeviceInAnImagesPlaceIsRefusedWithoutBlocking) {
    const stage::testing::ScratchDir dir;
    auto pipe = std::filesystem::path(dir / "pipe.png");
    auto device = std::filesystem::path(dir / "device.png");
    std::filesystem::remove(pipe);
    std::filesystem::remove(device);
    // Opening a pipe for reading normally waits for a writer, and none ever comes here; /dev/zero
    // never ends. A reader that opened or read them like plain files could hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", device);
    EXPECT_FALSE(readPngSize(pipe.string()));
    EXPECT_FALSE(readPngSize(device.string()));
}

TEST(HeadlessTextTest, EstimatesWiderTextForMoreAndWiderGlyphs) {
    HeadlessBackend b(testing::kPhoneFrame);
    // Both strings have four characters, so a difference in width can only come from the glyphs.
    const Size latin = b.measureText("abcd", "", 20);
    const Size cjk = b.measureText("数量数量", "", 20);
    const Size twoLines = b.measureText("abcd\nab", "", 20);
    EXPECT_GT(latin.width, 0);
    EXPECT_GT(cjk.width, latin.width);
    // The widest line sets the width: "abcd" counts and "ab" does not.
    EXPECT_EQ(twoLines.width, latin.width);
    EXPECT_EQ(twoLines.height, 2 * latin.height);
    EXPECT_EQ(b.measureText("", "", 20).width, 0);
}

TEST(RecordingAudioTest, RecordsEveryRequestInOrder) {
    RecordingAudio a;
    a.preloadEffect("pop/sound/click.wav");
    a.playMusic("pop/sound/BGM_gkn.mp3", true);
    EXPECT_TRUE(a.isMusicPlaying());
    a.pauseMusic();
    EXPECT_FALSE(a.isMusicPlaying());
    const unsigned id1 = a.playEffect("pop/sound/click.wav", false, 1.5f, -0.5f, 0.8f);
    const unsigned id2 = a.playEffect("pop/sound/click.wav", false, 1, 0, 1);
    EXPECT_NE(id1, 0u);
    EXPECT_NE(id1, id2);
    auto r = a.takeRequests();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].kind, "preload-effect");
    EXPECT_EQ(r[1].kind, "music");
    EXPECT_TRUE(r[1].loop);
    EXPECT_EQ(r[2].kind, "pause");
    // The pause request names the track it paused, though pauseMusic() takes no argument.
    EXPECT_EQ(r[2].file, "pop/sound/BGM_gkn.mp3");
    EXPECT_EQ(r[3].kind, "effect");
    EXPECT_EQ(r[3].pitch, 1.5f);
    EXPECT_EQ(r[3].pan, -0.5f);
    EXPECT_EQ(r[3].gain, 0.8f);
    // Taking the requests empties the list but leaves the player's state alone, so the paused
    // track is still the current music.
    EXPECT_TRUE(a.takeRequests().empty());
    EXPECT_EQ(a.currentMusic(), "pop/sound/BGM_gkn.mp3");
}

}  // namespace
}  // namespace stage::headless
