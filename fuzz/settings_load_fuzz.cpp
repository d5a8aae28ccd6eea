// Settings store: any bytes in the store file (and its backup) open to a usable store, and a flush of
// what was read reopens to exactly what the written text holds.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/UserDefault.h"

namespace {

const std::filesystem::path& workDir() {
    static const std::filesystem::path dir = [] {
        stage::Log::setEcho(false);
        auto d =
            std::filesystem::temp_directory_path() / ("tilepop-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = workDir();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    std::string file = (dir / "settings.plist").string();
    // The first byte picks which of the store and its backup get the input.
    unsigned which = size > 0 ? data[0] % 3 : 0;
    std::string text =
        size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();
    if (which != 1) std::ofstream(file, std::ios::binary) << text;
    if (which != 0) std::ofstream(file + ".bak", std::ios::binary) << text;

    stage::UserDefault store(file);
    (void)store.getIntegerForKey("UserStone");
    (void)store.getBoolForKey("IsMarktoday");
    (void)store.getStringForKey("LastLoadDay");
    std::string written = stage::plist::write(store.values());
    auto expected = stage::plist::read(written);
    if (!expected || !store.flush()) std::abort();
    stage::UserDefault reopened(file);
    if (stage::plist::write(reopened.values()) != stage::plist::write(*expected)) std::abort();
    stage::Log::clear();
    return 0;
}
