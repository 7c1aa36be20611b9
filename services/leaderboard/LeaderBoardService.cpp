#include "services/leaderboard/LeaderBoardService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "services/leaderboard/SqliteLeaderBoardStorage.h"

namespace {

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
    if (name.empty() || name.size() > kMaxPlayerNameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// A whole number from 0 to the 32-bit maximum, digits only: the game writes
// levels, coins and counts so, and a sign or a negative value is refused.
std::optional<int32_t> ReadCount(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The field after the numbers is never read by the game, but it must not be
// empty: the game collapses "||" before it counts fields.
std::string Lines(const std::vector<LeaderBoardEntry>& entries) {
    std::string body;
    body.reserve(entries.size() * 72);  // a hundred lines, one allocation
    for (const LeaderBoardEntry& entry : entries) {
        body.append(entry.name).append(1, '|').append(std::to_string(entry.level));
        body.append(1, '|').append(std::to_string(entry.coins)).append(1, '|');
        body.append(entry.updated.empty() ? "-" : entry.updated).append(1, '|');
        body.append(std::to_string(entry.position)).append(1, '\n');
    }
    return body;
}

std::vector<std::string_view> Pieces(std::string_view path) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const size_t slash = path.find('/');
        pieces.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) return pieces;
        path.remove_prefix(slash + 1);
    }
}

const HttpAnswer kWrongCode{403, "wrong code\n"};
const HttpAnswer kStorageFailed{500, "storage failed\n"};

}  // namespace

std::unique_ptr<LeaderBoardService> LeaderBoardService::StartLocal(const std::string& databaseFile,
                                                                   const std::string& writeCode,
                                                                   const std::string& readCode,
                                                                   std::string& error) {
    auto storage = SqliteLeaderBoardStorage::Open(databaseFile, error);
    if (!storage) return nullptr;
    Settings settings{"127.0.0.1", 0, writeCode, readCode, {}, {}};
    // One player's game: two threads are plenty.
    settings.limits.threads = 2;
    auto service = std::make_unique<LeaderBoardService>(std::move(storage), std::move(settings));
    if (!service->Start(error)) return nullptr;
    return service;
}

LeaderBoardService::LeaderBoardService(std::unique_ptr<LeaderBoardStorage> storage,
                                       Settings settings)
    : storage_(std::move(storage)),
      settings_(std::move(settings)),
      front_([this](std::string_view path) { return Answer(path); }, settings_.limits) {}

LeaderBoardService::~LeaderBoardService() {
    Stop();
}

bool LeaderBoardService::Start(std::string& error) {
    return front_.Start(settings_.bindAddress, settings_.port, error);
}

void LeaderBoardService::Stop() {
    front_.Stop();
}

std::string LeaderBoardService::BaseAddress() const {
    const bool ipv6 = settings_.bindAddress.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + settings_.bindAddress + "]" : settings_.bindAddress;
    return "http://" + host + ":" + std::to_string(Port());
}

HttpAnswer LeaderBoardService::Answer(std::string_view path) {
    const std::vector<std::string_view> pieces = Pieces(path);
    // "", "lb", code, request, ...
    if (pieces.size() >= 2 && pieces[0].empty() && pieces[1] == "lb") {
        // The answers are public and the requests simple GETs: any page may read them.
        HttpAnswer answer = BoardAnswer(pieces);
        answer.anyOrigin = true;
        return answer;
    }
    if (!settings_.webFolder.empty()) return PageFile(path);
    return {404, "not found\n"};
}

HttpAnswer LeaderBoardService::BoardAnswer(const std::vector<std::string_view>& pieces) {
    if (pieces.size() >= 5) {
        const std::string_view request = pieces[3];
        if (request == "add" && pieces.size() == 7)
            return Add(pieces[2], pieces[4], pieces[5], pieces[6]);
        if (request == "pipe" && pieces.size() == 5) return Top(pieces[2], pieces[4]);
        if (request == "pipe-get" && pieces.size() == 5) return Find(pieces[2], pieces[4]);
    }
    return {404, "not found\n"};
}

// Only plain file names straight in the folder (what the web build writes):
// no subfolders, dot files or "..", so nothing outside the page is reachable.
HttpAnswer LeaderBoardService::PageFile(std::string_view path) const {
    std::string name(path == "/" ? "/index.html" : path);
    name.erase(0, 1);
    const bool plain =
        !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
        });
    if (!plain) return {404, "not found\n"};
    std::ifstream file(std::filesystem::path(settings_.webFolder) / name, std::ios::binary);
    if (!file) return {404, "not found\n"};
    HttpAnswer answer{200, std::string(std::istreambuf_iterator<char>(file), {})};
    // Browsers compile WebAssembly while it downloads only when it says what it is.
    static const std::pair<std::string_view, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript"},
        {".wasm", "application/wasm"},
    };
    answer.contentType = "application/octet-stream";
    for (const auto& [ending, type] : kTypes)
        if (name.ends_with(ending)) answer.contentType = type;
    return answer;
}

HttpAnswer LeaderBoardService::Add(std::string_view code, std::string_view name,
                                   std::string_view level, std::string_view coins) {
    if (!SameCode(code, settings_.writeCode)) return kWrongCode;
    const auto levelValue = ReadCount(level);
    const auto coinsValue = ReadCount(coins);
    if (!IsWireName(name) || !levelValue || !coinsValue) return {400, "bad entry\n"};
    if (!storage_->Submit(name, *levelValue, *coinsValue)) return kStorageFailed;
    return {200, "OK"};
}

HttpAnswer LeaderBoardService::Top(std::string_view code, std::string_view count) {
    if (!SameCode(code, settings_.readCode)) return kWrongCode;
    const auto countValue = ReadCount(count);
    if (!countValue) return {400, "bad count\n"};
    const auto entries = storage_->Top(std::min(*countValue, maxCount));
    if (!entries) return kStorageFailed;
    return {200, Lines(*entries)};
}

HttpAnswer LeaderBoardService::Find(std::string_view code, std::string_view name) {
    if (!SameCode(code, settings_.readCode)) return kWrongCode;
    if (!IsWireName(name)) return {400, "bad name\n"};
    const auto entries = storage_->Find(name);
    if (!entries) return kStorageFailed;
    return {200, Lines(*entries)};
}
