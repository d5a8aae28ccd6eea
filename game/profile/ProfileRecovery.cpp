/*
 * Checks the settings store against one table of rules and repairs it key by key. recoverProfile
 * seeds a first run when neither the store nor its backup holds a profile key; otherwise each
 * unsound key takes its backup value, its first-run value or zero, in that order of preference.
 * Seeding and recovery share the table, so a key added there is covered by both. The result is
 * true just for a first run, not for a repair.
 */
#include "profile/ProfileRecovery.h"

#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "profile/ProfileKeys.h"
#include "profile/PropTable.h"
#include "stage/Log.h"
#include "stage/UserDefault.h"
#include "stage/Value.h"

namespace {

using Kind = stage::Value::Type;

// An unseeded key may be absent in a healthy profile, so its absence alone is not repaired from
// firstRun.
struct KeyRule {
    const char* key;
    Kind kind;
    int min = 0, max = INT_MAX;  // integers only
    bool seeded = true;          // written by the first run
    stage::Value firstRun;
};

// Every key of the profile with its kind, sound range and first-run value, in seeding order: the
// gems, the prop counters of the prop table, then the rest.
std::vector<KeyRule> makeRules() {
    // Table order is also the order of writes and of the names in the log line.
    std::vector<KeyRule> table = {{ProfileKey::UserStone, Kind::Integer, 0, INT_MAX, true, stage::Value(36)}};
    for (const PropRow& row : kPropTable)
        table.push_back({row.counterKey, Kind::Integer, 0, INT_MAX, true, stage::Value(row.firstRunCount)});
    const KeyRule rest[] = {
        {ProfileKey::LeiJiDenglu, Kind::Integer, 0, 7, true, stage::Value(0)},
        {ProfileKey::LastLoadDay, Kind::String, 0, 0, true, stage::Value("12345")},
        {ProfileKey::IsMarktoday, Kind::Bool, 0, 0, true, stage::Value(false)},
        {ProfileKey::DaZhuanPanUseNum, Kind::Integer, 0, INT_MAX, true, stage::Value(0)},
        {ProfileKey::IsBuyXinshou, Kind::Bool, 0, 0, true, stage::Value(false)},
        {ProfileKey::IsBuyShouChong, Kind::Bool, 0, 0, true, stage::Value(false)},
        {ProfileKey::IsBuyChaozi, Kind::Bool, 0, 0, true, stage::Value(false)},
        {ProfileKey::PT_MAX_score, Kind::Integer, 0, INT_MAX, true, stage::Value(0)},
        {ProfileKey::Dalibao, Kind::Integer, 0, INT_MAX, false, stage::Value(0)},
        {ProfileKey::LastOrderId, Kind::Integer, 0, INT_MAX, false, stage::Value(0)},
        {ProfileKey::GrantedOrders, Kind::String, 0, 0, false, stage::Value("")},
        {ProfileKey::Language, Kind::String, 0, 0, false, stage::Value("")},
    };
    table.insert(table.end(), std::begin(rest), std::end(rest));
    return table;
}

// Built on the first call and shared afterwards, so the prop table is read once.
const std::vector<KeyRule>& rules() {
    static const std::vector<KeyRule> table = makeRules();
    return table;
}

// The kind is tested first, so asInt is reached for integers alone. For LeiJiDenglu, 7 is sound,
// while 8 or the string "3" is not.
bool sound(const KeyRule& rule, const stage::Value& v) {
    if (v.getType() != rule.kind) return false;
    if (rule.kind != Kind::Integer) return true;
    return v.asInt() >= rule.min && v.asInt() <= rule.max;
}

// The pointer refers into the map passed in and must not outlive it or a change to the entry.
const stage::Value* find(const stage::ValueMap& values, const char* key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// Counts presence, not soundness: even a damaged value shows that a profile existed, which keeps
// recovery from treating the store as a first run.
int profileKeysIn(const stage::ValueMap& values) {
    int n = 0;
    for (const KeyRule& rule : rules()) n += find(values, rule.key) ? 1 : 0;
    return n;
}

// The default serves integers, the one other kind the rules use.
stage::Value zeroOf(Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return stage::Value(false);
        case Kind::String:
            return stage::Value("");
        default:
            return stage::Value(0);
    }
}

void put(stage::UserDefault& store, const char* key, const stage::Value& v) {
    switch (v.getType()) {
        case Kind::Bool:
            store.setBoolForKey(key, v.asBool());
            break;
        case Kind::String:
            store.setStringForKey(key, v.asString());
            break;
        default:
            store.setIntegerForKey(key, v.asInt());
            break;
    }
}

// Puts the separator before every name but the first: "a" and "b" give "a, b", and an empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace

// Overwrites seeded keys whatever they hold and leaves unseeded ones untouched. A failed write is
// only logged.
void seedFirstRun(stage::UserDefault& store) {
    for (const KeyRule& rule : rules())
        if (rule.seeded) put(store, rule.key, rule.firstRun);
    if (!store.flush()) stage::log("profile: the settings store could not be written");
}

bool recoverProfile(stage::UserDefault& store) {
    // A local copy, so pointers found in it stay valid while the loop writes to the store.
    const stage::ValueMap backup = store.backupValues();
    // Both must lack profile keys. If only the store is empty, the backup still holds the player's
    // progress, and seeding would discard it.
    if (profileKeysIn(store.values()) == 0 && profileKeysIn(backup) == 0) {
        seedFirstRun(store);
        return true;
    }
    std::vector<std::string> fromBackup, firstRun, zeroed;
    for (const KeyRule& rule : rules()) {
        const stage::Value* have = find(store.values(), rule.key);
        // A sound value stays even when the backup differs.
        if (have && sound(rule, *have)) continue;
        // With UserStone missing, a backup of 120 restores 120 and no usable backup gives 36. With
        // UserStone at -5 and no usable backup, the result is 0.
        const stage::Value* kept = find(backup, rule.key);
        if (kept && sound(rule, *kept)) {
            put(store, rule.key, *kept);
            fromBackup.push_back(rule.key);
        } else if (!have) {
            // Absence has its own meaning here: without Language, the system's language applies.
            if (!rule.seeded) continue;
            put(store, rule.key, rule.firstRun);
            firstRun.push_back(rule.key);
        } else {
            // A damaged key does not get its first-run value, so damage to UserStone does not hand
            // out the 36 starting gems.
            put(store, rule.key, zeroOf(rule.kind));
            zeroed.push_back(rule.key);
        }
    }
    // Nothing was changed, so there is nothing to log or flush.
    if (fromBackup.empty() && firstRun.empty() && zeroed.empty()) return false;
    std::string what;
    if (!fromBackup.empty()) what += "took " + joined(fromBackup) + " from the backup";
    if (!firstRun.empty())
        what += (what.empty() ? "" : "; ") + std::string("gave the missing ") + joined(firstRun) +
                " their first-run values";
    if (!zeroed.empty())
        what += (what.empty() ? "" : "; ") + std::string("reset the damaged ") + joined(zeroed) + " to 0";
    stage::log("profile: the store was incomplete or damaged: %s", what.c_str());
    // One flush after the loop writes all the repairs together.
    if (!store.flush()) stage::log("profile: the settings store could not be written");
    return false;
}
