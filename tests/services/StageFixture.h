/*
 * Runs the engine without a window on assets made for each test. SetUp writes the images into a
 * temporary folder, points file search and writable path there, then runs a scene for one frame.
 * The images end after their header, so they can give a size but hold no pixels. Tests add to
 * scene, advance it with frame() or tap(), and search a log that was emptied at the start.
 */
#pragma once
// A headless engine with a running scene and a folder of small PNG assets, for widget tests.

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/headless/HeadlessBackend.h"

namespace stage::testing {

// Returns the bytes of a PNG file's signature and header chunk for a w × h image.
inline std::string pngHeader(uint32_t w, uint32_t h) {
    // Big-endian, as PNG stores numbers: 640 becomes 00 00 02 80.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // The explicit length keeps the zero bytes, which would otherwise end the literal early.
    std::string chunk = "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : chunk) {
        crc ^= c;
        // The subtraction yields all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // 13 counts the data alone (4 + 4 + 5), while the checksum also covers the chunk's type.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(~crc);
}

class StageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        // The setting is shared by the whole process, so TearDown turns it back on.
        Log::setEcho(false);
        auto backend = std::make_unique<headless::HeadlessBackend>();
        backend_ = backend.get();
        director_ = std::make_unique<Director>(std::move(backend));
        director_->files().setSearchPaths({assets.path()});
        director_->files().setWritablePath(assets / "data");
        image("btn_normal.png", 200, 80);
        image("btn_pressed.png", 200, 80);
        image("btn_disabled.png", 200, 80);
        image("pop/images/bg.png", 640, 1136);
        scene = Scene::create();
        director_->runWithScene(scene);
        frame();
    }
    void TearDown() override {
        scene.reset();
        director_.reset();
        Log::setEcho(true);
    }

    void image(const std::string& name, uint32_t w, uint32_t h) { assets.write(name, pngHeader(w, h)); }
    void frame() { director_->mainLoop(1.0 / 60); }
    void tap(Vec2 p) {
        director_->touchBegan(p);
        director_->touchEnded(p);
    }
    bool logMentions(const std::string& text) const {
        for (const auto& line : Log::lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // A member, so the folder outlasts TearDown and the engine that uses it.
    TempDir assets;
    headless::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<Director> director_;
    Ptr<Scene> scene;
};

}  // namespace stage::testing
