/*
 * Uses the web page's own origin as the board's address, so no service is started here. Start
 * reads the origin once and PageBoard keeps it.
 */
#include "leaderboard/DevelopmentBoard.h"
#include "platform/net/HttpClient.h"

namespace {

class PageBoard : public DevelopmentBoard {
public:
    explicit PageBoard(std::string origin) : origin_(std::move(origin)) {}
    std::string BaseAddress() const override { return origin_; }

private:
    std::string origin_;
};

}  // namespace

// The settings are ignored, since the address comes from the page alone.
std::unique_ptr<DevelopmentBoard> DevelopmentBoard::Start(const LeaderBoardSettings&,
                                                          std::string& error) {
    std::string origin = net::HttpClient::PageOrigin();
    if (origin.empty()) {
        error = "the page has no web origin to reach the board at";
        return nullptr;
    }
    return std::make_unique<PageBoard>(std::move(origin));
}
