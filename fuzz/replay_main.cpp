// Runs a fuzz target's entry point once per file of the given folders (or files), without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Hands the whole file to the target as raw bytes; an empty file still runs, as an input of size
// 0.
int replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            // Looks at the folder's own files without descending into subfolders. The comparison
            // adds 1 for a run that returned 0.
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file()) runs += replay(entry.path()) == 0;
        } else {
            runs += replay(arg) == 0;
        }
    }
    std::printf("replayed %d inputs\n", runs);
    // Having replayed nothing counts as failure, so an empty folder cannot pass for a successful
    // run.
    return runs > 0 ? 0 : 1;
}
