// Property-list reader: never crashes, and once what it accepts has been written out (which makes the
// text XML-safe), writing and reading again changes nothing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "stage/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto dict = stage::plist::read(xml, &error);
    if (!dict) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    auto normalised = stage::plist::read(stage::plist::write(*dict), &error);
    if (!normalised) std::abort();
    std::string once = stage::plist::write(*normalised);
    auto again = stage::plist::read(once, &error);
    if (!again || stage::plist::write(*again) != once) std::abort();
    return 0;
}
