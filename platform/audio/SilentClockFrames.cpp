#include <emscripten.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace audio {
namespace {

AudioDevice* g_waitingForSpeakers = nullptr;

}  // namespace

// A page cannot start a thread: each frame mixes the time since the last.
void AudioDevice::StartSilentClock() {}
void AudioDevice::StopSilentClock() {
    if (g_waitingForSpeakers == this) g_waitingForSpeakers = nullptr;
}

bool AudioDevice::SpeakersOpenAtOnce() {
    return false;
}

// Right after the first frame's drawing is handed over: the page has nothing
// to do while the browser puts that picture on the screen.
void AudioDevice::EndFrame() {
    if (device_ != 0) return;
    MixSilenceDue(std::chrono::steady_clock::now());
    if (!speakersWanted_) return;
    speakersWanted_ = false;
    g_waitingForSpeakers = this;
    emscripten_async_call(
        [](void*) {
            if (g_waitingForSpeakers) g_waitingForSpeakers->OpenSpeakersLater();
        },
        nullptr, 0);
}

void AudioDevice::OpenSpeakersLater() {
    g_waitingForSpeakers = nullptr;
    if (!OpenSpeakers()) core::LogWarning("no sound output, playing silently: ", fallbackReason_);
}

}  // namespace audio
