// Loading the largest layout file of the game's sources through the loader, images resolved in the
// built asset pack.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/headless/HeadlessBackend.h"
#include "stage/ui/Layout.h"

namespace {

namespace fs = std::filesystem;

// Returns the name of the largest layout description in assets/layouts ("" when there is none).
std::string largestLayout(const fs::path& dir) {
    std::string best;
    uintmax_t size = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.file_size() > size) {
            size = entry.file_size();
            best = entry.path().filename().string();
        }
    return best;
}

void LoadLargestLayout(benchmark::State& state) {
    stage::Log::setEcho(false);
    stage::Director director(std::make_unique<stage::headless::HeadlessBackend>(stage::Size{640, 1136}));
    director.files().setSearchPaths({TILEPOP_ASSET_DIR});
    fs::path layouts = fs::path(TILEPOP_SOURCE_DIR) / "assets" / "layouts";
    director.files().addSearchPath(layouts.string(), true);
    std::string name = largestLayout(layouts);
    if (name.empty()) {
        state.SkipWithError("no layout files in assets/layouts");
        return;
    }
    state.SetLabel(name);
    for (auto _ : state) {
        stage::Ptr<stage::Node> root = stage::ui::LayoutLoader::load(name);
        if (!root) state.SkipWithError("the layout did not load");
        benchmark::DoNotOptimize(root.get());
        stage::Log::clear();
    }
}
BENCHMARK(LoadLargestLayout)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
