// Property-list reader: never crashes, and what it accepts writes out to a document that reads back
// to the same text.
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
    std::string once = stage::plist::write(*dict);
    auto again = stage::plist::read(once, &error);
    if (!again) std::abort();
    if (stage::plist::write(*again) != once) std::abort();
    return 0;
}
