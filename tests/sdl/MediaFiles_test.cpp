/*
 * Feeds hand-built and saved bytes to the checks that stand before the image and sound decoders,
 * then runs the real asset pack through the loaders. The builders write just enough of a PNG, JPEG
 * or WAV for its header to be read, so a single field can be made wrong while the rest stays
 * valid. Both table tests walk their rows alike: the reader returns an optional, and a refusal
 * must also leave a reason in why.
 */
#include "MediaFiles.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using stage::sdl::ImageType;
using stage::sdl::SoundType;

void put16be(Bytes& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v >> 8));
    b.push_back(static_cast<unsigned char>(v));
}
// PNG and JPEG store numbers with the high byte first, so 640 becomes 00 00 02 80.
void put32be(Bytes& b, uint32_t v) {
    put16be(b, v >> 16);
    put16be(b, v & 0xFFFF);
}
void put16le(Bytes& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// RIFF stores numbers with the low byte first, so 44100 becomes 44 AC 00 00.
void put32le(Bytes& b, uint32_t v) {
    put16le(b, v & 0xFFFF);
    put16le(b, v >> 16);
}
// The terminating zero is left out, because chunk names are exactly four bytes.
void putText(Bytes& b, const char* text) {
    for (; *text; ++text) b.push_back(static_cast<unsigned char>(*text));
}

// Stops right after the width and height, 24 bytes in all, with no bit depth, checksum or image
// data. An accepted row therefore shows that the size can be read from these bytes alone.
Bytes pngHeader(uint32_t w, uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put32be(b, 13);
    putText(b, "IHDR");
    put32be(b, w);
    put32be(b, h);
    return b;
}

// A JPEG's start, an APP0 segment, then the given marker with a frame header's fields.
Bytes jpegHeader(unsigned char marker, uint32_t w, uint32_t h) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0};
    // A segment's length counts its own two bytes: 2 + 4 for the name + 10 zeros = 16. A reader
    // that skips by this length lands exactly on the next marker.
    put16be(b, 16);
    putText(b, "JFIF");
    b.resize(b.size() + 10, 0);
    b.insert(b.end(), {0xFF, marker});
    // Again the length includes itself: 2 + 1 for the sample precision + 4 for the size + 10 = 17.
    put16be(b, 17);
    b.push_back(8);
    // A JPEG frame header gives the height before the width, the reverse of a PNG.
    put16be(b, h);
    put16be(b, w);
    b.resize(b.size() + 10, 0);
    return b;
}

// Writes the format fields as given, without checking that they agree, so a row can declare a
// contradictory format. The chunk sizes are always consistent: 436 = 4 for WAVE + 24 for the fmt
// chunk + 8 for the data header + 400 samples bytes.
Bytes wavHeader(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t byteRate, uint32_t align,
                uint32_t bits) {
    Bytes b;
    putText(b, "RIFF");
    put32le(b, 436);
    putText(b, "WAVE");
    putText(b, "fmt ");
    put32le(b, 16);
    put16le(b, tag);
    put16le(b, channels);
    put32le(b, rate);
    put32le(b, byteRate);
    put16le(b, align);
    put16le(b, bits);
    putText(b, "data");
    put32le(b, 400);
    b.resize(b.size() + 400, 0);
    return b;
}

// A WAV whose data chunk comes before its fmt chunk.
Bytes wavWithDataFirst() {
    Bytes b;
    putText(b, "RIFF");
    put32le(b, 36);
    putText(b, "WAVE");
    putText(b, "data");
    put32le(b, 4);
    b.resize(b.size() + 4, 0);
    const Bytes format = wavHeader(1, 1, 44100, 88200, 2, 16);
    // Bytes 12 to 35 are the whole fmt chunk, its 8-byte header and 16 bytes of fields, behind the
    // 12-byte RIFF header. The format itself is one that is accepted elsewhere, which leaves the
    // chunk order as the thing under test.
    b.insert(b.end(), format.begin() + 12, format.begin() + 36);
    return b;
}

// A file that cannot be opened gives an empty vector, not an error.
Bytes fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
}

const std::filesystem::path kFindings = std::filesystem::path(TILEPOP_SOURCE_DIR) / "fuzz" / "findings";

// The type, width and height are compared only for accepted rows; in refused rows they are
// placeholders.
struct ImageCase {
    const char* name;
    Bytes bytes;
    bool accepted;
    ImageType type;
    long width, height;
};

TEST(MediaFiles, AnImageIsAcceptedOnlyAsAPngOrAJpegOfASaneDeclaredSize) {
    // 9000 × 4 is just 36,000 pixels, so its refusal has to come from the length of a side, while
    // 5000 × 5000 makes 25 million pixels. Among the JPEG markers, 0xC0 and 0xC2 start a baseline
    // and a progressive frame, and 0xDA starts the image data, which must not come before a frame
    // has given the size.
    const ImageCase cases[] = {
        {"the largest screen image", pngHeader(640, 1136), true, ImageType::Png, 640, 1136},
        {"a PNG wider than any screen", pngHeader(9000, 4), false, ImageType::Png, 0, 0},
        {"a PNG of too many pixels", pngHeader(5000, 5000), false, ImageType::Png, 0, 0},
        {"a JPEG", jpegHeader(0xC0, 300, 200), true, ImageType::Jpeg, 300, 200},
        {"a progressive JPEG", jpegHeader(0xC2, 30, 20), true, ImageType::Jpeg, 30, 20},
        {"a JPEG whose image data comes first", jpegHeader(0xDA, 30, 20), false, ImageType::Jpeg, 0, 0},
        {"a JPEG of height zero", jpegHeader(0xC0, 30, 0), false, ImageType::Jpeg, 0, 0},
        {"a JPEG cut before its frame", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}, false, ImageType::Jpeg, 0,
         0},
        {"a GIMP image holding a PNG", fileBytes(kFindings / "asset_image-11gb-allocation.bin"), false,
         ImageType::Png, 0, 0},
        {"an SVG-looking start", fileBytes(kFindings / "asset_image-svg-leak-in-sdl2.bin"), false,
         ImageType::Png, 0, 0},
        {"nothing", Bytes{}, false, ImageType::Png, 0, 0},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto header = stage::sdl::readImageHeader(c.bytes.data(), c.bytes.size(), &why);
        // Must stop the test on a mismatch, since the lines below dereference header.
        ASSERT_EQ(header.has_value(), c.accepted) << why;
        if (!header) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(header->type, c.type);
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
    }
}

