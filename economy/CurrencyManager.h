#pragma once
// The coin wallet, in persisted statics, and the coin counter: a text label
// that rolls from the number it shows to the wallet in at most three steps
// 0.2 s apart, pulsing at each step. Callers that show a reward first hold
// the roll back with `wait` and hand out coin sounds with `tuneCount`.
#include "economy/CountDisplay.h"
#include "economy/PersistedCount.h"
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

class CurrencyManager : public CountDisplay {
    struct Coins;
    struct Total;

public:
    // The coins the player holds. A set is stored at once, raises the total
    // gained by any rise, and raises onChange, also when nothing changed.
    using ValueProperty = core::StaticProperty<int, Coins>;
    static ValueProperty Value;

    // Every coin ever gained, the first 100 included; only a rise of Value raises it.
    using MaxValueProperty = core::StaticProperty<int, Total>;
    static MaxValueProperty MaxValue;

    static inline core::ChangeEvent onChange;

    // Set by a caller just before it changes Value.
    static inline int tuneCount =
        0;  // coin sounds the next counter displays play, shared by all counters
    static inline bool mute = false;  // the next set plays no sound of its own
    static inline float wait = 0;     // seconds every counter holds back; one shared countdown

    static void Reflect(core::ClassBuilder<CurrencyManager>& c) {
        c.Field("Animate", &CurrencyManager::Animate);
    }

    CurrencyManager();
    void Start() override;

private:
    struct Coins {
        static int Get() { return _value.Get(); }
        static void Set(int value);
    };
    struct Total {
        static int Get() { return _max_value.Get(); }
        static void Set(int value) { _max_value = value; }
    };

    // Sound credits still to spend count as a recent change too.
    bool HasRecent() const override;
    void Step() override;
    // Spends a sound credit.
    void Displayed() override;
    void Show() override;

    static inline core::Persisted<int> _max_value{"MaxCurrency", 100};
    static inline PersistedCount _value{"Currency", 100, onChange};
    static const bool runStaticsReset_;

    core::Ref<ui::Text> myText;
    int counter = 0;  // steps left in the roll under way; 0: none
    int diff = 0;     // distance to the wallet when the step was computed
};
