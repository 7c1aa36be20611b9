// Runs the development leaderboard service until interrupted.
//
//   leaderboard_service [--port N] [--db FILE] [--bind ADDRESS]
//                       [--write-code CODE] [--read-code CODE]
//
// The codes default to the game's leaderboard settings (the build's values,
// replaced by ARCHERY_LEADERBOARD_PRIVATE_CODE / _PUBLIC_CODE when set), so a
// game built with the same settings talks to it as it is. The environment
// keeps the codes out of the process list; the flags are for quick trials.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "leaderboard/LeaderBoardSettings.h"
#include "services/leaderboard/LeaderBoardService.h"
#include "services/leaderboard/SqliteLeaderBoardStorage.h"

namespace {

constexpr const char* kUsage =
    "usage: leaderboard_service [--port N] [--db FILE] [--bind ADDRESS]\n"
    "                           [--write-code CODE] [--read-code CODE]\n"
    "  --port N      port to listen on (default 8765; 0 picks a free one)\n"
    "  --db FILE     SQLite file of the board (default leaderboard.db)\n"
    "  --bind ADDR   address to listen on (default 127.0.0.1)\n";

struct Options {
    LeaderBoardService::Settings service;
    std::string databaseFile = "leaderboard.db";
};

bool ReadOptions(int argc, char** argv, Options& options) {
    const LeaderBoardSettings game = LeaderBoardSettings::FromEnvironment();
    options.service.port = 8765;
    options.service.writeCode = game.privateCode;
    options.service.readCode = game.public_code;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (flag == "--port") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) return false;
            options.service.port = static_cast<int>(port);
        } else if (flag == "--db") {
            options.databaseFile = value;
        } else if (flag == "--bind") {
            options.service.bindAddress = value;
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

    std::string error;
    auto storage = SqliteLeaderBoardStorage::Open(options.databaseFile, error);
    if (!storage) {
        std::fprintf(stderr, "leaderboard_service: %s\n", error.c_str());
        return 1;
    }
    LeaderBoardService service(std::move(storage), options.service);
    if (!service.Start()) {
        std::fprintf(stderr, "leaderboard_service: cannot listen on %s port %d\n",
                     options.service.bindAddress.c_str(), options.service.port);
        return 1;
    }
    std::printf("leaderboard service at %s, board in %s\n", service.BaseAddress().c_str(),
                options.databaseFile.c_str());
    if (options.service.bindAddress != "127.0.0.1" && options.service.bindAddress != "::1")
        std::printf("note: plain HTTP; the codes cross the network unencrypted\n");
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    service.Stop();
    return 0;
}
