#pragma once
// The order engine systems run in at each moment of a frame, lowest first. One
// table, so no two systems tie and static initialisation never decides.
namespace core {

struct SystemOrder {
    enum : int {
        Scenario = 0,  // the scripted input is fed first
        Render = 10,   // polls the window's pointer and key events
        Physics = 100,
        UI = 110,           // after the input script and the window have fed input
        LeaderBoard = 150,  // early, so answers that arrived reach this frame's routines
        Animation = 300,
        Audio = 400,   // no frame work of its own
        Replay = 500,  // records each drawn frame; playback moves on before the drawing
        Ads = 600,
    };
};

}  // namespace core
