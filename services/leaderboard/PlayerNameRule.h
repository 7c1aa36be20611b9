#pragma once
// How long a player's name on the board may be: the service refuses a longer
// one and the game's name field stops there. Header-only, so the web build,
// which has no service of its own, shares it too.
#include <cstddef>

inline constexpr std::size_t kMaxPlayerNameLength = 32;
