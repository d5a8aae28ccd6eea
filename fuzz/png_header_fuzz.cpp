// The headless backend's PNG header reader: any bytes give nothing or a size inside the format's limits.
#include <cstdint>
#include <cstdlib>

#include "stage/headless/HeadlessBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto got = stage::headless::pngSizeFromHeader(data, size);
    if (!got) return 0;
    if (size < 24) std::abort();
    if (!(got->width >= 1 && got->height >= 1 && got->width <= 2147483647.0f && got->height <= 2147483647.0f))
        std::abort();
    return 0;
}
