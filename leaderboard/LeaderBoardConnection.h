#pragma once
// The leaderboard's link to its service for one run of the engine: the board
// settings, one HTTP client polled once per frame, and, when no hosted board
// is configured, the development board (DevelopmentBoard.h).
#include <memory>
#include <string>

#include "leaderboard/LeaderBoardSettings.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"

class DevelopmentBoard;

class LeaderBoardConnection : public core::EngineSystem {
public:
    // The connection of the running engine; nullptr when no engine runs.
    static LeaderBoardConnection* Current();

    explicit LeaderBoardConnection(LeaderBoardSettings settings);
    // Abandons the running requests first, then stops the development board.
    ~LeaderBoardConnection() override;

    // Settings whose base address can be used now, starting the development
    // service on first use when none is configured. nullptr when the board
    // cannot be reached (bad settings, or the service failed to start); the
    // reason is logged once, never with a code or address in it.
    const LeaderBoardSettings* Board();

    net::HttpClient& client() { return client_; }

    void BeginFrame() override { client_.Poll(); }

private:
    LeaderBoardSettings settings_;
    bool unusable_ = false;
    std::unique_ptr<DevelopmentBoard> developmentBoard_;
    net::HttpClient client_;
};
