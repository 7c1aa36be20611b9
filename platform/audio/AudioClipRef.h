#pragma once
// A designer's reference to a sound asset, written as its path ("sounds/coin"
// is assets/sounds/coin.ogg). The file is checked when the scene loads and
// the sound is decoded then, in the background, once for the whole run.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace audio {

struct AudioClipRef {
    std::string path;  // empty: no clip

    explicit operator bool() const { return !path.empty(); }
    bool operator==(const AudioClipRef&) const = default;
};

// The file a sound path names: "sounds/coin" is assets/sounds/coin.ogg, or
// coin.wav where there is no .ogg (a sound dropped in while working on it).
// The .ogg when neither exists, so that errors name it.
std::filesystem::path SoundFile(std::string_view path);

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
