// Cost of one audio buffer: 16 voices mixed into 1024 stereo frames, the load
// of a busy moment (music, hums and a burst of impacts).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSourceHandle.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Resampler.h"

namespace {

constexpr int kRate = 48000;
constexpr int kVoices = 16;
constexpr std::size_t kFrames = 1024;

std::shared_ptr<const audio::AudioClip> Tone(int channels) {
    std::vector<float> samples(static_cast<std::size_t>(kRate * channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.05f * std::sin(0.01f * static_cast<float>(i));
    return std::make_shared<const audio::AudioClip>(std::move(samples), channels, kRate);
}

// Looping sources, half of them gliding to a new volume in every buffer.
void BM_Mix16Sources(benchmark::State& state) {
    auto mixer = std::make_shared<audio::Mixer>(kRate);
    const auto clip = Tone(static_cast<int>(state.range(0)));
    std::vector<audio::AudioSourceHandle> sources;
    for (int i = 0; i < kVoices; ++i) {
        sources.emplace_back(mixer);
        sources.back().SetClip(clip);
        sources.back().SetLoop(true);
        sources.back().Play();
    }
    std::vector<float> out(kFrames * audio::Mixer::kChannels);
    bool louder = false;
    for (auto _ : state) {
        louder = !louder;
        for (int i = 0; i < kVoices; i += 2) sources[i].SetVolume(louder ? 1.0f : 0.8f);
        mixer->Render(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Mix16Sources)->Arg(1)->Arg(2)->ArgName("channels");

// Sixteen one-shots at steady volumes.
void BM_Mix16OneShots(benchmark::State& state) {
    audio::Mixer mixer(kRate);
    const auto clip = Tone(1);
    std::vector<float> out(kFrames * audio::Mixer::kChannels);
    std::size_t rendered = 0;
    for (auto _ : state) {
        if (rendered % kRate < kFrames) {
            for (int i = 0; i < kVoices; ++i) mixer.PlayOneShot(clip, 0.7f);
        }
        mixer.Render(out);
        rendered += kFrames;
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Mix16OneShots);

// Loading cost of a clip: one second of 22050 Hz sound to 48 kHz.
void BM_ResampleOneSecond(benchmark::State& state) {
    std::vector<float> samples(22050);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin(0.05f * static_cast<float>(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(audio::Resample(samples, 1, 22050, kRate, audio::ClipEnds::Hold));
}
BENCHMARK(BM_ResampleOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
