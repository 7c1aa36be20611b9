#pragma once
// The bytes of one recorded frame, in this order: a header with the counts,
// the cameras, the changes (a drawn thing shown, moved, recoloured or gone),
// the lines and the particle batches. Everything is plain data copied with
// memcpy, so records need no alignment.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace replay {

// One drawn thing's look in one frame.
struct Pose {
    float model[12];   // the model matrix without its last row, column by column
    uint8_t color[4];  // RGBA
    int32_t layer;
    bool operator==(const Pose&) const = default;

    core::Matrix4 Matrix() const;
    static Pose From(const core::Matrix4& model, const core::Color& color, int layer);
};

struct FrameHeader {
    uint32_t cameras = 0, changes = 0, lines = 0, batches = 0;
};

struct CameraRecord {
    core::Matrix4 view, projection;
    float nearClip, farClip;
    uint32_t isMain;
};

// A change: the slot, with kHiddenBit set when it stops being drawn; a Pose follows otherwise.
constexpr uint32_t kHiddenBit = 0x80000000u;

struct LineRecord {
    int32_t layer;
    float width;
    core::Color color;
    uint32_t points;  // core::Vector3 each, after the record
};

struct ParticleBatchRecord {
    int32_t layer;
    uint32_t additive;
    uint32_t particles;  // ParticleRecord each, after the record
};

struct ParticleRecord {
    core::Vector3 position;
    float size;
    uint8_t color[4];
};

// Appends plain values to a buffer that keeps its size between frames.
class ByteWriter {
public:
    explicit ByteWriter(size_t reserve) : bytes_(reserve) {}
    void Clear() { size_ = 0; }
    template <class T>
    void Put(const T& value) {
        if (size_ + sizeof(T) > bytes_.size())
            bytes_.resize(std::max(2 * bytes_.size(), size_ + sizeof(T)));
        std::memcpy(bytes_.data() + size_, &value, sizeof(T));
        size_ += sizeof(T);
    }
    template <class T>
    void PutAt(size_t offset, const T& value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof(T));
    }
    size_t size() const { return size_; }
    std::span<const std::byte> bytes() const { return {bytes_.data(), size_}; }
    size_t capacity() const { return bytes_.capacity(); }

private:
    std::vector<std::byte> bytes_;
    size_t size_ = 0;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::byte> bytes) : bytes_(bytes) {}
    template <class T>
    T Get() {
        T value;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    void Skip(size_t bytes) { at_ += bytes; }

private:
    std::span<const std::byte> bytes_;
    size_t at_ = 0;
};

// Reads a frame's sections; call them in the order they are stored.
class FrameReader {
public:
    explicit FrameReader(std::span<const std::byte> frame) : in_(frame) {
        header_ = in_.Get<FrameHeader>();
    }
    const FrameHeader& header() const { return header_; }

    template <class F>  // f(const CameraRecord&)
    void Cameras(F&& f) {
        for (uint32_t i = 0; i < header_.cameras; ++i) f(in_.Get<CameraRecord>());
    }
    template <class F>  // f(slot, hidden, const Pose*)
    void Changes(F&& f) {
        for (uint32_t i = 0; i < header_.changes; ++i) {
            const uint32_t slot = in_.Get<uint32_t>();
            if (slot & kHiddenBit) {
                f(slot & ~kHiddenBit, true, nullptr);
            } else {
                const Pose pose = in_.Get<Pose>();
                f(slot, false, &pose);
            }
        }
    }
    template <class F>  // f(const LineRecord&, ByteReader points): it may read them or not
    void Lines(F&& f) {
        for (uint32_t i = 0; i < header_.lines; ++i) {
            const LineRecord line = in_.Get<LineRecord>();
            f(line, in_);
            in_.Skip(line.points * sizeof(core::Vector3));
        }
    }
    template <class F>  // f(const ParticleBatchRecord&, ByteReader particles)
    void Batches(F&& f) {
        for (uint32_t i = 0; i < header_.batches; ++i) {
            const ParticleBatchRecord batch = in_.Get<ParticleBatchRecord>();
            f(batch, in_);
            in_.Skip(batch.particles * sizeof(ParticleRecord));
        }
    }

private:
    ByteReader in_;
    FrameHeader header_;
};

}  // namespace replay
