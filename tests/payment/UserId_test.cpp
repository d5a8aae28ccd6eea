#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "PaymentFixture.h"

namespace payment_test {
namespace {

class UserIdTest : public PaymentTest {
  protected:
    std::filesystem::path idFile() { return scratchDirectory() / "sfunityoffline.id"; }

    void writeIdFile(const std::string& text) {
        std::ofstream out(idFile(), std::ios::binary);
        out << text;
    }

    std::string readIdFile() {
        std::ifstream in(idFile(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Starts the library over on the same directory, as a new process would.
    void restart() {
        sfunityoffline::reset();
        sfunityoffline::setDataDirectory(scratchDirectory().string());
    }
};

TEST_F(UserIdTest, MakesAnEightDigitIdAndKeepsItAcrossRestarts) {
    restart();
    const int id = SFGameNativeInterface::getUserId();
    EXPECT_GE(id, 10000000);
    EXPECT_LE(id, 99999999);
    EXPECT_EQ(readIdFile(), std::to_string(id) + "\n");
    EXPECT_FALSE(std::filesystem::exists(idFile().string() + ".tmp"));

    restart();
    EXPECT_EQ(SFGameNativeInterface::getUserId(), id);
}

TEST_F(UserIdTest, ReadsTheIdStoredInTheDirectory) {
    writeIdFile("31415926\n");
    restart();
    EXPECT_EQ(SFGameNativeInterface::getUserId(), 31415926);
}

TEST_F(UserIdTest, TheOverrideWinsOverTheStoredId) {
    writeIdFile("31415926\n");
    restart();
    sfunityoffline::setUserIdOverride(42);
    EXPECT_EQ(SFGameNativeInterface::getUserId(), 42);
    sfunityoffline::setUserIdOverride(std::nullopt);
    EXPECT_EQ(SFGameNativeInterface::getUserId(), 31415926);
}

TEST_F(UserIdTest, ReplacesAFileThatHoldsNoId) {
    const std::vector<std::string> texts{
        "",           "garbage\n", "1234567\n",    "123456789\n",
        "01234567\n", "1234 5678", "12345678\n\n", "1234" + std::string(1, '\0') + "5678"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        clearLog();
        writeIdFile(text);
        restart();
        const int id = SFGameNativeInterface::getUserId();
        EXPECT_GE(id, 10000000);
        EXPECT_LE(id, 99999999);
        EXPECT_EQ(readIdFile(), std::to_string(id) + "\n");
        EXPECT_TRUE(logged("does not hold an id"));
        restart();
        EXPECT_EQ(SFGameNativeInterface::getUserId(), id);
    }
}

TEST_F(UserIdTest, SomethingThatIsNotASmallFileInItsPlaceIsMovedAsideWithoutBlocking) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"a pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to an endless device",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a folder",
         [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); }},
        {"a huge file",
         [](const std::filesystem::path& p) {
             std::ofstream{p};
             std::filesystem::resize_file(p, 8u << 20);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(idFile());
        c.make(idFile());
        clearLog();
        restart();
        const int id = SFGameNativeInterface::getUserId();
        EXPECT_GE(id, 10000000);
        EXPECT_EQ(readIdFile(), std::to_string(id) + "\n");
        EXPECT_TRUE(logged("cannot be used"));
        EXPECT_TRUE(logged(".corrupt-"));
        restart();
        EXPECT_EQ(SFGameNativeInterface::getUserId(), id);
    }
}

// A link planted at any name the writer uses must not carry its bytes out of the folder: the file it
// names keeps what it held, and the id lands in a file of the folder's own.
TEST_F(UserIdTest, ALinkPlantedAtAnyOfItsNamesIsNeverWrittenThrough) {
    for (const char* name : {"sfunityoffline.id", "sfunityoffline.id.tmp"}) {
        for (bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(name) + (dangling ? " (dangling)" : ""));
            std::filesystem::remove_all(scratchDirectory());
            std::filesystem::create_directories(scratchDirectory() / "elsewhere");
            const std::filesystem::path target = scratchDirectory() / "elsewhere" / "precious";
            if (!dangling) std::ofstream(target) << "keep me";
            std::filesystem::create_symlink(target, scratchDirectory() / name);
            restart();
            const int id = SFGameNativeInterface::getUserId();
            EXPECT_EQ(readIdFile(), std::to_string(id) + "\n");
            EXPECT_FALSE(std::filesystem::is_symlink(idFile()));
            if (dangling) {
                EXPECT_FALSE(std::filesystem::exists(target)) << "created through the link";
            } else {
                std::ifstream in(target);
                std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                EXPECT_EQ(held, "keep me");
            }
            restart();
            EXPECT_EQ(SFGameNativeInterface::getUserId(), id);
        }
    }
}

// A temporary name the process cannot take over (a folder there, which blocks root too) does not
// stop the id from being stored.
TEST_F(UserIdTest, ABlockedTemporaryNameStillStoresTheId) {
    std::filesystem::create_directories(scratchDirectory() / "sfunityoffline.id.tmp" / "inside");
    restart();
    const int id = SFGameNativeInterface::getUserId();
    EXPECT_EQ(readIdFile(), std::to_string(id) + "\n");
    EXPECT_FALSE(logged("cannot store the user id"));
    restart();
    EXPECT_EQ(SFGameNativeInterface::getUserId(), id);
}

TEST_F(UserIdTest, GoesWithTheDataDirectory) {
    writeIdFile("31415926\n");
    restart();
    ASSERT_EQ(SFGameNativeInterface::getUserId(), 31415926);
    const std::filesystem::path other = scratchDirectory() / "other" / "nested";
    sfunityoffline::setDataDirectory(other.string());
    const int otherId = SFGameNativeInterface::getUserId();
    EXPECT_TRUE(std::filesystem::exists(other / "sfunityoffline.id"));  // the directory is made
    sfunityoffline::setDataDirectory(scratchDirectory().string());
    EXPECT_EQ(SFGameNativeInterface::getUserId(), 31415926);
    sfunityoffline::setDataDirectory(other.string());
    EXPECT_EQ(SFGameNativeInterface::getUserId(), otherId);
}

TEST_F(UserIdTest, AnUnwritableDirectoryStillGivesOneIdForTheRun) {
    // A plain file where the directory should be makes every write fail, even for root.
    writeIdFile("31415926\n");
    sfunityoffline::setDataDirectory((idFile() / "sub").string());
    const int id = SFGameNativeInterface::getUserId();
    EXPECT_GE(id, 10000000);
    EXPECT_EQ(SFGameNativeInterface::getUserId(), id);
    EXPECT_TRUE(logged("cannot store the user id"));
}

TEST_F(UserIdTest, DefaultsToTheUsersDataDirectory) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", scratchDirectory().c_str(), 1);
    sfunityoffline::setDataDirectory("");
    EXPECT_EQ(sfunityoffline::dataDirectory(), (scratchDirectory() / "tilepop").string());
    ::setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
    sfunityoffline::setDataDirectory("");
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        EXPECT_EQ(sfunityoffline::dataDirectory(),
                  (std::filesystem::path(home) / ".local/share/tilepop").string());
    }
    if (oldXdg) {
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace payment_test
