/*
 * Checks the first bytes of an image or sound and passes it to a decoder only when they are
 * accepted. Each loader takes the same path: read a head of up to kHeaderBytes, run
 * readImageHeader or readSoundType on it, rewind the source and decode from the start. A refused
 * check comes back as an empty optional or false, with its reason in why where the caller gave
 * one, and the loader turns it into null. The loaders take over the source they are given, so a
 * caller must not use or close it afterwards.
 */
#include "MediaFiles.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "stage/FileUtils.h"
#include "stage/PngSize.h"

namespace stage::sdl {

namespace {

// Lets a check write its reason and return an empty optional in one statement.
template <class T>
std::optional<T> refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

// Big-endian, as JPEG stores lengths and sizes: bytes 01 02 give 258.
uint32_t be16(const unsigned char* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}
// Little-endian, as RIFF stores its numbers: bytes 01 02 give 513.
uint32_t le16(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8);
}
uint32_t le32(const unsigned char* p) {
    return le16(p) | (le16(p + 2) << 16);
}

bool startOfFrame(unsigned char marker) {
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks a JPEG's marker segments to its frame header, which holds the size.
std::optional<ImageHeader> jpegHeader(const unsigned char* d, size_t n, std::string* why) {
    // Starts past the two-byte marker that opens the file, which readImageHeader has already
    // matched.
    size_t i = 2;
    // Four bytes hold a marker and its length field, so both can be read below without another
    // bounds check.
    while (i + 4 <= n) {
        if (d[i] != 0xFF) return refuse<ImageHeader>(why, "a JPEG with a broken marker");
        const unsigned char marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)
            return refuse<ImageHeader>(why, "a JPEG whose image data comes before its frame header");
        // The length counts its own two bytes but not the marker's, hence the minimum of 2 here
        // and the step of 2 + length below: a marker at 2 with length 16 puts the next one at 20.
        const size_t length = be16(d + i + 2);
        if (length < 2) return refuse<ImageHeader>(why, "a JPEG with a broken segment length");
        if (startOfFrame(marker)) {
            // Counted from the marker, the length is at 2, the sample precision at 4, the height
            // at 5 and the width at 7. So i + 9 covers the last width byte, and a length of 7 is
            // its own two bytes plus those five.
            if (length < 7 || i + 9 > n) break;
            return ImageHeader{ImageType::Jpeg, static_cast<long>(be16(d + i + 7)),
                               static_cast<long>(be16(d + i + 5))};
        }
        i += 2 + length;
    }
    return refuse<ImageHeader>(why, "a JPEG without a frame header in its first 64 KB");
}

// The chunks of a RIFF WAVE up to its samples: a format the mixer converts without surprises, and no
// chunk larger than the file (the decoder allocates what the header declares).
bool playableWav(const unsigned char* d, size_t n, size_t fileSize, std::string* why) {
    // Set once a format chunk passes; samples met before that end the walk with a refusal.
    bool format = false;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE", and each opens with a four-byte
    // id and a four-byte size.
    for (size_t i = 12; i + 8 <= n;) {
        const size_t size = le32(d + i + 4);
        // The chunk's end is held against the file, not the head, so long samples pass though only
        // their start was read: a data chunk at 36 with 1000000 bytes needs a file of at least
        // 1000044. With a fileSize of 0 every chunk is refused.
        if (size > fileSize || i + 8 + size > fileSize) {
            if (why) *why = "a WAV that declares more than the file holds";
            return false;
        }
        if (std::memcmp(d + i, "data", 4) == 0) {
            if (!format && why) *why = "a WAV without a format chunk before its samples";
            return format;
        }
        if (std::memcmp(d + i, "fmt ", 4) == 0) {
            // i + 24 covers the chunk's eight-byte header and the 16 format bytes read below.
            if (size < 16 || i + 24 > n) break;
            const unsigned char* f = d + i + 8;
            const uint32_t tag = le16(f), channels = le16(f + 2), rate = le32(f + 4), byteRate = le32(f + 8);
            const uint32_t blockAlign = le16(f + 12), bits = le16(f + 14);
            const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floats = tag == 3 && (bits == 32 || bits == 64);
            // An extensible format keeps its real sample type in a later field that is not read
            // here, so only the width is checked.
            const bool extensible = tag == 0xFFFE && bits % 8 == 0 && bits >= 8 && bits <= 64;
            if (!pcm && !floats && !extensible) {
                if (why) *why = "a WAV in a sample format the game does not play";
                return false;
            }
            // For 16-bit stereo at 44100 Hz, blockAlign must be 2 * 16 / 8 = 4 and byteRate 44100
            // * 4 = 176400. The ranges are tested first, which keeps the products far below 32
            // bits.
            if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000 ||
                blockAlign != channels * bits / 8 || byteRate != rate * blockAlign) {
                if (why) *why = "a WAV whose format does not add up";
                return false;
            }
            format = true;
        }
        // RIFF pads an odd chunk with one byte that its size leaves out: a size of 5 moves on by 8
        // + 5 + 1 = 14.
        i += 8 + size + (size & 1);
    }
    if (why) *why = "a WAV without its format and samples in its first 64 KB";
    return false;
}

// The loaders read at most this much to check a file before its decoder sees it.
std::vector<unsigned char> readHead(SDL_RWops* src) {
    std::vector<unsigned char> head(kHeaderBytes);
    // Shrinks the buffer to the bytes that arrived, so that its size is a true bound for the
    // checks.
    head.resize(SDL_RWread(src, head.data(), 1, head.size()));
    return head;
}

// The whole size of what src reads (0 when it cannot tell).
size_t sizeOf(SDL_RWops* src) {
    const Sint64 size = SDL_RWsize(src);
    return size > 0 ? static_cast<size_t>(size) : 0;
}

