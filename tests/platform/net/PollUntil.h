#pragma once
// Drives an HttpClient the way the frame loop will: one Poll about every
// millisecond, until a condition holds or a limit passes.
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/net/HttpClient.h"

struct PollReport {
    bool done = false;
    std::chrono::steady_clock::duration elapsed{};
    std::chrono::steady_clock::duration longestPoll{};  // how long one Poll held the caller
};

inline PollReport PollUntil(net::HttpClient& client, const std::function<bool()>& done,
                            std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    using Clock = std::chrono::steady_clock;
    PollReport report;
    const auto start = Clock::now();
    while (!(report.done = done()) && Clock::now() - start < limit) {
        const auto before = Clock::now();
        client.Poll();
        report.longestPoll = std::max(report.longestPoll, Clock::now() - before);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    report.elapsed = Clock::now() - start;
    return report;
}

// Polls for `duration` whatever happens, to give late answers their chance.
inline void PollFor(net::HttpClient& client, std::chrono::milliseconds duration) {
    PollUntil(
        client, [] { return false; }, duration);
}
