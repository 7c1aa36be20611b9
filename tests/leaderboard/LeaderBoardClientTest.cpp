// The LeaderBoard client through the real engine loop: against the bundled
// development board, a server that answers late, and hostile servers.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "leaderboard/LeaderBoard.h"
#include "tests/leaderboard/RealTimeFrames.h"
#include "tests/platform/net/HostileServer.h"

using namespace std::chrono_literals;
using headless::HeadlessGame;

namespace {

// What one request's callbacks did.
struct Outcome {
    // Counts rather than flags, so a test can tell one callback from two.
    int results = 0;
    int failures = 0;
    std::string body;

    // The callback keeps a pointer to this Outcome, so the Outcome must stay where it is for as
    // long as its request can still call back.
    LeaderBoard::OnResult Result() {
        return [this](const std::string& text) {
            ++results;
            body = text;
        };
    }
    LeaderBoard::OnFailed Failed() {
        return [this] { ++failures; };
    }
    // True after a failure as well as a result, so a test that waits on it still has to check the
    // two counts.
    bool Ended() const { return results + failures > 0; }
};

class LeaderBoardClientTest : public ::testing::Test {
protected:
    explicit LeaderBoardClientTest(std::optional<std::string> address = std::nullopt)
        : address_(std::move(address)) {
        EXPECT_TRUE(game_.Start());
    }

    // The assertion returns only from this helper, not from the test. After a wait that ran out,
    // the test goes on and its own checks of the counts fail too.
    void Await(const Outcome& outcome) {
        ASSERT_TRUE(RunUntil(game_, [&] { return outcome.Ended(); }).done);
    }

    // The order of these two members matters: the board address is set before the game is
    // constructed and outlives it. Swapped, the game would be built under whatever address was set
    // before.
    ScopedBoardAddress address_;
    HeadlessGame game_;
};

TEST_F(LeaderBoardClientTest, SubmitsListsAndFindsEntriesOnTheBundledBoard) {
    Outcome bob, ann;
    LeaderBoard::SaveData("Big Bob", 12, 340, bob.Result(), bob.Failed());
    LeaderBoard::SaveData("Ann", 5, 10, ann.Result(), ann.Failed());
    // Both submissions must have ended before the list is requested, or the list could be read
    // while an entry is still on its way.
    Await(bob);
    Await(ann);
    EXPECT_EQ(bob.results + ann.results, 2);

    Outcome top;
    LeaderBoard::To100(top.Result(), top.Failed());
    Await(top);
    const auto board = LeaderBoard::GetPlayerData(top.body);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->size(), 2u);
    // Level decides here: 12 comes before 5, although Ann was submitted as well before the list
    // was read. Ranks count from 1.
    EXPECT_EQ((*board)[0].name, "Big Bob");
    EXPECT_EQ((*board)[0].level, 12);
    EXPECT_EQ((*board)[0].coins, 340);
    EXPECT_EQ((*board)[0].rank, 1);
    EXPECT_EQ((*board)[1].name, "Ann");
    EXPECT_EQ((*board)[1].rank, 2);

    Outcome found, missing;
    LeaderBoard::GetRank("Ann", found.Result(), found.Failed());
    LeaderBoard::GetRank("Nobody", missing.Result(), missing.Failed());
    Await(found);
    Await(missing);
    const auto entry = LeaderBoard::GetPlayerData(found.body);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->size(), 1u);
    // The answer holds a single entry, yet its rank is the place on the whole board, 2, and not
    // its place in the answer.
    EXPECT_EQ((*entry)[0].rank, 2);
    // A name nobody has is a result with an empty body, not a failure. This is how a caller tells
    // a free name from a broken board.
    EXPECT_EQ(missing.results, 1);
    EXPECT_EQ(missing.body, "");

    // The development board lives in the player's data folder.
    EXPECT_TRUE(std::filesystem::exists(game_.dataDir() / "leaderboard.db"));
}

TEST_F(LeaderBoardClientTest, TheHiddenClientOutlivesSceneLoadsAndSoDoItsRequests) {
    game_.WriteAsset("Scenes/A", R"({"objects": [{"name": "Thing"}]})");
    game_.WriteAsset("Scenes/B", R"({"objects": []})");
    ASSERT_TRUE(game_.LoadScene("A"));

    LeaderBoard::StopAllRequest();  // creates the client and stops nothing
    ASSERT_NE(core::GameObject::Find("LeaderBoard"), nullptr);

    Outcome top;
    LeaderBoard::To100(top.Result(), top.Failed());
    core::SceneManager::LoadScene("B");
    Await(top);
    EXPECT_EQ(top.results, 1);
    // "Thing" exists only in scene A, so its absence shows that the scene really changed while the
    // client stayed.
    EXPECT_EQ(core::GameObject::Find("Thing"), nullptr);
    EXPECT_EQ(core::GameObject::Find("LeaderBoard"), &LeaderBoard::me().gameObject());
}

TEST_F(LeaderBoardClientTest, ARequestStartedInTheFrameOfASceneLoadStillEnds) {
    game_.WriteAsset("Scenes/B", R"({"objects": []})");
    Outcome top;
    LeaderBoard::To100(top.Result(), top.Failed());  // the client is made now
    core::SceneManager::LoadScene("B");
    Await(top);
    EXPECT_EQ(top.results, 1);
}

