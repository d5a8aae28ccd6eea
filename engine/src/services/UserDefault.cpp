#include "stage/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "AtomicFile.h"
#include "SyncWriter.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"

namespace stage {

namespace {

struct Loaded {
    enum class State { Ok, Missing, Bad } state = State::Missing;
    ValueMap values;
    std::string reason;
};

Loaded readStore(const std::string& path) {
    Loaded out;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return out;
        out.state = Loaded::State::Bad;
        out.reason = std::string("cannot be read: ") + std::strerror(errno);
        return out;
    }
    std::string text;
    char buf[16384];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            out.state = Loaded::State::Bad;
            out.reason = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return out;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    std::optional<ValueMap> dict = plist::read(text, &out.reason);
    if (!dict) {
        out.state = Loaded::State::Bad;
        return out;
    }
    out.state = Loaded::State::Ok;
    out.values = std::move(*dict);
    return out;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Moves a bad file out of the way under "<path>.corrupt-<date>-<time>[-n]"; returns the new name
// ("" when it could not be moved).
std::string moveAside(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".corrupt-" + stamp;
    std::string aside = base;
    for (int n = 2; exists(aside); ++n) aside = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        log("settings: cannot move %s aside: %s", path.c_str(), std::strerror(errno));
        return {};
    }
    return aside;
}

const char* kindName(Value::Type t) {
    switch (t) {
        case Value::Type::Null:
            return "nothing";
        case Value::Type::Bool:
            return "a boolean";
        case Value::Type::Integer:
            return "an integer";
        case Value::Type::Real:
            return "a real number";
        case Value::Type::String:
            return "a string";
        case Value::Type::Vector:
            return "an array";
        case Value::Type::Map:
            return "a dictionary";
    }
    return "something else";
}

// Returns the value under key when it is of the wanted kind; logs a wrong kind.
const Value* typed(const ValueMap& values, const std::string& key, Value::Type want) {
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    if (it->second.getType() != want) {
        log("settings: '%s' holds %s, not %s; reading the default", key.c_str(),
            kindName(it->second.getType()), kindName(want));
        return nullptr;
    }
    return &it->second;
}

}  // namespace

UserDefault::UserDefault(std::string file) : file_(std::move(file)) {
    load();
}

UserDefault::~UserDefault() = default;

void UserDefault::waitForSyncs() {
    if (syncs_) syncs_->wait();
}

void UserDefault::load() {
    Loaded main = readStore(file_);
    if (main.state == Loaded::State::Ok) {
        values_ = std::move(main.values);
        return;
    }
    const std::string backup = backupPath();
    if (main.state == Loaded::State::Bad) {
        std::string aside = moveAside(file_);
        log("settings: %s %s; kept it as %s", file_.c_str(), main.reason.c_str(),
            aside.empty() ? "(could not move it)" : aside.c_str());
    }
    Loaded bak = readStore(backup);
    switch (bak.state) {
        case Loaded::State::Ok:
            values_ = std::move(bak.values);
            log("settings: using the last good copy %s", backup.c_str());
            break;
        case Loaded::State::Missing:
            if (main.state == Loaded::State::Bad)
                log("settings: no backup %s; starting with an empty store", backup.c_str());
            break;
        case Loaded::State::Bad: {
            std::string aside = moveAside(backup);
            log("settings: the backup %s %s too; kept it as %s; starting with an empty store", backup.c_str(),
                bak.reason.c_str(), aside.empty() ? "(could not move it)" : aside.c_str());
            break;
        }
    }
}

int UserDefault::getIntegerForKey(const std::string& key, int def) const {
    const Value* v = typed(values_, key, Value::Type::Integer);
    return v ? v->asInt() : def;
}

bool UserDefault::getBoolForKey(const std::string& key, bool def) const {
    const Value* v = typed(values_, key, Value::Type::Bool);
    return v ? v->asBool() : def;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& def) const {
    const Value* v = typed(values_, key, Value::Type::String);
    return v ? v->asString() : def;
}

void UserDefault::setIntegerForKey(const std::string& key, int v) {
    values_[key] = Value(v);
}
void UserDefault::setBoolForKey(const std::string& key, bool v) {
    values_[key] = Value(v);
}
void UserDefault::setStringForKey(const std::string& key, const std::string& v) {
    values_[key] = Value(v);
}
bool UserDefault::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}
void UserDefault::deleteValueForKey(const std::string& key) {
    values_.erase(key);
}

bool UserDefault::flush() {
    detail::makeDirectories(detail::parentDirectory(file_));
    std::string error;
    // The file is in place when this returns (a killed process keeps it); the syncs against power
    // loss run in order on the background writer.
    if (detail::writeFileAtomically(file_, plist::write(values_), &error, backupPath(),
                                    detail::Sync::Later)) {
        if (!syncs_) syncs_ = std::make_unique<detail::SyncWriter>();
        syncs_->sync(file_);
        return true;
    }
    log("settings: cannot save %s: %s", file_.c_str(), error.c_str());
    return false;
}

}  // namespace stage
