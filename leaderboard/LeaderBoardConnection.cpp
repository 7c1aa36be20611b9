/*
 * Registers the connection as an engine system and makes its settings usable on demand. The
 * registered factory builds it from the environment, callers reach it through Current(), and
 * Board() checks the settings and starts the local board on the first call that needs one.
 */
#include "leaderboard/LeaderBoardConnection.h"

#include "leaderboard/DevelopmentBoard.h"
#include "platform/core/Log.h"

namespace {
const bool kRegistered =
    core::RegisterSystem(core::SystemOrder::LeaderBoard, [](const core::EngineOptions&) {
        return std::make_unique<LeaderBoardConnection>(LeaderBoardSettings::FromEnvironment());
    });
}  // namespace

LeaderBoardConnection* LeaderBoardConnection::Current() {
    (void)kRegistered;
    core::Engine* engine = core::Engine::Current();
    return engine ? engine->GetSystem<LeaderBoardConnection>() : nullptr;
}

LeaderBoardConnection::LeaderBoardConnection(LeaderBoardSettings settings)
    : settings_(std::move(settings)) {}

LeaderBoardConnection::~LeaderBoardConnection() {
    client_.CancelAll();
}

const LeaderBoardSettings* LeaderBoardConnection::Board() {
    // A failure is final for this object: later calls neither check the settings nor try another
    // start.
    if (unusable_) return nullptr;
    if (const std::string problem = settings_.Problem(); !problem.empty()) {
        core::LogError("leaderboard: ", problem, "; the board is off for this run");
        unusable_ = true;
        return nullptr;
    }
    if (settings_.baseAddress.empty()) {
        std::string error;
        developmentBoard_ = DevelopmentBoard::Start(settings_, error);
        if (!developmentBoard_) {
            core::LogError("leaderboard: the local board did not start: ", error);
            unusable_ = true;
            return nullptr;
        }
        // Storing the address makes this branch succeed only once: later calls find it non-empty
        // and keep using the board already running.
        settings_.baseAddress = developmentBoard_->BaseAddress();
    }
    return &settings_;
}
