// Start-up of the game executable, each run a fresh process on a fresh data
// folder, to the end of its first frame (--frames 1, which then exits):
//   WindowAgainstBare: the game in a window against bench_bare_window, the
//                      least an SDL + GL program does to show one frame; the
//                      two alternate, so machine noise hits both alike.
//   Headless:          the game with --headless.
// Without a display both use SDL's offscreen driver; under xvfb-run a real window.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Wall seconds from spawning the program to its exit; negative when it failed.
double Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

std::vector<std::string> Game(bool headless) {
    static const std::string data =
        (std::filesystem::temp_directory_path() / "archery-start-bench").string();
    std::filesystem::remove_all(data);  // every start is a first start
    std::vector<std::string> args{ARCHERY_GAME, "--frames",    "1",    "--data-dir",
                                  data,         "--log-level", "error"};
    if (headless) args.emplace_back("--headless");
    return args;
}

void BM_WindowAgainstBare(benchmark::State& state) {
    double game = 0, bare = 0;
    for (auto _ : state) {
        const double b = Run({ARCHERY_BARE_WINDOW});
        const double g = Run(Game(false));
        if (b < 0 || g < 0) return state.SkipWithError("a program failed to start");
        bare += b;
        game += g;
        state.SetIterationTime(g);
    }
    const double n = double(state.iterations());
    state.counters["game_ms"] = 1000 * game / n;
    state.counters["bare_ms"] = 1000 * bare / n;
    state.counters["ratio"] = game / bare;
}
BENCHMARK(BM_WindowAgainstBare)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Headless(benchmark::State& state) {
    for (auto _ : state) {
        const double g = Run(Game(true));
        if (g < 0) return state.SkipWithError("the game failed to start");
        state.SetIterationTime(g);
    }
}
BENCHMARK(BM_Headless)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
