#pragma once
// Plays a script of timed pointer and key events into the input, so tools and
// tests play the real game. The file is a JSON array of events:
//   {"frame": 10, "type": "down", "x": 270, "y": 480}
//   {"time": 1.5, "type": "move", "x": 300, "y": 480}
//   {"frame": 12, "type": "up", "x": 300, "y": 480}
//   {"frame": 40, "type": "back"}
//   {"frame": 50, "type": "focus-lost"}    also "focus-gained", and "background"
//                                          (the app is about to be sent there)
// "frame" counts frames from 1; "time" is unscaled seconds since start.
// Points are screen pixels from the bottom-left corner.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Reflection.h"

namespace core {

struct ScriptedEvent {
    int frame = -1;
    float time = -1;
    InputEvent event;
};

class InputScriptPlayer : public EngineSystem {
public:
    explicit InputScriptPlayer(std::vector<ScriptedEvent> events) : events_(std::move(events)) {}
    // False with a message naming the file and the event when the script is malformed.
    static bool Load(const std::filesystem::path& file, std::vector<ScriptedEvent>& out,
                     std::string& error);
    // The same from parsed JSON; `file` names it in messages.
    static bool Read(const Json& json, const std::string& file, std::vector<ScriptedEvent>& out,
                     std::string& error);
    void BeginFrame() override;
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
};

}  // namespace core
