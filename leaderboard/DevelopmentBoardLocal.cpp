/*
 * Runs the leaderboard service inside this process and reports its address. Start opens it with
 * the database path and the two codes from the settings, then wraps it in a LocalBoard.
 */
#include "leaderboard/DevelopmentBoard.h"
#include "platform/core/PreferencesStore.h"
#include "services/leaderboard/LeaderBoardService.h"

namespace {

class LocalBoard : public DevelopmentBoard {
public:
    explicit LocalBoard(std::unique_ptr<LeaderBoardService> service)
        : service_(std::move(service)) {}
    std::string BaseAddress() const override { return service_->BaseAddress(); }

private:
    // Sole owner: destroying the board destroys the service too, so the board must be kept for as
    // long as its address is in use.
    std::unique_ptr<LeaderBoardService> service_;
};

}  // namespace

std::unique_ptr<DevelopmentBoard> DevelopmentBoard::Start(const LeaderBoardSettings& settings,
                                                          std::string& error) {
    const auto board = core::PreferencesStore::File().parent_path() / "leaderboard.db";
    auto service = LeaderBoardService::StartLocal(board.string(), settings.privateCode,
                                                  settings.public_code, error);
    // LocalBoard calls through service_ without a check, so a null service must never reach it.
    if (!service) return nullptr;
    return std::make_unique<LocalBoard>(std::move(service));
}
