/*
 * Gives tests a component whose callbacks can be checked by order and by number. Rare moments go
 * as "label.Moment" lines into a static log shared by all recorders, while frame callbacks raise
 * counters on the instance. The log is not emptied between tests, so a test that compares lines
 * has to call Clear first.
 */
#pragma once
// A component that writes every moment it gets into one shared log.
#include <string>
#include <vector>

#include "platform/core/Core.h"

struct MomentLog {
    static inline std::vector<std::string> lines;
    static void Clear() { lines.clear(); }
    static int Count(const std::string& line) {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
    // Gives the first match, or -1 when the line was never logged.
    static int IndexOf(const std::string& line) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    }
};

class Recorder : public core::Component {
public:
    std::string label = "r";
    int frames = 0, fixedSteps = 0, lateFrames = 0, calls = 0;

    static void Reflect(core::ClassBuilder<Recorder>& c) {
        // Makes label settable from scene text and Ping callable by name through Invoke.
        c.Field("label", &Recorder::label).Method("Ping", &Recorder::Ping);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        // Logs only the first frame, so the order after Start can be checked without a line per
        // frame.
        if (frames++ == 0) Log("Update");
    }
    void LateUpdate() override { ++lateFrames; }
    void FixedUpdate() override { ++fixedSteps; }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void Ping() {
        ++calls;
        Log("Ping");
    }

private:
    void Log(const char* what) { MomentLog::lines.push_back(label + "." + what); }
};
