/*
 * Turns script lines into Command values and reads those lines from a file descriptor.
 * LineSource::next hands out one line at a time; parseLine strips the comment, splits the rest
 * into words, looks the first one up in the grammar table and checks the arguments by the kind
 * found there. The values land in the Command fields that kind uses, and the other fields keep
 * their defaults. A bad line comes back as text naming the command or the word at fault.
 */
#include "Script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <vector>

#include "Parse.h"
#include "stage/Viewport.h"

namespace driver {

namespace {

// The words are views into line, not copies, so the text must outlive them. '\r' counts as a
// blank, which lets scripts with Windows line ends parse.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the end of the line, where there is no word to add.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// What a command name maps to: its operation and the kind of arguments parseLine must check. A new
// command needs a row in the table below; a new kind also needs a case in parseLine.
struct Grammar {
    Command::Op op;
    enum class Args { None, Seconds, Count, Point, Word, Rest, Date, FrameSize } args;
};

const std::map<std::string_view, Grammar>& grammar() {
    using Op = Command::Op;
    using A = Grammar::Args;
    static const std::map<std::string_view, Grammar> table = {
        {"wait", {Op::Wait, A::Seconds}},
        {"frames", {Op::Frames, A::Count}},
        {"tap", {Op::Tap, A::Point}},
        {"down", {Op::Down, A::Point}},
        {"move", {Op::Move, A::Point}},
        {"up", {Op::Up, A::Point}},
        {"cancel", {Op::Cancel, A::None}},
        {"tap-name", {Op::TapName, A::Word}},
        {"key", {Op::Key, A::Word}},
        {"pay", {Op::Pay, A::Word}},
        {"pay-delay", {Op::PayDelay, A::Seconds}},
        {"exit-answer", {Op::ExitAnswer, A::Word}},
        {"date", {Op::Date, A::Date}},
        {"background", {Op::Background, A::None}},
        {"foreground", {Op::Foreground, A::None}},
        {"restart", {Op::Restart, A::None}},
        {"crash-restart", {Op::CrashRestart, A::None}},
        {"cut", {Op::Cut, A::None}},
        {"dump", {Op::Dump, A::None}},
        {"snapshot", {Op::Snapshot, A::Rest}},
        {"screen", {Op::Screen, A::FrameSize}},
        {"tap-pixel", {Op::TapPixel, A::Point}},
    };
    return table;
}

std::string quoted(std::string_view s) {
    std::string out(1, '"');
    out.append(s);
    out.push_back('"');
    return out;
}

// Checks the word arguments that have a fixed set of values.
std::optional<std::string> checkWord(Command& cmd, std::string_view word) {
    switch (cmd.op) {
        case Command::Op::Key:
            if (word == "back") {
                // "back" is stored as code 6, so both forms leave here as a number in count.
                cmd.count = 6;
                return std::nullopt;
            }
            if (auto code = parseInteger(word)) {
                cmd.count = *code;
                return std::nullopt;
            }
            return "key wants \"back\" or a key code, not " + quoted(word);
        case Command::Op::Pay:
            if (word == "success" || word == "fail" || word == "cancel" || word == "duplicate" ||
                word == "after-restart")
                return std::nullopt;
            return "pay wants success, fail, cancel, duplicate or after-restart, not " + quoted(word);
        case Command::Op::ExitAnswer:
            if (word == "yes" || word == "no") return std::nullopt;
            return "exit-answer wants yes or no, not " + quoted(word);
        // Words without a fixed set, such as the node name of tap-name, pass unchecked.
        default:
            return std::nullopt;
    }
}

}  // namespace

ParsedLine parseLine(std::string_view line) {
    // A '#' cuts the line wherever it stands, even inside a snapshot's file name.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto w = words(line);
    if (w.empty()) return std::monostate{};
    auto it = grammar().find(w[0]);
    if (it == grammar().end()) return "unknown command " + quoted(w[0]);
    Command cmd;
    cmd.op = it->second.op;
    const std::string name(w[0]);
    // w[0] is the command, so the arguments number w.size() - 1. For "tap 1 2 3" that is 3 against
    // n = 2, and w[3], the first word too many, is quoted.
    auto wantArgs = [&](size_t n) -> std::optional<std::string> {
        if (w.size() - 1 < n) return name + ": missing argument";
        if (w.size() - 1 > n) return name + ": unexpected " + quoted(w[n + 1]);
        return std::nullopt;
    };
    using A = Grammar::Args;
    switch (it->second.args) {
        case A::None:
            if (auto e = wantArgs(0)) return *e;
            break;
        case A::Seconds: {
            if (auto e = wantArgs(1)) return *e;
            auto s = parseNumber(w[1]);
            if (!s || *s < 0) return name + ": not a number of seconds: " + quoted(w[1]);
            cmd.seconds = *s;
            break;
        }
        case A::Count: {
            if (auto e = wantArgs(1)) return *e;
            auto n = parseInteger(w[1]);
            if (!n || *n < 0) return name + ": not a whole number: " + quoted(w[1]);
            cmd.count = *n;
            break;
        }
        case A::Point: {
            if (auto e = wantArgs(2)) return *e;
            auto x = parseNumber(w[1]), y = parseNumber(w[2]);
            if (!x) return name + ": not a number: " + quoted(w[1]);
            if (!y) return name + ": not a number: " + quoted(w[2]);
            cmd.x = *x;
            cmd.y = *y;
            break;
        }
        case A::Word:
            if (auto e = wantArgs(1)) return *e;
            cmd.text = std::string(w[1]);
            if (auto e = checkWord(cmd, w[1])) return *e;
            break;
        case A::Rest: {
            if (w.size() < 2) return name + ": missing argument";
            // The file name is the rest of the line, so it may hold spaces.
            size_t start = static_cast<size_t>(w[1].data() - line.data());
            // w[1] points into line, so the pointer difference is its offset there.
            std::string_view rest = line.substr(start);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
                rest.remove_suffix(1);
            cmd.text = std::string(rest);
            break;
        }
        case A::FrameSize: {
            if (auto e = wantArgs(1)) return *e;
            auto size = stage::parseFrameSize(w[1]);
            if (!size) return name + ": not a frame size WxH in pixels: " + quoted(w[1]);
            cmd.x = size->width;
            cmd.y = size->height;
            break;
        }
        case A::Date: {
            if (auto e = wantArgs(1)) return *e;
            auto d = parseDate(w[1]);
            if (!d) return name + ": not a date YYYYMMDD: " + quoted(w[1]);
            cmd.date = *d;
            break;
        }
    }
    return cmd;
}

bool LineSource::open(const std::string& path) {
    if (path == "-") {
        fd_ = STDIN_FILENO;
        // The destructor must leave standard input open, as this object did not open it.
        ownsFd_ = false;
        return true;
    }
    // O_CLOEXEC keeps the script's descriptor from leaking into the new process when the driver
    // re-executes itself.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ownsFd_ = fd_ >= 0;
    return fd_ >= 0;
}

LineSource::~LineSource() {
    if (ownsFd_) ::close(fd_);
}

bool LineSource::next(std::string& line) {
    line.clear();
    if (fd_ < 0) return false;
    for (;;) {
        char c;
        // One byte per read is slow but takes nothing past the newline from the descriptor, which
        // a re-executed driver inherits for standard input.
        ssize_t n = ::read(fd_, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // At the end of the input a last line without a newline is still returned, and the next
        // call gives false. A read error ends the line in the same way.
        if (n <= 0) return !line.empty();
        if (c == '\n') return true;
        line.push_back(c);
    }
}

}  // namespace driver
