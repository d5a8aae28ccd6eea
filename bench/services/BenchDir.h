#pragma once
// A scratch folder in the working directory (on disk, not a memory file system, so syncs cost what
// they cost).

#include <unistd.h>

#include <filesystem>
#include <string>

class BenchDir {
  public:
    BenchDir() {
        std::string pattern = (std::filesystem::current_path() / "bench-scratch-XXXXXX").string();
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
