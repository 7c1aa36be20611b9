#pragma once
// The selected bow (bows are "balls" in the game's code): one persisted
// index, 0 to 17, and an event for everything that shows it.
#include "platform/core/Core.h"

class BallSelection : public core::Component {
public:
    // Read: loads "SelectedBall" on first use. Written: stored at once, then onChange is raised.
    class SelectedProperty {
    public:
        operator int() const;  // NOLINT: reads like the plain value it stands for
        SelectedProperty& operator=(int value);
    };
    static SelectedProperty selected;
    static inline core::ChangeEvent onChange;

    static constexpr int kBowCount = 18;
    // The packaged picture of a bow: "Balls/ball1" for bow 0.
    static std::string PicturePath(int bow);

private:
    static inline core::Persisted<int> _selected{"SelectedBall", 0};
};
