// The built pack holds every file the game names, and every file in it is a real, non-empty
// image or sound.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "PackFiles.h"

using namespace packtest;

namespace {

// A missing pack gives an empty list, because the directory iterator would throw; the callers' own
// checks on the list then fail instead.
std::vector<fs::path> packFiles(const std::string& extension) {
    std::vector<fs::path> out;
    if (!fs::exists(packDir())) return out;
    for (const auto& e : fs::recursive_directory_iterator(packDir())) {
        if (e.is_regular_file() && e.path().extension() == extension) out.push_back(e.path());
    }
    return out;
}

// MPEG-1 Layer III frames, as the encoder writes them at 44.1 kHz.
struct Mp3Scan {
    int frames = 0;
    double seconds = 0;
    // The frames' bytes without their 4-byte headers, so that the regular header pattern does not
    // colour the entropy.
    std::vector<std::uint8_t> payload;
    // Set only when not even one frame was found.
    std::string error;
};

// Hops from header to header, each one giving the length of its frame, and adds up the playing
// time without decoding any sound.
Mp3Scan scanMp3(const std::vector<std::uint8_t>& b) {
    Mp3Scan scan;
    std::size_t at = 0;
    if (b.size() > 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
        // An ID3v2 tag stores its size as four bytes of 7 bits each, not counting its own 10-byte
        // header. Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the frames start at 267.
        at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    }
    static const std::array<int, 15> kbps = {0,   32,  40,  48,  56,  64,  80, 96,
                                             112, 128, 160, 192, 224, 256, 320};
    static const std::array<int, 3> rates = {44100, 48000, 32000};
    while (at + 4 <= b.size()) {
        const bool sync = b[at] == 0xff && (b[at + 1] & 0xe0) == 0xe0;
        const int version = (b[at + 1] >> 3) & 3;
        const int layer = (b[at + 1] >> 1) & 3;
        const int bitrate = b[at + 2] >> 4;
        const int rate = (b[at + 2] >> 2) & 3;
        // In the header bits version 3 is MPEG-1 and layer 1 is Layer III. Refusing bitrate 0 and
        // 15 and rate 3 also keeps the table lookups below in range. After the first good frame,
        // bytes that are no header just end the scan.
        if (!sync || version != 3 || layer != 1 || bitrate == 0 || bitrate == 15 || rate == 3) {
            if (scan.frames == 0)
                scan.error = "no MPEG-1 Layer III frame header at byte " + std::to_string(at);
            break;
        }
        // The last term is the padding bit. At 128 kbps and 44100 Hz this is 18432000 / 44100 =
        // 417 bytes, or 418 with padding; the division must round down for the next header to be
        // found.
        const std::size_t length = 144 * kbps[bitrate] * 1000 / rates[rate] + ((b[at + 2] >> 1) & 1);
        // A final frame that is cut short is not counted.
        if (at + length > b.size()) break;
        scan.payload.insert(scan.payload.end(), b.begin() + long(at) + 4, b.begin() + long(at + length));
        // Each frame holds 1152 samples, about 0.026 s at 44100 Hz.
        scan.seconds += 1152.0 / rates[rate];
        ++scan.frames;
        at += length;
    }
    return scan;
}

// Bits per byte: encoded silence is a few repeated bytes, encoded sound looks close to random.
double entropy(const std::vector<std::uint8_t>& bytes) {
    std::array<double, 256> count{};
    for (auto v : bytes) count[v] += 1;
    double h = 0;
    for (double c : count) {
        // Skipping zero counts avoids log2(0) and makes empty input give 0. One repeated byte also
        // gives 0, and 256 equally common values give the maximum, 8.
        if (c > 0) h -= c / double(bytes.size()) * std::log2(c / double(bytes.size()));
    }
    return h;
}

}  // namespace

TEST(Pack, HoldsEveryFileTheManifestNames) {
    const auto manifest = readManifest();
    ASSERT_GT(manifest.size(), 100u) << "assets/manifest.txt is missing or nearly empty";
    for (const auto& e : manifest) {
        for (const auto& language : languages()) {
            // packFile falls back to the shared file, so a name passes with a copy in either
            // place.
            EXPECT_TRUE(fs::is_regular_file(packFile(e.name, language)))
                << e.name << " (manifest line " << e.line << ") is not in " << packDir() << " in "
                << language;
        }
    }
}

TEST(Pack, KeepsAFileWithWordsInEveryLanguageAtOneSizeAndNoSharedCopyOfIt) {
    const fs::path first = packDir() / "lang" / languages().front();
    ASSERT_TRUE(fs::is_directory(first));
    int worded = 0;
    for (const auto& e : fs::recursive_directory_iterator(first)) {
        if (!e.is_regular_file()) continue;
        const std::string name = fs::relative(e.path(), first).generic_string();
        ++worded;
        // A shared copy would hide a missing translation, since packFile would quietly return it
        // for that language.
        EXPECT_FALSE(fs::exists(packDir() / name)) << name << " has words and a shared copy beside them";
        for (const auto& language : languages()) {
            const fs::path copy = packDir() / "lang" / language / name;
            ASSERT_TRUE(fs::is_regular_file(copy)) << name << " has no copy in " << language;
            if (e.path().extension() == ".png") {
                EXPECT_EQ(pngSize(copy), pngSize(e.path())) << name << " changes size in " << language;
            }
        }
    }
    EXPECT_GT(worded, 50) << "the worded images and layouts are under " << first;
}

