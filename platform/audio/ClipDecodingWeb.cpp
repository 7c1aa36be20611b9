#include "platform/audio/ClipDecoding.h"

namespace audio {

// Without threads a worker never starts, and waiting on its decode waits forever.
bool DecodesOnWorkerThread() {
    return false;
}

}  // namespace audio
