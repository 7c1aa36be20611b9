#pragma once
// The one switch for the small moving cues of play: the impact puff of a
// stuck arrow and the arrow counter's pulse while the last arrow's wait runs.
// A reduced-motion setting turns it off; the cues then show still or not at all.
struct MotionCues {
    static inline bool enabled = true;
};
