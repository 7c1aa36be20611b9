#pragma once
// The leaderboard service: answers the game's three requests over HTTP from a
// board kept in a LeaderBoardStorage. It keeps no state of its own, so several
// processes can serve one shared storage (Redis).
//
//   GET /lb/{write code}/add/{name}/{level}/{coins}   -> "OK"
//   GET /lb/{read code}/pipe/{count}                  -> the first entries
//   GET /lb/{read code}/pipe-get/{name}               -> that entry, or empty
//
// Entries are lines "name|level|coins|updated|position", each ended by a line
// feed; names stay in wire form (underscores for spaces), the position is
// zero-based. A wrong code is 403, a malformed name or number 400 (levels and
// coins are whole numbers from 0), a storage failure 500; the front adds its
// own refusals (HttpFront.h). No answer repeats a piece of the request, and
// the codes never appear in anything the service writes out.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/leaderboard/HttpFront.h"
#include "services/leaderboard/LeaderBoardStorage.h"
#include "services/leaderboard/PlayerNameRule.h"

class LeaderBoardService {
public:
    struct Settings {
        std::string bindAddress = "127.0.0.1";
        int port = 0;  // 0: any free port
        std::string writeCode;
        std::string readCode;
        HttpFront::Limits limits;
        // Also serves the web build's page from here, on the board's origin. Empty: no files.
        std::string webFolder;
    };

    // Names are letters, digits and underscores, at most kMaxPlayerNameLength long.
    // A larger count in the list request is served as this many.
    static constexpr int maxCount = 1000;

    // Opens (or creates) the SQLite board in `databaseFile` and starts on a
    // free loopback port: how the game runs the board when none is hosted.
    // nullptr, with `error` saying why, when either step fails.
    static std::unique_ptr<LeaderBoardService> StartLocal(const std::string& databaseFile,
                                                          const std::string& writeCode,
                                                          const std::string& readCode,
                                                          std::string& error);

    LeaderBoardService(std::unique_ptr<LeaderBoardStorage> storage, Settings settings);
    // Stops answering first, so no request is served from a storage being torn down.
    ~LeaderBoardService();
    LeaderBoardService(const LeaderBoardService&) = delete;
    LeaderBoardService& operator=(const LeaderBoardService&) = delete;

    // Binds and starts answering; returns once requests are being accepted.
    // False, with `error` saying why, when the address or port cannot be bound.
    [[nodiscard]] bool Start(std::string& error);
    // Closes the connections and waits for requests in progress. Safe to call twice.
    void Stop();

    int Port() const { return front_.Port(); }
    // "http://host:port", the base address the game's requests go under.
    std::string BaseAddress() const;

    // The answer to one request path; what the front runs for each request.
    HttpAnswer Answer(std::string_view path);

private:
    HttpAnswer Add(std::string_view code, std::string_view name, std::string_view level,
                   std::string_view coins);
    HttpAnswer Top(std::string_view code, std::string_view count);
    HttpAnswer Find(std::string_view code, std::string_view name);
    HttpAnswer BoardAnswer(const std::vector<std::string_view>& pieces);
    HttpAnswer PageFile(std::string_view path) const;

    std::unique_ptr<LeaderBoardStorage> storage_;
    Settings settings_;
    HttpFront front_;
};
