/*
 * Parses a JSON event script into ScriptedEvents and feeds them to Input as their frame or time
 * arrives. Load reads the file and passes it to Read, which checks the entries in order and stops
 * at the first bad one with a message. The player then walks the list with a single cursor, so an
 * event never overtakes one listed before it. Its BeginFrame has to run before Input::BeginFrame
 * for the events to count in the same frame.
 */
#include "platform/core/InputScript.h"

#include "platform/core/Assets.h"
#include "platform/core/Time.h"

namespace core {

bool InputScriptPlayer::Load(const std::filesystem::path& file, std::vector<ScriptedEvent>& out,
                             std::string& error) {
    auto json = Assets::ReadJson(file, error);
    return json && Read(*json, file.string(), out, error);
}

bool InputScriptPlayer::Read(const Json& json, const std::string& file,
                             std::vector<ScriptedEvent>& out, std::string& error) {
    if (!json.is_array()) {
        error = file + ": an input script is an array of events";
        return false;
    }
    // Once past this point, a failure leaves the events parsed so far in the output, so use the
    // list only when the result is true.
    out.clear();
    for (size_t i = 0; i < json.size(); ++i) {
        const Json& e = json[i];
        std::string where = file + ": event " + std::to_string(i);
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string()) {
            error = where + ": needs a \"type\"";
            return false;
        }
        ScriptedEvent s;
        if (e.contains("frame")) {
            const Json& frame = e["frame"];
            constexpr int64_t kLastFrame = 1'000'000'000;
            // The range is tested in 64 bits, before the value is narrowed to int, so a huge
            // number is rejected instead of wrapping into a valid frame.
            if (!frame.is_number_integer() || frame.get<int64_t>() < 0 ||
                frame.get<int64_t>() > kLastFrame) {
                error = where + ": \"frame\" takes a frame number from 0 to " +
                        std::to_string(kLastFrame);
                return false;
            }
            s.frame = static_cast<int>(frame.get<int64_t>());
        }
        if (e.contains("time")) {
            auto time = FloatOf(e["time"]);
            if (!time) {
                error = where + ": \"time\" takes seconds";
                return false;
            }
            s.time = *time;
        }
        // Both fields start at -1, meaning absent, so a negative time with no frame is reported as
        // missing.
        if (s.frame < 0 && s.time < 0) {
            error = where + ": needs a \"frame\" or a \"time\"";
            return false;
        }
        std::string type = e["type"].get<std::string>();
        using T = InputEvent::Type;
        if (type == "down" || type == "move" || type == "up") {
            auto x = e.contains("x") ? FloatOf(e["x"]) : std::nullopt;
            auto y = e.contains("y") ? FloatOf(e["y"]) : std::nullopt;
            if (!x || !y) {
                error = where + ": a pointer event needs \"x\" and \"y\"";
                return false;
            }
            s.event.type = type == "down"   ? T::PointerDown
                           : type == "move" ? T::PointerMove
                                            : T::PointerUp;
            s.event.position = {*x, *y};
        } else if (type == "back") {
            s.event.type = T::KeyDown;
            s.event.key = KeyCode::Escape;
        } else if (type == "focus-lost" || type == "focus-gained") {
            s.event.type = type == "focus-lost" ? T::FocusLost : T::FocusGained;
        } else if (type == "background") {
            s.event.type = T::EnterBackground;
        } else if (type == "text") {
            s.event.type = T::Text;
            if (e.contains("text") && !e["text"].is_string()) {
                error = where + ": \"text\" takes a string";
                return false;
            }
            s.event.text = e.value("text", std::string());
        } else {
            error = where + ": unknown type '" + type + "'";
            return false;
        }
        out.push_back(std::move(s));
        // A back press is a key going down and coming up again.
        if (type == "back") {
            // Copied from the stored element because s has just been moved from. A press at frame
            // 10 is released at frame 11, and one at 1.5 seconds at 1.501.
            ScriptedEvent release = out.back();
            release.event.type = T::KeyUp;
            if (release.frame >= 0) release.frame += 1;
            if (release.time >= 0) release.time += 1e-3f;
            out.push_back(release);
        }
    }
    return true;
}

void InputScriptPlayer::BeginFrame() {
    // Events are due in order of the file; each is pushed in the frame it is due.
    while (next_ < events_.size()) {
        const ScriptedEvent& s = events_[next_];
        // The frame decides when both are given. Comparing with <= lets a late event still go out:
        // if frame 12 is listed before frame 10, both are pushed at frame 12.
        bool due = s.frame >= 0 ? s.frame <= Time::frameCount : s.time <= Time::unscaledTime;
        if (!due) break;
        Input::Push(s.event);
        ++next_;
    }
}

}  // namespace core
