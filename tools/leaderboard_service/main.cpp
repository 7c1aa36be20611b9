// Runs the leaderboard service until interrupted.
//
//   leaderboard_service [--port N] [--bind ADDRESS] [--storage sqlite:PATH|redis://HOST:PORT]
//                       [--threads N] [--requests-per-second N]
//                       [--write-code CODE] [--read-code CODE]
//
// The codes default to the game's leaderboard settings (the build's values,
// replaced by ARCHERY_LEADERBOARD_PRIVATE_CODE / _PUBLIC_CODE when set), so a
// game built with the same settings talks to it as it is. The environment
// keeps the codes out of the process list; the flags are for quick trials.
#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "leaderboard/LeaderBoardSettings.h"
#include "services/leaderboard/LeaderBoardService.h"

namespace {

constexpr const char* kUsage =
    "usage: leaderboard_service [--port N] [--bind ADDRESS] [--storage STORAGE]\n"
    "                           [--threads N] [--requests-per-second N]\n"
    "                           [--web DIR] [--write-code CODE] [--read-code CODE]\n"
    "  --port N        port to listen on (default 8765; 0 picks a free one)\n"
    "  --bind ADDR     address to listen on (default 127.0.0.1)\n"
    "  --storage S     sqlite:PATH (default sqlite:leaderboard.db) or redis://HOST:PORT\n"
    "  --threads N     threads that serve connections (default: two per core)\n"
    "  --requests-per-second N\n"
    "                  budget of one client address, twice that in a burst (default 100;\n"
    "                  0: no budget, for load tests behind nothing else)\n"
    "  --web DIR       also serve the web build's page from DIR, on the board's origin\n";

struct Options {
    LeaderBoardService::Settings service;
    std::string storage = "sqlite:leaderboard.db";
};

bool ReadWhole(const std::string& text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && value >= low && value <= high;
}

bool ReadOptions(int argc, char** argv, Options& options) {
    const LeaderBoardSettings game = LeaderBoardSettings::FromEnvironment();
    options.service.port = 8765;
    options.service.writeCode = game.privateCode;
    options.service.readCode = game.public_code;
    // A thread waits out each storage round trip, so twice the cores keep the
    // cores busy (measured on Redis: 1.4 times the throughput of one per core).
    options.service.limits.threads =
        static_cast<int>(std::max(4u, 2 * std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        long number = 0;
        if (flag == "--port") {
            if (!ReadWhole(value, 0, 65535, number)) return false;
            options.service.port = static_cast<int>(number);
        } else if (flag == "--storage") {
            options.storage = value;
        } else if (flag == "--threads") {
            if (!ReadWhole(value, 1, 256, number)) return false;
            options.service.limits.threads = static_cast<int>(number);
        } else if (flag == "--requests-per-second") {
            if (!ReadWhole(value, 0, 1000000, number)) return false;
            options.service.limits.requestsPerSecond = static_cast<double>(number);
            options.service.limits.burst = 2.0 * static_cast<double>(number);
        } else if (flag == "--bind") {
            options.service.bindAddress = value;
        } else if (flag == "--web") {
            options.service.webFolder = value;
        } else if (flag == "--write-code") {
            options.service.writeCode = value;
        } else if (flag == "--read-code") {
            options.service.readCode = value;
        } else {
            return false;
        }
    }
    return !options.service.writeCode.empty() && !options.service.readCode.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // Every thread the service starts inherits this mask, so only sigwait below
    // sees the interrupt and the service can stop cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!options.service.webFolder.empty() &&
        !std::filesystem::is_directory(options.service.webFolder)) {
        std::fprintf(stderr, "leaderboard_service: no folder %s to serve\n",
                     options.service.webFolder.c_str());
        return 1;
    }
    std::string error;
    auto storage = OpenLeaderBoardStorage(options.storage, error);
    if (!storage) {
        std::fprintf(stderr, "leaderboard_service: %s\n", error.c_str());
        return 1;
    }
    LeaderBoardService service(std::move(storage), options.service);
    if (!service.Start(error)) {
        std::fprintf(stderr, "leaderboard_service: %s\n", error.c_str());
        return 1;
    }
    std::printf("leaderboard service at %s, board in %s\n", service.BaseAddress().c_str(),
                options.storage.c_str());
    if (!options.service.webFolder.empty())
        std::printf("the game: %s/index.html\n", service.BaseAddress().c_str());
    if (options.service.bindAddress != "127.0.0.1" && options.service.bindAddress != "::1")
        std::printf("note: plain HTTP; the codes cross the network unencrypted\n");
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    service.Stop();
    return 0;
}
