// The engine-facing sound: the audio system of a headless run and the audio
// source component, through the real loop.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "tests/platform/audio/SoundGame.h"

using audio_tests::SoundGame;

namespace {

core::Json SourceNode(const std::string& name, core::Json source) {
    source["type"] = "AudioSource";
    return {{"name", name}, {"components", {source}}};
}

}  // namespace

TEST(AudioSystem, HeadlessRunsPlaySilentlyWithoutWaiting) {
    SoundGame game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(SoundGame::Sound().device().DriverName(), audio::AudioDevice::kSilentDriver);
    ASSERT_NE(SoundGame::Sound().Clip("sounds/coin"), nullptr);
    EXPECT_EQ(SoundGame::Sound().Clip("sounds/coin"), SoundGame::Sound().Clip("sounds/coin"))
        << "decoded once";
}

// Preloads queue for one decoding thread: a sound asked for while it still
// waits is decoded at once, one asked for later is the worker's, and a run
// that ends with sounds still queued ends without decoding them.
TEST(AudioSystem, PreloadedSoundsMatchAFreshDecodeWhenAskedForAtAnyMoment) {
    const std::vector<std::string> sounds{"sounds/music", "sounds/blast", "sounds/lose",
                                          "sounds/coin"};
    {
        SoundGame game;
        ASSERT_TRUE(game.Start());
        audio::AudioSystem& system = SoundGame::Sound();
        for (const std::string& s : sounds) system.Preload(s);
        // Behind the music in the queue: not yet decoded when asked for.
        const auto coin = system.Clip("sounds/coin");
        for (const std::string& s : sounds) {
            const auto fresh =
                audio::AudioClip::Load(audio::SoundFile(s).string(), system.device().SampleRate());
            ASSERT_TRUE(fresh.Ok()) << fresh.error;
            const auto clip = system.Clip(s);
            ASSERT_NE(clip, nullptr) << s;
            EXPECT_EQ(clip->FrameCount(), fresh.clip->FrameCount()) << s;
            EXPECT_TRUE(std::equal(clip->Samples().begin(), clip->Samples().end(),
                                   fresh.clip->Samples().begin()))
                << s;
        }
        EXPECT_EQ(system.Clip("sounds/coin"), coin) << "decoded once";
    }
    SoundGame game;
    ASSERT_TRUE(game.Start());
    for (const std::string& s : sounds) SoundGame::Sound().Preload(s);
}  // ends with sounds still queued: neither waits for them nor crashes

TEST(AudioSystem, AMissingSoundIsLoggedOnceAndStaysQuiet) {
    SoundGame game;
    ASSERT_TRUE(game.Start());
    core::Log::StartCapture();
    SoundGame::Sound().PlayOneShot("sounds/none", 1);
    SoundGame::Sound().PlayOneShot("sounds/none", 1);
    std::string log = core::Log::StopCapture();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("sounds/none"), std::string::npos);
    EXPECT_TRUE(SoundGame::Sound().recentOneShots().empty());
}

TEST(AudioSource, AMissingSoundInASceneIsALoadErrorNamingTheField) {
    SoundGame game;
    game.WriteScene("Bad", {SourceNode("Hum", {{"clip", "sounds/nothing"}})});
    ASSERT_TRUE(game.Start());
    core::Log::StartCapture();
    EXPECT_FALSE(game.LoadScene("Bad"));
    std::string log = core::Log::StopCapture();
    EXPECT_NE(log.find("Hum"), std::string::npos) << log;
    EXPECT_NE(log.find("clip"), std::string::npos) << log;
    EXPECT_NE(log.find("sounds/nothing"), std::string::npos) << log;
}

TEST(AudioSource, LoopsFromActivationAndStopsWhenDeactivated) {
    SoundGame game;
    game.WriteScene("Hum",
                    {SourceNode("Hum", {{"clip", "sounds/music"}, {"loop", true}, {"volume", 0.5}}),
                     SourceNode("Quiet", {{"clip", "sounds/music"}, {"playOnAwake", false}})});
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.LoadScene("Hum"));
    auto* hum = core::GameObject::Find("Hum")->GetComponent<audio::AudioSource>();
    auto* quiet = core::GameObject::Find("Quiet")->GetComponent<audio::AudioSource>();
    game.Frames(3);
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_FLOAT_EQ(hum->volume(), 0.5f);
    EXPECT_FALSE(quiet->isPlaying());

    hum->gameObject().SetActive(false);
    EXPECT_FALSE(hum->isPlaying());
    hum->gameObject().SetActive(true);
    EXPECT_TRUE(hum->isPlaying());
}

TEST(AudioSource, OneShotsPlayAtTheSourceVolumeTimesTheScale) {
    SoundGame game;
    game.WriteScene("Shots", {SourceNode("Shots", {{"volume", 0.5}})});
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.LoadScene("Shots"));
    auto* source = core::GameObject::Find("Shots")->GetComponent<audio::AudioSource>();
    source->PlayOneShot({"sounds/coin"}, 0.4f);
    source->PlayOneShot({"sounds/key"});
    source->SetVolume(3);
    source->PlayOneShot({"sounds/tap"});
    const auto& shots = SoundGame::Sound().recentOneShots();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].clip, "sounds/coin");
    EXPECT_FLOAT_EQ(shots[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(shots[2].volume, 1.0f) << "volumes are clamped to 1";
}

// The page's way: sounds decode in slices at the end of each frame. The music
// a scene starts with is still decoding after the first frame; the source
// counts as playing and starts it once the last slice is in, with the same
// samples a decode of the whole file gives. An effect queued behind it is
// ready first, and one asked for meanwhile comes at once.
TEST(AudioSource, MusicDecodingInFrameSlicesHoldsUpNoFrameAndStartsWhenReady) {
    SoundGame game;
    game.WriteScene("Music", {SourceNode("Music", {{"clip", "sounds/music"}, {"loop", true}})});
    ASSERT_TRUE(game.Start());
    audio::AudioSystem& system = SoundGame::Sound();
    system.DecodeInFrameSlices();
    ASSERT_TRUE(game.LoadScene("Music"));
    system.Preload("sounds/tap");
    auto* music = core::GameObject::Find("Music")->GetComponent<audio::AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    game.Frames(1);
    EXPECT_FALSE(system.Decoded("sounds/music")) << "the first frame came without the music";
    EXPECT_TRUE(system.LoadingInFrames()) << "the frames still decode";
    game.Frames(1);
    EXPECT_TRUE(system.Decoded("sounds/tap")) << "the short one goes first";

    system.PlayOneShot("sounds/coin", 1);
    ASSERT_EQ(system.recentOneShots().size(), 1u);

    const auto fresh = audio::AudioClip::Load(audio::SoundFile("sounds/music").string(),
                                              system.device().SampleRate());
    ASSERT_TRUE(fresh.Ok()) << fresh.error;
    const auto slices = static_cast<int>((fresh.clip->FrameCount() + system.kFramesPerSlice - 1) /
                                         system.kFramesPerSlice);
    game.Frames(slices - 2);
    EXPECT_FALSE(system.Decoded("sounds/music")) << "a slice at a time";
    game.Frames(1);
    ASSERT_TRUE(system.Decoded("sounds/music"));
    EXPECT_FALSE(system.LoadingInFrames());
    EXPECT_TRUE(music->isPlaying());
    const auto clip = system.Clip("sounds/music");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->FrameCount(), fresh.clip->FrameCount());
    EXPECT_TRUE(
        std::equal(clip->Samples().begin(), clip->Samples().end(), fresh.clip->Samples().begin()));
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
}
