#pragma once
// The looping music, reached through `me`. It only ever changes the volume of
// its source: muted for pause, win and loss, back at the music setting on
// resume, on every scene load and when the setting changes while it plays.
// One instance persists across scene loads; later copies remove themselves.
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

class BackGroundMusic : public core::Component {
public:
    static inline core::Ref<BackGroundMusic> me;

    // ---- designer-set ----
    core::Ref<audio::AudioSource> asc;  // loops and plays by itself when its scene loads
    float volume = 1;                   // the music's own level, times the music setting

    void Play();  // unmute, at the music setting × volume
    void Stop();  // mute; the music goes on silently
    bool paused() const { return _paused; }

    static void Reflect(core::ClassBuilder<BackGroundMusic>& c);

    void Awake() override;
    void Start() override;

private:
    void CheckPlay();  // the music setting changed
    // After every scene load: the music is heard again, also after a win or a loss.
    void Reset();
    void SetSourceVolume(float level);

    bool _paused = false;
    core::Subscription settingChanged_;
    core::Subscription sceneLoaded_;
};
