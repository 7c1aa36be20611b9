#pragma once
// One step of a scenario file: a JSON array of objects, each naming what to
// do by one key. Paths name scene objects from their root
// ("Canvas/Home/PlayButton"); seconds are unscaled.
//   {"wait": CONDITION, "timeout": 10}  until the condition holds (default 10 s,
//                                      on the game clock and the wall clock)
//   {"expect": CONDITION}              the condition holds now
//   {"pause": 1.5}                     let the game run
//   {"tap": PATH}                      press and release on the centre of a shown rectangle
//   {"tapAt": [x, y]}                  the same at a screen point
//   {"aim": {"touch": PATH, "turn": PATH, "yaw": 178, "pitch": 2, "hold": 0.3, "screenshot": FILE}}
//       a finger down on the touch rectangle, held, then dragged until the
//       turn object faces yaw/pitch (its y and x angles), then lifted; with
//       "screenshot", a picture of the aim just before the finger lifts
//   {"back": true}                     the back key
//   {"type": "text"}                   text into the focused field
//   {"screenshot": FILE}, {"dump": FILE}
// A CONDITION is a path (shown) or an object of any of:
//   "shown": [PATH...], "hidden": [PATH...] (absent or not shown),
//   "text": {PATH: TEXT}, "scene": NAME, "timeScale": 0, "prefs": {KEY: VALUE}
// where a TEXT is a string, or {"key": KEY, "numbers": [N...]}: the string
// table's text in the language being played, so one run checks every language.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Core.h"

namespace scenario {

struct Condition {
    std::vector<std::string> shown, hidden;
    std::vector<std::pair<std::string, std::string>> texts;
    struct KeyedText {
        std::string path, key;
        std::vector<long long> numbers;
    };
    std::vector<KeyedText> keyedTexts;
    std::string scene;
    std::optional<float> timeScale;
    std::vector<std::pair<std::string, core::Json>> prefs;

    // Empty when it holds, else what does not, for the failure message.
    std::string Unmet() const;
};

struct AimSpec {
    std::string touch, turn;
    float yaw = 0, pitch = 0, hold = 0.3f;
    std::string screenshot;  // empty: no picture of the aim
};

struct ScenarioStep {
    enum class Kind { Wait, Expect, Pause, Tap, TapAt, Aim, Back, Type, Screenshot, Dump };
    Kind kind = Kind::Pause;
    std::string label;  // the step as written, for messages
    Condition condition;
    float seconds = 0;  // pause length or wait timeout
    std::string text;   // path, typed text or file
    core::Vector2 point{0, 0};
    AimSpec aim;

    // False with a message naming the step when the file is malformed.
    static bool Load(const std::string& file, std::vector<ScenarioStep>& out, std::string& error);
    // The same from parsed JSON; `file` names it in messages.
    static bool Read(const core::Json& json, const std::string& file,
                     std::vector<ScenarioStep>& out, std::string& error);
};

}  // namespace scenario
