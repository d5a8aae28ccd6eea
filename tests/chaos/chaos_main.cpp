// For long runs: `tilepop-chaos N SEED` plays N monkey events (scripts/chaos); `tilepop-chaos --kills
// N SEED` kills the game N times during play (scripts/kills); `tilepop-chaos --soak MINUTES` plays
// classic boards and prints the memory every 25 boards (scripts/soak); `tilepop-chaos --walk` kills a
// whole session before every change of the game's and the payment stand-in's files in turn (scripts/kills
// --walk). Prints the figures and every violation; exits 1 when there was one.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "Kills.h"
#include "Monkey.h"
#include "Soak.h"
#include "Walk.h"
#include "support/ScratchDir.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--soak") == 0) {
        const stage::testing::ScratchDir scratch;
        chaos::SoakFigures f = chaos::soak(std::atof(argv[2]), scratch / "data", std::cout);
        std::cout << f.boards << " boards (" << f.blocksRemoved << " blocks popped); RSS "
                  << f.firstRssKb / 1024.0 << " MB after 25 boards, " << f.lastRssKb / 1024.0
                  << " MB at the end, peak " << f.peakRssKb / 1024.0 << " MB\n";
        if (!f.failure.empty()) std::cout << "  " << f.failure << "\n";
        return f.failure.empty() ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--walk") == 0) {
        const chaos::Session session = chaos::wholeSession(true);
        bool clean = true;
        for (const char* hook : {"TILEPOP_KILL_AT_WRITE", "SFUNITY_KILL_AT_WRITE"}) {
            const chaos::WalkFigures f = chaos::walkKills(session, hook, 1, 100000, &std::cerr);
            std::cout << hook << ": " << f.runs << " kills over " << f.boundaries << " changes of \""
                      << session.name << "\", " << f.violations.size() << " violations\n";
            for (const auto& v : f.violations) std::cout << "  " << v << "\n";
            clean = clean && f.violations.empty();
        }
        return clean ? 0 : 1;
    }
    const bool kills = argc == 4 && std::strcmp(argv[1], "--kills") == 0;
    if (argc != 3 && !kills) {
        std::cerr << "usage: tilepop-chaos [--kills] N SEED\n";
        return 2;
    }
    const long n = std::atol(argv[argc - 2]);
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[argc - 1], nullptr, 10));
    const stage::testing::ScratchDir scratch;
    const std::filesystem::path dir = scratch / "data";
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
    for (const auto& v : violations) std::cout << "  " << v << "\n";
    return violations.empty() && complete ? 0 : 1;
}
