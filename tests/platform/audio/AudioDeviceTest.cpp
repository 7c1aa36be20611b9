/*
 * Opens audio devices under different SDL drivers and checks that each keeps its mixer running, by
 * playing a short silent clip until it ends. The driver is chosen through an environment variable,
 * so a DriverSetting has to be constructed before the device. Being declared first, it is also
 * destroyed last, after the device has closed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace audio {
namespace {

// Sets SDL's audio driver for one test and puts the old setting back.
class DriverSetting {
public:
    explicit DriverSetting(const char* driver) {
        // Copied into a string before anything is changed, since setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        if (driver != nullptr) {
            setenv("SDL_AUDIODRIVER", driver, 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    ~DriverSetting() {
        // An empty string stands for a variable that was not set before, so it is removed again.
        if (old_.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        }
    }

private:
    std::string old_;
};

// Whether a short clip played through the device ends, i.e. whether the
// device's mixer keeps being run. Generous wait: only a stalled mixer fails.
bool ShortClipEnds(AudioDevice& device) {
    // A twentieth of a second, for example 2400 frames at 48000 Hz.
    const auto frames = static_cast<std::size_t>(device.SampleRate() / 20);
    AudioSourceHandle source = device.CreateSource();
    // The samples are zeros and the one-shot has volume 0, so nothing is heard on a machine with
    // real speakers.
    source.SetClip(std::make_shared<const AudioClip>(std::vector<float>(frames, 0.0f), 1,
                                                     device.SampleRate()));
    source.Play();
    device.PlayOneShot(source.Clip(), 0.0f);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Nothing here renders, so IsPlaying can only turn false through the device's own activity.
    // The deadline keeps a stalled mixer from hanging the test run.
    while (source.IsPlaying() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !source.IsPlaying();
}

TEST(AudioDeviceTest, SilentDeviceRunsTheMixerOnItsOwnClock) {
    AudioDevice device(AudioOutput::Silent);
    EXPECT_EQ(device.DriverName(), AudioDevice::kSilentDriver);
    // Silence that was asked for is not a fallback, so no reason is given.
    EXPECT_TRUE(device.FallbackReason().empty());
    EXPECT_EQ(device.SampleRate(), AudioDevice::kPreferredRate);
    EXPECT_TRUE(ShortClipEnds(device));
}

TEST(AudioDeviceTest, OpensSdlsDummyDriver) {
    const DriverSetting dummy("dummy");
    AudioDevice device;
    EXPECT_EQ(device.DriverName(), "dummy");
    EXPECT_TRUE(device.FallbackReason().empty()) << device.FallbackReason();
    EXPECT_TRUE(ShortClipEnds(device));
}

TEST(AudioDeviceTest, FallsBackToSilenceWhenNoOutputOpens) {
    const DriverSetting missing("no-such-driver");
    AudioDevice device;
    EXPECT_EQ(device.DriverName(), AudioDevice::kSilentDriver);
    EXPECT_NE(device.FallbackReason().find("SDL audio"), std::string::npos)
        << device.FallbackReason();
    EXPECT_TRUE(ShortClipEnds(device));
}

TEST(AudioDeviceTest, DefaultOutputOpensWhateverThisMachineHas) {
    // Null removes the variable and leaves the choice to SDL. The result depends on the machine
    // and may be the silent driver, so only general properties are checked.
    const DriverSetting systemDefault(nullptr);
    AudioDevice device;
    EXPECT_FALSE(device.DriverName().empty());
    EXPECT_GT(device.SampleRate(), 0);
    EXPECT_TRUE(ShortClipEnds(device));
}

TEST(AudioDeviceTest, DevicesComeAndGo) {
    // Scenes and tests open and close the output repeatedly; none may stick.
    const DriverSetting dummy("dummy");
    for (int i = 0; i < 3; ++i) {
        AudioDevice speakers;
        AudioDevice silent(AudioOutput::Silent);
        // The sound may still be playing when the device is destroyed at the end of the pass, so
        // closing must cope with that.
        speakers.PlayOneShot(std::make_shared<const AudioClip>(std::vector<float>(100, 0.0f), 1,
                                                               speakers.SampleRate()),
                             0.0f);
        EXPECT_EQ(speakers.DriverName(), "dummy");
    }
}

}  // namespace
}  // namespace audio
