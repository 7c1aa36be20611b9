/*
 * Renders a mixer straight into buffers, without a device, and checks the samples, so time is
 * counted in frames and results are repeatable. One-shots are handed to the mixer and then left
 * alone, while a looping or adjustable sound goes through an AudioSourceHandle that shares the
 * mixer, and its changes are heard in later Render calls. Clips of a constant value let a sample
 * be read directly as a volume and a jump between frames as a click. The last test renders from a
 * second thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/audio/AudioSourceHandle.h"
#include "platform/audio/Mixer.h"

namespace audio {
namespace {

constexpr int kRate = 48000;
// 480 frames at 48000 Hz are 10 ms. A change to the mixer's ramp time has to be repeated here, or
// the glide checks measure at the wrong frame.
constexpr int kRampFrames = 480;  // Mixer::kRampSeconds at kRate

std::shared_ptr<const AudioClip> Constant(float value, std::size_t frames) {
    return std::make_shared<const AudioClip>(std::vector<float>(frames, value), 1, kRate);
}

// Whole periods only, so the clip loops without a seam of its own.
std::shared_ptr<const AudioClip> Sine(int periods, std::size_t frames, float amplitude) {
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * periods *
                                                             static_cast<double>(i) / frames));
    }
    return std::make_shared<const AudioClip>(std::move(samples), 1, kRate);
}

// Renders in uneven blocks, as an audio thread might be asked to.
std::vector<float> Render(Mixer& mixer, std::size_t frames, std::size_t block = 333) {
    std::vector<float> out(frames * Mixer::kChannels);
    // The last block is cut to what remains: 1000 frames are rendered as 333, 333, 333 and 1.
    // State such as clip positions and ramps must therefore carry over from one call to the next.
    for (std::size_t done = 0; done < frames; done += block) {
        const std::size_t count = std::min(block, frames - done);
        mixer.Render(std::span(out).subspan(done * Mixer::kChannels, count * Mixer::kChannels));
    }
    return out;
}

float Left(const std::vector<float>& out, std::size_t frame) {
    // The output holds two interleaved samples per frame, with the left one first.
    return out[frame * 2];
}

float Peak(const std::vector<float>& out) {
    float peak = 0;
    for (const float sample : out) peak = std::max(peak, std::abs(sample));
    return peak;
}

// Each sample is compared with the one two places back, which is the same channel in the previous
// frame. Direct neighbours would measure the difference between left and right.
float LargestStep(const std::vector<float>& out) {
    float step = 0;
    for (std::size_t i = 2; i < out.size(); ++i)
        step = std::max(step, std::abs(out[i] - out[i - 2]));
    return step;
}

TEST(MixerTest, OneShotIsScaledByItsVolume) {
    struct Case {
        float volume;
        float expectedPeak;
    };
    // Volumes outside 0 to 1 are clamped: 1.5 plays at the full 0.8 and -1 is silent, not
    // inverted.
    for (const Case c : {Case{1.0f, 0.8f}, Case{0.5f, 0.4f}, Case{0.1f, 0.08f}, Case{0.0f, 0.0f},
                         Case{1.5f, 0.8f}, Case{-1.0f, 0.0f}}) {
        Mixer mixer(kRate);
        mixer.PlayOneShot(Constant(0.8f, 1000), c.volume);
        const auto out = Render(mixer, 1000);
        EXPECT_FLOAT_EQ(Peak(out), c.expectedPeak) << "volume " << c.volume;
        // The very first sample already has the full level, so a one-shot starts without a fade
        // and keeps its attack.
        EXPECT_FLOAT_EQ(out.front(), c.expectedPeak) << "volume " << c.volume;
    }
}

TEST(MixerTest, OneShotsOverlapAndSum) {
    Mixer mixer(kRate);
    mixer.PlayOneShot(Constant(0.3f, 1000), 1.0f);
    mixer.PlayOneShot(Constant(0.2f, 1000), 1.0f);
    const auto first = Render(mixer, 500);
    EXPECT_FLOAT_EQ(Left(first, 0), 0.5f);
    EXPECT_FLOAT_EQ(Left(first, 499), 0.5f);

    // A later one-shot joins the two; none is cut off or queued.
    mixer.PlayOneShot(Constant(0.1f, 1000), 1.0f);
    // The first two sounds have 500 of their 1000 frames left. The sum is 0.3 + 0.2 + 0.1 = 0.6 up
    // to frame 499, then 0.1 alone until frame 999.
    const auto second = Render(mixer, 1000);
    EXPECT_FLOAT_EQ(Left(second, 0), 0.6f);
    EXPECT_FLOAT_EQ(Left(second, 499), 0.6f);
    EXPECT_FLOAT_EQ(Left(second, 500), 0.1f) << "the first two have ended";
    EXPECT_FLOAT_EQ(Left(second, 999), 0.1f);

    EXPECT_FLOAT_EQ(Left(Render(mixer, 10), 0), 0.0f) << "every one-shot has ended";
}

TEST(MixerTest, MonoFillsBothChannelsAndStereoKeepsThem) {
    Mixer mixer(kRate);
    mixer.PlayOneShot(Constant(0.2f, 10), 1.0f);
    mixer.PlayOneShot(std::make_shared<const AudioClip>(std::vector<float>{0.25f, -0.5f}, 2, kRate),
                      0.5f);
    // Room for exactly one frame. The mono clip adds 0.2 to both sides, and the stereo clip at
    // half volume adds 0.125 on the left and -0.25 on the right.
    std::vector<float> out(2);
    mixer.Render(out);
    EXPECT_FLOAT_EQ(out[0], 0.2f + 0.125f);
    EXPECT_FLOAT_EQ(out[1], 0.2f - 0.25f);
}

TEST(MixerTest, VoiceCapTakesTheOldestAndOutputIsLimited) {
    Mixer mixer(kRate);
    mixer.PlayOneShot(Constant(0.5f, 4000), 1.0f);
    // With the loud one before it, this makes one sound more than the cap. Had the newest been
    // refused instead, the 0.5 would still be in the sum.
    for (int i = 0; i < Mixer::kMaxOneShots; ++i) mixer.PlayOneShot(Constant(0.01f, 4000), 1.0f);
    EXPECT_FLOAT_EQ(Left(Render(mixer, 10), 0), 0.01f * Mixer::kMaxOneShots)
        << "the first, oldest one-shot made room";

    Mixer loud(kRate);
    // Ten times 0.3 would add up to 3.0, and the output must stop at 1.0.
    for (int i = 0; i < 10; ++i) loud.PlayOneShot(Constant(0.3f, 100), 1.0f);
    EXPECT_FLOAT_EQ(Peak(Render(loud, 100)), 1.0f);
}

TEST(MixerTest, LoopingSourceWrapsWithoutASeam) {
    auto mixer = std::make_shared<Mixer>(kRate);
    const auto clip = Sine(10, 1000, 0.6f);
    AudioSourceHandle source(mixer);
    source.SetClip(clip);
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();

    // Three and a half passes of the 1000-frame clip. The 333-frame blocks do not line up with its
    // length, so the wraps fall inside blocks.
    const auto out = Render(*mixer, 3500);
    const auto samples = clip->Samples();
    for (std::size_t frame = 0; frame < 3500; ++frame) {
        // The match holds from the first frames on, so a volume set before Play applies at once
        // and does not ramp.
        ASSERT_FLOAT_EQ(Left(out, frame), samples[frame % 1000] * 0.5f) << "frame " << frame;
    }
    EXPECT_TRUE(source.IsPlaying());
}

TEST(MixerTest, SourceThatDoesNotLoopEndsAndSaysSo) {
    auto mixer = std::make_shared<Mixer>(kRate);
    AudioSourceHandle source(mixer);
    source.SetClip(Constant(0.4f, 1000));
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "at once, before the audio thread has run";
    Render(*mixer, 600);
    EXPECT_TRUE(source.IsPlaying());
    // 400 frames of the clip remain, so the sound must end within this call, at frame 400, with
    // silence filling the rest.
    const auto out = Render(*mixer, 600);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(Left(out, 399), 0.4f);
    EXPECT_FLOAT_EQ(Left(out, 400), 0.0f);

    // Turning looping off mid-way lets the current pass finish.
    source.SetLoop(true);
    source.Play();
    // 2500 frames end halfway through the third pass. With looping off, the remaining 500 frames
    // play out, and the 1000 rendered next are more than enough.
    Render(*mixer, 2500);
    source.SetLoop(false);
    Render(*mixer, 1000);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(MixerTest, VolumeChangesGlideWithoutAJump) {
    auto mixer = std::make_shared<Mixer>(kRate);
    AudioSourceHandle source(mixer);
    source.SetClip(Constant(0.5f, 2000));
    source.SetLoop(true);
    source.Play();
    Render(*mixer, 100);

    // The steepest ramp here takes the volume from 0 to 1 over 480 frames. On a clip of 0.5 that
    // is about 0.00104 per frame, and the factor 1.001 leaves room for float rounding.
    const float largestAllowedStep = 0.5f / kRampFrames * 1.001f;
    source.SetVolume(0.2f);
    // The volume falls from 1 to 0.2, so the output glides from 0.5 to 0.1.
    const auto down = Render(*mixer, 1000);
    EXPECT_LE(LargestStep(down), largestAllowedStep);
    EXPECT_GT(Left(down, 0), 0.45f) << "the change is a glide, not a step";
    EXPECT_FLOAT_EQ(Left(down, kRampFrames), 0.1f) << "settled within the ramp time";
    EXPECT_FLOAT_EQ(Left(down, 999), 0.1f);

    source.SetVolume(1.0f);
    const auto up = Render(*mixer, 1000);
    EXPECT_LE(LargestStep(up), largestAllowedStep);
    EXPECT_FLOAT_EQ(Left(up, 999), 0.5f);

    // Muted, the source keeps its place and its playing state.
    source.SetVolume(0.0f);
    const auto muted = Render(*mixer, 1000);
    EXPECT_FLOAT_EQ(Left(muted, 999), 0.0f);
    EXPECT_TRUE(source.IsPlaying());

    // A start that fades in rises from silence the same way, from the clip's first frame.
    source.SetVolume(1.0f);
    source.Play(true);
    const auto fadingIn = Render(*mixer, 1000);
    EXPECT_LT(Left(fadingIn, 0), 0.01f);
    EXPECT_LE(LargestStep(fadingIn), largestAllowedStep);
    EXPECT_FLOAT_EQ(Left(fadingIn, kRampFrames), 0.5f);
}

TEST(MixerTest, StopFadesOutAndFreesTheSource) {
    auto mixer = std::make_shared<Mixer>(kRate);
    AudioSourceHandle source(mixer);
    source.SetClip(Constant(0.5f, 2000));
    source.SetLoop(true);
    source.Play();
    Render(*mixer, 100);

    source.Stop();
    // The handle reports the stop at once, although the mixer still renders the fade for up to 480
    // frames.
    EXPECT_FALSE(source.IsPlaying());
    const auto out = Render(*mixer, 1000);
    EXPECT_LE(LargestStep(out), 0.5f / kRampFrames * 1.001f);
    EXPECT_FLOAT_EQ(Left(out, kRampFrames), 0.0f);
    // The vector holds two samples per frame, so the offset is doubled to skip the ramp in both
    // channels.
    EXPECT_FLOAT_EQ(Peak(std::vector(out.begin() + kRampFrames * 2, out.end())), 0.0f);

    // A new clip stops the old one; Play then starts the new one from its start.
    source.Play();
    source.SetClip(Constant(0.25f, 2000));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    // Checked only after the ramp length, when any fade of the old 0.5 clip is over and the new
    // clip is heard alone.
    EXPECT_FLOAT_EQ(Left(Render(*mixer, 1000), kRampFrames), 0.25f);
}

TEST(MixerTest, SourceSlotsAreLimitedAndReused) {
    auto mixer = std::make_shared<Mixer>(kRate);
    std::vector<AudioSourceHandle> sources;
    // Takes every slot, so the next handle gets none and is invalid.
    for (int i = 0; i < Mixer::kMaxSources; ++i) sources.emplace_back(mixer);
    AudioSourceHandle extra(mixer);
    EXPECT_FALSE(extra.IsValid());
    extra.SetClip(Constant(0.5f, 100));
    extra.Play();
    EXPECT_FALSE(extra.IsPlaying()) << "an empty handle accepts calls and stays silent";

    // The first source plays to its end, then gives its slot up.
    sources.front().SetClip(Constant(0.5f, 100));
    sources.front().Play();
    Render(*mixer, 200);
    EXPECT_FALSE(sources.front().IsPlaying());
    // Erasing at the front moves each later handle down one place and destroys the last. Move
    // assignment must therefore release the slot it overwrites and carry the other slots over
    // intact, or more than the first source would be lost.
    sources.erase(sources.begin());

    // The next source takes the same slot; the old playback's end is not its end.
    AudioSourceHandle next(mixer);
    ASSERT_TRUE(next.IsValid());
    next.SetClip(Constant(0.3f, 1000));
    next.Play();
    EXPECT_TRUE(next.IsPlaying());
    // The first sample is already at full level: Play without the fade-in argument starts
    // directly, even in a reused slot.
    EXPECT_FLOAT_EQ(Left(Render(*mixer, 10), 0), 0.3f);
}

TEST(MixerTest, DroppedSourceFallsSilent) {
    auto mixer = std::make_shared<Mixer>(kRate);
    {
        AudioSourceHandle source(mixer);
        source.SetClip(Constant(0.5f, 2000));
        source.SetLoop(true);
        source.Play();
        Render(*mixer, 100);
        // The playing sound passes to the new handle, and the old one is left empty and answers
        // false. At the end of the scope the new handle is dropped while still playing, with no
        // Stop call.
        AudioSourceHandle moved = std::move(source);
        EXPECT_TRUE(moved.IsPlaying());
        EXPECT_FALSE(source.IsPlaying());
    }
    const auto out = Render(*mixer, 1000);
    // Dropping the handle fades the sound out like Stop does, with no jump, even though the loop
    // would otherwise go on.
    EXPECT_LE(LargestStep(out), 0.5f / kRampFrames * 1.001f);
    EXPECT_FLOAT_EQ(Left(out, 999), 0.0f);
}

TEST(MixerTest, GameThreadAndAudioThreadRunTogether) {
    auto mixer = std::make_shared<Mixer>(kRate);
    std::atomic<bool> running{true};
    std::thread audioThread([&] {
        std::vector<float> buffer(256 * Mixer::kChannels);
        while (running) mixer->Render(buffer);
    });
    const auto clip = Constant(0.01f, 300);
    AudioSourceHandle source(mixer);
    source.SetClip(clip);
    source.SetLoop(true);
    // One-shots, volume changes, starts and stops are issued at intervals of 1, 7 and 11, so they
    // meet in many different orders while the other thread renders.
    for (int i = 0; i < 5000; ++i) {
        mixer->PlayOneShot(clip, 0.5f);
        source.SetVolume(static_cast<float>(i % 10) / 10);
        if (i % 7 == 0) source.Play();
        if (i % 11 == 0) source.Stop();
    }
    // The flag ends the render loop, and join makes sure that thread is finished before this one
    // renders. The interleaving differs from run to run, so only the output limit can be checked.
    running = false;
    audioThread.join();
    std::vector<float> out(64 * Mixer::kChannels);
    mixer->Render(out);
    EXPECT_LE(Peak(out), 1.0f);
}

}  // namespace
}  // namespace audio
