// tilepop-driver: runs the game headless under a script, one command a line (see README.md).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Options.h"
#include "Script.h"
#include "Session.h"
#include "stage/Log.h"

namespace {

int fail(long long line, const std::string& why) {
    std::fprintf(stderr, "tilepop-driver: line %lld: %s\n", line, why.c_str());
    return 2;
}

// Makes a fresh data folder for a run that did not name one.
std::string freshDataDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tilepop-driver-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return buf.data();
}

// Runs the script; returns the exit status.
int run(driver::Options options) {
    driver::LineSource source;
    if (!source.open(options.script)) {
        std::fprintf(stderr, "tilepop-driver: cannot read script \"%s\"\n", options.script.c_str());
        return 2;
    }
    long long lineNo = 0;
    std::string line;
    // A re-executed driver (crash-restart) goes on after the line it stopped at; standard input is
    // already there.
    if (options.script != "-")
        while (lineNo + 1 < options.firstLine && source.next(line)) ++lineNo;
    lineNo = options.firstLine - 1;

    // Engine log lines, debug traces included, go into the dumps, not to stderr.
    stage::Log::setEcho(std::getenv("TILEPOP_DRIVER_ECHO") != nullptr);
    stage::Log::setDebug(true);

    driver::Session session(options);
    if (!session.launch()) {
        std::fprintf(stderr, "tilepop-driver: the game did not start\n");
        return 1;
    }
    while (source.next(line)) {
        ++lineNo;
        driver::ParsedLine cmd = driver::parseLine(line);
        if (auto* why = std::get_if<std::string>(&cmd)) return fail(lineNo, *why);
        if (auto* c = std::get_if<driver::Command>(&cmd))
            if (auto why = session.run(*c, lineNo)) return fail(lineNo, *why);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = driver::parseOptions(args);
    if (auto* help = std::get_if<driver::Help>(&parsed)) {
        std::fputs(help->text.c_str(), stdout);
        return 0;
    }
    if (auto* why = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "tilepop-driver: %s\nRun tilepop-driver --help for the options.\n",
                     why->c_str());
        return 2;
    }
    driver::Options options = std::get<driver::Options>(parsed);
    if (options.dataDir.empty()) {
        options.dataDir = freshDataDir();
        options.temporaryData = true;
        if (options.dataDir.empty()) {
            std::perror("tilepop-driver: cannot make a data folder");
            return 1;
        }
    }

    int status = run(options);
    std::error_code ec;
    if (options.temporaryData) std::filesystem::remove_all(options.dataDir, ec);
    return status;
}
