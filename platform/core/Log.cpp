/*
 * Writes prefixed lines to stderr when they reach the current level, and can also collect messages
 * in a string to be read back. The level and the capture are plain globals shared by all callers.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace core {
namespace {
LogLevel g_level = LogLevel::Info;
bool g_capturing = false;
std::string g_captured;
}  // namespace

void Log::SetLevel(LogLevel level) {
    g_level = level;
}
LogLevel Log::Level() {
    return g_level;
}

bool Log::SetLevel(std::string_view name) {
    static const std::pair<std::string_view, LogLevel> names[] = {{"debug", LogLevel::Debug},
                                                                  {"info", LogLevel::Info},
                                                                  {"warning", LogLevel::Warning},
                                                                  {"error", LogLevel::Error},
                                                                  {"none", LogLevel::None}};
    for (auto& [n, level] : names) {
        if (n == name) {
            g_level = level;
            return true;
        }
    }
    return false;
}

void Log::Write(LogLevel level, std::string_view message) {
    // Indexed by the numeric value of the level, so the order must follow the enum.
    static const char* prefixes[] = {"debug", "info", "warning", "error", ""};
    // Capture comes before the level test, so a warning is recorded even when the level is Error
    // and stderr stays silent.
    if (g_capturing) {
        g_captured.append(message);
        g_captured.push_back('\n');
    }
    if (level < g_level) return;
    // A string_view need not end in a null, so the precision limits how much is read.
    std::fprintf(stderr, "[%s] %.*s\n", prefixes[static_cast<int>(level)],
                 static_cast<int>(message.size()), message.data());
}

void Log::StartCapture() {
    g_capturing = true;
    g_captured.clear();
}

std::string Log::StopCapture() {
    g_capturing = false;
    return std::move(g_captured);
}

}  // namespace core
