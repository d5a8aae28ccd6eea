/*
 * Checks the driver's JSON dumps for contradictions and appends a sentence to the caller's list
 * for each one found. One check looks inside a single dump, comparing the stored profile, the
 * running game's values and the scene tree with each other; the other compares the dumps on both
 * sides of an event. Neither clears the list, so a caller can gather the findings of several calls
 * and an empty list means that nothing was found.
 */
#include "Invariants.h"

#include <climits>
#include <set>

namespace chaos {

namespace {

using nlohmann::json;

// Walks the tree depth first. Each node must have a children array, even an empty one, because
// indexing a const object by a missing key is undefined. A block without a tag is counted as -1.
void collectBlocks(const json& node, std::multiset<long long>& tags) {
    if (node.value("type", "") == "Pop") tags.insert(node.value("tag", -1LL));
    for (const auto& child : node["children"]) collectBlocks(child, tags);
}

}  // namespace

void checkDump(const json& dump, std::vector<std::string>& problems) {
    const json& profile = dump["profile"];
    const json& game = dump["game"];
    if (profile.contains("UserStone") && profile["UserStone"] != game["money"])
        problems.push_back("the gem mirror " + game["money"].dump() + " differs from the store's " +
                           profile["UserStone"].dump());
    for (const char* key : {"UserStone", "BoomPropNum", "ChangeOneColorPropNum", "ChangeAllColorPropNum",
                            "DaZhuanPanUseNum", "PT_MAX_score"}) {
        if (!profile.contains(key)) continue;
        const json& v = profile[key];
        // The kind is tested first because get throws on a string. Reading as long long keeps
        // 2147483648 from wrapping before it is compared with INT_MAX.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > INT_MAX)
            problems.push_back(std::string(key) + " holds " + v.dump());
    }
    if (profile.contains("LeiJiDenglu")) {
        const json& day = profile["LeiJiDenglu"];
        if (!day.is_number_integer() || day.get<int>() < 0 || day.get<int>() > 7)
            problems.push_back("the sign-in day is " + day.dump());
    }
    // Multisets keep duplicates, so a tag listed once but drawn twice makes the sets differ.
    std::multiset<long long> listed, drawn, selected;
    for (const auto& block : game["blocks"]) listed.insert(block[0].get<long long>());
    for (const auto& tag : game["selection"]) selected.insert(tag.get<long long>());
    if (dump["scene"] == "HelloWorld") {
        collectBlocks(dump["tree"], drawn);
        if (drawn != listed)
            problems.push_back("the block list holds " + std::to_string(listed.size()) +
                               " blocks, the board " + std::to_string(drawn.size()));
    }
    for (long long tag : selected)
        if (!listed.count(tag))
            problems.push_back("selected block " + std::to_string(tag) + " is not in the list");
    if (std::set<long long>(selected.begin(), selected.end()).size() != selected.size())
        problems.push_back("a block is selected twice");
}

void checkStep(const json& before, const json& after, bool runsFrames, bool relaunches,
               std::vector<std::string>& problems) {
    // A missing count becomes null, so two dumps without one compare equal, while a count that
    // appears or vanishes is a change.
    const json gemsBefore = before["profile"].value("UserStone", json());
    const json gemsAfter = after["profile"].value("UserStone", json());
    if (!runsFrames && gemsBefore != gemsAfter)
        problems.push_back("gems went from " + gemsBefore.dump() + " to " + gemsAfter.dump() +
                           " on an event that grants nothing");
    if (relaunches && before["profile"] != after["profile"])
        problems.push_back("the profile changed across a relaunch: " + before["profile"].dump() + " -> " +
                           after["profile"].dump());
}

}  // namespace chaos