struct SoundCase {
    const char* name;
    Bytes bytes;
    const char* extension;
    bool accepted;
};

TEST(MediaFiles, ASoundIsAcceptedOnlyAsTheTypeItsNameSaysAndAWavOnlyInAFormatThatAddsUp) {
    const Bytes mp3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
    const Bytes frame = {0xFF, 0xFB, 0x90, 0x64};
    // A WAV format adds up when the block size is channels × bits / 8 and the byte rate is rate ×
    // block size. Stereo floats do: 2 × 32 / 8 = 8 and 48000 × 8 = 384000. Two channels of 16 bits
    // need blocks of 4, so the row that declares 2 is refused.
    const SoundCase cases[] = {
        {"the click's format", wavHeader(1, 1, 44100, 88200, 2, 16), ".wav", true},
        {"stereo floats", wavHeader(3, 2, 48000, 384000, 8, 32), ".wav", true},
        {"a rate of 14 MHz", fileBytes(kFindings / "asset_sound-calloc-overflow-in-sdl2.wav"), ".wav", false},
        {"256 channels in 2-byte frames", fileBytes(kFindings / "asset_sound-fpe-in-sdl2-music.bin"), ".wav",
         false},
        {"a block size that does not add up", wavHeader(1, 2, 44100, 88200, 2, 16), ".wav", false},
        {"2.4 GB of samples declared in 147 bytes", fileBytes(kFindings / "asset_sound-2gb-data-chunk.wav"),
         ".wav", false},
        {"samples before the format", wavWithDataFirst(), ".wav", false},
        {"a compressed WAV", wavHeader(2, 1, 22050, 11155, 512, 4), ".wav", false},
        {"a tagged MP3", mp3, ".mp3", true},
        {"an untagged MP3", frame, ".mp3", true},
        {"a WAV named .mp3", wavHeader(1, 1, 44100, 88200, 2, 16), ".mp3", false},
        {"an MP3 named .wav", mp3, ".wav", false},
        {"an Ogg", Bytes{'O', 'g', 'g', 'S', 0}, ".ogg", true},
        {"an MP3 named .ogg", mp3, ".ogg", false},
        {"a type the game does not play", Bytes{'f', 'L', 'a', 'C'}, ".flac", false},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto type =
            stage::sdl::readSoundType(c.bytes.data(), c.bytes.size(), c.bytes.size(), c.extension, &why);
        EXPECT_EQ(type.has_value(), c.accepted) << why;
        if (!type) {
            EXPECT_FALSE(why.empty());
        }
    }
}

// The checks must let every image and sound of the pack through to its decoder.
TEST(MediaFiles, EveryImageAndSoundOfThePackDecodes) {
    // The dummy driver lets the test run without a sound device; it has to be chosen before
    // SDL_Init reads the variable.
    ASSERT_EQ(SDL_setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // SDL_mixer converts effects to the format of the opened device, so the device is opened
    // before any sound is loaded.
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    int images = 0, sounds = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TILEPOP_ASSET_DIR)) {
        const std::string path = entry.path().string(), ext = stage::sdl::extensionOf(path);
        std::string why;
        if (ext == ".png") {
            SDL_Surface* s = stage::sdl::loadImage(
                stage::sdl::openMediaFile(path, stage::sdl::kMaxImageBytes, &why), &why);
            EXPECT_NE(s, nullptr) << path << ": " << why;
            SDL_FreeSurface(s);
            ++images;
        } else if (ext == ".mp3" || ext == ".wav") {
            // Each sound is tried both as an effect and as music, with the file opened anew for
            // each because loading consumes the stream.
            Mix_Chunk* chunk =
                stage::sdl::loadEffect(stage::sdl::openMediaFile(path, 64 << 20, &why), ext, &why);
            EXPECT_NE(chunk, nullptr) << path << ": " << why;
            Mix_FreeChunk(chunk);
            Mix_Music* music =
                stage::sdl::loadMusic(stage::sdl::openMediaFile(path, 64 << 20, &why), ext, &why);
            EXPECT_NE(music, nullptr) << path << ": " << why;
            Mix_FreeMusic(music);
            ++sounds;
        }
    }
    // Without these counts an empty asset folder would pass, as the loop would check nothing.
    EXPECT_GT(images, 0);
    EXPECT_GT(sounds, 0);
    Mix_CloseAudio();
    SDL_Quit();
}

// Opening alone proves little: a device such as /dev/zero opens and never ends, and on Linux even
// a directory can be opened for reading.
TEST(MediaFiles, WhatIsNotARegularFileIsNotOpened) {
    std::string why;
    EXPECT_EQ(stage::sdl::openMediaFile("/dev/zero", 1 << 20, &why), nullptr);
    EXPECT_EQ(why, "not a regular file");
    EXPECT_EQ(stage::sdl::openMediaFile(TILEPOP_SOURCE_DIR, 1 << 20, &why), nullptr);
}

}  // namespace
