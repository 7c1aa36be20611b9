#pragma once
// One shipped level played headless in the real "GamePlay" scene with a
// fixed frame time: the Play button's action, the first touch raising the
// bow, then shot after shot aimed by ShotFinder and fired with scripted
// touches (press, drag, release) until the level is won, lost or the quiver
// is empty. With an aim error the archer plays as a thumb does: each shot
// lands off the chosen point by a normal error in yaw and pitch, and the next
// shot is planned from what really happened.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/level_checker/ShotFinder.h"

struct LevelResult {
    int level = 0;
    bool won = false;
    int arrowsUsed = 0, arrowsGranted = 0;
    std::vector<Aim> shots;
    std::string note;  // why it stopped, when it was not won

    // "level 3: won, 3 of 5 arrows, shots 178.0/2.0 183.0/2.0 ..."
    std::string Line() const;
};

// A level played many times with an aim error.
struct Difficulty {
    int trials = 0, wins = 0;
    int arrowsInWins = 0;  // summed over the won trials
    int emptyQuivers =
        0;  // losses with every arrow spent; the others struck a civilian or let a zombie bite
    float sigma = 0;  // degrees

    float WinRate() const { return trials ? static_cast<float>(wins) / trials : 0; }
    float ArrowsPerWin() const { return wins ? static_cast<float>(arrowsInWins) / wins : 0; }
    // "win rate 85% (17 of 20 at 0.50 deg), 3.4 arrows a win, 2 losses out of arrows"
    std::string Line() const;
};

class LevelRun {
public:
    // `sigma`: the aim error's standard deviation in degrees, 0 for exact aim.
    static LevelResult Play(int level, float sigma = 0, uint32_t seed = 0);
    // Trial i is seeded from the level and i, so a measure repeats exactly.
    static Difficulty Measure(int level, int trials, float sigma);
    // How many levels the shipped game data holds; none when it cannot be read.
    static std::optional<int> ShippedLevels();
};
