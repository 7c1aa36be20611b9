/*
 * Plays each effect as a one-shot of the clip at its SOUND index, all through PlayClip, which sets
 * the volume on the one shared source. Several breaking and impact effects first restart the
 * last-arrow countdown held by GamePlayManager, and the two end-of-level sounds first mute the
 * music. A missing source or clip is reported once in Awake and then leaves the effect silent.
 */
#include "audio/AudioManager.h"

#include "audio/BackGroundMusic.h"
#include "audio/SoundSettings.h"
#include "gameplay/Gameplay.h"

namespace {
constexpr float kLastArrowWait = 3;  // seconds the countdown restarts at
}

ARCHERY_CLASS(AudioManager);

void AudioManager::Reflect(core::ClassBuilder<AudioManager>& c) {
    // The effects without arguments can be called by name: delayed calls,
    // buttons and animation events.
    c.Field("allClips", &AudioManager::allClips)
        .Field("audioSource", &AudioManager::audioSource)
        .Method("Tap", &AudioManager::Tap)
        .Method("Coin", &AudioManager::Coin)
        .Method("Key", &AudioManager::Key)
        .Method("Arrow", &AudioManager::Arrow)
        .Method("Rock", &AudioManager::Rock)
        .Method("BreakWood", &AudioManager::BreakWood)
        .Method("BreakGlass", &AudioManager::BreakGlass)
        .Method("BodyShot", &AudioManager::BodyShot)
        .Method("Lost", &AudioManager::Lost)
        .Method("Win", &AudioManager::Win)
        .Method("Blast", &AudioManager::Blast)
        .Method("Drop", &AudioManager::Drop)
        .Method("Open", &AudioManager::Open)
        .Method("Bite", &AudioManager::Bite)
        .Method("Cracker", &AudioManager::Cracker)
        .Method("HeadShot", &AudioManager::HeadShot)
        .Method("Stand", &AudioManager::Stand)
        .Method("Scope", &AudioManager::Scope)
        .Method("Metal", &AudioManager::Metal);
}

void AudioManager::Awake() {
    // Only the instance that is kept does the setup and the checks, so later copies do not repeat
    // the messages.
    if (core::KeepFirstInstance(me, *this)) {
        core::Screen::sleepTimeout = -1;  // the display stays on while the game runs
        if (allClips.size() < kClipCount)
            core::LogError(core::ObjectPath(&gameObject()), ": AudioManager.allClips holds ",
                           allClips.size(), " clips, ", kClipCount,
                           " expected; the missing effects stay silent");
        if (!audioSource)
            core::LogError(core::ObjectPath(&gameObject()),
                           ": AudioManager.audioSource is not set; effects stay silent");
    }
}

void AudioManager::KeepLastArrowWaiting() {
    // Restarts a running countdown but never starts one: 0.4 seconds left become 3 again, while 0
    // stays 0.
    if (GamePlayManager::me && GamePlayManager::me->timerOver > 0)
        GamePlayManager::me->timerOver = kLastArrowWait;
}

void AudioManager::PlayClip(SOUND sound, float amount) {
    // An allClips list shorter than SOUND is tolerated: with 20 clips, indices 20 and 21 are
    // skipped.
    if (!audioSource || static_cast<size_t>(sound) >= allClips.size()) return;
    // Set before each effect because the source is shared; otherwise a full-strength sound would
    // keep the level of a faint one before it. A setting of 0.5 and an amount of 0.2 give 0.1.
    audioSource->SetVolume(SoundSettings::Value * amount);
    audioSource->PlayOneShot(allClips[static_cast<size_t>(sound)]);
}

void AudioManager::Tap() {
    PlayClip(SOUND::tap);
}
void AudioManager::Coin() {
    PlayClip(SOUND::coin);
}
void AudioManager::Key() {
    PlayClip(SOUND::key);
}
void AudioManager::Arrow() {
    PlayClip(SOUND::arrow);
}
void AudioManager::Rock() {
    PlayClip(SOUND::rock);
}

void AudioManager::Wood(float amount) {
    KeepLastArrowWaiting();
    PlayClip(SOUND::wood, amount);
}

void AudioManager::BreakWood() {
    KeepLastArrowWaiting();
    PlayClip(SOUND::woodBreak);
}

void AudioManager::BreakGlass() {
    KeepLastArrowWaiting();
    PlayClip(SOUND::glassBreak);
}

void AudioManager::BodyShot() {
    KeepLastArrowWaiting();
    PlayClip(SOUND::bodyShot);
}

void AudioManager::Lost() {
    // The music stays muted, even if its volume setting changes, until its Play runs, which also
    // happens at the next scene load.
    if (BackGroundMusic::me) BackGroundMusic::me->Stop();
    PlayClip(SOUND::lose);
}

void AudioManager::Win() {
    if (BackGroundMusic::me) BackGroundMusic::me->Stop();
    PlayClip(SOUND::win);
}

void AudioManager::Blast() {
    KeepLastArrowWaiting();
    PlayClip(SOUND::blast);
}

void AudioManager::Drop() {
    PlayClip(SOUND::drop);
}
void AudioManager::Open() {
    PlayClip(SOUND::open);
}
void AudioManager::Bite() {
    PlayClip(SOUND::bite);
}
void AudioManager::Cracker() {
    PlayClip(SOUND::Cracker);
}
void AudioManager::HeadShot() {
    PlayClip(SOUND::HeadShot);
}
void AudioManager::Stand() {
    PlayClip(SOUND::stand);
}
void AudioManager::Scope() {
    PlayClip(SOUND::scope);
}

void AudioManager::Metal() {
    KeepLastArrowWaiting();
    PlayClip(SOUND::Metal);
}

void AudioManager::StoneHit(float amount) {
    KeepLastArrowWaiting();
    // Stone has no entry of its own in SOUND and uses the WoodHit clip.
    PlayClip(SOUND::WoodHit, amount);
}

// Unlike BodyShot, this leaves the last-arrow countdown alone.
void AudioManager::BodyImpect(float amount) {
    PlayClip(SOUND::Body, amount);
}
