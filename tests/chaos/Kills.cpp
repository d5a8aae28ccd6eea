#include "Kills.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "RunDriver.h"

namespace chaos {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kGemsPerPurchase = 30;
constexpr int kGemsPerPack = 40;
constexpr int kMostPropPrice = 15;
constexpr int kPropPriceStep = 5;  // the newcomer pack: gems and the pack's own flag, one purchase
constexpr const char* kToModeChoice = "wait 1\ntap-name Button_start\nwait 1\ndump\n";

struct Action {
    std::string lines;  // ends with one dump
    bool buys = false;
    bool saves = false;
    int gems = 0;  // what it grants when it goes through
};

Action purchase() {
    return {
        "tap-name Button_shop\nwait 0.5\ntap-name Button_2Y\nwait 0.3\ntap-name Button_close\nwait "
        "0.3\ndump\n",
        true, false, kGemsPerPurchase};
}

// Bought once: the button is gone afterwards.
Action newcomerPack() {
    return {"tap-name Button_LBxinshou\nwait 0.5\ntap-name Button_qd\nwait 1\ndump\n", true, false,
            kGemsPerPack};
}

// A few taps on a fresh classic board, then the pause button (which saves the board) and leave.
Action board(std::mt19937& rng) {
    std::string lines = "tap-name Button_jdms\nwait 1\n";
    for (int i = 0; i < 4; ++i) {
        std::uniform_int_distribution<int> x(40, 600), y(200, 800);
        lines += "tap " + std::to_string(x(rng)) + " " + std::to_string(y(rng)) + "\nframes 3\n";
    }
    return {lines + "tap-name pause\nwait 0.3\ntap-name Button_lkyx\nwait 1\ndump\n", false, true, 0};
}

bool logHas(const json& dump, const std::string& text) {
    for (const auto& line : dump["log"])
        if (line.get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

class Killer {
  public:
    Killer(std::uint32_t seed, std::string data, std::ostream* log)
        : rng_(seed), data_(std::move(data)), log_(log) {}

    KillFigures run(long rounds) {
        // The first visit of the day opens dialogs; a second launch on the same day does not.
        {
            auto p = launch();
            p->write(std::string(kToModeChoice) + "restart\n" + kToModeChoice);
            p->closeInput();
            p->wait();
            const auto dumps = testing_driver::lines(p->output());
            if (dumps.empty()) {
                figures_.violations.push_back("the game did not start: " + p->errors().substr(0, 2000));
                return figures_;
            }
            knownGems_ = json::parse(dumps.back())["profile"].value("UserStone", 0);
        }
        for (long round = 0; round < rounds && figures_.violations.size() < 5; ++round) {
            playAndKill(round);
            if (log_ && (round + 1) % 50 == 0) *log_ << "kills: " << (round + 1) << " rounds" << std::endl;
        }
        return figures_;
    }

  private:
    std::unique_ptr<testing_driver::DriverProcess> launch() {
        return std::make_unique<testing_driver::DriverProcess>(
            std::vector<std::string>{"--data", data_, "--date", "20261224", "--user-id", "12345678", "-"});
    }

    void fail(long round, const std::string& what) {
        figures_.violations.push_back("round " + std::to_string(round) + ": " + what);
    }

    // Checks a dump against what was known finished before the last kill: the gems are exactly
    // those written plus the grants of the first few actions that were under way, in order, less
    // what a board among them spent on props (5, 10 or 15 gems each, four taps at most).
    void check(long round, const json& dump) {
        const int gems = dump["profile"].value("UserStone", -1);
        auto fits = [gems](int sum, bool played) {
            const int spent = sum - gems;
            return played ? spent >= 0 && spent <= 4 * kMostPropPrice && spent % kPropPriceStep == 0
                          : spent == 0;
        };
        bool whole = fits(knownGems_, false);
        std::string allowed = std::to_string(knownGems_);
        bool played = false;
        for (int sum = knownGems_; const Unsettled& u : unsettled_) {
            sum += u.gems;
            played = played || u.plays;
            whole = whole || fits(sum, played);
            allowed += ", " + std::to_string(sum) + (played ? " (less props)" : "");
        }
        if (!whole)
            fail(round, "the store holds " + std::to_string(gems) + " gems; only " + allowed +
                            " are whole purchases after what was written");
        packBought_ = dump["profile"].value("IsBuyXinshou", false);
        for (const char* torn : {"kept it as", "not a usable property list", "last good copy"})
            if (logHas(dump, torn)) fail(round, std::string("a torn file: the log says \"") + torn + "\"");
        // A saved board on disk is a whole one.
        const json& board = dump["files"]["popData.plist"];
        if (std::filesystem::exists(std::filesystem::path(data_) / "popData.plist") &&
            !(board.is_object() && board.value("isCanContinue", false) && board.contains("popData")))
            fail(round, "a torn saved board: " + board.dump().substr(0, 200));
        knownGems_ = gems;
        unsettled_.clear();
    }

    void playAndKill(long round) {
        auto p = launch();
        p->write(kToModeChoice);
        std::string first = p->readLine(120000);
        if (first.empty()) {
            p->wait();
            return fail(round, "the game did not start again: " + p->errors().substr(0, 2000));
        }
        check(round, json::parse(first));

        std::vector<Action> actions;
        if (!packBought_ && rng_() % 3 == 0) actions.push_back(newcomerPack());
        while (actions.size() < 6) actions.push_back(rng_() % 3 ? purchase() : board(rng_));
        std::string all;
        for (const auto& a : actions) all += a.lines;
        p->write(all);
        // Kill at a random moment while the actions run (they take about batchMs_ here); dumps that
        // arrive before it are finished work.
        const auto start = Clock::now();
        const auto deadline =
            start + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, batchMs_)(rng_));
        size_t done = 0;
        while (done < actions.size()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) break;
            std::string line = p->readLine(static_cast<int>(left));
            if (line.empty()) break;
            settle(json::parse(line), actions[done++]);
        }
        if (done == actions.size())
            batchMs_ = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        p->killNow();
        ++figures_.kills;
        // Lines already in the pipe when the process died were written after their work finished.
        // A line cut by the kill is no finished dump.
        std::string rest = p->output();
        rest.erase(rest.find_last_of('\n') == std::string::npos ? 0 : rest.find_last_of('\n') + 1);
        for (const auto& line : testing_driver::lines(rest)) {
            if (done >= actions.size()) break;
            json dump = json::parse(line, nullptr, false);
            if (dump.is_discarded()) return fail(round, "a dump that is not JSON: " + line.substr(0, 200));
            settle(dump, actions[done++]);
        }
        for (size_t i = done; i < actions.size(); ++i)
            unsettled_.push_back({actions[i].gems, actions[i].saves});
    }

    void settle(const json& dump, const Action& action) {
        knownGems_ = dump["profile"].value("UserStone", knownGems_);
        figures_.purchases += action.buys ? 1 : 0;
        figures_.boards += action.saves ? 1 : 0;
    }

    std::mt19937 rng_;
    std::string data_;
    std::ostream* log_;
    int knownGems_ = 0;
    struct Unsettled {
        int gems;    // what it grants
        bool plays;  // a board, which may spend gems on props
    };
    std::vector<Unsettled> unsettled_;  // the actions under way at the kill, in order
    bool packBought_ = false;
    int batchMs_ = 3000;  // how long the actions of one round take, from the last round that finished
    KillFigures figures_;
};

}  // namespace

KillFigures killDuringPlay(long rounds, std::uint32_t seed, const std::string& dataDir, std::ostream* log) {
    return Killer(seed, dataDir, log).run(rounds);
}

}  // namespace chaos
