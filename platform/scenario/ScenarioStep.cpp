/*
 * Turns scenario JSON into a list of steps and checks their conditions against the running game.
 * Load parses a file and hands it to Read, which passes each array element to ReadStep, and that
 * uses ReadCondition for a wait or an expect. Reading checks shapes and copies values; scene
 * objects, preferences and string-table texts are looked up only when Unmet runs. ReadStep and
 * ReadCondition fail by returning false with a message in error, which Read prefixes with the file
 * and step number.
 */
#include "platform/scenario/ScenarioStep.h"

#include <cmath>

namespace scenario {
namespace {

// The first text field of the object's components, as the dump shows it.
std::optional<std::string> LabelText(const core::GameObject& object) {
    // A "text" field whose value is not a string is passed over and the search goes on; an object
    // without a usable one gives nullopt, which Unmet reports apart from a wrong text.
    for (auto& c : object.components())
        for (const auto& f : c->classInfo().fields)
            if (f.name == "text") {
                const core::Json value = f.write(c.get());
                if (value.is_string()) return value.get<std::string>();
            }
    return std::nullopt;
}

// False both for a missing object and for one that is inactive or under an inactive parent, so
// "hidden" also holds for an object that does not exist.
bool Shown(const std::string& path) {
    const core::GameObject* o = core::GameObject::FindByPath(path);
    return o && o->activeInHierarchy();
}

std::string PrefUnmet(const std::string& key, const core::Json& expected) {
    // Checked first, so that a key never written fails here instead of being compared with
    // whatever the getter gives for it.
    if (!core::PreferencesStore::HasKey(key)) return "preference " + key + " is not set";
    // The way the number is written picks the getter: 1 is compared exactly as an int, 1.0 goes to
    // the float branch below.
    if (expected.is_number_integer()) {
        const int value = core::PreferencesStore::GetInt(key);
        if (value != expected.get<int>())
            return "preference " + key + " is " + std::to_string(value) + ", not " +
                   expected.dump();
    } else if (expected.is_number()) {
        const float value = core::PreferencesStore::GetFloat(key);
        // Leaves room for float rounding: with 0.5 expected, 0.50005 passes and 0.5002 does not.
        if (std::abs(value - expected.get<float>()) > 1e-4f)
            return "preference " + key + " is " + std::to_string(value) + ", not " +
                   expected.dump();
    } else {
        const std::string value = core::PreferencesStore::GetString(key);
        if (value != expected.get<std::string>())
            return "preference " + key + " is \"" + value + "\", not " + expected.dump();
    }
    return {};
}

// Takes an absent key, a single path or a list. On false, out may already hold the paths before
// the bad entry.
bool ReadPaths(const core::Json& from, const char* key, std::vector<std::string>& out) {
    if (!from.contains(key)) return true;
    const core::Json& list = from[key];
    if (list.is_string()) {
        out.push_back(list.get<std::string>());
        return true;
    }
    if (!list.is_array()) return false;
    for (const auto& p : list) {
        if (!p.is_string()) return false;
        out.push_back(p.get<std::string>());
    }
    return true;
}

bool ReadCondition(const core::Json& j, Condition& c, std::string& error) {
    if (j.is_string()) {
        c.shown.push_back(j.get<std::string>());
        return true;
    }
    // The comma operator stores the message and then returns false; the readers below use the same
    // form.
    if (!j.is_object()) return error = "a condition is a path or an object", false;
    // Refusing unknown keys makes a misspelt condition fail at loading; otherwise it would be
    // dropped and the step would pass without checking it.
    for (const auto& [key, value] : j.items())
        if (key != "shown" && key != "hidden" && key != "text" && key != "scene" &&
            key != "timeScale" && key != "prefs")
            return error = "unknown condition '" + key + "'", false;
    if (!ReadPaths(j, "shown", c.shown) || !ReadPaths(j, "hidden", c.hidden))
        return error = "\"shown\" and \"hidden\" take a path or a list of paths", false;
    if (j.contains("text")) {
        if (!j["text"].is_object()) return error = "\"text\" maps paths to texts", false;
        for (const auto& [path, text] : j["text"].items()) {
            // Only the key and numbers are kept here; Unmet builds the text at each check, so it
            // follows the language set at that moment. An object without a string "key" falls
            // through to the error below.
            if (text.is_object() && text.contains("key") && text["key"].is_string()) {
                Condition::KeyedText keyed{path, text["key"].get<std::string>(), {}};
                const auto numbers = text.value("numbers", core::Json::array());
                if (!numbers.is_array())
                    return error = "the numbers of " + path + " must be a list", false;
                for (const auto& n : numbers) {
                    if (!n.is_number_integer())
                        return error = "the numbers of " + path + " must be whole", false;
                    keyed.numbers.push_back(n.get<long long>());
                }
                c.keyedTexts.push_back(std::move(keyed));
                continue;
            }
            if (!text.is_string())
                return error = "the text of " + path + " must be a string or {\"key\": KEY}", false;
            c.texts.emplace_back(path, text.get<std::string>());
        }
    }
    if (j.contains("scene")) {
        if (!j["scene"].is_string()) return error = "\"scene\" takes a name", false;
        c.scene = j["scene"].get<std::string>();
    }
    if (j.contains("timeScale")) {
        auto scale = core::FloatOf(j["timeScale"]);
        if (!scale) return error = "\"timeScale\" takes a number", false;
        c.timeScale = *scale;
    }
    if (j.contains("prefs")) {
        if (!j["prefs"].is_object()) return error = "\"prefs\" maps keys to values", false;
        for (const auto& [key, value] : j["prefs"].items()) {
            if (!(value.is_number() && core::FloatOf(value)) && !value.is_string())
                return error = "preference " + key + " takes a number or a string", false;
            c.prefs.emplace_back(key, value);
        }
    }
    return true;
}

// An absent key counts as success and leaves out alone, so the caller's default stands; false
// means the key is there but is not a usable number.
bool ReadNumber(const core::Json& j, const char* key, float& out) {
    if (!j.contains(key)) return true;
    auto number = core::FloatOf(j[key]);
    if (!number) return false;
    out = *number;
    return true;
}

bool ReadStep(const core::Json& j, ScenarioStep& s, std::string& error) {
    using Kind = ScenarioStep::Kind;
    if (!j.is_object()) return error = "a step is an object", false;
    static const char* const kActions[] = {"wait", "expect", "pause", "tap",        "tapAt",
                                           "aim",  "back",   "type",  "screenshot", "dump"};
    std::string action;
    // Exactly one of these keys must be present: {"tap": "A", "back": true} is refused. A new
    // action needs an entry here and a branch below. The "screenshot" inside an aim is not seen,
    // since only the step's own keys are looked at.
    for (const char* a : kActions)
        if (j.contains(a)) {
            if (!action.empty())
                return error = "a step does one thing, not both " + action + " and " + a, false;
            action = a;
        }
    if (action.empty())
        return error =
                   "a step names an action: wait, expect, pause, tap, tapAt, aim, back, type, "
                   "screenshot or dump",
               false;
    const core::Json& arg = j[action];
    s.label = j.dump();
    auto needString = [&](Kind kind) {
        if (!arg.is_string() || arg.get<std::string>().empty())
            return error = "\"" + action + "\" takes a non-empty string", false;
        s.kind = kind;
        s.text = arg.get<std::string>();
        return true;
    };
    if (action == "wait" || action == "expect") {
        s.kind = action == "wait" ? Kind::Wait : Kind::Expect;
        // Set before ReadNumber, which overwrites it only when the step has a "timeout".
        s.seconds = 10;
        if (!ReadNumber(j, "timeout", s.seconds)) return error = "\"timeout\" takes seconds", false;
        return ReadCondition(arg, s.condition, error);
    }
    if (action == "pause") {
        auto seconds = core::FloatOf(arg);
        if (!seconds || *seconds < 0) return error = "\"pause\" takes seconds", false;
        s.kind = Kind::Pause;
        s.seconds = *seconds;
        return true;
    }
    if (action == "tap") return needString(Kind::Tap);
    if (action == "tapAt") {
        // The shape is tested before indexing; a wrong shape leaves both values empty, so the one
        // check below also covers it. [540, 960] gives the point (540, 960).
        auto x = arg.is_array() && arg.size() == 2 ? core::FloatOf(arg[0]) : std::nullopt;
        auto y = arg.is_array() && arg.size() == 2 ? core::FloatOf(arg[1]) : std::nullopt;
        if (!x || !y) return error = "\"tapAt\" takes [x, y]", false;
        s.kind = Kind::TapAt;
        s.point = {*x, *y};
        return true;
    }
    if (action == "aim") {
        // The contains tests must come before the lookups, because reading a missing key of a
        // const JSON object is undefined. "hold" is optional and keeps the default from AimSpec.
        if (!arg.is_object() || !arg.contains("touch") || !arg.contains("turn") ||
            !arg["touch"].is_string() || !arg["turn"].is_string() || !arg.contains("yaw") ||
            !arg.contains("pitch"))
            return error = "\"aim\" needs \"touch\", \"turn\", \"yaw\" and \"pitch\"", false;
        s.kind = Kind::Aim;
        s.aim.touch = arg["touch"].get<std::string>();
        s.aim.turn = arg["turn"].get<std::string>();
        if (!ReadNumber(arg, "yaw", s.aim.yaw) || !ReadNumber(arg, "pitch", s.aim.pitch) ||
            !ReadNumber(arg, "hold", s.aim.hold))
            return error = "\"yaw\", \"pitch\" and \"hold\" take numbers", false;
        if (arg.contains("screenshot")) {
            if (!arg["screenshot"].is_string())
                return error = "\"screenshot\" takes a file name", false;
            s.aim.screenshot = arg["screenshot"].get<std::string>();
        }
        return true;
    }
    if (action == "back") {
        s.kind = Kind::Back;
        return true;
    }
    if (action == "type") {
        // Unlike needString, this accepts an empty string.
        if (!arg.is_string()) return error = "\"type\" takes a string", false;
        s.kind = Kind::Type;
        s.text = arg.get<std::string>();
        return true;
    }
    if (action == "screenshot") return needString(Kind::Screenshot);
    if (action == "dump") return needString(Kind::Dump);
    return error = "unknown action '" + action + "'", false;
}

}  // namespace

std::string Condition::Unmet() const {
    // Conditions are checked in a fixed order and the first that does not hold is reported, so
    // later ones may be unmet too.
    for (const auto& path : shown)
        if (!Shown(path))
            return path + (core::GameObject::FindByPath(path) ? " is hidden" : " does not exist");
    for (const auto& path : hidden)
        if (Shown(path)) return path + " is shown";
    // Works on a copy, so the resolved keyed texts can join the plain ones for a single comparison
    // loop while the condition stays unchanged for the next check.
    std::vector<std::pair<std::string, std::string>> expected = texts;
    for (const auto& keyed : keyedTexts) {
        std::vector<std::string> values;
        for (long long n : keyed.numbers) values.push_back(core::Strings::Number(n));
        expected.emplace_back(keyed.path, core::Strings::Format(keyed.key, values));
    }
    for (const auto& [path, text] : expected) {
        const core::GameObject* o = core::GameObject::FindByPath(path);
        if (!o) return path + " does not exist";
        const std::optional<std::string> label = LabelText(*o);
        if (!label) return path + " has no text";
        if (*label != text) return path + " reads \"" + *label + "\", not \"" + text + "\"";
    }
    // An empty scene name means the condition does not ask about the scene.
    if (!scene.empty() && core::SceneManager::GetActiveScene().name != scene)
        return "the scene is " + core::SceneManager::GetActiveScene().name + ", not " + scene;
    if (timeScale && std::abs(core::Time::timeScale - *timeScale) > 1e-4f)
        return "the time scale is " + std::to_string(core::Time::timeScale);
    for (const auto& [key, value] : prefs)
        if (std::string unmet = PrefUnmet(key, value); !unmet.empty()) return unmet;
    return {};
}

bool ScenarioStep::Load(const std::string& file, std::vector<ScenarioStep>& out,
                        std::string& error) {
    auto json = core::Assets::ReadJson(file, error);
    // Read runs only if parsing gave a value; otherwise out is left as it was.
    return json && Read(*json, file, out, error);
}

bool ScenarioStep::Read(const core::Json& json, const std::string& file,
                        std::vector<ScenarioStep>& out, std::string& error) {
    if (!json.is_array()) return error = file + ": a scenario is an array of steps", false;
    // Cleared only once the top level is known to be an array. After a failure out holds the steps
    // before the bad one, so use it only when the result is true.
    out.clear();
    for (size_t i = 0; i < json.size(); ++i) {
        ScenarioStep step;
        if (!ReadStep(json[i], step, error)) {
            // Steps are counted from 1 in messages: a bad element at index 2 reads "step 3".
            error = file + ": step " + std::to_string(i + 1) + ": " + error;
            return false;
        }
        out.push_back(std::move(step));
    }
    return true;
}

}  // namespace scenario
