#pragma once
// The screen the game draws to, in pixels. Set by the window layer; headless
// runs keep the portrait default.

namespace core {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct Screen {
    static inline int width = 540;
    static inline int height = 960;
    // The part of the screen clear of notches and rounded corners, bottom-left origin.
    static inline Rect safeArea{0, 0, 540, 960};
    static inline int sleepTimeout = 0;  // 0: system setting; -1: never sleep

    static void SetSize(int w, int h, const Rect* safe = nullptr) {
        width = w;
        height = h;
        safeArea = safe ? *safe : Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
};

}  // namespace core
