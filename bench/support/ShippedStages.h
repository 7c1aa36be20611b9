#pragma once
// The main of a benchmark over every shipped stage: as many as the game data
// has levels, so a new stage is measured without touching the benchmark.
// `registerAll(stages)` registers the benchmarks; exits 1 when the game data
// cannot be read.
int RunOverShippedStages(int argc, char** argv, const char* name, void (*registerAll)(int stages));
