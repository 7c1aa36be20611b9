#pragma once
// The keys the player holds, 0 to 3, in a persisted static (three keys open
// the chest), and the key display: a row of key images that steps from the
// count it shows to the held count one key at a time, 0.2 s apart, pulsing.
#include <vector>

#include "economy/CountDisplay.h"
#include "economy/PersistedCount.h"
#include "platform/core/Core.h"

class GemsManager : public CountDisplay {
    struct Keys;

public:
    static constexpr int kMaxKeys = 3;

    // Every set is clamped to 0..3, stored at once and shown by every key
    // display, also when nothing changed.
    using ValueProperty = core::StaticProperty<int, Keys>;
    static ValueProperty Value;

    std::vector<core::Ref<core::GameObject>>
        allKeys;  // designer-set: image i shows when more than i keys show

    static void Reflect(core::ClassBuilder<GemsManager>& c) {
        c.Field("allKeys", &GemsManager::allKeys).Field("Animate", &GemsManager::Animate);
    }

    GemsManager();

private:
    struct Keys {
        static int Get() { return _value.Get(); }
        static void Set(int value);
    };

    void Step() override;
    void Show() override;

    static inline core::ChangeEvent onChange;
    static inline PersistedCount _value{"Gems", 0, onChange};
};
