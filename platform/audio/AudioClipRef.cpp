/*
 * Finds the file behind a sound path and reads sound references from JSON, preloading each
 * accepted sound if there is a current AudioSystem.
 */
#include "platform/audio/AudioClipRef.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"

namespace audio {

std::filesystem::path SoundFile(std::string_view path) {
    if (!core::Assets::Exists(path, ".ogg") && core::Assets::Exists(path, ".wav"))
        return core::Assets::FileOf(path, ".wav");
    return core::Assets::FileOf(path, ".ogg");
}

}  // namespace audio

namespace core {

void FieldCodec<audio::AudioClipRef>::Read(audio::AudioClipRef& out, const Json& value,
                                           LoadContext& ctx) {
    // Cleared first, so null, a wrong type or a missing sound leaves an empty reference instead of
    // the previous path.
    out.path.clear();
    if (value.is_null()) return;
    if (!value.is_string()) {
        ctx.Error("expected a sound path");
        return;
    }
    std::string path = value.get<std::string>();
    // Tests the same two extensions as SoundFile, so an accepted path leads to an existing file
    // there.
    if (!Assets::Exists(path, ".ogg") && !Assets::Exists(path, ".wav")) {
        ctx.Error("missing sound '" + path + "'");
        return;
    }
    out.path = std::move(path);
    // Decoded while the scene or template loads, not when it first plays.
    if (audio::AudioSystem* system = audio::AudioSystem::Current()) system->Preload(out.path);
}

}  // namespace core
