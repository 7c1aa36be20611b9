// kill_soak KILLS [WORKERS] [SEED]: runs the headless game winning level after
// level as fast as it can while the sound, music and vibration settings keep
// changing, SIGKILLs it at a random moment, then checks its store: it opens
// undamaged, the completed levels are at least what the game last reported
// as stored (and at most one more), no coins that were stored are lost (a
// kill between a win and its pay-out 1 s later loses only that pay-out), the
// settings hold values that were written. A player is started afresh before
// the last level, which would restart progress.
// WORKERS games run side by side, each on its own data folder. Exits 1 at the
// first store that breaks a rule.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/Audio.h"
#include "economy/Economy.h"
#include "gameplay/Gameplay.h"
#include "platform/core/Core.h"

namespace {

constexpr int kStartCoins = 100;
constexpr int kWinCoins = 20;

struct Report {
    int completed;  // stored when the report was sent
    int coins;
};

// The game side: never returns; every stored win is reported on `pipe`.
[[noreturn]] void PlayAndWin(const std::filesystem::path& dataDir, int pipe, unsigned seed) {
    core::EngineOptions options;
    options.headless = true;
    options.logLevel = "none";
    options.scene = "GamePlay";
    options.fixedDeltaTime = 1.0f / 30;
    options.dataDir = dataDir;
    options.assetDir = ARCHERY_ASSET_DIR;
    core::Engine engine(options);
    if (!engine.Start()) _exit(3);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> step(0, 10);
    for (;;) {
        GamePlayManager* game = GamePlayManager::me.Get();
        // The last level would restart progress at level 1: the soak stops short of it.
        const bool lastLevel = LevelSelection::CompletedLevels >= GameData::Me().MaxLevels - 1;
        if (game && !game->isGameOver && !lastLevel) {
            game->Play();
            game->CompleteNow();
        }
        // Settings change as a player drags the sliders: written at once, every frame.
        SoundSettings::Value = static_cast<float>(step(rng)) / 10;
        MusicSettings::Value = static_cast<float>(step(rng)) / 10;
        if (step(rng) < 3)
            if (auto* vibration = core::GameObject::FindObjectOfType<VibrationManager>(true))
                vibration->Switch();
        const int coinsBefore = CurrencyManager::Value;
        engine.Frame(options.fixedDeltaTime);
        if (CurrencyManager::Value != coinsBefore) {  // the win paid out: on to the next level
            Report r{LevelSelection::CompletedLevels, CurrencyManager::Value};
            if (write(pipe, &r, sizeof r) != sizeof r) _exit(0);
            core::SceneManager::LoadScene("GamePlay");
        }
    }
}

// What the store holds after a kill, against what the game had reported and
// what the store held before this round (`last`, updated to the new state).
std::string CheckStore(const std::filesystem::path& dataDir, Report& last) {
    core::Log::StartCapture();
    const bool opened = core::PreferencesStore::Open(dataDir / "preferences.db");
    const std::string log = core::Log::StopCapture();
    std::string problem;
    auto fail = [&](const std::string& what) {
        if (problem.empty()) problem = what;
    };
    if (!opened || !log.empty()) fail("the store did not open cleanly: " + log);
    const int completed = core::PreferencesStore::GetInt("CompletedLevels", 0);
    const int coins = core::PreferencesStore::GetInt("Currency", kStartCoins);
    if (completed < last.completed || completed > last.completed + 1)
        fail("CompletedLevels " + std::to_string(completed) + " after " +
             std::to_string(last.completed) + " was reported");
    // A win stores the level at once and pays 1 s later: a kill in between
    // loses that pay-out, never one that was written.
    if ((coins - kStartCoins) % kWinCoins != 0 || coins < last.coins ||
        coins > last.coins + kWinCoins)
        fail("Currency " + std::to_string(coins) + " after " + std::to_string(last.coins) +
             " was reported");
    last = {completed, coins};
    for (const char* key : {"SoundStatus", "MusicStatus"}) {
        const float v = core::PreferencesStore::GetFloat(key, 1);
        if (v < 0 || v > 1) fail(std::string(key) + " " + std::to_string(v));
    }
    if (int v = core::PreferencesStore::GetInt("Vibration", 1); v != 0 && v != 1)
        fail("Vibration " + std::to_string(v));
    core::PreferencesStore::Close();
    return problem;
}

struct Totals {
    std::atomic<int> kills{0}, wins{0};
    std::mutex outputMutex;
    std::atomic<bool> failed{false};
};

// One data folder, killed `kills` times.
void Soak(int worker, int kills, unsigned seed, int maxLevels, Totals& totals) {
    const auto dataDir =
        std::filesystem::temp_directory_path() /
        ("archery-kill-soak-" + std::to_string(getpid()) + "-" + std::to_string(worker));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    std::mt19937 rng(seed);
    Report last{0, kStartCoins};
    for (int round = 0; round < kills && !totals.failed; ++round) {
        if (last.completed >= maxLevels - 1) {  // a fresh player in place of one at the last level
            std::filesystem::remove_all(dataDir);
            std::filesystem::create_directories(dataDir);
            last = {0, kStartCoins};
        }
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            PlayAndWin(dataDir, fds[1], seed + round);
        }
        close(fds[1]);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 1500)(rng)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        Report r;
        while (read(fds[0], &r, sizeof r) == sizeof r) {
            last = r;
            ++totals.wins;
        }
        close(fds[0]);
        ++totals.kills;
        // The checker runs in a child of its own, the store being one per
        // process; it sends back what the store holds now.
        if (pipe(fds) != 0) std::abort();
        const pid_t checker = fork();
        if (checker == 0) {
            close(fds[0]);
            const std::string problem = CheckStore(dataDir, last);
            if (!problem.empty())
                std::fprintf(stderr, "worker %d, kill %d: %s\n", worker, round + 1,
                             problem.c_str());
            if (write(fds[1], &last, sizeof last) != sizeof last) _exit(1);
            _exit(problem.empty() ? 0 : 1);
        }
        close(fds[1]);
        if (read(fds[0], &last, sizeof last) != sizeof last) totals.failed = true;
        close(fds[0]);
        int status = 0;
        waitpid(checker, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) totals.failed = true;
    }
    if (!totals.failed) std::filesystem::remove_all(dataDir);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kill_soak KILLS [WORKERS] [SEED]\n");
        return 2;
    }
    const int kills = std::atoi(argv[1]);
    const int workers = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
    core::Assets::SetRoot(ARCHERY_ASSET_DIR);
    const int maxLevels = core::Assets::LoadData<GameData>("GameData")->MaxLevels;
    Totals totals;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        const int share = kills / workers + (w < kills % workers ? 1 : 0);
        threads.emplace_back(
            [&, w, share] { Soak(w, share, seed * 7919u + w * 104729u, maxLevels, totals); });
    }
    for (auto& t : threads) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("kill soak: %d kills, %d stored wins, %s, %.0f s\n", totals.kills.load(),
                totals.wins.load(), totals.failed ? "a store broke a rule" : "every store intact",
                seconds);
    return totals.failed ? 1 : 0;
}
