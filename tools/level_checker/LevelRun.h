#pragma once
// One shipped level played headless in the real "GamePlay" scene with a
// fixed frame time: the Play button's action, the first touch raising the
// bow, then shot after shot aimed by ShotFinder and fired with scripted
// touches (press, drag, release) until the level is won, lost or the quiver
// is empty.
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

class LevelRun {
public:
    static LevelResult Play(int level);
    // How many levels the shipped game data holds; none when it cannot be read.
    static std::optional<int> ShippedLevels();
};
