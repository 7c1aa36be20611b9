// The development leaderboard service's request handling, from the raw bytes
// of a request on a real loopback connection to its SQLite board.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "services/leaderboard/LeaderBoardService.h"
#include "services/leaderboard/SqliteLeaderBoardStorage.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

constexpr const char* kWriteCode = "Qm7sWd2KpX9aTz-bN4r-Hc8v-Ye5uLfJ-Ga3oRt6WnEq";
constexpr const char* kReadCode = "a93c07d2e6b148f05c2d7e19";

LeaderBoardService& Service() {
    static LeaderBoardService* service = [] {
        const auto file = std::filesystem::temp_directory_path() /
                          ("archery-fuzz-board-" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(file);
        std::string error;
        auto storage = SqliteLeaderBoardStorage::Open(file.string(), error);
        if (!storage) __builtin_trap();
        // The game's local service, but with no request budget: thousands of
        // requests a second from one address would otherwise be almost all
        // 429s, and the inputs would never reach the handlers.
        LeaderBoardService::Settings settings{"127.0.0.1", 0, kWriteCode, kReadCode, {}, {}};
        settings.limits.threads = 2;
        settings.limits.requestsPerSecond = 0;
        auto started = std::make_unique<LeaderBoardService>(std::move(storage), settings);
        if (!started->Start(error)) __builtin_trap();
        return started.release();  // serves until the process ends
    }();
    return *service;
}

// The whole answer; the request's end is told by closing our side for writing.
// A signal (libFuzzer's timer fires every few seconds) interrupts a waiting
// call with EINTR: that is neither an answer nor a hang, so the call goes on.
std::string Exchange(int port, const std::string& request) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A burst of closed connections can fill the listen queue for a moment:
    // only a service that stays unreachable is a finding.
    int attempts = 0;
    while (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (++attempts == 200) __builtin_trap();
        close(s);  // a failed or interrupted connect leaves the socket unusable
        usleep(10'000);
        s = socket(AF_INET, SOCK_STREAM, 0);
    }
    for (size_t sent = 0; sent < request.size();) {
        const ssize_t n = send(s, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    shutdown(s, SHUT_WR);
    std::string answer;
    char buffer[4096];
    // The service hung on a request. Longer than the front's own read and
    // idle time-outs (5 s), so a machine too busy to run the front for a
    // while is not taken for a hang.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            giveUp - std::chrono::steady_clock::now());
        if (left.count() <= 0) __builtin_trap();
        pollfd ready{s, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) __builtin_trap();
        const ssize_t n = recv(s, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer.append(buffer, static_cast<size_t>(n));
    }
    // A zero linger resets the connection, so this side keeps no TIME_WAIT;
    // the service's side still may (it often closes first), which the kernel's
    // reuse of loopback ports copes with over a long run.
    linger abort{1, 0};
    setsockopt(s, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(s);
    return answer;
}

}  // namespace

int ServiceRequest(const uint8_t* data, size_t size) {
    const LeaderBoardService& service = Service();
    const std::string raw(reinterpret_cast<const char*>(data), size);
    // Mostly a path under a well-formed request, so the handlers are reached;
    // an input starting with '!' is the whole request, for the parser.
    const std::string request =
        !raw.empty() && raw[0] == '!'
            ? raw.substr(1)
            : "GET " + raw + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const std::string answer = Exchange(service.Port(), request);
    if (answer.find(kWriteCode) != std::string::npos)
        __builtin_trap();  // the write code never leaves
    // Whatever it was sent, the service answers success or a client or server error.
    if (answer.rfind("HTTP/1.1 ", 0) == 0 &&
        (answer.size() < 10 || (answer[9] != '2' && answer[9] != '4' && answer[9] != '5')))
        __builtin_trap();
    return 0;
}

}  // namespace fuzz
