// The payment library's id file: any bytes in it give an 8-digit id, the one it holds when it holds
// one, and the id it keeps reads back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "log.h"
#include "user_id.h"

namespace {

const std::filesystem::path& workDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("tilepop-fuzz-id-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace detail = sfunityoffline::detail;
    static detail::Log log;
    static const bool quiet = (log.setSink([](const std::string&) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = detail::parseUserId(text);
    if (parsed && (*parsed < 10000000 || *parsed > 99999999)) std::abort();
    if (parsed && detail::parseUserId(std::to_string(*parsed) + "\n") != parsed) std::abort();

    const auto& dir = workDir();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    std::ofstream(dir / detail::kUserIdFileName, std::ios::binary) << text;
    const int id = detail::loadOrCreateUserId(dir, log);
    if (id < 10000000 || id > 99999999) std::abort();
    if (parsed && id != *parsed) std::abort();
    if (detail::loadOrCreateUserId(dir, log) != id) std::abort();
    return 0;
}
