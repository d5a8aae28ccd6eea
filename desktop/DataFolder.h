#pragma once
// The data folder the game keeps the player's progress in. A damaged one (a file or a device in its
// place, a link loop, a folder that cannot be written) still lets the game start: it plays without
// saving and says so once, in the window.

#include <string>

namespace stage {
class Director;
}

namespace desktop {

// Makes dir when it is missing; returns why progress cannot be kept there ("" when it can).
std::string prepareDataFolder(const std::string& dir);

// Puts the notice that progress cannot be kept over the first scene shown, for a few seconds.
class SaveNotice {
  public:
    explicit SaveNotice(std::string problem) : problem_(std::move(problem)) {}
    // Called every frame: shows the notice once a scene is running, then does nothing.
    void frame(stage::Director& director);

  private:
    std::string problem_;  // "" once shown, or when there is nothing to tell
};

}  // namespace desktop
