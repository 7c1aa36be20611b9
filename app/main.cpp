// The game executable: in a window by default, or headless for tests and tools.
#include <cstdio>

#include "app/CommandLine.h"
#include "platform/core/Core.h"

int main(int argc, char** argv) {
    CommandLine commandLine;
    std::string error;
    if (!ParseCommandLine(argc, argv, commandLine, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), CommandLineUsage().c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(CommandLineUsage().c_str(), stdout);
        return 0;
    }
    core::Engine engine(commandLine.engine);
    if (!engine.Start()) return 1;
    return engine.Run();
}
