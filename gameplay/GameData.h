#pragma once
// The designer's numbers for the levels: how many there are, the base number
// of arrows each grants and the fewest arrows the level checker needed to win
// it. One asset of it is packaged as "GameData".
#include <vector>

#include "platform/core/Core.h"

class GameData {
public:
    int MaxLevels = 100;
    // Entry n - 1 belongs to level n; holds at least MaxLevels entries.
    std::vector<int> requiredArrows;
    // The fewest arrows that win each level, as the level checker proved; entry n - 1 is level n.
    std::vector<int> fewestArrows;

    // The packaged asset, loaded on first use (and again after the asset cache is cleared).
    static const GameData& Me();
    // The base arrows of a level counted from 1; 0, with an error naming the
    // asset, when the asset holds no entry for it.
    int RequiredArrows(int level) const;
    // The fewest arrows that win a level counted from 1; 0, with an error
    // naming the asset, when the asset holds no entry above 0 for it.
    int FewestArrows(int level) const;

    static void Reflect(core::ClassBuilder<GameData>& c) {
        c.Field("MaxLevels", &GameData::MaxLevels)
            .Field("requiredArrows", &GameData::requiredArrows)
            .Field("fewestArrows", &GameData::fewestArrows);
    }
};