void setReason(std::string* why, const char* reason) {
    if (why) *why = reason;
}

}  // namespace

std::optional<ImageHeader> readImageHeader(const unsigned char* data, size_t n, std::string* why) {
    std::optional<ImageHeader> header;
    if (std::optional<Size> png = pngSizeFromHeader(data, n))
        header = ImageHeader{ImageType::Png, static_cast<long>(png->width), static_cast<long>(png->height)};
    else if (n >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        header = jpegHeader(data, n, why);
    else
        return refuse<ImageHeader>(why, "neither a PNG nor a JPEG");
    // jpegHeader has already written its reason, so the empty result goes back as it is.
    if (!header) return header;
    // The sides are tested before the product, which then stays within a 32-bit long. An image of
    // 8192 × 2048 just meets the pixel limit; 8192 × 2049 is refused.
    if (header->width < 1 || header->height < 1 || header->width > kMaxImageSide ||
        header->height > kMaxImageSide || header->width * header->height > kMaxImagePixels)
        return refuse<ImageHeader>(why, "an image of a size no image of the game has");
    return header;
}

std::optional<SoundType> readSoundType(const unsigned char* data, size_t n, size_t fileSize,
                                       const std::string& extension, std::string* why) {
    // Compared as given, so extension must be in lower case with its dot, as extensionOf returns
    // it.
    if (extension == ".wav") {
        if (n < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
            return refuse<SoundType>(why, "named .wav but not a WAV");
        if (!playableWav(data, n, fileSize, why)) return std::nullopt;
        return SoundType::Wav;
    }
    if (extension == ".mp3") {
        // A tag may come before the first frame, so either start is accepted. In the frame test FF
        // FB passes: FB & E0 is E0, and FB & 06 is 02.
        const bool tagged = n >= 3 && std::memcmp(data, "ID3", 3) == 0;
        // An MPEG audio frame: eleven set sync bits and a layer other than the reserved one.
        const bool frame = n >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0 && (data[1] & 0x06) != 0;
        if (!tagged && !frame) return refuse<SoundType>(why, "named .mp3 but not an MP3");
        return SoundType::Mp3;
    }
    if (extension == ".ogg") {
        if (n < 4 || std::memcmp(data, "OggS", 4) != 0)
            return refuse<SoundType>(why, "named .ogg but not an Ogg");
        return SoundType::Ogg;
    }
    return refuse<SoundType>(why, "not a .wav, .mp3 or .ogg sound");
}

SDL_Surface* loadImage(SDL_RWops* src, std::string* why) {
    if (!src) {
        setReason(why, SDL_GetError());
        return nullptr;
    }
    const std::vector<unsigned char> head = readHead(src);
    SDL_Surface* surface = nullptr;
    if (std::optional<ImageHeader> header = readImageHeader(head.data(), head.size(), why)) {
        // The check consumed the head, and the decoder must see the file from its first byte.
        if (SDL_RWseek(src, 0, RW_SEEK_SET) == 0)
            surface = header->type == ImageType::Png ? IMG_LoadPNG_RW(src) : IMG_LoadJPG_RW(src);
        // Serves a failed seek too, since IMG_GetError reads SDL's own error.
        if (!surface) setReason(why, IMG_GetError());
    }
    // The image decoders leave src open, so it is closed here whether they succeeded or not.
    SDL_RWclose(src);
    return surface;
}

Mix_Chunk* loadEffect(SDL_RWops* src, const std::string& extension, std::string* why) {
    if (!src) {
        setReason(why, SDL_GetError());
        return nullptr;
    }
    const std::vector<unsigned char> head = readHead(src);
    if (!readSoundType(head.data(), head.size(), sizeOf(src), extension, why) ||
        SDL_RWseek(src, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(src);
        return nullptr;
    }
    // The mixer picks its decoder by the same first bytes checked above. It decodes an effect whole,
    // and on some refusals of an MP3 it would not close a source it was given to close.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(src, 0);
    if (!chunk) setReason(why, Mix_GetError());
    SDL_RWclose(src);
    return chunk;
}

Mix_Music* loadMusic(SDL_RWops* src, const std::string& extension, std::string* why) {
    if (!src) {
        setReason(why, SDL_GetError());
        return nullptr;
    }
    const std::vector<unsigned char> head = readHead(src);
    const std::optional<SoundType> type =
        readSoundType(head.data(), head.size(), sizeOf(src), extension, why);
    if (!type || SDL_RWseek(src, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(src);
        return nullptr;
    }
    // Naming the decoder keeps the mixer from detecting the type by itself.
    const Mix_MusicType decoder = *type == SoundType::Wav   ? MUS_WAV
                                  : *type == SoundType::Mp3 ? MUS_MP3
                                                            : MUS_OGG;
    // Music is decoded while it plays, so src must outlive this call: the 1 hands it to the mixer,
    // which closes it.
    Mix_Music* music = Mix_LoadMUSType_RW(src, decoder, 1);
    if (!music) setReason(why, Mix_GetError());
    return music;
}

SDL_RWops* openMediaFile(const std::string& path, size_t maxBytes, std::string* why) {
    if (!FileUtils::isSmallRegularFile(path, maxBytes, why)) return nullptr;
    SDL_RWops* src = SDL_RWFromFile(path.c_str(), "rb");
    if (!src) setReason(why, SDL_GetError());
    return src;
}

std::string extensionOf(const std::string& path) {
    // Finds whichever of the two comes last, so a dot in a folder's name does not count:
    // "pack.v2/logo" gives "", and "a/B.PNG" gives ".png".
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return "";
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

}  // namespace stage::sdl
