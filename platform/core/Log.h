#pragma once
// Levelled logging to stderr. Content errors and I/O failures go through here.
#include <sstream>
#include <string>
#include <string_view>

namespace core {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

class Log {
public:
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Accepts "debug", "info", "warning", "error", "none"; false when unknown.
    static bool SetLevel(std::string_view name);
    static void Write(LogLevel level, std::string_view message);

    // Tests read back what was logged; the capture holds every line at or above the level.
    static void StartCapture();
    static std::string StopCapture();
};

template <class... Args>
std::string Concat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

template <class... Args>
void LogDebug(const Args&... args) {
    if (Log::Level() <= LogLevel::Debug) Log::Write(LogLevel::Debug, Concat(args...));
}
template <class... Args>
void LogInfo(const Args&... args) {
    if (Log::Level() <= LogLevel::Info) Log::Write(LogLevel::Info, Concat(args...));
}
template <class... Args>
void LogWarning(const Args&... args) {
    Log::Write(LogLevel::Warning, Concat(args...));
}
template <class... Args>
void LogError(const Args&... args) {
    Log::Write(LogLevel::Error, Concat(args...));
}

}  // namespace core
