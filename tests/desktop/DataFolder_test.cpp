// The desktop program starts on every damaged data folder the driver starts on, plays without
// saving, and tells the player once, in the window, that progress cannot be kept.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "DataFolder.h"
#include "DesktopProcess.h"
#include "support/ScratchDir.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The status is the exit code, 128 plus the signal when the program was killed, or -1 when it had
// not ended in time; errors holds all it wrote to stderr.
struct ProgramRun {
    int status = -1;
    std::string errors;
};

// The program on SDL's dummy video for a second on data; as root, asUser drops to nobody first.
ProgramRun runOn(const std::string& data, const std::string& log, bool asUser) {
    std::vector<std::string> argv;
    // Root passes over permission bits, so an unwritable folder would not stop it; any other user
    // is already held by them and needs no setpriv.
    if (asUser && ::geteuid() == 0)
        argv = {"setpriv", "--reuid", "nobody", "--regid", "nogroup", "--clear-groups", "--"};
    // The log is made here because nobody may not create files in the scratch folder, only write
    // to one that exists.
    std::ofstream{log};
    ::chmod(log.c_str(), 0666);  // for the user without privileges too
    // The shell takes the program's path as $0 and its options as $@, and sends stderr to $LOG.
    // Because of exec the program replaces the shell, so the pid waited for is the program's own.
    for (const char* a : {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>\"$LOG\""}) argv.emplace_back(a);
    for (const std::string& a : {testing_desktop::programPath(), std::string("--data"), data,
                                 std::string("--quit-after"), std::string("1")})
        argv.push_back(a);
    const pid_t pid = testing_desktop::spawn(
        argv, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"LOG", log}});
    ProgramRun run;
    run.status = testing_desktop::waitFor(pid, 90s).value_or(-1);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One way to spoil the data path. make gets a path where nothing exists yet and has to put the
// damage there itself.
struct Damage {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool asUser = false;  // modes block only a user without privileges
};

const Damage kDamages[] = {
    {"a file", [](const fs::path& p) { std::ofstream(p) << "not a folder"; }},
    {"a symlink loop",
     [](const fs::path& p) {
         // The two links name each other, so resolving either never reaches a folder.
         fs::create_symlink(p.string() + "-other", p);
         fs::create_symlink(p, p.string() + "-other");
     }},
    {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
    {"a dangling link into a missing file's folder",
     [](const fs::path& p) {
         // The link's parent, plain, becomes an ordinary file, so the missing target cannot be
         // created either.
         fs::create_symlink(p.parent_path() / "plain" / "below", p);
         std::ofstream(p.parent_path() / "plain");
     }},
    {"an unwritable folder",
     [](const fs::path& p) {
         // Mode 0555 still lets the folder be listed and entered; only creating or removing
         // entries in it fails.
         fs::create_directories(p);
         ::chmod(p.c_str(), 0555);
     },
     true},
};

TEST(DamagedDataFolder, TheWindowStartsSaysOnceThatProgressCannotBeKeptAndEndsCleanly) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        const stage::testing::ScratchDir scratch;
        ::chmod(scratch.path().c_str(), 0755);  // nobody reaches into it
        const fs::path data = fs::path(scratch.path()) / "data";
        d.make(data);
        const ProgramRun run = runOn(data, scratch / "stderr.txt", d.asUser);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(count(run.errors, "progress cannot be kept"), 1) << run.errors;
        // Later saves may fail too, but at most one of them may be reported.
        EXPECT_LE(count(run.errors, "cannot save"), 1) << "said once";
    }
}

TEST(DamagedDataFolder, AGoodFolderHasNothingToTell) {
    const stage::testing::ScratchDir scratch;
    // An empty answer means the folder is usable, and missing parents are created on the way; any
    // other text is the complaint.
    EXPECT_EQ(desktop::prepareDataFolder(scratch / "fresh/nested"), "");
    EXPECT_TRUE(fs::is_directory(scratch / "fresh/nested"));
    EXPECT_NE(desktop::prepareDataFolder(""), "");
}

}  // namespace
