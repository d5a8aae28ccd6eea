#include "Walk.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "RunDriver.h"
#include "support/ScratchDir.h"

namespace chaos {

namespace {

using nlohmann::json;

constexpr int kKilled = 128 + 9;
constexpr const char* kGoods[] = {"UserStone", "BoomPropNum", "ChangeOneColorPropNum",
                                  "ChangeAllColorPropNum"};
// A relaunch: the stand-in hands out again what it charged and the game did not acknowledge.
constexpr const char* kRelaunch = "wait 1\ntap-name Button_start\nwait 2\ndump\n";

std::string readScript(const std::string& name) {
    std::ifstream in(std::string(TILEPOP_SOURCE_DIR) + "/tests/e2e/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a player owns: gems, props and every one-time pack bought.
json goodsOf(const json& dump) {
    json goods = json::object();
    const json& profile = dump["profile"];
    for (const char* key : kGoods) goods[key] = profile.value(key, 0);
    for (const auto& [key, value] : profile.items())
        if (key.starts_with("IsBuy")) goods[key] = value;
    return goods;
}

// The products of the orders the stand-in answered with success ("pay <product>:<order>: success").
// The line follows the charge, so a kill on another thread can fall between the two: it tells what
// was answered, the ledger what was charged.
std::set<int> answeredIn(const std::string& text) {
    static const std::regex charged("pay (\\d+):\\d+: success");
    std::set<int> products;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), charged); it != std::sregex_iterator();
         ++it)
        products.insert(std::stoi((*it)[1].str()));
    return products;
}

// The products the stand-in's ledger holds charged, as a launch reads it: unfinished or settled.
std::set<int> chargedIn(const json& dump) {
    std::set<int> products;
    for (const char* part : {"unfinished", "history"})
        for (const auto& order : dump["orders"][part]) products.insert(order.value("product", -1));
    return products;
}

struct Run {
    int status = -1;
    std::vector<json> dumps;
    std::string errors;
};

Run runDriver(const Session& session, const std::string& data, const std::string& lines,
              const std::string& hook = {}, long n = 0) {
    if (!hook.empty()) ::setenv(hook.c_str(), std::to_string(n).c_str(), 1);
    ::setenv("TILEPOP_DRIVER_ECHO", "1", 1);
    std::vector<std::string> args = session.args;
    for (const std::string& a : {std::string("--data"), data, std::string("-")}) args.push_back(a);
    testing_driver::DriverProcess p(args);
    if (!hook.empty()) ::unsetenv(hook.c_str());
    ::unsetenv("TILEPOP_DRIVER_ECHO");
    p.write(lines);
    p.closeInput();
    Run run;
    run.status = p.wait();
    run.errors = p.errors();
    for (const auto& line : testing_driver::lines(p.output())) {
        json dump = json::parse(line, nullptr, false);
        if (!dump.is_discarded()) run.dumps.push_back(std::move(dump));
    }
    return run;
}

class Walker {
  public:
    Walker(const Session& session, std::ostream* log) : session_(session), log_(log) {}

    bool reference(WalkFigures& figures) {
        {
            stage::testing::ScratchDir dir;
            Run fresh = runDriver(session_, dir / "data", kRelaunch);
            if (fresh.status != 0 || fresh.dumps.empty())
                return fail(figures, "a fresh launch failed", fresh);
            states_.push_back(goodsOf(fresh.dumps.back()));
        }
        stage::testing::ScratchDir dir;
        Run whole = runDriver(session_, dir / "data", session_.lines);
        if (whole.status != 0 || whole.dumps.empty()) return fail(figures, "the session failed", whole);
        for (const json& dump : whole.dumps) {
            states_.push_back(goodsOf(dump));
            std::string log;
            for (const auto& line : dump["log"]) log += line.get<std::string>() + "\n";
            for (int product : answeredIn(log)) operationOf_[product] = static_cast<int>(states_.size()) - 1;
        }
        if (log_)
            *log_ << "walk " << session_.name << ": " << whole.dumps.size() << " operations, "
                  << operationOf_.size() << " purchases" << std::endl;
        return true;
    }

