#pragma once
// Frame times of the current frame, set once per frame by the engine loop.

namespace core {

struct Time {
    static inline float deltaTime = 0;  // scaled; inside a physics step, the fixed step
    static inline float unscaledDeltaTime = 0;
    static inline float time = 0;          // scaled time since start
    static inline float unscaledTime = 0;  // unscaled time since start
    static inline float timeScale = 1;     // 0 freezes the world
    static inline float fixedDeltaTime = 0.02f;
    static inline int frameCount = 0;
    static inline bool inFixedStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        frameCount = 0;
        inFixedStep = false;
    }
};

}  // namespace core
