// The committed sounds: every clip the game's list expects is there, loads,
// is neither clipped nor silent, and the music loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace audio {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(ARCHERY_ASSET_DIR) / "sounds";

// In the order of the game's clip list.
const std::vector<std::string> kEffects = {
    "tap",      "coin",  "key",   "arrow", "rock",    "wood", "woodBreak", "glassBreak",
    "bodyShot", "lose",  "win",   "blast", "drop",    "open", "bite",      "Cracker",
    "HeadShot", "stand", "scope", "Metal", "WoodHit", "Body"};

struct Levels {
    float peak = 0;
    double rms = 0;
};

Levels Measure(const AudioClip& clip) {
    Levels levels;
    double sum = 0;
    for (const float sample : clip.Samples()) {
        levels.peak = std::max(levels.peak, std::abs(sample));
        sum += static_cast<double>(sample) * sample;
    }
    levels.rms = std::sqrt(sum / static_cast<double>(clip.Samples().size()));
    return levels;
}

// The files are stored at the rate the game's output asks for, so they play
// without resampling; some phones give 44.1 kHz instead.
constexpr int kFileRate = AudioDevice::kPreferredRate;
constexpr int kPhoneRate = 44100;

// At the files' own rate to see what was written; at the other usual output
// rate to see what is heard there, peaks between the file's samples included.
std::shared_ptr<const AudioClip> LoadSound(const std::string& name, int rate) {
    const auto result = AudioClip::Load((kSounds / (name + ".ogg")).string(), rate);
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.clip;
}

TEST(SoundAssetsTest, EveryEffectIsThereShortAndWellLevelled) {
    ASSERT_EQ(kEffects.size(), 22u);
    for (const std::string& name : kEffects) {
        const auto clip = LoadSound(name, kFileRate);
        const auto heard = LoadSound(name, kPhoneRate);
        if (clip == nullptr || heard == nullptr) continue;
        EXPECT_EQ(clip->SampleRate(), kFileRate) << name;
        EXPECT_LE(Measure(*heard).peak, 0.95f) << name << " clips";
        const Levels levels = Measure(*clip);
        EXPECT_GE(levels.rms, 0.01) << name << " is too quiet";
        EXPECT_GT(clip->Duration(), 0.05) << name;
        EXPECT_LT(clip->Duration(), 3.5) << name << " is long for an effect";
        EXPECT_LT(std::abs(clip->Samples().front()), 0.01f) << name << " starts with a click";
        EXPECT_LT(std::abs(clip->Samples().back()), 0.01f) << name << " ends with a click";
    }
}

TEST(SoundAssetsTest, MusicLoopsWithoutAClick) {
    const auto music = LoadSound("music", kPhoneRate);
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->Duration(), 30.0);
    EXPECT_LE(music->Duration(), 60.0);
    const Levels levels = Measure(*music);
    EXPECT_LE(levels.peak, 0.95f);
    EXPECT_GE(levels.rms, 0.03);

    // Across the seam the wave moves no more than it does anywhere else.
    const auto samples = music->Samples();
    double sumOfSteps = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        sumOfSteps += std::abs(samples[i] - samples[i - 1]);
    const double typicalStep = sumOfSteps / static_cast<double>(samples.size() - 1);
    const double seamStep = std::abs(samples.front() - samples.back());
    EXPECT_LT(seamStep, 4 * typicalStep) << "seam " << seamStep << ", typical " << typicalStep;
    // Nor does the level drop or jump there: compare the last and first 50 ms.
    const std::size_t window = static_cast<std::size_t>(music->SampleRate() / 20);
    const auto rmsOf = [](std::span<const float> part) {
        double sum = 0;
        for (const float sample : part) sum += static_cast<double>(sample) * sample;
        return std::sqrt(sum / static_cast<double>(part.size()));
    };
    const double endLevel = rmsOf(samples.last(window));
    const double startLevel = rmsOf(samples.first(window));
    EXPECT_LT(std::abs(endLevel - startLevel), 0.5 * std::max(endLevel, startLevel));
}

TEST(SoundAssetsTest, FilesStaySmall) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(kSounds)) {
        EXPECT_EQ(entry.path().extension(), ".ogg") << entry.path() << " is not compressed";
        total += entry.file_size();
    }
    // Vorbis at 48 kHz mono: the music's 46 s take 0.37 MB (4.4 MB as 16-bit WAV),
    // the page's largest download after the code.
    EXPECT_LE(fs::file_size(kSounds / "music.ogg"), 512u * 1024);
    EXPECT_LE(total, 1024u * 1024);
}

}  // namespace
}  // namespace audio