    // Kills the session before change n, relaunches, checks; false once a run ended on its own.
    bool killAt(const std::string& hook, long n, WalkFigures& figures) {
        stage::testing::ScratchDir dir;
        const std::string data = dir / "data";
        Run killed = runDriver(session_, data, session_.lines, hook, n);
        if (killed.status != kKilled) {
            if (killed.status != 0) fail(figures, "the session failed at N=" + std::to_string(n), killed);
            figures.boundaries = n - 1;
            return false;
        }
        ++figures.runs;
        Run again = runDriver(session_, data, kRelaunch);
        const std::string at = hook + "=" + std::to_string(n) + ": ";
        if (again.status != 0 || again.dumps.empty()) {
            fail(figures, at + "the game did not start again", again);
            return true;
        }
        // The relaunch charges nothing, so its ledger is the one the kill left.
        const std::set<int> charged = chargedIn(again.dumps.back());
        for (int product : answeredIn(killed.errors))
            if (!charged.count(product))
                figures.violations.push_back(at + "product " + std::to_string(product) +
                                             " was answered paid but its charge is not in the ledger");
        check(at, goodsOf(again.dumps.back()), charged, figures);
        return true;
    }

  private:
    // The goods must be those after some whole operation k, with every order charged before the
    // kill granted by then and no purchase granted that was not charged.
    void check(const std::string& at, const json& goods, const std::set<int>& charged, WalkFigures& figures) {
        std::string why = "the goods " + goods.dump() + " are no state between two operations";
        for (size_t k = 0; k < states_.size(); ++k) {
            if (states_[k] != goods) continue;
            std::string problem;
            for (int product : charged)
                if (operationOf_.count(product) && static_cast<size_t>(operationOf_[product]) > k)
                    problem = "product " + std::to_string(product) + " was charged and not granted";
            for (const auto& [product, op] : operationOf_)
                if (static_cast<size_t>(op) <= k && !charged.count(product))
                    problem = "product " + std::to_string(product) + " was granted without a charge";
            if (problem.empty()) return;
            why = problem + " (goods as after operation " + std::to_string(k) + ")";
        }
        figures.violations.push_back(at + why);
        if (log_) *log_ << "  " << figures.violations.back() << std::endl;
    }

    bool fail(WalkFigures& figures, const std::string& what, const Run& run) {
        figures.violations.push_back(
            what + " (status " + std::to_string(run.status) +
            "): " + run.errors.substr(run.errors.size() > 1500 ? run.errors.size() - 1500 : 0));
        return false;
    }

    const Session& session_;
    std::ostream* log_;
    std::vector<json> states_;        // goods on a fresh profile, then after each operation
    std::map<int, int> operationOf_;  // product -> the operation that buys it
};

}  // namespace

Session wholeSession(bool withCards) {
    Session s;
    s.name = withCards ? "every product, sign-in, wheel and cards" : "every product, sign-in and wheel";
    s.args = {"--date", "20261223", "--seed", "1", "--user-id", "20261223"};
    s.lines =
        // the day's sign-in, claimed
        "wait 1\ntap-name Button_start\nwait 1\ntap-name Button_lqjl\nwait 0.3\ndump\n"
        // the wheel, spun and its prize claimed
        "tap-name Button_close\nwait 0.5\ntap-name Toggle_spin\nwait 6\ntap-name Toggle_spin\nwait "
        "0.5\ndump\n"
        // the big pack the wheel offers: gems and props in one purchase
        "tap-name Button_18Ygm\nwait 1\ndump\n"
        // the newcomer pack
        "tap-name Button_LBxinshou\nwait 0.5\ntap-name Button_qd\nwait 1\ndump\n"
        // every offer of the shop
        "tap-name Button_shop\nwait 0.5\n"
        "tap-name Button_2Y\nwait 0.5\ndump\n"
        "tap-name Button_6Y\nwait 0.5\ndump\n"
        "tap-name Button_8Y\nwait 0.5\ndump\n"
        "tap-name Button_10Y\nwait 0.5\ndump\n"
        "tap-name Button_close\nwait 0.5\n";
    if (withCards) {
        // The recorded game starts from the title (its relaunch deals the board it was recorded on).
        std::string level = readScript("classic_level_one.txt");
        level.erase(0, level.find("restart"));
        s.lines += level + readScript("classic_level_two_passed.txt") +
                   "wait 8\ntap-name Button_fyz\nwait 3\ndump\n";
    }
    return s;
}

WalkFigures walkKills(const Session& session, const std::string& hook, long every, long maxRuns,
                      std::ostream* log) {
    WalkFigures figures;
    Walker walker(session, log);
    if (!walker.reference(figures)) return figures;
    for (long n = 1; figures.runs < maxRuns; n += every)
        if (!walker.killAt(hook, n, figures)) break;
    if (figures.boundaries == 0 && figures.runs == 0)
        figures.violations.push_back(hook +
                                     ": the session never stopped at a change (the hook does nothing)");
    if (log)
        *log << "walk " << hook << ": " << figures.runs << " kills over " << figures.boundaries
             << " changes, " << figures.violations.size() << " violations" << std::endl;
    return figures;
}

}  // namespace chaos
