#pragma once
// Stars for a won level: three when it took no more arrows than the fewest
// the level checker needed, two for one more, one otherwise. The best result
// of each level is kept in the preferences ("Stars" + level) and only ever
// rises, so replaying a level can improve it and never spoil it.
class LevelStars {
public:
    static constexpr int kMost = 3;

    // The stars a win with that many arrows earns.
    static int For(int arrowsUsed, int fewestArrows);
    // A win of a level counted from 1: its stars, kept when they beat the best so far.
    static int Win(int level, int arrowsUsed);
    // The best stars of a level so far; 0 before it is won.
    static int Best(int level);
    // The best stars of every level of the game, added up.
    static int Total();

    // The stars of the last win, for the win panel; 0 until a level is won.
    static inline int lastEarned = 0;
};
