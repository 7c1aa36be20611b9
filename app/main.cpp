// The game executable: in a window by default, or headless for tests and tools.
#include <cstdio>

#include "platform/core/Core.h"

int main(int argc, char** argv) {
    core::EngineOptions options;
    std::string error;
    if (!core::EngineOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), core::EngineOptions::Usage().c_str());
        return 2;
    }
    core::Engine engine(options);
    if (!engine.Start()) return 1;
    return engine.Run();
}
