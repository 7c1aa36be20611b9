// The two scripted-run formats, from text.
#include "platform/core/InputScript.h"
#include "platform/scenario/ScenarioStep.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {

int InputScript(const uint8_t* data, size_t size) {
    const core::Json json = core::Json::parse(data, data + size, nullptr, false, true);
    if (json.is_discarded()) return 0;
    std::vector<core::ScriptedEvent> events;
    std::string error;
    if (core::InputScriptPlayer::Read(json, "fuzz.json", events, error)) {
        // What was read is what the game plays: due frames and times are never negative both.
        for (const auto& e : events)
            if (e.frame < 0 && e.time < 0) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // refused without saying why
    }
    return 0;
}

int Scenario(const uint8_t* data, size_t size) {
    const core::Json json = core::Json::parse(data, data + size, nullptr, false, true);
    if (json.is_discarded()) return 0;
    std::vector<scenario::ScenarioStep> steps;
    std::string error;
    if (!scenario::ScenarioStep::Read(json, "fuzz.json", steps, error) && error.empty())
        __builtin_trap();
    return 0;
}

}  // namespace fuzz
