// The effects: every operation plays its own clip of allClips at the sound
// setting's volume, Win and Lost mute the music, one instance lives on.
#include <gtest/gtest.h>

#include <functional>

#include "tests/audio/AudioScenes.h"

using audio_tests::AudioGame;
using audio_tests::ClipPath;
using SOUND = AudioManager::SOUND;

namespace {

// Each test gets a started game with one scene that holds the effects object and the music at
// level 1. The tests reach the components through the static AudioManager::me and
// BackGroundMusic::me, and read what was played from the audio system's list of one-shots.
class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        game.WriteScene("Level", {audio_tests::EffectsNode(), audio_tests::MusicNode(1)});
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.LoadScene("Level"));
        game.Frames(1);
        // The tests dereference me without a check. A fatal failure in SetUp makes gtest skip the
        // test body, so a missing manager ends here and not in a null access.
        ASSERT_TRUE(AudioManager::me);
    }
    AudioGame game;
};

// std::function takes both a pointer to a member without arguments and a lambda, so operations
// that need a strength fit in the same table. The name is used only in failure messages.
struct Effect {
    const char* name;
    std::function<void(AudioManager&)> play;
    SOUND sound;
};

}  // namespace

TEST_F(Effects, EveryOperationPlaysItsOwnClipAtTheSoundSetting) {
    SoundSettings::Value = 0.8f;
    // Wood, StoneHit and BodyImpect take a strength that scales the volume. Strength 1 leaves 1 ×
    // 0.8 = 0.8, so one volume check fits the whole table. The clip follows the enumerator and not
    // the operation's name: StoneHit must play sounds/WoodHit.
    const Effect effects[] = {
        {"Tap", &AudioManager::Tap, SOUND::tap},
        {"Coin", &AudioManager::Coin, SOUND::coin},
        {"Key", &AudioManager::Key, SOUND::key},
        {"Arrow", &AudioManager::Arrow, SOUND::arrow},
        {"Rock", &AudioManager::Rock, SOUND::rock},
        {"Wood", [](AudioManager& a) { a.Wood(1); }, SOUND::wood},
        {"BreakWood", &AudioManager::BreakWood, SOUND::woodBreak},
        {"BreakGlass", &AudioManager::BreakGlass, SOUND::glassBreak},
        {"BodyShot", &AudioManager::BodyShot, SOUND::bodyShot},
        {"Lost", &AudioManager::Lost, SOUND::lose},
        {"Win", &AudioManager::Win, SOUND::win},
        {"Blast", &AudioManager::Blast, SOUND::blast},
        {"Drop", &AudioManager::Drop, SOUND::drop},
        {"Open", &AudioManager::Open, SOUND::open},
        {"Bite", &AudioManager::Bite, SOUND::bite},
        {"Cracker", &AudioManager::Cracker, SOUND::Cracker},
        {"HeadShot", &AudioManager::HeadShot, SOUND::HeadShot},
        {"Stand", &AudioManager::Stand, SOUND::stand},
        {"Scope", &AudioManager::Scope, SOUND::scope},
        {"Metal", &AudioManager::Metal, SOUND::Metal},
        {"StoneHit", [](AudioManager& a) { a.StoneHit(1); }, SOUND::WoodHit},
        {"BodyImpect", [](AudioManager& a) { a.BodyImpect(1); }, SOUND::Body},
    };
    for (const Effect& effect : effects) {
        effect.play(*AudioManager::me);
        EXPECT_EQ(AudioGame::LastShot().clip, ClipPath(effect.sound)) << effect.name;
        EXPECT_FLOAT_EQ(AudioGame::LastShot().volume, 0.8f) << effect.name;
    }
    // LastShot sees only the newest clip. The total also catches an operation that plays an extra
    // clip before its own.
    EXPECT_EQ(AudioGame::Sound().recentOneShots().size(), std::size(effects))
        << "one shot per effect";
}

TEST_F(Effects, ImpactsScaleTheSoundSettingAndZeroIsSilent) {
    SoundSettings::Value = 0.5f;
    // The volume is setting × strength: 0.5 × 0.2 = 0.1 here and for Wood, 0.5 × 0.6 = 0.3 for
    // StoneHit.
    AudioManager::me->BodyImpect(0.2f);
    EXPECT_FLOAT_EQ(AudioGame::LastShot().volume, 0.1f);
    AudioManager::me->Wood(0.2f);
    EXPECT_FLOAT_EQ(AudioGame::LastShot().volume, 0.1f);
    AudioManager::me->StoneHit(0.6f);
    EXPECT_FLOAT_EQ(AudioGame::LastShot().volume, 0.3f);

    SoundSettings::Value = 0;
    AudioManager::me->Coin();
    EXPECT_EQ(AudioGame::LastShot().clip, "sounds/coin") << "it still plays, silently";
    EXPECT_FLOAT_EQ(AudioGame::LastShot().volume, 0);
}

