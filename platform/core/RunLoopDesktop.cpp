/*
 * Blocks the caller, running frames until Tick returns false.
 */
#include "platform/core/Engine.h"

namespace core {

int Engine::Run() {
    while (Tick()) {
    }
    return exitCode();
}

}  // namespace core