TEST(Pack, DecodesEveryPngToAVisibleImageOfSaneSize) {
    // Names the manifest marks "flat" are even in colour on purpose and skip the colour count
    // below.
    std::set<std::string> flat;
    for (const auto& e : readManifest()) {
        if (e.has("flat")) flat.insert(e.name);
    }
    const auto files = packFiles(".png");
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        std::string name = fs::relative(path, packDir()).generic_string();
        // For "lang/en/a/b.png" the search from 5 finds the slash at 7 and leaves "a/b.png", the
        // form the manifest uses.
        if (name.rfind("lang/", 0) == 0) name = name.substr(name.find('/', 5) + 1);  // the image's own name
        std::string error;
        auto img = decodePng(path, error);
        ASSERT_TRUE(img) << name << ": " << error;
        EXPECT_GE(img->width, 1u) << name;
        EXPECT_LE(img->width, 2048u) << name;
        EXPECT_LE(img->height, 2048u) << name;
        std::size_t opaque = 0;
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i < img->rgba.size(); i += 4) {
            if (img->rgba[i + 3] > 16) ++opaque;
            std::uint32_t c;
            // Packs the four channels into one number. Byte order does not matter, as the values
            // are only compared for being different.
            std::memcpy(&c, &img->rgba[i], 4);
            // The cap keeps the set small on large pictures; 16 colours are all the test needs.
            if (colours.size() < 64) colours.insert(c);
        }
        EXPECT_GT(opaque, 0u) << name << " is fully transparent";
        if (!flat.count(name)) {
            EXPECT_GE(colours.size(), 16u) << name << " is (nearly) one even colour";
        }
    }
}

TEST(Pack, EncodesEveryMp3AsRealFramesOfSound) {
    const auto files = packFiles(".mp3");
    ASSERT_GE(files.size(), 16u);
    for (const auto& path : files) {
        const std::string name = fs::relative(path, packDir()).generic_string();
        const auto scan = scanMp3(readBytes(path));
        ASSERT_TRUE(scan.error.empty()) << name << ": " << scan.error;
        // Four frames at 44100 Hz last about 0.104 s, just over the limit on the next line.
        EXPECT_GE(scan.frames, 4) << name;
        EXPECT_GT(scan.seconds, 0.08) << name;
        EXPECT_LT(scan.seconds, 40.0) << name;
        EXPECT_GT(entropy(scan.payload), 4.0) << name << " sounds silent";
    }
}

TEST(Pack, MakesBothMusicLoopsFifteenToThirtySecondsLong) {
    for (const char* name : {"pop/sound/BGM_gkw.mp3", "pop/sound/BGM_gkn.mp3"}) {
        const auto scan = scanMp3(readBytes(packDir() / name));
        EXPECT_GE(scan.seconds, 15.0) << name;
        EXPECT_LE(scan.seconds, 30.0) << name;
    }
}

TEST(Pack, MakesTheBlockTapAPcmWaveThatIsNotSilent) {
    const auto b = readBytes(packDir() / "pop/sound/click.wav");
    ASSERT_GT(b.size(), 44u);
    ASSERT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    ASSERT_EQ(std::memcmp(b.data() + 8, "WAVE", 4), 0);
    // The chunks start after "RIFF", a 4-byte size and "WAVE".
    std::size_t at = 12;
    int format = 0, bits = 0;
    std::size_t dataAt = 0, dataSize = 0;
    while (at + 8 <= b.size()) {
        // The top byte is widened first, so that shifting it by 24 cannot reach an int's sign bit.
        const std::size_t size = b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | std::size_t(b[at + 7]) << 24;
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            format = b[at + 8] | b[at + 9] << 8;
            // The chunk's body starts 8 bytes in, and the bits per sample lie 14 bytes into that
            // body.
            bits = b[at + 22] | b[at + 23] << 8;
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            dataAt = at + 8;
            // Trims a stated size that runs past the end of the file, so the sample loop stays
            // within the bytes read.
            dataSize = std::min(size, b.size() - dataAt);
            break;
        }
        // RIFF chunks are padded to an even length: a body of 17 bytes moves at by 8 + 17 + 1 =
        // 26.
        at += 8 + size + (size & 1);
    }
    EXPECT_EQ(format, 1) << "not PCM";
    ASSERT_EQ(bits, 16);
    ASSERT_GT(dataSize, 1000u);
    int peak = 0;
    for (std::size_t i = dataAt; i + 1 < dataAt + dataSize; i += 2) {
        // The cast to int16_t restores the sign, and the one to int lets abs turn -32768 into
        // 32768.
        peak = std::max(peak, std::abs(int(std::int16_t(b[i] | b[i + 1] << 8))));
    }
    EXPECT_GT(peak, 3000) << "the tap is (nearly) silent";
}
