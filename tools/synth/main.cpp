// Writes the game's sound effects and music as Ogg Vorbis files into a folder:
//   synth <folder>
// Everything is computed from fixed seeds, so running it again gives the same
// files. Prints what each sound is like and fails when one is clipped or silent.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "EffectSounds.h"
#include "Music.h"
#include "OggWriter.h"
#include "SoundReport.h"
#include "platform/audio/AudioDevice.h"

namespace {

// Written at the rate the game's output asks for, so the game plays them as
// they are and never resamples at run time.
constexpr int kEffectRate = audio::AudioDevice::kPreferredRate;
constexpr int kMusicRate = audio::AudioDevice::kPreferredRate;
constexpr double kMaxPeak = 0.95;
constexpr double kMinRms = 0.01;
// Vorbis qualities at which a player hears no difference from the
// synthesised samples (the sound tests compare level and spectrum). The
// effects' sharp attacks need more than the music; they are small anyway.
constexpr float kEffectQuality = 0.8f;
constexpr float kMusicQuality = 0.4f;

bool Write(const std::filesystem::path& folder, const std::string& name, const synth::Sound& sound,
           float quality) {
    const std::string path = (folder / (name + ".ogg")).string();
    const auto written =
        synth::WriteOggVorbis(path, sound.Samples(), 1, sound.SampleRate(), quality);
    if (!written.Ok()) {
        std::fprintf(stderr, "%s\n", written.error.c_str());
        return false;
    }
    // A WAV of the same name, from before the sounds were compressed, would
    // only sit beside it unused.
    std::error_code ignored;
    std::filesystem::remove(folder / (name + ".wav"), ignored);
    const auto report = synth::SoundReport::Of(sound);
    std::printf("%s\n", report.Line(name).c_str());
    if (report.truePeak > kMaxPeak || report.rms < kMinRms) {
        std::fprintf(stderr, "%s: level out of range (true peak %.3f, rms %.3f)\n", path.c_str(),
                     report.truePeak, report.rms);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "-h" || first == "--help") {
        std::printf("usage: %s FOLDER\nWrites the sound effects and the music into FOLDER.\n",
                    argv[0]);
        return 0;
    }
    // An option is never a folder name: a mistyped flag must not fill a folder named after it.
    if (argc != 2 || first.starts_with('-')) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }
    bool ok = true;
    for (const auto& effect : synth::MakeEffectSounds(kEffectRate)) {
        ok = Write(folder, effect.name, effect.sound, kEffectQuality) && ok;
    }
    ok = Write(folder, "music", synth::MakeMusic(kMusicRate), kMusicQuality) && ok;
    return ok ? 0 : 1;
}
