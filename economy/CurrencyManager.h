#pragma once
// The coin wallet, in persisted statics, and the coin counter: a text label
// that rolls from the number it shows to the wallet in at most three steps
// 0.2 s apart, pulsing at each step. Callers that show a reward first hold
// the roll back with `wait` and hand out coin sounds with `tuneCount`.
// Everything runs on unscaled time: the home screen is frozen at time scale 0.
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

class CurrencyManager : public core::Component {
public:
    // The coins the player holds. A set is stored at once, raises the total
    // gained by any rise, and raises onChange, also when nothing changed.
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

    // Every coin ever gained, the first 100 included; only a rise of Value raises it.
    class MaxValueProperty {
    public:
        operator int() const;  // NOLINT: reads like the plain value it stands for
        MaxValueProperty& operator=(int value);
        // `Value = Value` is a set too, not a copy of the empty property object.
        MaxValueProperty& operator=(const MaxValueProperty& other) {
            return *this = static_cast<int>(other);
        }
    };
    static MaxValueProperty MaxValue;

    static inline core::ChangeEvent onChange;

    // Set by a caller just before it changes Value.
    static inline int tuneCount =
        0;  // coin sounds the next counter displays play, shared by all counters
    static inline bool mute = false;  // the next set plays no sound of its own
    static inline float wait = 0;     // seconds every counter holds back; one shared countdown

    bool Animate = true;  // designer-set: roll and pulse, or show every change at once

    static void Reflect(core::ClassBuilder<CurrencyManager>& c) {
        c.Field("Animate", &CurrencyManager::Animate);
    }

    void Start() override;
    void Update() override;

private:
    // A change within the last 3 s, or sound credits still to spend.
    static bool HasRecent();
    void Display();
    void Step();
    void Show();

    static inline core::Persisted<int> _max_value{"MaxCurrency", 100};
    static inline core::Persisted<int> _value{"Currency", 100};
    static inline float oldTime = -1;
    static inline int oldValue = 0;
    static const bool runStaticsReset_;

    core::Ref<ui::Text> myText;
    float timer = 0;
    float ZOOM = 0;
    float DIRECTION = 0;
    int current = 0;
    int counter = 0;
    int diff = 0;
    core::Subscription subscription_;
};
