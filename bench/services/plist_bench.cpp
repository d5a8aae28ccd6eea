// Writing and reading a property list of 100 entries, as text and as a file.
#include <benchmark/benchmark.h>

#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "support/ScratchDir.h"

namespace {

// A saved board: 100 block entries plus the level fields.
stage::ValueMap hundredEntries() {
    // Each value holds the cell in its upper digits and a kind from 1 to 5 in its last: row 3,
    // column 4 gives 304 * 10 + 7 % 5 + 1 = 3043, and the last cell gives 10101.
    stage::ValueVector blocks;
    for (int row = 1; row <= 10; ++row)
        for (int col = 1; col <= 10; ++col) blocks.emplace_back((row * 100 + col) * 10 + (row + col) % 5 + 1);
    return {{"isCanContinue", true}, {"popData", blocks}, {"guanKa", 4}, {"Score", 900}, {"money", 50}};
}

void PlistWrite100(benchmark::State& state) {
    // Built before the loop, so the timing covers the writing alone.
    stage::ValueMap dict = hundredEntries();
    for (auto _ : state) benchmark::DoNotOptimize(stage::plist::write(dict));
}
BENCHMARK(PlistWrite100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void PlistRead100(benchmark::State& state) {
    // One text serves every pass; making it inside the loop would add the writer's cost to the
    // reader's figure.
    std::string text = stage::plist::write(hundredEntries());
    for (auto _ : state) benchmark::DoNotOptimize(stage::plist::read(text));
}
BENCHMARK(PlistRead100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void PlistFileWriteAndRead100(benchmark::State& state) {
    stage::Log::setEcho(false);
    stage::testing::ScratchDir dir(std::filesystem::current_path());
    stage::FileUtils files;
    stage::ValueMap dict = hundredEntries();
    std::string path = dir / "popData.plist";
    // A pass is a write followed by a read of the same path, so the time reported is the sum of
    // both.
    for (auto _ : state) {
        if (!files.writeValueMapToFile(dict, path)) state.SkipWithError("write failed");
        benchmark::DoNotOptimize(files.getValueMapFromFile(path));
    }
}
BENCHMARK(PlistFileWriteAndRead100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
