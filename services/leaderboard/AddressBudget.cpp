/*
 * Spends request tokens from one bucket per address, refilled only when touched: the elapsed time
 * since the last call is turned into tokens. The class takes no lock, so concurrent callers must
 * bring one.
 */
#include "services/leaderboard/AddressBudget.h"

#include <algorithm>

AddressBudget::AddressBudget(double requestsPerSecond, double burst)
    : rate_(requestsPerSecond), burst_(std::max(1.0, burst)) {}

double AddressBudget::Refilled(const Bucket& bucket, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.at).count();
    return std::min(burst_, bucket.left + seconds * rate_);
}

bool AddressBudget::Take(const std::string& address, Clock::time_point now) {
    if (rate_ <= 0) return true;
    const auto [found, added] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& bucket = found->second;
    // With rate 100, an empty bucket asked 50 ms later holds 5.
    bucket.left = Refilled(bucket, now);
    bucket.at = now;
    if (bucket.left < 1) return false;
    bucket.left -= 1;
    return true;
}

void AddressBudget::Forget(Clock::time_point now) {
    std::erase_if(buckets_,
                  [&](const auto& entry) { return Refilled(entry.second, now) >= burst_; });
}
