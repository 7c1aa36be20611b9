#pragma once
// A fixed block of memory holding the newest frames of a recording, each a
// run of bytes of its own length. Appending a frame that does not fit drops
// the oldest ones first, so the memory never grows: what it holds is the
// last few seconds, however much each frame takes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace replay {

class FrameRing {
public:
    struct Frame {
        uint64_t number = 0;  // the recorder's frame number
        float time = 0;       // unscaled seconds since start
        size_t offset = 0, size = 0;
    };

    FrameRing(size_t bytes, size_t maxFrames);

    // Copies the frame in, dropping the oldest frames (each shown to `dropped`
    // before it goes) until it fits. False when it is larger than the whole ring.
    template <class OnDrop>
    bool Append(std::span<const std::byte> data, float time, uint64_t number, OnDrop&& dropped) {
        if (data.size() >= bytes_.size()) return false;
        if (count_ == frames_.size()) {
            dropped(Oldest());
            DropOldest();
        }
        size_t start = 0;
        while (!Room(data.size(), start)) {
            dropped(Oldest());
            DropOldest();
        }
        std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<ptrdiff_t>(start));
        frames_[(first_ + count_) % frames_.size()] = {number, time, start, data.size()};
        ++count_;
        head_ = start + data.size();
        return true;
    }
    void DropOldest();
    void Clear();

    size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // 0 is the oldest frame held.
    const Frame& at(size_t index) const { return frames_[(first_ + index) % frames_.size()]; }
    const Frame& Oldest() const { return at(0); }
    const Frame& Newest() const { return at(count_ - 1); }
    std::span<const std::byte> Data(const Frame& frame) const {
        return {bytes_.data() + frame.offset, frame.size};
    }
    // The first frame recorded at or after `time`; count() when there is none.
    size_t FirstAtOrAfter(float time) const;
    size_t MemoryBytes() const { return bytes_.capacity() + frames_.capacity() * sizeof(Frame); }

private:
    // Whether `size` bytes fit after the newest frame (or, wrapping, at the
    // start), and where. A wrapped ring keeps a gap of one byte, so a full
    // ring never looks empty.
    bool Room(size_t size, size_t& start) const;

    std::vector<std::byte> bytes_;
    std::vector<Frame> frames_;  // a circle of frames_.size() entries
    size_t first_ = 0, count_ = 0;
    size_t head_ = 0;  // just past the newest frame's bytes
};

}  // namespace replay
