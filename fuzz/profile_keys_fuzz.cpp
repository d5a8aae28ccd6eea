// The profile's per-key checks: whatever the store and its backup hold, after the mending every key
// the profile reads has its kind and lies in its range, and no value sound in the store is changed.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "profile/ProfileKeys.h"
#include "profile/ProfileRecovery.h"
#include "stage/Log.h"
#include "stage/UserDefault.h"

namespace {

// The static initialiser runs once per process, on the first input, and also silences the log
// echo. The process id in the name keeps fuzzers running side by side out of each other's files.
const std::filesystem::path& workDir() {
    static const std::filesystem::path dir = [] {
        stage::Log::setEcho(false);
        auto d =
            std::filesystem::temp_directory_path() / ("tilepop-fuzz-profile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// What a profile key must hold after mending. max counts for integers, whose lower limit is 0; for
// other kinds it is ignored.
struct Rule {
    const char* key;
    stage::Value::Type kind;
    int max;
};

constexpr Rule kRules[] = {
    {ProfileKey::UserStone, stage::Value::Type::Integer, INT_MAX},
    {ProfileKey::BoomPropNum, stage::Value::Type::Integer, INT_MAX},
    {ProfileKey::ChangeOneColorPropNum, stage::Value::Type::Integer, INT_MAX},
    {ProfileKey::ChangeAllColorPropNum, stage::Value::Type::Integer, INT_MAX},
    {ProfileKey::LeiJiDenglu, stage::Value::Type::Integer, 7},
    {ProfileKey::DaZhuanPanUseNum, stage::Value::Type::Integer, INT_MAX},
    {ProfileKey::PT_MAX_score, stage::Value::Type::Integer, INT_MAX},
    {ProfileKey::LastLoadDay, stage::Value::Type::String, 0},
    {ProfileKey::IsMarktoday, stage::Value::Type::Bool, 0},
    {ProfileKey::IsBuyXinshou, stage::Value::Type::Bool, 0},
    {ProfileKey::IsBuyShouChong, stage::Value::Type::Bool, 0},
    {ProfileKey::IsBuyChaozi, stage::Value::Type::Bool, 0},
};

// The kind is tested first, so asInt is called on integers alone. With a max of 7, the integers 0
// and 7 pass while 8, -1 and the string "7" fail.
bool sound(const Rule& rule, const stage::Value& v) {
    if (v.getType() != rule.kind) return false;
    return rule.kind != stage::Value::Type::Integer || (v.asInt() >= 0 && v.asInt() <= rule.max);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = workDir();
    // Files left by the previous input, a backup included, would otherwise leak into this run and
    // make a failure impossible to reproduce from its input.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    const std::string file = (dir / "settings.plist").string();
    // The input is the store and its backup, split at the first NUL byte.
    const std::string all(reinterpret_cast<const char*>(data), size);
    // Bytes A, NUL, B give a store of A and a backup of B. Without a NUL there is no backup file,
    // and further NULs stay in the backup's text.
    const size_t cut = all.find('\0');
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the store opens it.
    std::ofstream(file, std::ios::binary) << all.substr(0, cut);
    if (cut != std::string::npos) std::ofstream(file + ".bak", std::ios::binary) << all.substr(cut + 1);

    stage::UserDefault store(file);
    // This has to be a copy taken before recoverProfile, which changes the store in place.
    const stage::ValueMap before = store.values();
    recoverProfile(store);
    for (const Rule& rule : kRules) {
        auto it = store.values().find(rule.key);
        if (it == store.values().end() || !sound(rule, it->second)) std::abort();
        auto was = before.find(rule.key);
        // A value that was already sound must survive unchanged. With a max of 7, a stored 5 must
        // still be 5, while a stored 9 may become anything from 0 to 7.
        if (was != before.end() && sound(rule, was->second) && !(was->second == it->second)) std::abort();
    }
    stage::Log::clear();
    return 0;
}
