/*
 * Moves one shared state between idle, waiting and the two dialogs. Waiting only arms a countdown;
 * LateUpdate shows the indicator when it runs out, and each outcome of the video disarms it first.
 * The back key leaves a state through the same methods the controls can call by name.
 */
#include "ads/PopUp2.h"

#include "ads/AdManager.h"

namespace {
// A video that starts quickly never flashes the indicator.
constexpr float kLoadingDelay = 0.1f;
}  // namespace

// The state is static and outlives the component, so a new run must set it back to idle.
const bool PopUp2::runStaticsReset_ = core::OnRunStart([] { state = kIdle; });

void PopUp2::Reflect(core::ClassBuilder<PopUp2>& c) {
    c.Field("loadingVideo", &PopUp2::loadingVideo)
        .Field("videoFailedDialog", &PopUp2::videoFailedDialog)
        .Field("videoClosedDialog", &PopUp2::videoClosedDialog)
        .Method("loading_video", &PopUp2::loading_video)
        .Method("videoStarted", &PopUp2::videoStarted)
        .Method("videofailed", &PopUp2::videofailed)
        .Method("videoClosed", &PopUp2::videoClosed)
        .Method("CancelVideo", &PopUp2::CancelVideo)
        .Method("CloseFailed", &PopUp2::CloseFailed)
        .Method("CloseCancelded", &PopUp2::CloseCancelded);
}

void PopUp2::Start() {
    core::KeepFirstInstance(me, *this);
}

void PopUp2::loading_video() {
    timer = kLoadingDelay;
    state = kWaiting;
}

void PopUp2::HideLoading() {
    // Disarms the countdown too; otherwise LateUpdate could still show the indicator after the
    // video had started.
    timer = 0;
    core::SetActive(loadingVideo, false);
}

void PopUp2::videoStarted() {
    HideLoading();
    state = kIdle;
}

void PopUp2::videofailed() {
    HideLoading();
    state = kFailedDialog;
    core::SetActive(videoFailedDialog, true);
}

void PopUp2::videoClosed() {
    HideLoading();
    state = kClosedDialog;
    core::SetActive(videoClosedDialog, true);
}

void PopUp2::CancelVideo() {
    if (auto* ads = core::GameObject::FindObjectOfType<AdManager>()) ads->Cancel();
    HideLoading();
    state = kIdle;
}

void PopUp2::CloseFailed() {
    state = kIdle;
    core::SetActive(videoFailedDialog, false);
}

void PopUp2::CloseCancelded() {
    state = kIdle;
    core::SetActive(videoClosedDialog, false);
}

void PopUp2::LateUpdate() {
    // Handled before the countdown, so a cancelled wait cannot show the indicator in the same
    // frame.
    if (core::Input::GetKeyDown(core::KeyCode::Escape)) {
        if (state == kFailedDialog) {
            CloseFailed();
        } else if (state == kClosedDialog) {
            CloseCancelded();
        } else if (state == kWaiting) {
            CancelVideo();
        }
    }
    if (timer > 0) {
        timer -= core::Time::unscaledDeltaTime;
        // Runs once per wait: with frames of 0.06 s the timer goes 0.1, 0.04, -0.02, and the outer
        // test then fails.
        if (timer <= 0) core::SetActive(loadingVideo, true);
    }
}

ARCHERY_CLASS(PopUp2);
