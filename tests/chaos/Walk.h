#pragma once
// Kills a session of the real game before each file-system change in turn (a fault hook of the
// engine or of the payment stand-in: KILL_AT_WRITE=N for N = 1, 2, ... until a run ends on its own),
// launches it again on the same folder, and checks a ledger of grants and charges: the goods match
// the state after some whole operation of the session (all or nothing), and every order the
// stand-in charged is granted, exactly once, at the latest by that launch.

#include <ostream>
#include <string>
#include <vector>

namespace chaos {

// The session: driver lines with one dump after each operation (a purchase, a claim, a spin, a flip).
struct Session {
    std::string name;
    std::string lines;
    std::vector<std::string> args;  // the driver's options (date, seed, user id)
};

// Every product of the shop and both packs, the sign-in, the wheel; with cards, a classic game up to
// the card flip too (long: for scripts/kills).
Session wholeSession(bool withCards);

struct WalkFigures {
    long runs = 0;        // killed runs
    long boundaries = 0;  // changes the session makes (the N of the run that ended on its own, less 1)
    std::vector<std::string> violations;
};

// hook: "TILEPOP_KILL_AT_WRITE" or "SFUNITY_KILL_AT_WRITE". every: walk N = 1, 1 + every, ... (1:
// every boundary). Stops after maxRuns kills.
WalkFigures walkKills(const Session& session, const std::string& hook, long every, long maxRuns,
                      std::ostream* log = nullptr);

}  // namespace chaos
