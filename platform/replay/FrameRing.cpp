/*
 * Finds room for frames of varying length in a fixed block and forgets the oldest ones. Append, in
 * the header, alternates Room and DropOldest until one unbroken run is free, then moves head_ past
 * the copied bytes.
 */
#include "platform/replay/FrameRing.h"

#include <algorithm>

namespace replay {

FrameRing::FrameRing(size_t bytes, size_t maxFrames)
    : bytes_(bytes), frames_(std::max<size_t>(maxFrames, 1)) {}

bool FrameRing::Room(size_t size, size_t& start) const {
    if (count_ == 0) {
        start = 0;
        return true;
    }
    const size_t tail = Oldest().offset;
    if (head_ > tail) {
        // Used: [tail, head). Free: after head, or from the start up to tail.
        if (bytes_.size() - head_ >= size) {
            start = head_;
            return true;
        }
        // With tail at 100, a frame of 99 bytes wraps to the start, but one of 100 does not, as
        // head_ would then meet tail.
        if (size < tail) {
            start = 0;
            return true;
        }
        return false;
    }
    // Wrapped, used: [tail, end) and [0, head). Free: [head, tail).
    if (tail - head_ > size) {
        start = head_;
        return true;
    }
    return false;
}

void FrameRing::DropOldest() {
    if (count_ == 0) return;
    first_ = (first_ + 1) % frames_.size();
    --count_;
    if (count_ == 0) head_ = 0;
}

void FrameRing::Clear() {
    first_ = count_ = head_ = 0;
}

// Binary search, which relies on frames being appended with times that never decrease.
size_t FrameRing::FirstAtOrAfter(float time) const {
    size_t lo = 0, hi = count_;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (at(mid).time < time) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

}  // namespace replay
