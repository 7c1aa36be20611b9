/*
 * Sends leaderboard requests and reports each outcome through a callback. SaveData, To100 and
 * GetRank all go through Start, which runs Request as a coroutine on the persistent object that
 * me() creates on first use. Request builds the URL for its kind, waits on a Transfer, then calls
 * onResult with the reply body or onFailed with nothing.
 */
#include "leaderboard/LeaderBoard.h"

#include <memory>
#include <utility>

#include "leaderboard/LeaderBoardConnection.h"
#include "leaderboard/LeaderBoardWire.h"

namespace {

constexpr int kTopCount = 100;

// Lives in the routine's frame: a routine that is stopped, or whose object
// goes, takes its transfer with it, so no answer can arrive for it later.
class Transfer {
public:
    Transfer() = default;
    // A copy would hold the same id, and its destructor would cancel the request the original is
    // still waiting for.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // An id of 0 means Begin never ran. After a normal reply the id is still set, so Cancel is
        // also called for requests that have already ended.
        if (id_ == 0) return;
        if (auto* connection = LeaderBoardConnection::Current()) connection->client().Cancel(id_);
    }

    void Begin(LeaderBoardConnection& connection, std::string url) {
        net::HttpClient::Request request{std::move(url), LeaderBoard::requestTimeout,
                                         LeaderBoard::maxBodyBytes};
        id_ = connection.client().Get(
            request, [reply = reply_](net::HttpClient::Response r) { *reply = std::move(r); });
    }
    bool Ended() const { return reply_->has_value(); }
    // Call this once Ended() is true; before that the optional is empty and must not be
    // dereferenced.
    const net::HttpClient::Response& Reply() const { return **reply_; }

private:
    // Shared with the client's callback, which may outlive this frame's wait.
    std::shared_ptr<std::optional<net::HttpClient::Response>> reply_ =
        std::make_shared<std::optional<net::HttpClient::Response>>();
    net::HttpClient::RequestId id_ = 0;
};

}  // namespace

LeaderBoard& LeaderBoard::me() {
    if (!instance_) {
        core::GameObject* object = core::GameObject::Create("LeaderBoard");
        // At once, not at its first frame: a request started in the frame of a
        // scene load must survive that load.
        core::DontDestroyOnLoad(object);
        instance_ = object->AddComponent<LeaderBoard>();
    }
    return *instance_;
}

void LeaderBoard::SaveData(std::string_view name, int level, int coins, OnResult onResult,
                           OnFailed onFailed) {
    Start(Kind::Add, name, level, coins, std::move(onResult), std::move(onFailed));
}

void LeaderBoard::To100(OnResult onResult, OnFailed onFailed) {
    // The top list concerns no single player, so the empty name and the zeros are fillers that
    // Request does not read for this kind.
    Start(Kind::Top, {}, 0, 0, std::move(onResult), std::move(onFailed));
}

void LeaderBoard::GetRank(std::string_view name, OnResult onResult, OnFailed onFailed) {
    Start(Kind::Rank, name, 0, 0, std::move(onResult), std::move(onFailed));
}

void LeaderBoard::StopAllRequest() {
    // Stopped routines call neither onResult nor onFailed, so a caller that waits for an answer
    // has to reset its own state.
    me().StopAllCoroutines();
    if (auto* connection = LeaderBoardConnection::Current()) connection->client().CancelAll();
}

std::string LeaderBoard::Filtered(std::string_view actual) {
    return LeaderBoardWire::Filtered(actual);
}

std::optional<std::vector<PlayerData>> LeaderBoard::GetPlayerData(std::string_view text) {
    return LeaderBoardWire::GetPlayerData(text);
}

void LeaderBoard::Start(Kind kind, std::string_view name, int level, int coins, OnResult onResult,
                        OnFailed onFailed) {
    LeaderBoard& client = me();
    // The name is converted while the caller's view is still valid. Request takes its arguments by
    // value because the coroutine runs on after this function has returned.
    client.StartCoroutine(client.Request(kind, LeaderBoardWire::ConvertedURL(name), level, coins,
                                         std::move(onResult), std::move(onFailed)));
}

core::Routine LeaderBoard::Request(Kind kind, std::string name, int level, int coins,
                                   OnResult onResult, OnFailed onFailed) {
    LeaderBoardConnection* connection = LeaderBoardConnection::Current();
    const LeaderBoardSettings* board = connection ? connection->Board() : nullptr;
    if (!board) {
        // Never from inside the caller's own call: a caller that retries on
        // failure would otherwise recurse.
        co_await core::NextFrame{};
        if (onFailed) onFailed();
        co_return;
    }
    std::string url;
    switch (kind) {
        case Kind::Add:
            url = LeaderBoardWire::GetAddURL(*board, name, level, coins);
            break;
        case Kind::Top:
            url = LeaderBoardWire::GetTopURL(*board, kTopCount);
            break;
        case Kind::Rank:
            url = LeaderBoardWire::GetRankURL(*board, name);
            break;
    }
    Transfer transfer;
    transfer.Begin(*connection, std::move(url));
    // The transfer sits in the coroutine's frame, so the captured reference stays valid while the
    // routine is suspended.
    co_await core::WaitUntil{[&transfer] { return transfer.Ended(); }};
    // Either callback may be empty. A success without onResult is dropped quietly and does not
    // count as a failure.
    if (transfer.Reply().Succeeded()) {
        if (onResult) onResult(transfer.Reply().body);
    } else if (onFailed) {
        onFailed();
    }
}

ARCHERY_CLASS(LeaderBoard);