TEST_F(Effects, OneShotsOverlapOnTheSharedSource) {
    AudioManager::me->Blast();
    AudioManager::me->BreakGlass();
    AudioManager::me->Blast();
    const auto& shots = AudioGame::Sound().recentOneShots();
    ASSERT_EQ(shots.size(), 3u);
    // No frame runs between the three calls, so the first and last shot carry the same frame
    // number only if each starts at once.
    EXPECT_EQ(shots[0].frame, shots[2].frame) << "nothing is queued behind another";
}

TEST_F(Effects, BiteRunsAsADelayedCallByName) {
    AudioManager::me->Invoke("Bite", 0.5f);
    // The call is due at 0.5 s. The checks at 0.4 s and 0.6 s bracket it, so neither depends on
    // the exact frame it lands in.
    game.RunFor(0.4f);
    EXPECT_TRUE(AudioGame::Sound().recentOneShots().empty());
    game.RunFor(0.2f);
    ASSERT_FALSE(AudioGame::Sound().recentOneShots().empty());
    EXPECT_EQ(AudioGame::LastShot().clip, "sounds/bite");
}

TEST_F(Effects, TheDisplayStaysOnWhileTheGameRuns) {
    EXPECT_EQ(core::Screen::sleepTimeout, -1);
}

TEST_F(Effects, ASecondCopyInAReloadedSceneRemovesItselfAndTheFirstPlaysOn) {
    // Plain pointers taken before the reload let the later checks compare identity: me must still
    // be the same object, not an equal new one.
    AudioManager* first = AudioManager::me.Get();
    BackGroundMusic* music = BackGroundMusic::me.Get();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(game.LoadScene("Level"));
    // No frame has run since the load, so a copy that is still waiting to be removed is caught
    // here and must already be at volume 0. When no copy is left, the loop checks nothing.
    for (auto* copy : core::GameObject::FindObjectsOfType<BackGroundMusic>()) {
        if (copy == music) continue;
        EXPECT_FLOAT_EQ(copy->asc->volume(), 0) << "the copy never doubles the music";
    }
    // The copies get two frames to disappear before the objects are counted.
    game.Frames(2);
    EXPECT_EQ(AudioManager::me.Get(), first);
    EXPECT_EQ(BackGroundMusic::me.Get(), music);
    EXPECT_EQ(core::GameObject::FindObjectsOfType<AudioManager>().size(), 1u);
    EXPECT_EQ(core::GameObject::FindObjectsOfType<BackGroundMusic>().size(), 1u);
    EXPECT_TRUE(music->asc->isPlaying());
    AudioManager::me->Coin();
    EXPECT_EQ(AudioGame::LastShot().clip, "sounds/coin");
}

TEST(EffectsContent, TooFewClipsIsAContentErrorAndTheMissingEffectsStaySilent) {
    AudioGame game;
    core::Json node = audio_tests::EffectsNode();
    // Index 1 is the AudioManager, because EffectsNode lists the AudioSource first. Two clips
    // cover only tap (0) and coin (1), while Body is at index 21.
    node["components"][1]["allClips"] = {"sounds/tap", "sounds/coin"};
    game.WriteScene("Short", {node});
    ASSERT_TRUE(game.Start());
    // Capture starts after the game has started, so the message must come from loading the scene.
    // The load itself still succeeds.
    core::Log::StartCapture();
    ASSERT_TRUE(game.LoadScene("Short"));
    std::string log = core::Log::StopCapture();
    EXPECT_NE(log.find("allClips"), std::string::npos) << log;
    AudioManager::me->Coin();
    AudioManager::me->BodyImpect(1);
    // Only Coin is recorded. An effect without a clip adds no shot at all, unlike a volume of 0,
    // which still adds one.
    ASSERT_EQ(AudioGame::Sound().recentOneShots().size(), 1u);
    EXPECT_EQ(AudioGame::LastShot().clip, "sounds/coin");
}
