#pragma once
// The development leaderboard service: answers the game's three requests over
// HTTP on a thread of its own, from a board kept in a LeaderBoardStorage.
//
//   GET /lb/{write code}/add/{name}/{level}/{coins}   -> "OK"
//   GET /lb/{read code}/pipe/{count}                  -> the first entries
//   GET /lb/{read code}/pipe-get/{name}               -> that entry, or empty
//
// Entries are lines "name|level|coins|updated|position", each ended by a line
// feed; names stay in wire form (underscores for spaces), the position is
// zero-based. A wrong code is 403, a malformed name or number 400, a storage
// failure 500. The codes never appear in anything the service writes out.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "services/leaderboard/LeaderBoardStorage.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

class LeaderBoardService {
public:
    struct Settings {
        std::string bindAddress = "127.0.0.1";
        int port = 0;  // 0: any free port
        std::string writeCode;
        std::string readCode;
    };

    // Names are letters, digits and underscores, at most this long.
    static constexpr std::size_t maxNameLength = 32;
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
    // False when the address or port cannot be bound.
    [[nodiscard]] bool Start();
    // Waits for requests in progress to finish. Safe to call more than once.
    void Stop();

    int Port() const { return port_; }
    // "http://host:port", the base address the game's requests go under.
    std::string BaseAddress() const;

private:
    void Add(const httplib::Request& request, httplib::Response& response);
    void Top(const httplib::Request& request, httplib::Response& response);
    void Find(const httplib::Request& request, httplib::Response& response);

    std::unique_ptr<LeaderBoardStorage> storage_;
    Settings settings_;
    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    std::atomic<bool> listenerEnded_{false};
    int port_ = 0;
};
