#include "gameplay/WinReplay.h"

#include <algorithm>

#include "gameplay/GamePlayManager.h"
#include "gameplay/ReplaySettings.h"
#include "platform/replay/Recorder.h"

ARCHERY_CLASS(WinReplay);

void WinReplay::Reflect(core::ClassBuilder<WinReplay>& c) {
    c.Field("view", &WinReplay::view)
        .Field("fieldOfView", &WinReplay::fieldOfView)
        .Field("badge", &WinReplay::badge)
        .Method("Skip", &WinReplay::Skip);
}

void WinReplay::Awake() {
    me = this;
    if (badge) badge->SetActive(false);
}

void WinReplay::Start() {
    // The anchor is drawn by nothing, so the recorder is asked to keep its pose.
    if (view)
        if (replay::Recorder* recorder = replay::Recorder::Current()) recorder->Follow(*view);
}

bool WinReplay::Due() const {
    const replay::Recorder* recorder = replay::Recorder::Current();
    return ReplaySettings::On() && recorder && recorder->markTime() >= 0;
}

bool WinReplay::Begin() {
    replay::Recorder* recorder = replay::Recorder::Current();
    if (playing_ || !Due() || recorder->empty()) return false;
    const float newest = recorder->newestTime();
    // From the final arrow's release, when that is still held.
    float from = std::max(recorder->markTime(), recorder->oldestTime());
    const float span = newest - from;
    if (span < kShortest) return false;
    speed_ = std::clamp(span / kLongest, kSlowest, kQuickest);
    // A long aftermath shows its end: the fall that won.
    from = std::max(from, newest - kLongest * speed_);
    replay::PlaybackView look;
    if (view) look = {view, fieldOfView};
    if (!recorder->Play(from, speed_, look)) return false;
    playing_ = true;
    if (badge) badge->SetActive(true);
    return true;
}

void WinReplay::Update() {
    if (!playing_) return;
    replay::Recorder* recorder = replay::Recorder::Current();
    if (!recorder || !recorder->playing() || recorder->finished()) {
        End();
        return;
    }
    // Held where it is while the game is paused.
    recorder->SetSpeed(GamePlayManager::isPaused ? 0 : speed_);
}

void WinReplay::Skip() {
    if (playing_) End();
}

void WinReplay::End() {
    playing_ = false;
    if (replay::Recorder* recorder = replay::Recorder::Current()) recorder->Stop();
    if (badge) badge->SetActive(false);
    if (GamePlayManager::me) GamePlayManager::me->ReplayEnded();
}

void WinReplay::OnDestroy() {
    // Leaving the scene mid-replay: the recorder forgets it with the scene.
    playing_ = false;
}
