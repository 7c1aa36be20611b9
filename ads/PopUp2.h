#pragma once
// The pop-ups of a video flow: a loading indicator, a failure dialog and a
// closed-early dialog. While one is up (state above 0) the back key belongs
// to it, and the home screen leaves the key alone. One instance persists
// across scene loads.
#include "platform/core/Core.h"

class PopUp2 : public core::Component {
public:
    static inline core::Ref<PopUp2> me;
    // 0 idle, 2 waiting for a video, 3 closed-early dialog, 4 failure dialog.
    static inline int state = 0;

    void loading_video();
    void videoStarted();
    void videofailed();
    void videoClosed();
    void CancelVideo();
    void CloseFailed();
    void CloseCancelded();

    core::Ref<core::GameObject> loadingVideo;
    core::Ref<core::GameObject> videoFailedDialog;
    core::Ref<core::GameObject> videoClosedDialog;

    static void Reflect(core::ClassBuilder<PopUp2>& c);

    void Start() override;
    void LateUpdate() override;

private:
    static constexpr int kIdle = 0, kWaiting = 2, kClosedDialog = 3, kFailedDialog = 4;
    void HideLoading();

    float timer = 0;  // unscaled seconds before the loading indicator shows; 0 when idle
    static const bool runStaticsReset_;
};
