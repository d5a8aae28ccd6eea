// For long runs: `tilepop-chaos N SEED` plays N monkey events (scripts/chaos); `tilepop-chaos --kills
// N SEED` kills the game N times during play (scripts/kills). Prints the figures and every violation;
// exits 1 when there was one.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "Kills.h"
#include "Monkey.h"

int main(int argc, char** argv) {
    const bool kills = argc == 4 && std::strcmp(argv[1], "--kills") == 0;
    if (argc != 3 && !kills) {
        std::cerr << "usage: tilepop-chaos [--kills] N SEED\n";
        return 2;
    }
    const long n = std::atol(argv[argc - 2]);
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[argc - 1], nullptr, 10));
    const auto dir = std::filesystem::temp_directory_path() / ("tilepop-chaos-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::vector<std::string> violations;
    bool complete = false;
    if (kills) {
        chaos::KillFigures f = chaos::killDuringPlay(n, seed, dir.string(), &std::cerr);
        std::cout << f.kills << " kills (" << f.purchases << " purchases and " << f.boards
                  << " saved boards finished before them), " << f.violations.size() << " violations\n";
        violations = f.violations;
        complete = f.kills == n;
    } else {
        chaos::Figures f = chaos::playMonkey(n, seed, dir.string(), &std::cerr);
        std::cout << f.events << " events (" << f.namedTaps << " named taps, " << f.taps << " taps, "
                  << f.keys << " keys, " << f.payments << " payment settings, " << f.lifecycle
                  << " lifecycle, " << f.dates << " date changes, " << f.restarts << " restarts, "
                  << f.crashes << " crashes), " << f.violations.size() << " violations\nscenes:";
        for (const auto& [scene, count] : f.scenes) std::cout << " " << scene << " " << count;
        std::cout << "\n";
        violations = f.violations;
        complete = f.events == n;
    }
    std::filesystem::remove_all(dir);
    for (const auto& v : violations) std::cout << "  " << v << "\n";
    return violations.empty() && complete ? 0 : 1;
}
