#pragma once
// A board-sized scene for the drawing benchmarks: background, 100 blocks, HUD pieces, 300 particles.

#include <string>

#include "stage/Scene.h"

namespace bench {

// Writes the benchmark's images (once) and returns their folder.
std::string imageFolder();
// Builds the scene from those images; the burst particles shrink and fade (as the game's do), and
// turn as well when turnedParticles is set.
stage::Ptr<stage::Scene> boardScene(bool turnedParticles = false);

}  // namespace bench
