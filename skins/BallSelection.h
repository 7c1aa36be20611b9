#pragma once
// The selected bow (bows are "balls" in the game's code): one persisted
// index, 0 to 17, and an event for everything that shows it.
#include "platform/core/Core.h"

class BallSelection : public core::Component {
    struct Selected;

public:
    // Read: loads "SelectedBall" on first use. Written: stored at once, then onChange is raised.
    using SelectedProperty = core::StaticProperty<int, Selected>;
    static SelectedProperty selected;
    static inline core::ChangeEvent onChange;

    static constexpr int kBowCount = 18;
    // The packaged picture of a bow: "Balls/ball1" for bow 0.
    static std::string PicturePath(int bow);

private:
    struct Selected {
        static int Get() { return _selected.Get(); }
        static void Set(int value);
    };
    static inline core::Persisted<int> _selected{"SelectedBall", 0};
};
