#pragma once
// A request budget per client address (a token bucket each): it refills at a
// steady rate up to a burst, and a request with nothing left is refused.
#include <chrono>
#include <string>
#include <unordered_map>

class AddressBudget {
public:
    using Clock = std::chrono::steady_clock;

    // A rate of 0 (or less) grants everything.
    AddressBudget(double requestsPerSecond, double burst);

    // Spends one request of `address`; false when its budget is used up.
    bool Take(const std::string& address, Clock::time_point now);
    // Drops the buckets that have refilled, so the table holds only the
    // addresses that are busy now.
    void Forget(Clock::time_point now);

private:
    struct Bucket {
        double left;
        Clock::time_point at;
    };
    double Refilled(const Bucket& bucket, Clock::time_point now) const;

    double rate_;
    double burst_;
    std::unordered_map<std::string, Bucket> buckets_;
};
