/*
 * Tells callers that preloaded sounds decode on a worker thread here.
 */
#include "platform/audio/ClipDecoding.h"

namespace audio {

bool DecodesOnWorkerThread() {
    return true;
}

}  // namespace audio
