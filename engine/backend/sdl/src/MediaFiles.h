#pragma once
// The pack's images and sounds, decoded only by the decoder of their own type. The SDL libraries try
// every decoder they carry on whatever they are given and believe the sizes a header declares, so
// the first bytes are checked here first: an image must be a PNG or a JPEG of a sane size, a sound
// must be what its name says, and a WAV's format and sizes must add up.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <optional>
#include <string>

namespace stage::sdl {

// No image of the pack comes near these; a header that declares more is not one of ours.
constexpr long kMaxImageSide = 8192;
constexpr long kMaxImagePixels = 4096L * 4096L;
constexpr size_t kMaxImageBytes = size_t{16} << 20;
// How much of a file the checks look at: enough for a JPEG's frame header after its metadata.
constexpr size_t kHeaderBytes = 64 * 1024;

enum class ImageType { Png, Jpeg };
struct ImageHeader {
    ImageType type;
    long width, height;
};
// Returns the type and declared size of an image from its first n bytes; nothing, and the reason in
// why, for anything that is not a PNG or a JPEG within the bounds above.
std::optional<ImageHeader> readImageHeader(const unsigned char* data, size_t n, std::string* why);

enum class SoundType { Wav, Mp3, Ogg };
// Returns the type of a sound of fileSize bytes whose name ends in extension (".wav", ".mp3", ".ogg")
// when its first n bytes are of that type (and, for a WAV, describe a playable format in chunks that
// fit the file); nothing, and the reason in why, otherwise.
std::optional<SoundType> readSoundType(const unsigned char* data, size_t n, size_t fileSize,
                                       const std::string& extension, std::string* why);

// Decode from src, which they close. Nothing, and the reason in why, when the checks above refuse
// it or its decoder fails.
SDL_Surface* loadImage(SDL_RWops* src, std::string* why);
Mix_Chunk* loadEffect(SDL_RWops* src, const std::string& extension, std::string* why);
Mix_Music* loadMusic(SDL_RWops* src, const std::string& extension, std::string* why);

// Opens a file for the loaders above: a regular file of at most maxBytes (a pipe or a device in its
// place would stall the game); nothing, and the reason in why, otherwise.
SDL_RWops* openMediaFile(const std::string& path, size_t maxBytes, std::string* why);
// Returns the extension of path in lower case, with its dot ("" when it has none).
std::string extensionOf(const std::string& path);

}  // namespace stage::sdl
