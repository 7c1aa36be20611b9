#pragma once
// A keyframed clip, a data asset {"class": "AnimationClip", ...}: tracks of
// local rotations (Euler degrees), positions and scales per bone, tracks of
// numeric designer fields on a bone's component, and events that call a
// method by name at a clip time. Keys are [time, value...], interpolated
// linearly (rotations along the shortest arc); before the first key and
// after the last the nearest key holds.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Core.h"

namespace anim {

struct Keyframe {
    float time = 0;
    int count = 0;  // values that follow the time, 1 to 4
    std::array<float, 4> value{};
};

// A bone is a path relative to the animator's object ("" is the object
// itself, "A/B" a path of children); a bare name is looked for anywhere below.
struct BoneTrack {
    std::string path;
    std::vector<Keyframe> rotation;
    std::vector<Keyframe> position;
    std::vector<Keyframe> scale;
    static void Reflect(core::ClassBuilder<BoneTrack>& c);

    // Filled when the clip is checked: the rotation keys as quaternions.
    std::vector<core::Quaternion> rotationQuats;
};

// A numeric field (a number or a vector of up to 4) of the first component of
// class `component` on the bone at `path`, e.g. a camera anchor's field of view.
struct PropertyTrack {
    std::string path;
    std::string component;
    std::string field;
    std::vector<Keyframe> keys;
    static void Reflect(core::ClassBuilder<PropertyTrack>& c);
};

struct ClipEvent {
    float time = 0;
    std::string method;  // sent to every component of the animator's object that registered it
    static void Reflect(core::ClassBuilder<ClipEvent>& c);
};

class AnimationClip {
public:
    float length = 1;
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<PropertyTrack> properties;
    std::vector<ClipEvent> events;
    static void Reflect(core::ClassBuilder<AnimationClip>& c);

    // Loads once and checks the keys; bad keys are logged naming file and
    // field and left out. Null when the file is missing, with the error in `ctx`.
    static std::shared_ptr<const AnimationClip> Load(std::string_view path, core::LoadContext& ctx);

    const std::string& file() const { return file_; }

    // ---- sampling at a clip time in [0, length] ----
    core::Quaternion SampleRotation(const BoneTrack& track, float time) const;
    static core::Vector3 SampleVector3(const std::vector<Keyframe>& keys, float time);
    static std::array<float, 4> SampleValues(const std::vector<Keyframe>& keys, float time);

    // Calls `fire` for every event whose time lies between `from` and `to`
    // (either order); the ends count only when asked.
    void ForEachEventBetween(float from, float to, bool includeFrom, bool includeTo,
                             const std::function<void(const ClipEvent&)>& fire) const;

private:
    void Check(core::LoadContext& ctx);
    std::string file_;
};

}  // namespace anim

namespace core {

// A key is written [time, v0, v1, ...] with one to four values.
template <>
struct FieldCodec<anim::Keyframe> {
    static void Read(anim::Keyframe& out, const Json& value, LoadContext& ctx);
    static Json Write(const anim::Keyframe& key);
};

}  // namespace core
