#include "leaderboard/LeaderBoardConnection.h"

#include "platform/core/Log.h"
#include "platform/core/PreferencesStore.h"
#include "services/leaderboard/LeaderBoardService.h"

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
    if (unusable_) return nullptr;
    if (const std::string problem = settings_.Problem(); !problem.empty()) {
        core::LogError("leaderboard: ", problem, "; the board is off for this run");
        unusable_ = true;
        return nullptr;
    }
    if (settings_.baseAddress.empty()) {
        const auto board = core::PreferencesStore::File().parent_path() / "leaderboard.db";
        std::string error;
        service_ = LeaderBoardService::StartLocal(board.string(), settings_.privateCode,
                                                  settings_.public_code, error);
        if (!service_) {
            core::LogError("leaderboard: the local board did not start: ", error);
            unusable_ = true;
            return nullptr;
        }
        settings_.baseAddress = service_->BaseAddress();
    }
    return &settings_;
}
