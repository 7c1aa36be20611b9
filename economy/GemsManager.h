#pragma once
// The keys the player holds, 0 to 3, in a persisted static (three keys open
// the chest), and the key display: a row of key images that steps from the
// count it shows to the held count one key at a time, 0.2 s apart, pulsing.
#include <vector>

#include "platform/core/Core.h"

class GemsManager : public core::Component {
public:
    static constexpr int kMaxKeys = 3;

    // Every set is clamped to 0..3, stored at once and shown by every key
    // display, also when nothing changed.
    class ValueProperty {
    public:
        operator int() const;  // NOLINT: reads like the plain value it stands for
        ValueProperty& operator=(int value);
        // `Value = Value` is a set too, not a copy of the empty property object.
        ValueProperty& operator=(const ValueProperty& other) {
            return *this = static_cast<int>(other);
        }
    };
    static ValueProperty Value;

    std::vector<core::Ref<core::GameObject>>
        allKeys;          // designer-set: image i shows when more than i keys show
    bool Animate = true;  // designer-set: step and pulse, or show at once

    static void Reflect(core::ClassBuilder<GemsManager>& c) {
        c.Field("allKeys", &GemsManager::allKeys).Field("Animate", &GemsManager::Animate);
    }

    void Start() override;
    void Update() override;

private:
    // A change within the last 3 s of unscaled time.
    static bool HasRecent();
    void Display();
    void Step();
    void ShowKeys();

    static inline core::Persisted<int> _value{"Gems", 0};
    static inline float oldTime = -1;
    static inline int oldValue = 0;
    static inline core::ChangeEvent onChange;
    static const bool runStaticsReset_;

    float timer = 0;
    float ZOOM = 0;
    float DIRECTION = 0;
    int current = 0;
    core::Subscription subscription_;
};
