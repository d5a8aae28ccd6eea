/*
 * Drives a child game process with random events and holds each answer against the one before. The
 * driver answers an event with a JSON dump; the next event is picked from the nodes in the latest
 * dump, sent, and the new dump is checked alone and against the old one. One seed feeds both the
 * choice of events and the driver. A run ends after the wanted events, at five or more violations,
 * or when the driver stops or sends a dump that does not parse.
 */
#include "Monkey.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

#include "Invariants.h"
#include "RunDriver.h"

namespace chaos {

namespace {

using nlohmann::json;

struct Target {
    std::string name;
    double x, y;
    bool button;
};

// Matches a substring, so a type that merely contains "Button" or "MenuItem" counts too.
bool isButton(const std::string& type) {
    return type.find("Button") != std::string::npos || type.find("MenuItem") != std::string::npos;
}

// Nodes a player could touch: visible with all their ancestors, with an area.
void visibleNodes(const json& node, std::vector<Target>& out) {
    // Returning here drops the whole subtree, so a visible child of a hidden parent is no target.
    // A node without the field counts as hidden.
    if (!node.value("visible", false)) return;
    if (node.value("w", 0.0) > 0 && node.value("h", 0.0) > 0)
        out.push_back({node.value("name", ""), node.value("x", 0.0), node.value("y", 0.0),
                       isButton(node.value("type", ""))});
    // Children are walked even when the node itself has no area, since an empty container can hold
    // nodes that have one.
    for (const auto& child : node["children"]) visibleNodes(child, out);
}

// Gives the day as eight digits, used for both --date and the date event: 24 December 2026 becomes
// 20261224.
std::string dateText(std::chrono::sys_days day) {
    std::chrono::year_month_day ymd(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

// Plays one run. The process, the current date and the figures live in members and nothing resets
// the figures, so each run takes a new object.
class Monkey {
  public:
    Monkey(std::uint32_t seed, std::string dataDir, std::ostream* log)
        : rng_(seed), seed_(seed), data_(std::move(dataDir)), log_(log) {}

    Figures play(long events) {
        start();
        json before = send("wait 1");
        // The limit is tested between events and one event can add several violations, so the list
        // may end up longer than five.
        for (long i = 0; i < events && figures_.violations.size() < 5 && process_; ++i) {
            Event e = pick(before);
            json after = send(e.lines);
            // send() has already recorded the stop, so nothing is added here.
            if (after.is_null()) break;
            if (after.is_discarded()) {
                figures_.violations.push_back("event " + std::to_string(i) + " (" + e.lines +
                                              "): a dump that is not JSON");
                break;
            }
            // Counted only once a dump has parsed, while pick() raises its counters beforehand: a
            // tap that stops the driver shows in taps but not in events.
            ++figures_.events;
            ++figures_.scenes[after.value("scene", "?")];
            std::vector<std::string> problems;
            checkDump(after, problems);
            checkStep(before, after, e.runsFrames, e.relaunches, problems);
            for (const auto& p : problems)
                figures_.violations.push_back("event " + std::to_string(i) + " (" + e.lines + "): " + p);
            if (log_ && (i + 1) % 1000 == 0)
                *log_ << "chaos: " << (i + 1) << " events, " << figures_.restarts << " restarts, "
                      << figures_.crashes << " crashes" << std::endl;
            before = std::move(after);
        }
        if (process_) {
            const int status = process_->wait();
            if (status != 0)
                figures_.violations.push_back("the driver ended with " + std::to_string(status) + ": " +
                                              process_->errors().substr(0, 2000));
        }
        return figures_;
    }

  private:
    // lines may hold several commands split by newlines, without a last one, which send() adds.
    // The flags go to checkStep(); giving lines alone means frames run and nothing relaunches.
    struct Event {
        std::string lines;
        bool runsFrames = true;
        bool relaunches = false;
    };

    void start() {
        process_ = std::make_unique<testing_driver::DriverProcess>(
            std::vector<std::string>{"--data", data_, "--seed", std::to_string(seed_), "--date",
                                     dateText(today_), "--user-id", "12345678", "-"});
    }

    // Sends the event's lines and a dump; returns the dump (null when the driver stopped).
    json send(const std::string& lines) {
        process_->write(lines + "\ndump\n");
        std::string line = process_->readLine(120000);
        if (line.empty()) {
            const int status = process_->wait();
            figures_.violations.push_back("the driver stopped after \"" + lines + "\" with status " +
                                          std::to_string(status) + ": " + process_->errors().substr(0, 2000));
            // Clearing the pointer ends the loop in play() and skips its closing wait, so one stop
            // is not reported twice.
            process_.reset();
            return nullptr;
        }
        // With exceptions off, bad text comes back as a discarded value, which play() tells apart
        // from the null of a stopped driver.
        return json::parse(line, nullptr, false);
    }

    // Gives 0 to n - 1. n must be at least 1, so pick() tests that a list is not empty before
    // rolling on its size.
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    Event pick(const json& state) {
        std::vector<Target> nodes;
        visibleNodes(state["tree"], nodes);
        // These point into nodes, which must not grow from here on.
        std::vector<const Target*> buttons, named;
        for (const auto& t : nodes) {
            if (t.button && !t.name.empty()) buttons.push_back(&t);
            if (!t.name.empty()) named.push_back(&t);
        }
        // One roll picks the kind by bands, and an empty list lets it fall through to a later one:
        // r = 10 with no named button takes another named node, and with no nodes at all a random
        // point.
        const int r = roll(100);
        if (r < 35 && !buttons.empty()) {
            ++figures_.namedTaps;
            return {"tap-name " + buttons[roll(static_cast<int>(buttons.size()))]->name};
        }
        if (r < 42 && !named.empty()) {
            ++figures_.namedTaps;
            return {"tap-name " + named[roll(static_cast<int>(named.size()))]->name};
        }
        if (r < 62 && !nodes.empty()) {
            ++figures_.taps;
            const Target& t = nodes[roll(static_cast<int>(nodes.size()))];
            return {"tap " + std::to_string(t.x) + " " + std::to_string(t.y)};
        }
        if (r < 68) {
            ++figures_.taps;
            return {"tap " + std::to_string(roll(640)) + " " + std::to_string(roll(1136))};
        }
        if (r < 70) {
            ++figures_.taps;
            const int x = roll(640), y = roll(1136);
            return {"down " + std::to_string(x) + " " + std::to_string(y) + "\nmove " +
                    std::to_string(x + roll(80)) + " " + std::to_string(y) +
                    (roll(2) ? "\nup 0 0" : "\ncancel") + "\nframes 1"};
        }
        if (r < 80)
            return {roll(3) ? "frames " + std::to_string(1 + roll(40)) : "wait " + std::to_string(roll(4))};
        if (r < 84) {
            ++figures_.keys;
            return {"key back", false};
        }
        if (r < 89) {
            ++figures_.payments;
            static const char* modes[] = {"success", "success", "fail", "cancel", "duplicate"};
            // One payment in four has no delay; the others draw 0 to 59 sixtieths.
            const double delay = roll(4) == 0 ? 0.0 : roll(60) / 60.0;
            return {std::string("pay ") + modes[roll(5)] + "\npay-delay " + std::to_string(delay), false};
        }
        if (r < 92) {
            ++figures_.lifecycle;
            return {"background\nforeground", false};
        }
        if (r < 94) {
            ++figures_.dates;
            // Either way: a clock set back (by hand, or a phone's network time) must not pay twice.
            today_ += std::chrono::days(roll(5) - 2);
            // Shifts of -2 to 2 days add up in today_, so the date wanders over the run.
            return {"date " + dateText(today_), false};
        }
        if (r < 97) {
            ++figures_.restarts;
            return {"restart", false, true};
        }
        ++figures_.crashes;
        return {"crash-restart", false, true};
    }

    std::mt19937 rng_;
    std::uint32_t seed_;
    std::string data_;
    std::ostream* log_;
    std::chrono::sys_days today_ = std::chrono::sys_days(std::chrono::year(2026) / 12 / 24);
    std::unique_ptr<testing_driver::DriverProcess> process_;
    Figures figures_;
};

}  // namespace

Figures playMonkey(long events, std::uint32_t seed, const std::string& dataDir, std::ostream* log) {
    return Monkey(seed, dataDir, log).play(events);
}

}  // namespace chaos