// One server for the suite, made on first use; it answers "ok" after 300 ms.
HostileServer& LateServer() {
    // The server is shared by the tests of a run, so its connection count carries over from one to
    // the next. A test has to compare with the count it found at its start.
    static HostileServer server(HostileServer::Behaviour::LateAnswer, 300ms);
    return server;
}

class LeaderBoardLateAnswerTest : public LeaderBoardClientTest {
protected:
    // The base class starts the game, so the server is made while the base's argument is evaluated
    // and is there before the first frame.
    LeaderBoardLateAnswerTest() : LeaderBoardClientTest(LateServer().Url()) {}
    HostileServer& server_ = LateServer();
};

TEST_F(LeaderBoardLateAnswerTest, StopAllRequestSilencesAnswersThatArriveLater) {
    const int before = server_.Connections();
    Outcome top, rank;
    LeaderBoard::To100(top.Result(), top.Failed());
    LeaderBoard::GetRank("Ann", rank.Result(), rank.Failed());
    // Both requests must have reached the server before the stop; otherwise the test would only
    // show that requests which had not left are dropped.
    ASSERT_TRUE(RunUntil(game_, [&] { return server_.Connections() == before + 2; }).done);
    LeaderBoard::StopAllRequest();
    // The answers are due after 300 ms, so 700 ms of frames leaves them about 400 ms to spare in
    // which to call back wrongly.
    RunFor(game_, 700ms);
    EXPECT_FALSE(top.Ended());
    EXPECT_FALSE(rank.Ended());

    // Stopping is not closing: the next request is answered.
    Outcome next;
    LeaderBoard::To100(next.Result(), next.Failed());
    Await(next);
    EXPECT_EQ(next.results, 1);
    EXPECT_EQ(next.body, "ok");
}

TEST_F(LeaderBoardLateAnswerTest, DestroyingTheClientObjectAbandonsItsRequests) {
    Outcome top;
    LeaderBoard::To100(top.Result(), top.Failed());
    core::Destroy(&LeaderBoard::me().gameObject());
    RunFor(game_, 700ms);
    EXPECT_FALSE(top.Ended());

    Outcome next;  // a new client is made on demand
    LeaderBoard::To100(next.Result(), next.Failed());
    Await(next);
    EXPECT_EQ(next.results, 1);
}

struct HostileCase {
    // The name becomes the suffix of the generated test's name, so it must be unique in the list
    // and hold only letters, digits and underscores.
    const char* name;
    HostileServer::Behaviour behaviour;
};

class LeaderBoardHostileTest : public ::testing::TestWithParam<HostileCase> {};

// Each ends as a network failure within the time-out, and no frame waits for the wire.
TEST_P(LeaderBoardHostileTest, EndsAsANetworkFailureWithoutHoldingUpTheFrames) {
    HostileServer server(GetParam().behaviour);
    ScopedBoardAddress address(server.Url());
    HeadlessGame game;
    ASSERT_TRUE(game.Start());

    Outcome top;
    LeaderBoard::To100(top.Result(), top.Failed());
    // The three extra seconds let the client's own time-out end the request first. If the wait
    // itself runs out, done is false and the test fails.
    const FrameReport report = RunUntil(
        game, [&] { return top.Ended(); }, LeaderBoard::requestTimeout + 3s);
    ASSERT_TRUE(report.done);
    EXPECT_EQ(top.failures, 1);
    EXPECT_EQ(top.results, 0);
    // A read that blocked the loop would show up here as one long frame, even if the request
    // failed correctly in the end.
    EXPECT_LT(report.longestFrame, 500ms);
    RunFor(game, 100ms);
    EXPECT_EQ(top.failures, 1) << "called back once only";
}

INSTANTIATE_TEST_SUITE_P(
    Servers, LeaderBoardHostileTest,
    ::testing::Values(HostileCase{"Stall", HostileServer::Behaviour::Stall},
                      HostileCase{"TenMegabytes", HostileServer::Behaviour::HugeBody},
                      HostileCase{"TenMegabytesWithoutLength",
                                  HostileServer::Behaviour::HugeBodyWithoutLength},
                      HostileCase{"ClosesMidBody", HostileServer::Behaviour::CloseMidBody},
                      HostileCase{"Garbage", HostileServer::Behaviour::Garbage},
                      HostileCase{"ErrorStatus", HostileServer::Behaviour::ErrorStatus},
                      HostileCase{"Trickle", HostileServer::Behaviour::DripFeed},
                      HostileCase{"Reset", HostileServer::Behaviour::Reset}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LeaderBoardSettingsAtRunTime, ABadBaseAddressFailsEveryRequestInALaterFrame) {
    ScopedBoardAddress address("ftp://somewhere");
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    Outcome top;
    LeaderBoard::To100(top.Result(), top.Failed());
    // Even an address that can be refused at once must not call back before To100 returns, so a
    // caller may finish its own set-up after the call.
    EXPECT_FALSE(top.Ended()) << "never from inside the caller's call";
    game.Frames(2);
    EXPECT_EQ(top.failures, 1);
}

}  // namespace
