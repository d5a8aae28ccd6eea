#pragma once
// A scratch folder on the build tree's disk (not a memory file system, so syncs cost what they cost).

#include <unistd.h>

#include <filesystem>
#include <string>

class BenchDir {
  public:
    BenchDir() {
        std::string pattern = std::string(TILEPOP_BINARY_DIR) + "/bench-scratch-XXXXXX";
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};
