#pragma once
// A designer's reference to a sound asset, written as its path ("sounds/coin"
// is assets/sounds/coin.wav). The file is checked when the scene loads and
// the sound is decoded then, in the background, once for the whole run.
#include <string>

#include "platform/core/Reflection.h"

namespace audio {

struct AudioClipRef {
    std::string path;  // empty: no clip

    explicit operator bool() const { return !path.empty(); }
    bool operator==(const AudioClipRef&) const = default;
};

}  // namespace audio

namespace core {

template <>
struct FieldCodec<audio::AudioClipRef> {
    static void Read(audio::AudioClipRef& out, const Json& value, LoadContext& ctx);
    static Json Write(const audio::AudioClipRef& ref) {
        return ref ? Json(ref.path) : Json(nullptr);
    }
};

}  // namespace core
