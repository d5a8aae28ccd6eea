/*
 * Plays boards over and over in a single driver process until the time is up, sampling its
 * resident memory along the way. Each step sends lines and gets back one dump, from which the next
 * taps are worked out. If the driver stops early the loop ends, and its exit status decides
 * whether a failure is reported.
 */
#include "Soak.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "RunDriver.h"

namespace chaos {

namespace {

using nlohmann::json;

// stol skips the blanks and stops at the unit: "VmRSS:   2048 kB" gives 2048. The result is -1
// when there is no such line, as for a process that is gone.
long rssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

bool hasVisible(const json& node, const std::string& name) {
    if (!node.value("visible", false)) return false;
    if (node.value("name", "") == name) return true;
    for (const auto& child : node["children"])
        if (hasVisible(child, name)) return true;
    return false;
}

}  // namespace

SoakFigures soak(double minutes, const std::string& dataDir, std::ostream& out) {
    SoakFigures f;
    std::mt19937 rng(1);
    testing_driver::DriverProcess p(
        {"--data", dataDir, "--date", "20261224", "--user-id", "12345678", "--seed", "1", "-"});
    // lines must end with a newline, since dump is appended straight after them. A null result
    // means no answer came.
    auto ask = [&](const std::string& lines) {
        p.write(lines + "dump\n");
        std::string line = p.readLine(120000);
        return line.empty() ? json() : json::parse(line);
    };
    // Past the first visit of the day and its dialogs.
    ask("wait 1\ntap-name Button_start\nwait 1\nrestart\nwait 1\ntap-name Button_start\nwait 1\n");
    // The clock is read between boards, so a board under way is finished first.
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double, std::ratio<60>>(minutes);
    while (std::chrono::steady_clock::now() < end) {
        json d = ask("tap-name Button_jdms\nwait 1\n");
        // Pop groups until the level is over or 30 moves are made.
        for (int move = 0;
             move < 30 && !d.is_null() && d["scene"] == "HelloWorld" && !d["game"]["isDie"].get<bool>();
             ++move) {
            const json& blocks = d["game"]["blocks"];
            if (blocks.empty()) break;
            const json& block = blocks[rng() % blocks.size()];
            // A tag is row * 100 + column: 307 is row 3, column 7.
            const int tag = block[0].get<int>(), row = tag / 100, col = tag % 100;
            // Cells lie one unit apart: with a start of 20 and w of 63, column 3 is at 20 + 3 * 64
            // = 212.
            const double x =
                d["game"]["startPoint"][0].get<double>() + col * (d["game"]["w"].get<double>() + 1);
            const double y =
                d["game"]["startPoint"][1].get<double>() + row * (d["game"]["h"].get<double>() + 1);
            const std::string at = std::to_string(x) + " " + std::to_string(y);
            // Copied now because the next answer replaces d and leaves blocks and block dangling.
            const size_t before = blocks.size();
            d = ask("tap " + at + "\ntap " + at + "\nwait 1\n");
            // Sizes are unsigned, so the difference is taken only when the board shrank; otherwise
            // it would wrap.
            if (!d.is_null() && d["game"]["blocks"].size() < before)
                f.blocksRemoved += static_cast<long>(before - d["game"]["blocks"].size());
        }
        if (d.is_null()) break;
        // Back to the mode choice: through the pause dialog while the board runs, else by a restart.
        if (d["scene"] == "HelloWorld" && hasVisible(d["tree"], "pause") && !d["game"]["isDie"].get<bool>())
            d = ask("tap-name pause\nwait 0.3\n");
        // The pause step may have returned null, and indexing a null d would turn it into an
        // object, so that test comes first.
        if (!d.is_null() && hasVisible(d["tree"], "Button_lkyx"))
            d = ask("tap-name Button_lkyx\nwait 1\n");
        else
            d = ask("restart\nwait 1\ntap-name Button_start\nwait 1\n");
        if (d.is_null()) break;
        ++f.boards;
        if (f.boards % 25 == 0) {
            f.lastRssKb = rssKb(p.pid());
            // Zero marks no sample yet: the baseline is taken at board 25, and a shorter run
            // leaves it at zero.
            if (f.firstRssKb == 0) f.firstRssKb = f.lastRssKb;
            f.peakRssKb = std::max(f.peakRssKb, f.lastRssKb);
            out << "soak: " << f.boards << " boards, RSS " << f.lastRssKb / 1024.0 << " MB" << std::endl;
        }
    }
    p.closeInput();
    if (p.wait() != 0) f.failure = "the driver ended with an error: " + p.errors().substr(0, 2000);
    return f;
}

}  // namespace chaos
