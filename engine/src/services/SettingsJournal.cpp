/*
 * Turns changed keys into self-checking records, appends them to a file and replays them onto a
 * map. encodeJournalRecord and applyJournal are the two ends of one format, whose length and
 * checksum are little-endian words. The journal object opens its descriptor on first use and keeps
 * it until destruction; append, cutTo, emptyIfLast and discard share it under the mutex. Since it
 * is opened with O_APPEND, the next record lands at the file's current end after any truncation.
 */
#include "SettingsJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "WriteGate.h"
#include "stage/FileUtils.h"

namespace stage::detail {

namespace {

constexpr char kMagic[4] = {'T', 'P', 'J', '1'};
// Four bytes each for magic, length and checksum, so within a record the length sits at offset 4
// and the checksum at offset 8.
constexpr size_t kHead = 12;

constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // One step per bit, lowest first, mixing in the polynomial when the bit shifted out was
        // set. For n = 128, seven plain shifts give 1 and the eighth step gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

// The CRC-32 of zlib and PNG.
uint32_t crc32(const char* data, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = kCrcTable[(c ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putWord(std::string& out, uint32_t v) {
    // Lowest byte first, whatever the machine's own order: 300 is 0x12C and goes out as 2C 01 00
    // 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t word(const std::string& text, size_t at) {
    uint32_t v = 0;
    // Needs four bytes from at on, which applyJournal's check against kHead ensures. Without the
    // unsigned cast, a byte above 0x7F could sign-extend over the others.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(text[at + static_cast<size_t>(i)]);
    return v;
}

bool applyRecord(const std::string& payload, ValueMap& values) {
    std::optional<ValueMap> dict = plist::read(payload);
    if (!dict) return false;
    auto set = dict->find("set");
    auto removed = dict->find("removed");
    if (set == dict->end() || set->second.getType() != Value::Type::Map || removed == dict->end() ||
        removed->second.getType() != Value::Type::Vector)
        return false;
    // Removals go first, so a key named in both parts ends up set.
    for (const Value& key : removed->second.asValueVector()) values.erase(key.asString());
    for (const auto& [key, value] : set->second.asValueMap()) values[key] = value;
    return true;
}

// Reads errno, so it has to run before another call can change it.
std::string describe(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::string encodeJournalRecord(const SettingsChange& change) {
    ValueVector removed;
    removed.reserve(change.removed.size());
    for (const std::string& key : change.removed) removed.emplace_back(key);
    // Both keys go in even when one side is empty, because applyRecord refuses a payload that
    // lacks either.
    const std::string payload =
        plist::write({{"set", Value(change.set)}, {"removed", Value(std::move(removed))}});
    std::string record(kMagic, sizeof kMagic);
    record.reserve(kHead + payload.size());
    putWord(record, static_cast<uint32_t>(payload.size()));
    putWord(record, crc32(payload.data(), payload.size()));
    record += payload;
    return record;
}

JournalContents applyJournal(const std::string& text, ValueMap& values) {
    JournalContents out;
    out.fileSize = text.size();
    size_t at = 0;
    while (text.size() - at >= kHead && std::memcmp(text.data() + at, kMagic, sizeof kMagic) == 0) {
        const size_t length = word(text, at + 4);
        // Compared with what is left instead of adding to at, so a huge length cannot wrap round.
        // With 100 bytes left, a payload of up to 88 fits.
        if (length > text.size() - at - kHead) break;
        const std::string payload = text.substr(at + kHead, length);
        if (crc32(payload.data(), payload.size()) != word(text, at + 8)) break;
        // A record whose checksum holds but whose contents are not ours changes nothing after it.
        ValueMap applied = values;
        if (!applyRecord(payload, applied)) break;
        values = std::move(applied);
        at += kHead + length;
        ++out.records;
        // Moves only past applied records: two of 112 and 62 bytes followed by 5 stray bytes give
        // validEnd 174 and fileSize 179.
        out.validEnd = at;
    }
    return out;
}

SettingsJournal::~SettingsJournal() {
    if (fd_ >= 0) ::close(fd_);
}

bool SettingsJournal::open(std::string* error) {
    if (fd_ >= 0) return true;
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps the
    // open from hanging on a FIFO that has no reader.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(path_.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT) {
        // Created lazily, so that only a store that is saved has one.
        pass(gate_, "create", path_);
        fd = ::open(path_.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
    }
    if (fd < 0) {
        if (error) *error = describe("cannot open", path_);
        return false;
    }
    struct stat st {};
    // Asks the descriptor, not the path, so the file checked is the very one written to later.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = path_ + " is not a regular file";
        return false;
    }
    fd_ = fd;
    return true;
}

// The caller holds mutex_ and has made sure that fd_ is open.
void SettingsJournal::truncateLocked(off_t size) {
    pass(gate_, "truncate", path_);
    [[maybe_unused]] int ignored = ::ftruncate(fd_, size);
}

bool SettingsJournal::cutTo(size_t validEnd, std::string* error) {
    std::lock_guard lock(mutex_);
    if (!open(error)) return false;
    pass(gate_, "truncate", path_);
    if (::ftruncate(fd_, static_cast<off_t>(validEnd)) == 0) return true;
    if (error) *error = describe("cannot cut", path_);
    return false;
}

bool SettingsJournal::append(const std::string& record, uint64_t* number, std::string* error) {
    std::lock_guard lock(mutex_);
    if (!open(error)) return false;
    struct stat st {};
    // The size found here serves twice: for the bound, and as the length to go back to after a
    // short write.
    if (::fstat(fd_, &st) != 0) {
        if (error) *error = describe("cannot look at", path_);
        return false;
    }
    if (static_cast<size_t>(st.st_size) + record.size() > kMaxBytes) {
        if (error) *error = path_ + " is full";
        return false;
    }
    pass(gate_, "write", path_);
    ssize_t n;
    do {
        // Repeated only when a signal interrupted it before any byte went out; a short write is a
        // failure and is not continued.
        n = ::write(fd_, record.data(), record.size());
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(record.size())) {
        if (error) *error = n < 0 ? describe("cannot write", path_) : path_ + ": the disk is full";
        // A record cut short would hide every record after it: the file goes back to what it was.
        if (n > 0) truncateLocked(st.st_size);
        return false;
    }
    *number = ++appended_;
    return true;
}

void SettingsJournal::emptyIfLast(uint64_t number) {
    std::lock_guard lock(mutex_);
    // A higher appended_ means a later save that the fold did not cover: folding record 3 after 4
    // was appended leaves both. The lock keeps an append from slipping in between the comparison
    // and the truncation.
    if (fd_ >= 0 && appended_ == number) truncateLocked(0);
}

bool SettingsJournal::discard() {
    std::lock_guard lock(mutex_);
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode)) return true;  // never read as a journal
    if (fd_ >= 0 || open(nullptr)) {
        pass(gate_, "truncate", path_);
        if (::ftruncate(fd_, 0) == 0) return true;
    }
    // Records older than the store's file would take its keys back at the next launch.
    pass(gate_, "remove", path_);
    return ::unlink(path_.c_str()) == 0 || errno == ENOENT;
}

}  // namespace stage::detail
