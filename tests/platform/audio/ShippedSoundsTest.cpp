// The shipped sounds are compressed: each decodes to the very samples the
// synthesis tool made, at their length and rate, with a level and spectrum a
// player cannot tell apart from the uncompressed sound.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "EffectSounds.h"
#include "Music.h"
#include "SoundReport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = audio::AudioDevice::kPreferredRate;

synth::Sound AsSound(std::span<const float> samples, int rate) {
    synth::Sound sound = synth::Sound::OfFrames(samples.size(), rate);
    for (std::size_t i = 0; i < samples.size(); ++i)
        sound.Add(static_cast<long long>(i), samples[i]);
    return sound;
}

// How far the decoded wave lies from the original, against the original's
// level: a shifted or stretched decode fails this though its spectrum matches.
double SignalToErrorDb(std::span<const float> original, std::span<const float> decoded) {
    double signal = 0, error = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        signal += static_cast<double>(original[i]) * original[i];
        const double difference = static_cast<double>(decoded[i]) - original[i];
        error += difference * difference;
    }
    return 10 * std::log10(signal / std::max(error, 1e-30));
}

TEST(ShippedSounds, DecodeToTheSynthesisedLengthLevelAndSpectrum) {
    std::vector<synth::NamedSound> sounds = synth::MakeEffectSounds(kRate);
    sounds.push_back({"music", synth::MakeMusic(kRate)});
    for (const synth::NamedSound& made : sounds) {
        const fs::path file = fs::path(ARCHERY_ASSET_DIR) / "sounds" / (made.name + ".ogg");
        const auto loaded = audio::AudioClip::Load(file.string(), kRate);
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        const audio::AudioClip& clip = *loaded.clip;
        EXPECT_EQ(clip.SampleRate(), kRate) << made.name;
        EXPECT_EQ(clip.Channels(), 1) << made.name;
        ASSERT_EQ(clip.FrameCount(), made.sound.Size()) << made.name;

        const auto original = synth::SoundReport::Of(made.sound);
        const auto decoded = synth::SoundReport::Of(AsSound(clip.Samples(), kRate));
        // Closer than a player can tell: a quarter of a decibel, a few per
        // cent of brightness, and each octave band's share of the energy.
        EXPECT_NEAR(20 * std::log10(decoded.rms / original.rms), 0, 0.25) << made.name << " dB";
        EXPECT_NEAR(decoded.truePeak, original.truePeak, 0.05) << made.name;
        EXPECT_LE(decoded.truePeak, 0.97) << made.name << " clips";
        EXPECT_NEAR(decoded.centroidHz / original.centroidHz, 1, 0.06) << made.name;
        for (std::size_t band = 0; band < original.bandShare.size(); ++band)
            EXPECT_NEAR(decoded.bandShare[band], original.bandShare[band], 0.03)
                << made.name << " band " << band;
        // The codec keeps the ear's picture of noise, not its wave, so this
        // only shows the samples line up: shifted by one, noise scores 0 dB.
        EXPECT_GE(SignalToErrorDb(made.sound.Samples(), clip.Samples()), 12) << made.name;
    }
}

}  // namespace
