#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/UserDefault.h"
#include "support/ScratchDir.h"

namespace stage {
namespace {

using testing::ScratchDir;

struct ChildRun {
    bool killed = false;
    std::string errors;  // what the child wrote on stderr
};

// Runs the session in a child with TILEPOP_KILL_AT_WRITE set to hook.
template <class Session>
ChildRun runWithHook(const char* hook, Session session) {
    int err[2];
    if (::pipe(err) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::setenv("TILEPOP_KILL_AT_WRITE", hook, 1);
        Log::setEcho(false);
        session();
        ::_exit(0);
    }
    ::close(err[1]);
    ChildRun run;
    char buf[512];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;)
        run.errors.append(buf, static_cast<size_t>(n));
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(run.killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << run.errors;
    return run;
}

// A save of the settings (with a backup to retire), a saved board written and removed.
void session(const std::string& dir) {
    FileUtils files;
    files.setWritablePath(dir);
    UserDefault store(dir + "/" + UserDefault::kFileName, &files.writeGate());
    store.setIntegerForKey("UserStone", store.getIntegerForKey("UserStone") + 1);
    store.flush();
    store.waitForSyncs();
    files.writeStringToFile("board", dir + "/popData.plist");
    files.removeFile(dir + "/popData.plist");
}

// Walking N = 1, 2, ... kills the session before each of its changes in turn, until a run ends on
// its own; every kill leaves the store at the value before the save or after it.
TEST(WriteHookTest, AWalkKillsBeforeEveryChangeUntilTheSessionFinishes) {
    int kills = 0;
    for (int n = 1; n < 100; ++n) {
        ScratchDir dir;
        {
            UserDefault store(dir / UserDefault::kFileName);
            for (int gems : {4, 5}) {
                store.setIntegerForKey("UserStone", gems);
                ASSERT_TRUE(store.flush());
            }
            store.waitForSyncs();
        }
        const ChildRun run = runWithHook(std::to_string(n).c_str(), [&] { session(dir.path()); });
        Log::setEcho(false);
        const int gems = UserDefault(dir / UserDefault::kFileName).getIntegerForKey("UserStone");
        Log::setEcho(true);
        if (!run.killed) {
            EXPECT_EQ(gems, 6);
            break;
        }
        ++kills;
        EXPECT_NE(run.errors.find("write hook: killed before change " + std::to_string(n) + " ("),
                  std::string::npos)
            << run.errors;
        EXPECT_TRUE(gems == 5 || gems == 6) << "killed before change " << n << ": " << gems << " gems";
    }
    // create, write, two renames into the backup, the rename in, the retired backup's removal, then
    // the board's create, write, rename and removal
    EXPECT_GE(kills, 10);
    EXPECT_LT(kills, 99) << "the session never finished";
}

TEST(WriteHookTest, UnsetZeroOrNonsenseNeverKills) {
    for (const char* hook : {"", "0", "-3", "two", "3x"}) {
        SCOPED_TRACE(std::string("TILEPOP_KILL_AT_WRITE=") + hook);
        ScratchDir dir;
        EXPECT_FALSE(runWithHook(hook, [&] { session(dir.path()); }).killed);
    }
}

}  // namespace
}  // namespace stage
