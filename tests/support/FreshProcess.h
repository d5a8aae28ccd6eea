#pragma once
// The base of the game's fixtures: the engine fixture with a data folder in its scratch folder, and
// the game's process-wide state as a fresh process has it at the start and at the end of each test.

#include <filesystem>
#include <memory>
#include <string>

#include "main/ProcessState.h"
#include "support/EngineFixture.h"

class FreshProcessTest : public stage::testing::EngineTest {
  protected:
    // Starts the engine on backend (a fresh headless one by default) with the data folder as its
    // writable path, then sets the game's process-wide state back.
    void startGame(std::unique_ptr<stage::headless::HeadlessBackend> backend = nullptr) {
        std::filesystem::create_directories(dataDir());
        startEngine(std::move(backend));
        director_->files().setWritablePath(dataDir());
        // The pack's worded art in the language the game's labels were first written in.
        director_->files().setLanguage("zh-CN");
        resetProcessState();
    }
    // Sets the game's process-wide state back, then ends the engine.
    void stopGame() {
        resetProcessState();
        stopEngine();
    }
    // The game's writable data folder, ending in '/'.
    std::string dataDir() const { return scratch_ / "data/"; }
};
