// The monkey's invariants catch what they are meant to: each doctored dump shows one fault.
#include <gtest/gtest.h>

#include <functional>

#include "Invariants.h"

namespace {

using nlohmann::json;

// A consistent board to spoil: both gem counts are 40, and tags 101, 102 and 201 are listed and
// drawn. The scene root is not a Pop, so it is not counted as a block.
json boardDump() {
    json tree = {{"type", "Scene"}, {"visible", true}, {"children", json::array()}};
    for (int tag : {101, 102, 201})
        tree["children"].push_back(
            {{"type", "Pop"}, {"tag", tag}, {"visible", true}, {"children", json::array()}});
    return {{"scene", "HelloWorld"},
            {"profile", {{"UserStone", 40}, {"BoomPropNum", 3}, {"LeiJiDenglu", 2}}},
            {"game",
             {{"money", 40},
              {"blocks", {{101, 1, true}, {102, 1, true}, {201, 2, false}}},
              {"selection", {101, 102}}}},
            {"tree", tree}};
}

TEST(ChaosInvariants, ASoundBoardPasses) {
    std::vector<std::string> problems;
    chaos::checkDump(boardDump(), problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(ChaosInvariants, EachFaultIsCaught) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
    } cases[] = {
        {"mirror", [](json& d) { d["game"]["money"] = 41; }},
        {"negative", [](json& d) { d["profile"]["BoomPropNum"] = -1; }},
        {"overflow",
         [](json& d) {
             // One above INT_MAX, set in both places so that the mirror check stays quiet and the
             // range check has to catch it.
             d["profile"]["UserStone"] = 2147483648LL;
             d["game"]["money"] = 2147483648LL;
         }},
        {"sign-in day", [](json& d) { d["profile"]["LeiJiDenglu"] = 8; }},
        {"lost block", [](json& d) { d["tree"]["children"].erase(2); }},
        {"stray selection", [](json& d) { d["game"]["selection"].push_back(305); }},
        {"double selection", [](json& d) { d["game"]["selection"].push_back(101); }},
    };
    for (const auto& c : cases) {
        json d = boardDump();
        c.spoil(d);
        std::vector<std::string> problems;
        chaos::checkDump(d, problems);
        EXPECT_FALSE(problems.empty()) << c.name;
    }
}

TEST(ChaosInvariants, GemsMoveOnlyOnEventsThatRunAndARelaunchKeepsTheProfile) {
    json before = boardDump(), after = boardDump();
    // The count goes from 40 to 70, which is allowed when frames ran and reported when none did.
    after["profile"]["UserStone"] = 70;
    std::vector<std::string> problems;
    chaos::checkStep(before, after, true, false, problems);
    EXPECT_TRUE(problems.empty());
    // The list was not cleared, but the call before added nothing, so the one problem comes from
    // this call.
    chaos::checkStep(before, after, false, false, problems);
    EXPECT_EQ(problems.size(), 1u);
    problems.clear();
    after = boardDump();
    // Leaves the gems alone, so the comparison of the whole profile has to report the change by
    // itself.
    after["profile"]["BoomPropNum"] = 2;
    chaos::checkStep(before, after, false, true, problems);
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
