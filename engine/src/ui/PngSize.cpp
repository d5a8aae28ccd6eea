// Image sizes from PNG headers: the signature, then the IHDR chunk's big-endian width and height.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "stage/PngSize.h"

namespace stage {

std::optional<Size> readPngSize(const std::string& path) {
    // Opened without blocking: a pipe in an image's place must not stall the frame.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    unsigned char h[24];
    size_t n = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        while (n < sizeof h) {
            ssize_t got = ::read(fd, h + n, sizeof h - n);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            n += static_cast<size_t>(got);
        }
    }
    ::close(fd);
    return pngSizeFromHeader(h, n);
}

std::optional<Size> pngSizeFromHeader(const unsigned char* h, size_t n) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n < 24 || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be32 = [&](int at) {
        return (uint32_t{h[at]} << 24) | (uint32_t{h[at + 1]} << 16) | (uint32_t{h[at + 2]} << 8) |
               uint32_t{h[at + 3]};
    };
    const uint32_t w = be32(16), ht = be32(20);
    // The format caps dimensions at 2^31 - 1; zero is invalid.
    if (w == 0 || ht == 0 || w > 0x7FFFFFFFu || ht > 0x7FFFFFFFu) return std::nullopt;
    return Size{static_cast<float>(w), static_cast<float>(ht)};
}

}  // namespace stage
