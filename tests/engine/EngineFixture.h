#pragma once
// A director on the headless backend for engine tests, plus small image fixtures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/headless/HeadlessBackend.h"

namespace stage::testing {

// Writes the first bytes of a PNG file (signature and IHDR) with the given size: enough for the
// headless backend, which reads sizes from the header.
inline void writePngHeader(const std::filesystem::path& path, uint32_t w, uint32_t h) {
    std::filesystem::create_directories(path.parent_path());
    unsigned char bytes[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
        bytes[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
    }
    bytes[24] = 8;
    bytes[25] = 6;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        auto backend = std::make_unique<headless::HeadlessBackend>(frame());
        backend_ = backend.get();
        director_ = std::make_unique<Director>(std::move(backend));
        assets_ = std::filesystem::path(TILEPOP_BINARY_DIR) / "test-assets" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        director_->files().setSearchPaths({assets_.string()});
        scene_ = Scene::create();
        director_->runWithScene(scene_);
    }
    void TearDown() override {
        scene_.reset();
        director_.reset();
        std::filesystem::remove_all(assets_);
        Log::clear();
    }
    virtual Size frame() const { return {640, 1136}; }

    // Runs n frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) director_->mainLoop(1.0 / 60);
    }
    // Makes an image asset of the given size and returns its name.
    std::string image(const std::string& name, uint32_t w, uint32_t h) {
        writePngHeader(assets_ / name, w, h);
        return name;
    }
    // Tells whether a kept log line contains text.
    static bool logged(const std::string& text) {
        for (auto& l : Log::lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    headless::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<Director> director_;
    std::filesystem::path assets_;
    Ptr<Scene> scene_;
};

}  // namespace stage::testing
