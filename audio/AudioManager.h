#pragma once
// The game's short sound effects, one operation each, reached through `me`.
// Every effect is a one-shot of its own clip on one shared source, at the
// sound setting's volume. One instance persists across scene loads; later
// copies remove themselves.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

class AudioManager : public core::Component {
public:
    static inline core::Ref<AudioManager> me;

    // Positions in allClips. Scoped: three names are also effects.
    enum class SOUND : int32_t {
        tap = 0,
        coin = 1,
        key = 2,
        arrow = 3,
        rock = 4,
        wood = 5,
        woodBreak = 6,
        glassBreak = 7,
        bodyShot = 8,
        lose = 9,
        win = 10,
        blast = 11,
        drop = 12,
        open = 13,
        bite = 14,
        Cracker = 15,
        HeadShot = 16,
        stand = 17,
        scope = 18,
        Metal = 19,
        WoodHit = 20,
        Body = 21,
    };
    static constexpr size_t kClipCount = 22;

    // ---- designer-set ----
    std::vector<audio::AudioClipRef> allClips;  // in the order of SOUND
    core::Ref<audio::AudioSource> audioSource;  // every effect plays through it

    // ---- effects ----
    void Tap();
    void Coin();
    void Key();
    void Arrow();
    void Rock();
    void Wood(float amount);  // amount: 0.2 to 1, from the strength of the impact
    void BreakWood();
    void BreakGlass();
    void BodyShot();
    void Lost();  // also mutes the music
    void Win();   // also mutes the music
    void Blast();
    void Drop();
    void Open();
    void Bite();  // also called by name, delayed
    void Cracker();
    void HeadShot();
    void Stand();
    void Scope();
    void Metal();
    void StoneHit(float amount);
    void BodyImpect(float amount);

    static void Reflect(core::ClassBuilder<AudioManager>& c);

    void Awake() override;

private:
    // While the last-arrow countdown runs, breaking and impact sounds restart
    // it: the level is not lost while things are still falling.
    static void KeepLastArrowWaiting();
    void PlayClip(SOUND sound, float amount = 1);
};
