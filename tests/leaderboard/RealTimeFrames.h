#pragma once
// Runs the real engine loop against real sockets: frames of real duration
// until a condition holds or a limit passes, noting the longest frame so a
// test can tell that nothing held the loop up.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/headless/HeadlessGame.h"

struct FrameReport {
    bool done = false;
    std::chrono::steady_clock::duration elapsed{};
    std::chrono::steady_clock::duration longestFrame{};
};

inline FrameReport RunUntil(headless::HeadlessGame& game, const std::function<bool()>& done,
                            std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    using Clock = std::chrono::steady_clock;
    FrameReport report;
    const auto start = Clock::now();
    auto last = start;
    while (!(report.done = done()) && Clock::now() - start < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto before = Clock::now();
        game.engine().Frame(std::chrono::duration<float>(before - last).count());
        last = before;
        report.longestFrame = std::max(report.longestFrame, Clock::now() - before);
    }
    report.elapsed = Clock::now() - start;
    return report;
}

// Runs real frames for `duration` whatever happens, to give late answers their chance.
inline void RunFor(headless::HeadlessGame& game, std::chrono::milliseconds duration) {
    RunUntil(
        game, [] { return false; }, duration);
}

// The board's base address for the engines made while it lives; without one
// the game runs its own development board. Restores what was there.
class ScopedBoardAddress {
public:
    explicit ScopedBoardAddress(std::optional<std::string> address) {
        if (const char* old = std::getenv(kVariable)) previous_ = old;
        if (address) {
            setenv(kVariable, address->c_str(), 1);
        } else {
            unsetenv(kVariable);
        }
    }
    ~ScopedBoardAddress() {
        if (previous_) {
            setenv(kVariable, previous_->c_str(), 1);
        } else {
            unsetenv(kVariable);
        }
    }
    ScopedBoardAddress(const ScopedBoardAddress&) = delete;
    ScopedBoardAddress& operator=(const ScopedBoardAddress&) = delete;

private:
    static constexpr const char* kVariable = "ARCHERY_LEADERBOARD_BASE_ADDRESS";
    std::optional<std::string> previous_;
};
