#include "stage/UserDefault.h"

#include "AtomicFile.h"
#include "SettingsJournal.h"
#include "SyncWriter.h"
#include "WriteGate.h"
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
    detail::FileRead file = detail::readRegularFile(path, UserDefault::kMaxBytes);
    if (file.state == detail::FileRead::State::Missing) return out;
    out.state = Loaded::State::Bad;
    if (file.state == detail::FileRead::State::Bad) {
        out.reason = std::move(file.reason);
        return out;
    }
    std::optional<ValueMap> dict = plist::read(file.data, &out.reason);
    if (!dict) return out;
    // Written back it may grow (entities, a line per element); a store the writer could not write
    // again within the bound would be refused at the next launch, so it is refused now.
    if (const size_t again = plist::write(*dict).size(); again > UserDefault::kMaxBytes) {
        out.reason = "would be written back as " + std::to_string(again) + " bytes, over the bound of " +
                     std::to_string(UserDefault::kMaxBytes);
        return out;
    }
    out.state = Loaded::State::Ok;
    out.values = std::move(*dict);
    return out;
}

// Returns the new name of the bad file for the log line, or why it stays where it is.
std::string moveAside(const std::string& path, detail::WriteGate* gate) {
    std::string why;
    std::string aside = detail::moveAside(path, &why, gate);
    return aside.empty() ? "(it cannot be moved: " + why + ")" : aside;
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

UserDefault::UserDefault(std::string file, detail::WriteGate* gate)
    : file_(std::move(file)),
      gate_(gate),
      journal_(std::make_unique<detail::SettingsJournal>(journalPath(), gate)) {
    load();
    loadJournal();
}

UserDefault::~UserDefault() {
    syncs_.reset();  // the last fold still uses the journal
}

void UserDefault::waitForSyncs() {
    if (syncs_) syncs_->wait();
}

void UserDefault::load() {
    // Old backups a killed process left; removing them frees blocks, which is the writer's job.
    retired_ = detail::retiredFiles(backupPath());
    Loaded main = readStore(file_);
    if (main.state == Loaded::State::Ok) {
        values_ = std::move(main.values);
        return;
    }
    const std::string backup = backupPath();
    if (main.state == Loaded::State::Bad) {
        std::string aside = moveAside(file_, gate_);
        log("settings: %s %s; kept it as %s", file_.c_str(), main.reason.c_str(), aside.c_str());
    }
    Loaded bak = readStore(backup);
    switch (bak.state) {
        case Loaded::State::Ok:
            values_ = std::move(bak.values);
            // A missing store beside a good backup is a save cut between its two renames: the backup
            // then holds the last finished write, and nothing is lost.
            if (main.state == Loaded::State::Bad)
                log("settings: using the last good copy %s", backup.c_str());
            else
                log("settings: %s is not there (a save was cut short); using its backup %s", file_.c_str(),
                    backup.c_str());
            break;
        case Loaded::State::Missing:
            if (main.state == Loaded::State::Bad)
                log("settings: no backup %s; starting with an empty store", backup.c_str());
            break;
        case Loaded::State::Bad: {
            std::string aside = moveAside(backup, gate_);
            log("settings: the backup %s %s too; kept it as %s; starting with an empty store", backup.c_str(),
                bak.reason.c_str(), aside.c_str());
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

void UserDefault::changed(const std::string& key) {
    changed_.insert(key);
    saved_ = false;
}
void UserDefault::setIntegerForKey(const std::string& key, int v) {
    values_[key] = Value(v);
    changed(key);
}
void UserDefault::setBoolForKey(const std::string& key, bool v) {
    values_[key] = Value(v);
    changed(key);
}
void UserDefault::setStringForKey(const std::string& key, const std::string& v) {
    values_[key] = Value(v);
    changed(key);
}
bool UserDefault::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}
void UserDefault::deleteValueForKey(const std::string& key) {
    values_.erase(key);
    changed(key);
}

ValueMap UserDefault::backupValues() const {
    Loaded bak = readStore(backupPath());
    return bak.state == Loaded::State::Ok ? std::move(bak.values) : ValueMap{};
}

void UserDefault::loadJournal() {
    detail::FileRead file = detail::readRegularFile(journalPath(), detail::SettingsJournal::kMaxBytes);
    if (file.state == detail::FileRead::State::Bad) {
        // Saves then replace the file whole; the journal is left for a look.
        log("settings: the journal %s %s; not using it", journalPath().c_str(), file.reason.c_str());
        return;
    }
    if (file.state == detail::FileRead::State::Missing || file.data.empty()) return;
    const detail::JournalContents read = detail::applyJournal(file.data, values_);
    if (read.validEnd == read.fileSize) return;
    // A kill in the middle of a record (it never returned), or damage: what follows the last whole
    // record goes, so that the records appended next are read again.
    std::string error;
    if (journal_->cutTo(read.validEnd, &error))
        log("settings: the journal %s ended in %zu bytes that are not a whole record; cut them off",
            journalPath().c_str(), read.fileSize - read.validEnd);
    else
        log("settings: %s", error.c_str());
}

bool UserDefault::journalChanges(std::string& text, std::string* warning) {
    if (!syncs_->threaded()) return false;  // no writer to fold it: the file is written in place
    detail::SettingsChange change;
    for (const std::string& key : changed_) {
        auto it = values_.find(key);
        if (it != values_.end())
            change.set.emplace(key, it->second);
        else
            change.removed.insert(key);
    }
    uint64_t record = 0;
    std::string error;
    if (!journal_->append(detail::encodeJournalRecord(change), &record, &error)) {
        *warning = error + "; saving the whole file instead";
        return false;
    }
    syncs_->fold([this, text = std::move(text), record] { fold(text, record); });
    return true;
}

bool UserDefault::writeWhole(const std::string& text, std::string* error, std::string* warning) {
    // A fold still waiting holds an older state; it goes first, so that it cannot overwrite this one.
    syncs_->wait();
    std::string retired;
    if (!detail::writeFileAtomically(file_, text, error,
                                     {.backupPath = backupPath(),
                                      .sync = detail::Sync::Later,
                                      .retired = &retired,
                                      .gate = gate_,
                                      .warning = warning}))
        return false;
    // Records older than the file would take its keys back at the next launch.
    if (!journal_->discard()) *warning = "cannot empty the journal " + journalPath();
    if (!retired.empty()) retired_.push_back(std::move(retired));
    syncs_->sync(file_, std::move(retired_));
    retired_.clear();
    return true;
}

void UserDefault::fold(const std::string& text, uint64_t record) {
    std::string error, warning, retired;
    const bool folded = detail::writeFileAtomically(file_, text, &error,
                                                    {.backupPath = backupPath(),
                                                     .sync = detail::Sync::Now,
                                                     .retired = &retired,
                                                     .gate = gate_,
                                                     .warning = &warning});
    if (!retired.empty()) detail::removeFile(retired, nullptr, gate_);
    if (folded) journal_->emptyIfLast(record);
    // The journal still holds what a failed fold would have written; the next save folds again.
    const std::string problem = folded ? warning : error;
    if (problem != foldProblem_ && !problem.empty())
        log("settings: %s%s",
            folded ? "" : "cannot write the journal's changes into the file: ", problem.c_str());
    foldProblem_ = problem;
}

bool UserDefault::flush() {
    if (saved_) return true;  // nothing changed since the last save went through
    std::string error, warning;
    detail::makeDirectories(detail::parentDirectory(file_), nullptr, gate_);
    std::string text = plist::write(values_);
    bool saved = false;
    if (!syncs_) syncs_ = std::make_unique<detail::SyncWriter>(gate_);
    if (text.size() > kMaxBytes)
        error = "it has grown to " + std::to_string(text.size()) + " bytes, over the bound of " +
                std::to_string(kMaxBytes);
    else
        saved = journalChanges(text, &warning) || writeWhole(text, &error, &warning);
    // A blocked name the write got round, or the reason it failed, comes back on every save until
    // it is mended: one line each time it changes.
    const std::string problem = saved ? warning : error;
    if (problem != saveProblem_ && !problem.empty()) {
        if (saved)
            log("settings: %s", problem.c_str());
        else
            log("settings: cannot save %s: %s (retrying; the last saved state is kept)", file_.c_str(),
                problem.c_str());
    } else if (saved && unsaved_) {
        log("settings: %s saved again", file_.c_str());
    }
    saveProblem_ = problem;
    unsaved_ = !saved;
    if (!saved) return false;
    changed_.clear();
    saved_ = true;
    // Old backups a killed process left go on the writer, off the frame.
    if (!retired_.empty()) {
        syncs_->sync(file_, std::move(retired_));
        retired_.clear();
    }
    return true;
}

void UserDefault::retry(double now) {
    lastTry_ = now;
    flush();
}

}  // namespace stage
