#include "audio/BackGroundMusic.h"

#include "audio/MusicSettings.h"

ARCHERY_CLASS(BackGroundMusic);

void BackGroundMusic::Reflect(core::ClassBuilder<BackGroundMusic>& c) {
    c.Field("asc", &BackGroundMusic::asc)
        .Field("volume", &BackGroundMusic::volume)
        .Method("Play", &BackGroundMusic::Play)
        .Method("Stop", &BackGroundMusic::Stop);
}

void BackGroundMusic::Awake() {
    // A copy in a reloaded scene stays silent until it removes itself at its
    // first frame, so the music that plays on is not doubled for a moment.
    if (me && me.Get() != this) SetSourceVolume(0);
}

void BackGroundMusic::Start() {
    if (core::KeepFirstInstance(me, *this)) {
        settingChanged_ = MusicSettings::onChange.Subscribe([this] { CheckPlay(); });
        Play();
        sceneLoaded_ = core::SceneManager::sceneLoaded.Subscribe([this] { Reset(); });
    }
}

void BackGroundMusic::Play() {
    _paused = false;
    SetSourceVolume(MusicSettings::Value * volume);
}

void BackGroundMusic::Stop() {
    _paused = true;
    SetSourceVolume(0);
}

void BackGroundMusic::CheckPlay() {
    SetSourceVolume(_paused ? 0 : MusicSettings::Value * volume);
}

void BackGroundMusic::Reset() {
    Play();
}

void BackGroundMusic::SetSourceVolume(float level) {
    if (asc) asc->SetVolume(level);
}
