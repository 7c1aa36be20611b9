/*
 * Writes short WAV files into a temporary folder, loads them at a chosen output rate and compares
 * the samples with values computed separately. The fixture creates the folder before each test and
 * deletes it with its contents afterwards. Loading and writing return a result that holds either
 * success or an error text, so tests assert Ok before they touch the clip. The same path is also
 * decoded in steps, to show that both ways agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipDecoder.h"
#include "platform/audio/WavWriter.h"

namespace audio {
namespace {

namespace fs = std::filesystem;

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so tests of this class do not meet in each
        // other's files.
        folder_ = fs::temp_directory_path() /
                  ("audio_clip_test_" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    std::string WriteWav(const std::string& name, const std::vector<float>& samples, int channels,
                         int rate) const {
        const std::string path = Path(name);
        const auto written = WriteWav16(path, samples, channels, rate);
        // EXPECT is needed here, as the ASSERT macros work only in functions that return void.
        // After a failed write the path is still returned, and the load then fails too.
        EXPECT_TRUE(written.Ok()) << written.error;
        return path;
    }

    void WriteBytes(const std::string& name, const std::string& bytes) const {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before a test reads it.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    fs::path folder_;
};

// Sample i is the tone at i / rate seconds, so calling this with another rate gives the same tone
// on a different grid. The resampling test takes its expected values from that.
std::vector<float> Sine(double hz, int rate, std::size_t frames, float amplitude) {
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] =
            amplitude *
            static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    }
    return samples;
}

float Peak(std::span<const float> samples) {
    float peak = 0;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

TEST_F(AudioClipTest, LoadsMonoAndStereoAtTheirOwnRate) {
    const std::vector<float> mono{0.0f, 0.5f, -0.5f, 0.25f, -1.0f};
    const auto monoClip = AudioClip::Load(WriteWav("mono.wav", mono, 1, 22050), 22050);
    ASSERT_TRUE(monoClip.Ok()) << monoClip.error;
    EXPECT_EQ(monoClip.clip->Channels(), 1);
    EXPECT_EQ(monoClip.clip->SampleRate(), 22050);
    ASSERT_EQ(monoClip.clip->FrameCount(), mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // Storing as 16 bits rounds each sample, so a difference of one step, 1/32767, is allowed.
        EXPECT_NEAR(monoClip.clip->Samples()[i], mono[i], 1.0 / 32767) << i;
    }

    const std::vector<float> stereo{0.5f, -0.25f, 0.1f, 0.2f};
    const auto stereoClip = AudioClip::Load(WriteWav("stereo.wav", stereo, 2, 48000), 48000);
    ASSERT_TRUE(stereoClip.Ok()) << stereoClip.error;
    EXPECT_EQ(stereoClip.clip->Channels(), 2);
    // Four values in two channels are two frames. Samples are interleaved, so index 1 is the
    // second channel of the first frame.
    ASSERT_EQ(stereoClip.clip->FrameCount(), 2u);
    EXPECT_NEAR(stereoClip.clip->Samples()[1], -0.25f, 1.0 / 32767);
}

TEST_F(AudioClipTest, ResamplesUpToTheOutputRateFaithfully) {
    // 441 whole periods in one second: a loop, whose seam must stay smooth.
    const auto clip =
        AudioClip::Load(WriteWav("tone.wav", Sine(441, 22050, 22050, 0.5f), 1, 22050), 48000);
    ASSERT_TRUE(clip.Ok()) << clip.error;
    EXPECT_EQ(clip.clip->SampleRate(), 48000);
    // Length in seconds is kept: 22050 frames at 22050 Hz become 48000 frames at 48000 Hz.
    ASSERT_EQ(clip.clip->FrameCount(), 48000u);

    const auto expected = Sine(441, 48000, 48000, 0.5f);
    const auto samples = clip.clip->Samples();
    float error = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        error = std::max(error, std::abs(samples[i] - expected[i]));
    EXPECT_LT(error, 0.001f) << "also at both ends, where the loop's seam lies";
}

// A page spreads a decode over frames: in stretches of any size, resampling
// included, it gives exactly the samples of a decode in one go.
TEST_F(AudioClipTest, DecodingInStepsGivesTheSameSamples) {
    const std::string path = WriteWav("steps.wav", Sine(441, 22050, 22050, 0.5f), 1, 22050);
    const auto whole = AudioClip::Load(path, 48000);
    ASSERT_TRUE(whole.Ok()) << whole.error;
    // The sizes cover a single frame at a time, a size that does not divide the 48000 output
    // frames, and one larger than the whole clip, which may finish in one call.
    for (const std::size_t step : {1u, 777u, 100000u}) {
        ClipDecoder decoder(path, 48000);
        // Starts at 1 because the call that returns true ends the loop without being counted in
        // its body. For a step of 777 at least 48000 / 777 = 61 calls are expected, which shows
        // that Step really stops early.
        int steps = 1;
        while (!decoder.Step(step)) ++steps;
        const auto stepped = decoder.TakeResult();
        ASSERT_TRUE(stepped.Ok()) << stepped.error;
        EXPECT_GE(steps, static_cast<int>(whole.clip->FrameCount() / step)) << step;
        ASSERT_EQ(stepped.clip->FrameCount(), whole.clip->FrameCount()) << step;
        // Compared exactly, with no tolerance: where a step ends must not affect even the last bit
        // of a sample.
        EXPECT_TRUE(std::equal(stepped.clip->Samples().begin(), stepped.clip->Samples().end(),
                               whole.clip->Samples().begin()))
            << step;
    }
}

TEST_F(AudioClipTest, OneShotThatStartsLoudDoesNotRingAtItsEnd) {
    std::vector<float> hit(2000, 0.0f);
    std::fill(hit.begin(), hit.begin() + 100, 0.8f);
    const auto clip = AudioClip::Load(WriteWav("hit.wav", hit, 1, 22050), 48000);
    ASSERT_TRUE(clip.Ok()) << clip.error;
    // The file is loud only in its first 100 frames and silent after. If resampling near the end
    // reached round to the start, as suits a loop, part of the 0.8 would leak into the last
    // samples.
    const auto samples = clip.clip->Samples();
    EXPECT_NEAR(samples.front(), 0.8f, 0.01f);
    EXPECT_LT(std::abs(samples.back()), 1e-4f);
    EXPECT_LT(std::abs(samples[samples.size() - 5]), 1e-4f);
}

TEST_F(AudioClipTest, ResamplingDownRemovesWhatTheLowerRateCannotHold) {
    // 15 kHz cannot exist at 22050 Hz; left in, it would fold down to 7 kHz.
    const auto clip =
        AudioClip::Load(WriteWav("high.wav", Sine(15000, 48000, 4800, 0.5f), 1, 48000), 22050);
    ASSERT_TRUE(clip.Ok()) << clip.error;
    const auto samples = clip.clip->Samples();
    // 100 frames are left out at each end, where the tone starts and stops abruptly and is no
    // longer a pure 15 kHz.
    EXPECT_LT(Peak(samples.subspan(100, samples.size() - 200)), 0.02f);

    // The counterpart: 1 kHz is far below 11025 Hz, half the output rate, so the same conversion
    // must leave its level alone.
    const auto low =
        AudioClip::Load(WriteWav("low.wav", Sine(1000, 48000, 4800, 0.5f), 1, 48000), 22050);
    ASSERT_TRUE(low.Ok()) << low.error;
    EXPECT_NEAR(Peak(low.clip->Samples()), 0.5f, 0.01f);
}

TEST_F(AudioClipTest, BadFilesAreReportedWithTheirName) {
    WriteBytes("text.wav", "this is not a sound file at all, just some words");
    WriteBytes("empty.wav", "");
    const std::string valid = WriteWav("valid.wav", Sine(440, 22050, 2000, 0.5f), 1, 22050);
    std::ifstream in(valid, std::ios::binary);
    // Twenty bytes are too few for a complete WAV header, so this file begins properly and then
    // breaks off.
    std::string header(20, '\0');
    in.read(header.data(), 20);
    WriteBytes("truncated.wav", header);

    for (const std::string name : {"missing.wav", "text.wav", "empty.wav", "truncated.wav"}) {
        const auto result = AudioClip::Load(Path(name), 48000);
        EXPECT_FALSE(result.Ok()) << name;
        EXPECT_NE(result.error.find(Path(name)), std::string::npos) << result.error;
        // A message made of the path and a separator would not pass; there must be text beyond
        // them.
        EXPECT_GT(result.error.size(), Path(name).size() + 2)
            << "says what is wrong: " << result.error;
    }
}

TEST_F(AudioClipTest, WritingToAFolderThatDoesNotExistFails) {
    // The writer has to report the missing folder and not create it.
    const std::string path = Path("no/such/folder/out.wav");
    const auto written = WriteWav16(path, std::vector<float>{0.0f}, 1, 22050);
    EXPECT_FALSE(written.Ok());
    EXPECT_NE(written.error.find(path), std::string::npos);
}

}  // namespace
}  // namespace audio
