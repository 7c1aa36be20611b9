// Start-up of the game executable, each run a fresh process on a fresh data
// folder, to the end of its first frame (--frames 1, which then exits):
//   WindowAgainstBare: the game in a window against bench_bare_window, the
//                      least an SDL + GL program does to show one frame; the
//                      two alternate, so machine noise hits both alike.
//   Headless:          the game with --headless.
// Each is timed from the spawn to the first frame shown (the line both
// programs write then: the time and ratio reported) and to the exit (the
// *_exit_ms counters), which adds tearing down what the run built.
// Without a display both use SDL's offscreen driver; under xvfb-run a real window.
// ARCHERY_START_GAME=PATH times another build of the game in place of this
// one, so an older binary and a newer one can be run in turn.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Timing {
    double shown = -1, exit = -1;  // wall seconds from the spawn; negative when it failed
};

// Runs the program with its standard error read here, watching for the
// first frame's line.
Timing Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    Timing timing;
    if (spawned != 0) {
        close(pipeFds[0]);
        return timing;
    }
    std::string seen;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        if (timing.shown >= 0) continue;
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find("first frame shown") != std::string::npos) timing.shown = since();
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    timing.exit = since();
    return timing;
}

std::vector<std::string> Game(bool headless) {
    static const std::string data =
        (std::filesystem::temp_directory_path() / "archery-start-bench").string();
    std::filesystem::remove_all(data);  // every start is a first start
    // Debug level for the first frame's line; nothing else the start writes at it.
    const char* other = std::getenv("ARCHERY_START_GAME");
    std::vector<std::string> args{
        other ? other : ARCHERY_GAME, "--frames", "1", "--data-dir", data, "--log-level", "debug"};
    if (headless) args.emplace_back("--headless");
    return args;
}

void BM_WindowAgainstBare(benchmark::State& state) {
    double game = 0, bare = 0, gameExit = 0, bareExit = 0;
    for (auto _ : state) {
        const Timing b = Run({ARCHERY_BARE_WINDOW});
        const Timing g = Run(Game(false));
        if (b.shown < 0 || g.shown < 0 || b.exit < 0 || g.exit < 0)
            return state.SkipWithError("a program failed to start or to show its first frame");
        bare += b.shown;
        game += g.shown;
        bareExit += b.exit;
        gameExit += g.exit;
        state.SetIterationTime(g.shown);
    }
    const double n = double(state.iterations());
    state.counters["game_ms"] = 1000 * game / n;
    state.counters["bare_ms"] = 1000 * bare / n;
    state.counters["ratio"] = game / bare;
    state.counters["game_exit_ms"] = 1000 * gameExit / n;
    state.counters["bare_exit_ms"] = 1000 * bareExit / n;
    state.counters["exit_ratio"] = gameExit / bareExit;
}
BENCHMARK(BM_WindowAgainstBare)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Headless(benchmark::State& state) {
    double exit = 0;
    for (auto _ : state) {
        const Timing g = Run(Game(true));
        if (g.shown < 0 || g.exit < 0) return state.SkipWithError("the game failed to start");
        exit += g.exit;
        state.SetIterationTime(g.shown);
    }
    state.counters["exit_ms"] = 1000 * exit / double(state.iterations());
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
