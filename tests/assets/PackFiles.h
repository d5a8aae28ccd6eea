#pragma once

// Helpers shared by the asset-pack tests: the manifest, file reading and PNG decoding.

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace packtest {

namespace fs = std::filesystem;

// Returns the folder of the built pack.
inline fs::path packDir() {
    return fs::path(TILEPOP_ASSET_DIR);
}

// The languages the pack is made in, the first the one a test looks at by default.
inline const std::vector<std::string>& languages() {
    static const std::vector<std::string> all = {"en", "zh-CN"};
    return all;
}

// Returns where the pack keeps name in a language: its copy under lang/<language>/ when it has words,
// else the shared file, as the engine finds it.
inline fs::path packFile(const std::string& name, const std::string& language = languages().front()) {
    const fs::path own = packDir() / "lang" / language / name;
    return fs::exists(own) ? own : packDir() / name;
}

// Returns the source folder of the pack (assets/).
inline fs::path sourceDir() {
    return fs::path(TILEPOP_SOURCE_DIR) / "assets";
}

// One line of the manifest: a file name and the words after it.
struct Entry {
    std::string name;
    std::vector<std::string> words;
    int line = 0;

    bool has(const std::string& word) const {
        for (const auto& w : words) {
            if (w == word) return true;
        }
        return false;
    }
    bool isLayout() const { return name.size() > 4 && name.compare(name.size() - 4, 4, ".csb") == 0; }

    // A widget the game looks up: its type and its name path from the layout's root.
    struct Widget {
        std::string type, path;
    };
    std::vector<Widget> widgets() const {
        std::vector<Widget> out;
        for (const auto& w : words) {
            const auto colon = w.find(':');
            if (colon != std::string::npos && w.rfind("timeline:", 0) != 0)
                out.push_back({w.substr(0, colon), w.substr(colon + 1)});
        }
        return out;
    }
    // Returns the last frame of the layout's timeline, or -1 when it needs none.
    int timelineEnd() const {
        for (const auto& w : words) {
            if (w.rfind("timeline:", 0) == 0) return std::stoi(w.substr(9));
        }
        return -1;
    }
};

// Reads assets/manifest.txt, skipping comments and blank lines.
inline std::vector<Entry> readManifest() {
    std::ifstream in(sourceDir() / "manifest.txt");
    std::vector<Entry> out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        Entry e;
        if (!(words >> e.name) || e.name[0] == '#') continue;
        for (std::string w; words >> w;) {
            if (w[0] == '#') break;
            e.words.push_back(w);
        }
        e.line = number;
        out.push_back(e);
    }
    return out;
}

// Returns the whole file as bytes (empty when it cannot be read).
inline std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A decoded image, 8-bit RGBA.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes a PNG file; nullopt and a message when it is not a valid PNG.
inline std::optional<Image> decodePng(const fs::path& path, std::string& error) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        error = img.message;
        return std::nullopt;
    }
    img.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = img.width;
    out.height = img.height;
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        error = img.message;
        png_image_free(&img);
        return std::nullopt;
    }
    return out;
}

// Reads a PNG's size from its header; {0, 0} when the file is not a PNG.
inline std::pair<int, int> pngSize(const fs::path& path) {
    auto bytes = readBytes(path);
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || !std::equal(sig, sig + 8, bytes.begin())) return {0, 0};
    auto be32 = [&](std::size_t at) {
        return int(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
    };
    return {be32(16), be32(20)};
}

}  // namespace packtest
