#pragma once
// The board a build without a hosted one plays against. A desktop runs the
// development service in-process on a loopback port, its board beside the
// preferences (DevelopmentBoardLocal.cpp). In the web page the page's own
// server is that service (leaderboard_service --web), so the board is at the
// page's origin (DevelopmentBoardPage.cpp).
#include <memory>
#include <string>

#include "leaderboard/LeaderBoardSettings.h"

class DevelopmentBoard {
public:
    // Null, with the reason, when there is none to be had.
    static std::unique_ptr<DevelopmentBoard> Start(const LeaderBoardSettings& settings,
                                                   std::string& error);
    virtual ~DevelopmentBoard() = default;

    // Scheme and host (and port), no trailing slash.
    virtual std::string BaseAddress() const = 0;
};
