/*
 * Loads keyframed clips, checks them once and samples them. Load passes a freshly read clip to
 * Check, which drops bad keys and events and caches the rotation keys as quaternions; the samplers
 * then index keys and quaternions side by side without checking again. They share SampleKeys,
 * which picks two neighbouring keys and a blend factor. None of them may be given an empty key
 * list, because index 0 is used even then. The codec at the end converts keys from and to their
 * JSON form.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/SharedAsset.h"

namespace anim {

void BoneTrack::Reflect(core::ClassBuilder<BoneTrack>& c) {
    c.Field("path", &BoneTrack::path)
        .Field("rotation", &BoneTrack::rotation)
        .Field("position", &BoneTrack::position)
        .Field("scale", &BoneTrack::scale);
}

void PropertyTrack::Reflect(core::ClassBuilder<PropertyTrack>& c) {
    c.Field("path", &PropertyTrack::path)
        .Field("component", &PropertyTrack::component)
        .Field("field", &PropertyTrack::field)
        .Field("keys", &PropertyTrack::keys);
}

void ClipEvent::Reflect(core::ClassBuilder<ClipEvent>& c) {
    c.Field("time", &ClipEvent::time).Field("method", &ClipEvent::method);
}

void AnimationClip::Reflect(core::ClassBuilder<AnimationClip>& c) {
    c.Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("tracks", &AnimationClip::tracks)
        .Field("properties", &AnimationClip::properties)
        .Field("events", &AnimationClip::events);
}
ARCHERY_CLASS(AnimationClip);

std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view path,
                                                         core::LoadContext& ctx) {
    bool fresh = false;
    std::shared_ptr<AnimationClip> clip =
        SharedAsset::Load<AnimationClip>(path, "clip", ctx, fresh);
    // Only a fresh clip is checked, before it is handed out as const. Its errors are reported
    // under the clip's own file instead of the file that asked for it.
    if (clip && fresh) {
        clip->file_ = core::Assets::FileOf(path).string();
        core::LoadContext own(clip->file_);
        own.objectPath = std::string(path);
        clip->Check(own);
    }
    return clip;
}

namespace {

// Drops keys of the wrong size or out of time order, so sampling can trust the rest.
void CheckKeys(std::vector<Keyframe>& keys, int count, float length, const std::string& field,
               core::LoadContext& ctx) {
    // Order is judged against the last kept key, so a single early key does not condemn those
    // after it: times 0, 0.5, 0.3, 0.6 lose only 0.3. Equal times pass and make a jump.
    std::vector<Keyframe> kept;
    for (size_t i = 0; i < keys.size(); ++i) {
        ctx.field = field + "[" + std::to_string(i) + "]";
        const Keyframe& k = keys[i];
        if (k.count != count) {
            ctx.Error("expected [time, " + std::to_string(count) + " values]");
        } else if (k.time < 0 || k.time > length + 1e-4f) {
            ctx.Error("key time outside the clip's length");
        } else if (!kept.empty() && k.time < kept.back().time) {
            ctx.Error("keys must be in time order");
        } else {
            kept.push_back(k);
        }
    }
    keys = std::move(kept);
}

// Index of the last key at or before `time`, and the blend towards the next one.
template <class F>
auto SampleKeys(const std::vector<Keyframe>& keys, float time, F&& blend) {
    // Finds the first key later than `time`. With keys at 0, 1 and 2 and time 1.25 that is the key
    // at 2, so i is 1 and the blend 0.25. Outside the keys both indices name the same key, which
    // holds its value. Among keys with equal times the last one counts from that time on.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    if (after == keys.begin()) return blend(0, 0, 0.0f);
    size_t i = static_cast<size_t>(after - keys.begin()) - 1;
    if (after == keys.end()) return blend(i, i, 0.0f);
    float span = keys[i + 1].time - keys[i].time;
    return blend(i, i + 1, span > 0 ? (time - keys[i].time) / span : 1.0f);
}

}  // namespace

void AnimationClip::Check(core::LoadContext& ctx) {
    // The negated test also catches NaN. The length is settled before the tracks because key and
    // event times are judged against it, and looped playback takes remainders by it.
    if (!(length > 0)) {
        ctx.field = "length";
        ctx.Error("a clip must last longer than 0 s; using 1");
        length = 1;
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        BoneTrack& t = tracks[i];
        std::string at = "tracks[" + std::to_string(i) + "]";
        CheckKeys(t.rotation, 3, length, at + ".rotation", ctx);
        CheckKeys(t.position, 3, length, at + ".position", ctx);
        CheckKeys(t.scale, 3, length, at + ".scale", ctx);
        // Built from the kept keys only, so both lists have the same indices.
        t.rotationQuats.clear();
        for (const Keyframe& k : t.rotation)
            t.rotationQuats.push_back(core::EulerToQuat({k.value[0], k.value[1], k.value[2]}));
    }
    for (size_t i = 0; i < properties.size(); ++i) {
        PropertyTrack& p = properties[i];
        std::string at = "properties[" + std::to_string(i) + "]";
        ctx.field = at;
        if (p.component.empty() || p.field.empty())
            ctx.Error("a property track needs a component and a field");
        // The first key sets the number of values for the whole track. The lower limit of 1 makes
        // a first key without values fail the check instead of setting the standard.
        int count = p.keys.empty() ? 1 : std::max(p.keys.front().count, 1);
        CheckKeys(p.keys, count, length, at + ".keys", ctx);
    }
    std::vector<ClipEvent> kept;
    for (size_t i = 0; i < events.size(); ++i) {
        ctx.field = "events[" + std::to_string(i) + "]";
        ClipEvent e = events[i];
        if (e.method.empty()) {
            ctx.Error("an event needs a method");
        } else if (e.time < 0 || e.time > length + 1e-4f) {
            ctx.Error("event time outside the clip's length");
        } else {
            // In a loop the end is the start: one event, fired once per cycle.
            if (loop && e.time >= length) e.time = 0;
            kept.push_back(e);
        }
    }
    events = std::move(kept);
    ctx.field.clear();
}

core::Quaternion AnimationClip::SampleRotation(const BoneTrack& track, float time) const {
    // Between keys less than about 20 degrees apart (sampled motion) the
    // normalised linear blend is as good as slerp and far cheaper.
    constexpr float kNearCos = 0.985f;
    return SampleKeys(track.rotation, time, [&](size_t a, size_t b, float t) {
        const core::Quaternion& from = track.rotationQuats[a];
        const core::Quaternion& to = track.rotationQuats[b];
        if (t <= 0) return from;
        // The dot product is the cosine of half the angle between the rotations: 0.985 belongs to
        // about 9.9 degrees, hence keys about 20 apart. The absolute value is taken because q and
        // -q are the same rotation.
        return std::abs(glm::dot(from, to)) > kNearCos ? core::LerpQuat(from, to, t)
                                                       : core::Slerp(from, to, t);
    });
}

core::Vector3 AnimationClip::SampleVector3(const std::vector<Keyframe>& keys, float time) {
    return SampleKeys(keys, time, [&](size_t a, size_t b, float t) {
        core::Vector3 va{keys[a].value[0], keys[a].value[1], keys[a].value[2]};
        core::Vector3 vb{keys[b].value[0], keys[b].value[1], keys[b].value[2]};
        return va + (vb - va) * t;
    });
}

std::array<float, 4> AnimationClip::SampleValues(const std::vector<Keyframe>& keys, float time) {
    return SampleKeys(keys, time, [&](size_t a, size_t b, float t) {
        // The reader zeroes the values beyond a key's count, so the unused places blend to zero.
        std::array<float, 4> out{};
        for (int i = 0; i < 4; ++i)
            out[i] = keys[a].value[i] + (keys[b].value[i] - keys[a].value[i]) * t;
        return out;
    });
}

void AnimationClip::ForEachEventBetween(float from, float to, bool includeFrom, bool includeTo,
                                        const std::function<void(const ClipEvent&)>& fire) const {
    // The two flags belong to `from` and `to`, not to the lower and higher time, so they swap when
    // time runs backwards: from 0.8 to 0.2 with only includeTo set, an event at 0.2 fires and one
    // at 0.8 does not. Events fire in list order in either direction.
    float lo = std::min(from, to), hi = std::max(from, to);
    bool includeLo = from <= to ? includeFrom : includeTo;
    bool includeHi = from <= to ? includeTo : includeFrom;
    for (const ClipEvent& e : events) {
        bool inside = (e.time > lo && e.time < hi) || (includeLo && e.time == lo) ||
                      (includeHi && e.time == hi);
        if (inside) fire(e);
    }
}

}  // namespace anim

namespace core {

void FieldCodec<anim::Keyframe>::Read(anim::Keyframe& out, const Json& value, LoadContext& ctx) {
    if (!value.is_array() || value.size() < 2 || value.size() > 5) {
        ctx.Error("expected a key [time, value...] with 1 to 4 values");
        return;
    }
    // Every entry is checked before the first is stored, so a bad key never leaves `out` half
    // filled. A default key then keeps its count of 0, which CheckKeys drops.
    for (const Json& v : value) {
        if (!v.is_number()) {
            ctx.Error("expected a key [time, value...] of numbers");
            return;
        }
    }
    out.time = value[0].get<float>();
    out.count = static_cast<int>(value.size()) - 1;
    out.value = {};
    for (int i = 0; i < out.count; ++i) out.value[i] = value[i + 1].get<float>();
}

Json FieldCodec<anim::Keyframe>::Write(const anim::Keyframe& key) {
    Json out = Json::array({key.time});
    for (int i = 0; i < key.count; ++i) out.push_back(key.value[i]);
    return out;
}

}  // namespace core
