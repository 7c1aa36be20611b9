#include "services/leaderboard/LeaderBoardService.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <string_view>

#include "services/leaderboard/SqliteLeaderBoardStorage.h"

namespace {

constexpr const char* kText = "text/plain; charset=utf-8";

// Takes as long for a wrong code as for a right one, so the write code cannot
// be guessed one character at a time from the answer times.
bool SameCode(std::string_view given, std::string_view expected) {
    unsigned difference = given.size() == expected.size() ? 0 : 1;
    for (size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i]) ^
                      static_cast<unsigned char>(i < given.size() ? given[i] : 0);
    return difference == 0;
}

// The same characters the game allows, with spaces already turned into
// underscores; anything else would not survive the pipe-separated reply.
bool IsWireName(std::string_view name) {
    if (name.empty() || name.size() > LeaderBoardService::maxNameLength) return false;
    for (char c : name) {
        const bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed) return false;
    }
    return true;
}

std::optional<int32_t> ReadNumber(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The field after the numbers is never read by the game, but it must not be
// empty: the game collapses "||" before it counts fields.
std::string Lines(const std::vector<LeaderBoardEntry>& entries) {
    std::string body;
    for (const LeaderBoardEntry& entry : entries) {
        body += entry.name + '|' + std::to_string(entry.level) + '|' + std::to_string(entry.coins) +
                '|' + (entry.updated.empty() ? "-" : entry.updated) + '|' +
                std::to_string(entry.position) + '\n';
    }
    return body;
}

void Answer(httplib::Response& response, int status, const std::string& body) {
    response.status = status;
    response.set_content(body, kText);
}

}  // namespace

std::unique_ptr<LeaderBoardService> LeaderBoardService::StartLocal(const std::string& databaseFile,
                                                                   const std::string& writeCode,
                                                                   const std::string& readCode,
                                                                   std::string& error) {
    auto storage = SqliteLeaderBoardStorage::Open(databaseFile, error);
    if (!storage) return nullptr;
    auto service = std::make_unique<LeaderBoardService>(
        std::move(storage), Settings{"127.0.0.1", 0, writeCode, readCode});
    if (!service->Start()) {
        error = "cannot listen on a loopback port";
        return nullptr;
    }
    return service;
}

LeaderBoardService::LeaderBoardService(std::unique_ptr<LeaderBoardStorage> storage,
                                       Settings settings)
    : storage_(std::move(storage)),
      settings_(std::move(settings)),
      server_(std::make_unique<httplib::Server>()) {
    // A development board has few players; a small pool keeps it light in the game.
    server_->new_task_queue = [] { return new httplib::ThreadPool(4); };
    server_->set_read_timeout(std::chrono::seconds(2));
    server_->set_write_timeout(std::chrono::seconds(2));
    server_->set_payload_max_length(1024);
    // One request per connection: the server cannot end a connection kept idle
    // for reuse, and one held open would hold up Stop until it timed out.
    server_->set_keep_alive_max_count(1);

    server_->Get(R"(/lb/([^/]+)/add/([^/]+)/([^/]+)/([^/]+))",
                 [this](const httplib::Request& q, httplib::Response& r) { Add(q, r); });
    server_->Get(R"(/lb/([^/]+)/pipe/([^/]+))",
                 [this](const httplib::Request& q, httplib::Response& r) { Top(q, r); });
    server_->Get(R"(/lb/([^/]+)/pipe-get/([^/]+))",
                 [this](const httplib::Request& q, httplib::Response& r) { Find(q, r); });
}

LeaderBoardService::~LeaderBoardService() {
    Stop();
}

bool LeaderBoardService::Start() {
    if (listener_.joinable()) return !listenerEnded_;
    if (settings_.port == 0) {
        port_ = server_->bind_to_any_port(settings_.bindAddress);
    } else {
        port_ = server_->bind_to_port(settings_.bindAddress, settings_.port) ? settings_.port : -1;
    }
    if (port_ <= 0) {
        port_ = 0;
        return false;
    }
    listener_ = std::thread([this] {
        server_->listen_after_bind();
        listenerEnded_ = true;
    });
    // The server ignores stop() until it is listening, so Start waits for that.
    while (!server_->is_running() && !listenerEnded_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !listenerEnded_;
}

void LeaderBoardService::Stop() {
    if (!listener_.joinable()) return;
    server_->stop();
    listener_.join();
}

std::string LeaderBoardService::BaseAddress() const {
    const bool ipv6 = settings_.bindAddress.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + settings_.bindAddress + "]" : settings_.bindAddress;
    return "http://" + host + ":" + std::to_string(port_);
}

void LeaderBoardService::Add(const httplib::Request& request, httplib::Response& response) {
    if (!SameCode(request.matches[1].str(), settings_.writeCode))
        return Answer(response, 403, "wrong code\n");
    const std::string name = request.matches[2].str();
    const auto level = ReadNumber(request.matches[3].str());
    const auto coins = ReadNumber(request.matches[4].str());
    if (!IsWireName(name) || !level || !coins) return Answer(response, 400, "bad entry\n");
    if (!storage_->Submit(name, *level, *coins)) return Answer(response, 500, "storage failed\n");
    Answer(response, 200, "OK");
}

void LeaderBoardService::Top(const httplib::Request& request, httplib::Response& response) {
    if (!SameCode(request.matches[1].str(), settings_.readCode))
        return Answer(response, 403, "wrong code\n");
    const auto count = ReadNumber(request.matches[2].str());
    if (!count || *count < 0) return Answer(response, 400, "bad count\n");
    const auto entries = storage_->Top(std::min(*count, maxCount));
    if (!entries) return Answer(response, 500, "storage failed\n");
    Answer(response, 200, Lines(*entries));
}

void LeaderBoardService::Find(const httplib::Request& request, httplib::Response& response) {
    if (!SameCode(request.matches[1].str(), settings_.readCode))
        return Answer(response, 403, "wrong code\n");
    const std::string name = request.matches[2].str();
    if (!IsWireName(name)) return Answer(response, 400, "bad name\n");
    const auto entries = storage_->Find(name);
    if (!entries) return Answer(response, 500, "storage failed\n");
    Answer(response, 200, Lines(*entries));
}
