/*
 * Takes a benchmark program from its flags to its report, stopping with 1 at an unknown flag
 * before the game data is read.
 */
#include "bench/support/ShippedStages.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

#include "tools/level_checker/LevelRun.h"

int RunOverShippedStages(int argc, char** argv, const char* name, void (*registerAll)(int stages)) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::optional<int> stages = LevelRun::ShippedLevels();
    if (!stages) {
        std::fprintf(stderr, "%s: the game data (GameData) could not be read\n", name);
        return 1;
    }
    // Must precede the run, which covers only benchmarks registered by then.
    registerAll(*stages);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
