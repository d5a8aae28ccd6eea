// tilepop-chaos EVENTS SEED: the monkey for long runs (scripts/chaos); prints its figures and every
// violation, and exits 1 when there was one.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "Monkey.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tilepop-chaos EVENTS SEED\n";
        return 2;
    }
    const long events = std::atol(argv[1]);
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const auto dir = std::filesystem::temp_directory_path() / ("tilepop-chaos-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    chaos::Figures f = chaos::playMonkey(events, seed, dir.string(), &std::cerr);
    std::filesystem::remove_all(dir);
    std::cout << f.events << " events (" << f.namedTaps << " named taps, " << f.taps << " taps, " << f.keys
              << " keys, " << f.payments << " payment settings, " << f.lifecycle << " lifecycle, " << f.dates
              << " date changes, " << f.restarts << " restarts, " << f.crashes << " crashes), "
              << f.violations.size() << " violations\n";
    std::cout << "scenes:";
    for (const auto& [scene, n] : f.scenes) std::cout << " " << scene << " " << n;
    std::cout << "\n";
    for (const auto& v : f.violations) std::cout << "  " << v << "\n";
    return f.violations.empty() && f.events == events ? 0 : 1;
}
