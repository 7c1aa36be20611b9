// The leaderboard screen of the game's own scene, through the real loop:
// against the bundled board, a board that answers what a test scripts, a
// board that cannot be reached and hostile servers.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "leaderboard/LeaderBoardLayout.h"
#include "leaderboard/ScrollList.h"
#include "leaderboard/SetPlayerData.h"
#include "platform/ui/Text.h"
#include "tests/leaderboard/ScreenFixture.h"
#include "tests/platform/net/HostileServer.h"

using namespace std::chrono_literals;
using PlayerData = LeaderBoard::PlayerData;

namespace {

// A board on 127.0.0.1 that answers each of the three requests with what
// the test sets, and counts them.
class ScriptedBoard {
public:
    // The status and body of one reply; the default is a success with an empty body.
    struct Answer {
        int status = 200;
        std::string body;
    };
    // The routes hold references to these members, so assigning to one in the middle of a test
    // changes what the next request of that kind receives.
    Answer add{200, "OK"}, top, find;
    // Atomic because the handlers count on the server's threads while the test reads from its own.
    std::atomic<int> adds{0}, tops{0}, finds{0};

    ScriptedBoard() {
        Route(R"(/lb/[^/]+/add/.*)", add, adds);
        // The slash after "pipe" keeps this pattern from matching the "pipe-get" addresses of the
        // next route, so each request is counted once.
        Route(R"(/lb/[^/]+/pipe/.*)", top, tops);
        Route(R"(/lb/[^/]+/pipe-get/.*)", find, finds);
        // A connection ends after one request, so no idle connection keeps a server thread busy
        // when the board is stopped.
        server_.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is known when the constructor
        // returns. A free port also lets several test runs share a machine.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Listening blocks until the server is stopped, so it needs its own thread. The loop below
        // holds the constructor until the server runs, so that no test asks too early.
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~ScriptedBoard() {
        // The stop has to come first: it makes the listening call return, and without that the
        // join would wait forever.
        server_.stop();
        listener_.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    void Route(const char* pattern, Answer& answer, std::atomic<int>& count) {
        // The handler captures references to the board's members, not copies. They must live as
        // long as the server can call it, which holds because the destructor ends the listening
        // thread first.
        server_.Get(pattern, [&answer, &count](const httplib::Request&, httplib::Response& r) {
            ++count;
            r.status = answer.status;
            r.set_content(answer.body, "text/plain");
        });
    }
    httplib::Server server_;
    std::thread listener_;
    int port_ = 0;
};

// The rank is left at 0 because it comes from the place on the board; Line() takes that place
// separately and ignores this field.
PlayerData Entry(std::string name, int level, int coins) {
    return {std::move(name), level, coins, 0};
}

// Writes one entry as the board sends it. Ann with level 2 and 20 coins at position 0 becomes
// "Ann|2|20|", an empty field, a fixed time and a final 0. Positions count from 0, so the screen
// shows this entry with rank 1.
std::string Line(const PlayerData& p, int position) {
    return p.name + "|" + std::to_string(p.level) + "|" + std::to_string(p.coins) +
           "||2026-12-22T00:00:00Z|" + std::to_string(position);
}

// ---- name entry ----

TEST(LeaderBoardNameEntry, TypedTextIsFilteredAndAnEmptyFieldHidesTheCheckButton) {
    ScreenFixture screen;
    screen.Open();
    screen.game().Frames(1);
    LeaderBoardManager& m = screen.manager();
    EXPECT_TRUE(screen.Shown(m.setProfile));
    EXPECT_FALSE(screen.Shown(m.checkMaster));
    EXPECT_EQ(m.inputField->characterLimit, 32);

    screen.Click(m.inputField->gameObject());
    screen.Type("Ann_Lee!");
    // The underscore and the exclamation mark are dropped and the six letters stay in order with
    // their case. A space is kept, as the name "Robin Hood" in the next test shows.
    EXPECT_EQ(m.inputField->text, "AnnLee");
    EXPECT_TRUE(screen.Shown(m.checkMaster));

    // Setting the text from code has to run the same handling as typing: the button is gone at
    // once, with no frame in between.
    m.inputField->SetText("");
    EXPECT_FALSE(screen.Shown(m.checkMaster));
}

TEST(LeaderBoardNameEntry, AFreeNameIsSavedAtOnceAndTheListShowsThePlayer) {
    ScreenFixture screen;
    // Ann's level 9 is above the level 1 of a fresh install, so the new player must come second.
    screen.SeedBoard({Entry("Ann", 9, 900)});
    screen.Open();
    screen.game().Frames(1);
    LeaderBoardManager& m = screen.manager();
    m.inputField->SetText("Robin Hood");
    screen.Click(screen.ButtonCalling(*m.setProfile, "CheckPlayerId"));
    // While the name is being checked the button cannot be pressed again, so one check runs at a
    // time.
    EXPECT_TRUE(screen.Shown(m.loadingCheck));
    EXPECT_FALSE(m.checkButtonUI->interactable);

    ASSERT_TRUE(screen.ListShown());
    EXPECT_EQ(core::PreferencesStore::GetString("PlayerID"), "Robin Hood");
    EXPECT_FALSE(screen.Shown(m.setProfile));
    EXPECT_FALSE(screen.Shown(m.offlineNote));
    const auto rows = screen.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Ann");
    // The player's own row says "YOU" in place of the name. The saved name appears in the layout's
    // own text, checked below.
    EXPECT_EQ(rows[1].name, "YOU");
    EXPECT_EQ(rows[1].level, 1);    // the best level of a fresh install
    EXPECT_EQ(rows[1].coins, 100);  // the coins of a fresh install
    EXPECT_EQ(rows[1].rank, 2);
    auto* layout = m.leaderBoard->GetComponent<LeaderBoardLayout>();
    EXPECT_EQ(layout->txt->text, "Robin Hood");
}

TEST(LeaderBoardNameEntry, ATakenNameShowsTheMessageUntilTheTextChanges) {
    ScreenFixture screen;
    screen.SeedBoard({Entry("Ann", 3, 30)});
    screen.Open();
    screen.game().Frames(1);
    LeaderBoardManager& m = screen.manager();
    m.inputField->SetText("Ann");
    screen.Click(*m.checkButton);
    ASSERT_TRUE(screen.Until([&] { return screen.Shown(m.errorMessage); }).done);
    EXPECT_TRUE(m.checkButtonUI->interactable);
    EXPECT_FALSE(screen.Shown(m.loadingCheck));
    EXPECT_TRUE(screen.Shown(m.checkButton));
    // A refused name must not be stored, because a stored PlayerID makes the next visit skip name
    // entry and go straight to the list.
    EXPECT_FALSE(core::PreferencesStore::HasKey("PlayerID"));

    m.inputField->SetText("Anna");
    EXPECT_FALSE(screen.Shown(m.errorMessage));
}

TEST(LeaderBoardNameEntry, ACheckDroppedByATextChangeGivesTheButtonBack) {
    HostileServer late(HostileServer::Behaviour::LateAnswer,
                       300ms);  // "ok": the name would be taken
    ScreenFixture screen(late.Url());
    screen.Open();
    screen.game().Frames(1);
    LeaderBoardManager& m = screen.manager();
    m.inputField->SetText("Ann");
    screen.Click(*m.checkButton);
    // Proves that the check is under way. Without this, the button being enabled after the text
    // change would show nothing.
    ASSERT_FALSE(m.checkButtonUI->interactable);

    m.inputField->SetText("Anne");
    EXPECT_TRUE(m.checkButtonUI->interactable);
    EXPECT_FALSE(screen.Shown(m.loadingCheck));
    // Runs well past the 300 ms delay, so the answer to the dropped check arrives while the new
    // text is in the field.
    RunFor(screen.game(), 700ms);
    EXPECT_FALSE(screen.Shown(m.errorMessage)) << "the dropped check answered";
}

// ---- the list online ----

TEST(LeaderBoardList, APlayerOutsideTheFirst100IsTheHundredthRowWithItsOwnRank) {
    ScreenFixture screen;
    std::vector<PlayerData> others;
    // All 101 are at level 50 and the player has the level 1 of a fresh install, so the player's
    // place is 102, outside the first hundred.
    for (int i = 0; i < 101; ++i) others.push_back(Entry("Archer" + std::to_string(i), 50, i));
    screen.SeedBoard(others);
    // A stored name takes the screen past name entry, so the tests of the list set it before they
    // open the screen.
    core::PreferencesStore::SetString("PlayerID", "Late Comer");
    screen.Open();
    ASSERT_TRUE(screen.ListShown());

    const auto rows = screen.Rows();
    ASSERT_EQ(rows.size(), 100u);
    // Rows 0 to 98 hold ranks 1 to 99. The last row goes to the player with rank 102, so the entry
    // ranked 100 is not shown and the list keeps its hundred rows.
    EXPECT_EQ(rows[98].rank, 99);
    EXPECT_EQ(rows[99].name, "YOU");
    EXPECT_EQ(rows[99].rank, 102);
    ASSERT_NE(screen.PlayerRow(), nullptr);
    // An online view leaves its list in OldData, which is what the screen falls back on when the
    // board fails later.
    EXPECT_EQ(core::PreferencesStore::GetString("OldData").size() > 0, true);
}

// The rank arrows compare with the rank of the last online view.
TEST(LeaderBoardList, TheRankArrowsFollowTheStoredRank) {
    struct Case {
        // Empty means that no rank was stored at all. In that case, and when the stored rank
        // equals the current one, both arrows stay off.
        std::optional<int> stored;
        bool downgrade, upgrade;
    };
    for (const Case& c : {Case{std::nullopt, false, false}, Case{9, true, false},
                          Case{5, false, true}, Case{7, false, false}}) {
        ScreenFixture screen;
        std::vector<PlayerData> above;
        // Six entries at level 20 stand above the player's level 1, which makes the current rank 7
        // in all four cases.
        for (int i = 0; i < 6; ++i) above.push_back(Entry("Top" + std::to_string(i), 20, i));
        screen.SeedBoard(above);
        core::PreferencesStore::SetString("PlayerID", "Seventh");
        if (c.stored) core::PreferencesStore::SetInt("OLD_RANK", *c.stored);
        screen.Open();
        ASSERT_TRUE(screen.ListShown());
        // The component sits on the first child of the player's row, not on the row itself, so a
        // change to that hierarchy breaks this lookup.
        auto* row = screen.PlayerRow()
                        ->transform()
                        .children()
                        .front()
                        ->gameObject()
                        .GetComponent<SetPlayerData>();
        EXPECT_EQ(row->myData.rank, 7);
        EXPECT_EQ(row->downgrade->activeSelf(), c.downgrade) << "stored " << c.stored.value_or(-1);
        EXPECT_EQ(row->upgrade->activeSelf(), c.upgrade) << "stored " << c.stored.value_or(-1);
        // An online view replaces the stored rank, also when there was none, so the next visit
        // compares with 7.
        EXPECT_EQ(core::PreferencesStore::GetInt("OLD_RANK"), 7);
    }
}

TEST(LeaderBoardList, ThePlayersRowStaysBetweenTheMarkersWhileTheListScrolls) {
    ScreenFixture screen;
    std::vector<PlayerData> others;
    for (int i = 0; i < 40; ++i) others.push_back(Entry("Archer" + std::to_string(i), 10, i));
    screen.SeedBoard(others);
    core::PreferencesStore::SetString("PlayerID", "Middle");
    core::PreferencesStore::SetInt("MaxLevels", 10);
    // The level is the same as everyone's, so coins decide. Archer39 down to Archer21 have more,
    // and Archer20 has as many but was there first: 20 entries above, so the player is 21st of 41.
    core::PreferencesStore::SetInt("MaxCurrency", 20);  // between Archer20 and Archer19
    screen.Open();
    ASSERT_TRUE(screen.ListShown());
    screen.game().Frames(2);
    auto* layout = screen.manager().leaderBoard->GetComponent<LeaderBoardLayout>();
    auto* scroll = layout->content->parent()->gameObject().GetComponent<ScrollList>();
    // The two markers bound the band in which the player's row must stay. They are read once,
    // since scrolling moves the content and not the markers.
    const float low = layout->min->position().y, high = layout->max->position().y;
    int held = 0;  // frames in which the slot was outside the band
    for (float distance : {0.0f, 1500.0f, 3000.0f, 99999.0f}) {
        scroll->SetScrollPosition(distance);
        screen.game().Frames(1);
        const float row = layout->playerTransform->position().y;
        // The slot is the place in the scrolling list that belongs to the player's row. While it
        // lies in the band the row sits on it; once it leaves, the row stops inside the band and
        // no longer follows.
        const float slot = layout->emptyTransform->position().y;
        EXPECT_GE(row, low - 0.5f) << distance;
        EXPECT_LE(row, high + 0.5f) << distance;
        if (slot >= low && slot <= high) {
            EXPECT_NEAR(row, slot, 0.5f) << distance;
        } else {
            ++held;
        }
    }
    EXPECT_GE(held, 2) << "the list never scrolled the slot out of the band";
}

TEST(LeaderBoardList, EscapeGoesHomeAndALateAnswerDoesNothing) {
    HostileServer late(HostileServer::Behaviour::LateAnswer, 300ms);
    ScreenFixture screen(late.Url());
    core::PreferencesStore::SetString("PlayerID", "Ann");
    screen.Open();
    // The first request must be on the wire before Escape is pressed, or there would be no late
    // answer to ignore. The server's answer then comes after the scene has gone.
    ASSERT_TRUE(screen.Until([&] { return late.Connections() == 1; }).done);
    screen.Key(core::KeyCode::Escape);
    screen.game().Frames(1);
    EXPECT_EQ(core::SceneManager::GetActiveScene().name, "GamePlay");
    RunFor(screen.game(), 700ms);
    EXPECT_EQ(late.Connections(), 1) << "the late answer started the next step";
}

// ---- where the flow has gaps ----

TEST(LeaderBoardGaps, AnEmptyListShowsThePlayersOwnRowAlone) {
    ScriptedBoard board;
    // An empty body is a valid list with no entries, unlike the HTML page in the next test, so the
    // flow goes on to look the player up by name.
    board.top = {200, ""};
    // Position 0 becomes rank 1. The "x" in the time field shows that the line is accepted without
    // a real time.
    board.find = {200, "Solo|4|50||x|0\n"};
    ScreenFixture screen(board.Address());
    core::PreferencesStore::SetString("PlayerID", "Solo");
    screen.Open();
    ASSERT_TRUE(screen.ListShown());
    const auto rows = screen.Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "YOU");
    EXPECT_EQ(rows[0].rank, 1);
}

TEST(LeaderBoardGaps, AnUnreadableListIsANetworkFailureAndIsNotCached) {
    ScriptedBoard board;
    board.top = {200, "<html>Service unavailable</html>"};
    ScreenFixture screen(board.Address());
    core::PreferencesStore::SetString("PlayerID", "Ann");
    screen.Open();
    LeaderBoardManager& m = screen.manager();
    ASSERT_TRUE(screen.Until([&] { return screen.Shown(m.errorDialog); }).done);
    // Caching the page would leave the next offline visit with a list that cannot be read.
    EXPECT_FALSE(core::PreferencesStore::HasKey("OldData"));

    // Trying again asks for the list again, and a good answer shows it.
    board.top = {200, Line(Entry("Ann", 1, 100), 0) + "\n"};
    screen.Click(screen.ButtonCalling(*m.errorDialog, "Confirm"));
    ASSERT_TRUE(screen.ListShown());
    // One request for the failed attempt and one for the confirmed retry. More would mean that the
    // dialog did not stop the asking.
    EXPECT_EQ(board.tops, 2);
    EXPECT_FALSE(screen.Shown(m.errorDialog));
}

// ---- offline ----

// The network fails and a list is cached: the cached list at once, in score order.
TEST(LeaderBoardOffline, TheCachedListIsShownReorderedWithRanksFromOne) {
    struct Case {
        std::vector<PlayerData> cached;
        std::vector<std::pair<int, int>> shown;  // level, coins
    };
    // In the first case C and Me share level 5, so 20 coins go before 0, and A at level 3 is last.
    // In the second the levels alone give 3, 2, 1.
    const Case cases[] = {
        {{Entry("A", 3, 10), Entry("Me", 5, 0), Entry("C", 5, 20)}, {{5, 20}, {5, 0}, {3, 10}}},
        {{Entry("A", 1, 0), Entry("Me", 3, 0), Entry("C", 2, 0)}, {{3, 0}, {2, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        ScriptedBoard board;  // refuses everything: the board's service is down
        // The one assignment makes all three kinds of request fail, so the flow breaks at its
        // first step, the submission.
        board.add = board.top = board.find = {503, "down"};
        ScreenFixture screen(board.Address());
        std::string body;
        // The positions written here follow the cached order, not the score order. A is cached at
        // position 0 but must be shown third, so ranks have to come from the sorting and not from
        // these numbers.
        for (size_t i = 0; i < c.cached.size(); ++i)
            body += Line(c.cached[i], static_cast<int>(i)) + "\n";
        core::PreferencesStore::SetString("OldData", body);
        core::PreferencesStore::SetString("PlayerID", "Me");
        // Differs from the rank shown, 2 in the first case and 1 in the second. Online, such a
        // difference would switch on an arrow; offline both must stay off.
        core::PreferencesStore::SetInt("OLD_RANK", 9);
        screen.Open();
        ASSERT_TRUE(screen.ListShown());
        const auto rows = screen.Rows();
        ASSERT_EQ(rows.size(), c.shown.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(std::make_pair(rows[i].level, rows[i].coins), c.shown[i]) << i;
            EXPECT_EQ(rows[i].rank, static_cast<int>(i + 1));
        }
        auto* own = screen.PlayerRow()
                        ->transform()
                        .children()
                        .front()
                        ->gameObject()
                        .GetComponent<SetPlayerData>();
        EXPECT_FALSE(own->upgrade->activeSelf());
        EXPECT_FALSE(own->downgrade->activeSelf());
        EXPECT_EQ(core::PreferencesStore::GetInt("OLD_RANK"), 9)
            << "an offline view keeps the stored rank";
        EXPECT_FALSE(screen.Shown(screen.manager().errorDialog));
        EXPECT_TRUE(screen.Shown(screen.manager().offlineNote));
        // One failed submission is enough to turn to the cached list; it is not repeated first.
        EXPECT_EQ(board.adds, 1);

        // A later visit in the same run goes to the cached list without asking.
        screen.Open();
        // One frame has to be enough, because the cached list does not wait for any request.
        screen.game().Frames(1);
        EXPECT_TRUE(screen.Shown(screen.manager().leaderBoard));
        EXPECT_EQ(board.adds, 1);
    }
}

TEST(LeaderBoardOffline, WithACachedListAFailedLookupIsRetriedAfterAPause) {
    ScriptedBoard board;
    board.top = {200, Line(Entry("Ann", 9, 9), 0) + "\n"};  // the player is not in it
    // Submission and list succeed, and only the lookup fails, so the flow gets past its first two
    // steps before it has to retry.
    board.find = {500, "storage failed"};
    ScreenFixture screen(board.Address());
    core::PreferencesStore::SetString("PlayerID", "Bob");
    screen.Open();
    ASSERT_TRUE(screen.Until([&] { return board.finds == 1; }).done);
    RunFor(screen.game(), 3000ms);
    // The lower bound shows that a retry happens without the player doing anything; the upper one
    // shows that it does not happen in each frame.
    EXPECT_GE(board.finds, 2);
    EXPECT_LE(board.finds, 3) << "a broken board is asked again every "
                              << LeaderBoardManager::retryPause << " s, no faster";
}

// The list request answers with something that is no list: the cached list
// stays in view, with its note, while the board is asked again.
TEST(LeaderBoardOffline, AnUnreadableListShowsTheCachedOneWhileTheBoardIsAskedAgain) {
    ScriptedBoard board;
    board.top = {200, "<html>Service unavailable</html>"};
    ScreenFixture screen(board.Address());
    const std::string cached =
        Line(Entry("Ann", 2, 20), 0) + "\n" + Line(Entry("Old", 1, 5), 1) + "\n";
    core::PreferencesStore::SetString("OldData", cached);
    core::PreferencesStore::SetString("PlayerID", "Ann");
    screen.Open();
    LeaderBoardManager& m = screen.manager();
    ASSERT_TRUE(screen.ListShown());
    EXPECT_TRUE(screen.Shown(m.offlineNote));
    EXPECT_FALSE(screen.Shown(m.errorDialog));
    EXPECT_EQ(screen.Rows().size(), 2u);

    // The list is asked for again on its own, with no dialog and no click, while the cached rows
    // stay up.
    ASSERT_TRUE(screen.Until([&] { return board.tops >= 2; }).done);
    EXPECT_FALSE(screen.Shown(m.errorDialog));
    EXPECT_EQ(core::PreferencesStore::GetString("OldData"), cached);

    // A readable answer replaces the cached rows.
    const std::string fresh = Line(Entry("Ann", 3, 30), 0) + "\n" + Line(Entry("New", 1, 1), 1) +
                              "\n" + Line(Entry("Third", 1, 0), 2) + "\n";
    board.top = {200, fresh};
    // The new list has three entries and the cached one two, so the count alone tells which is
    // shown.
    ASSERT_TRUE(screen.Until([&] { return screen.Rows().size() == 3; }).done);
    // One more frame catches rows that are added or removed only after the count first reached
    // three.
    screen.game().Frames(1);
    EXPECT_EQ(screen.Rows().size(), 3u);
    EXPECT_EQ(core::PreferencesStore::GetString("OldData"), fresh);
}

// ---- hostile servers ----

struct HostileCase {
    const char* name;
    HostileServer::Behaviour behaviour;
};

class LeaderBoardScreenHostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(LeaderBoardScreenHostileTest, TheErrorDialogComesWithinTheTimeOutAndNoFrameWaits) {
    HostileServer server(GetParam().behaviour);
    ScreenFixture screen(server.Url());
    core::PreferencesStore::SetString("PlayerID", "Ann");
    screen.Open();
    LeaderBoardManager& m = screen.manager();
    // The limit allows for one request's time-out plus three seconds, so the first failed request
    // must bring up the dialog; a chain of time-outs would be too slow.
    const FrameReport report =
        screen.Until([&] { return screen.Shown(m.errorDialog); }, LeaderBoard::requestTimeout + 3s);
    ASSERT_TRUE(report.done);
    EXPECT_LT(report.longestFrame, 500ms);
    EXPECT_TRUE(screen.Shown(m.loadingPage));
    // The flag belongs to the class and not to one screen, so it outlasts the manager that set it.
    EXPECT_TRUE(LeaderBoardManager::hasNetworkError);
}

// With a list cached from an earlier visit, every kind of broken board ends
// in that list, within the time-out.
TEST_P(LeaderBoardScreenHostileTest, WithACachedListTheCachedListComesWithinTheTimeOut) {
    HostileServer server(GetParam().behaviour);
    ScreenFixture screen(server.Url());
    // The cached line is the only difference from the test above: with it the flow ends in the
    // list and its offline note, without it in the error dialog.
    core::PreferencesStore::SetString("OldData", Line(Entry("Ann", 2, 20), 0) + "\n");
    core::PreferencesStore::SetString("PlayerID", "Ann");
    screen.Open();
    LeaderBoardManager& m = screen.manager();
    const FrameReport report =
        screen.Until([&] { return screen.Shown(m.leaderBoard); }, LeaderBoard::requestTimeout + 3s);
    ASSERT_TRUE(report.done);
    EXPECT_LT(report.longestFrame, 500ms);
    EXPECT_TRUE(screen.Shown(m.offlineNote));
    EXPECT_FALSE(screen.Shown(m.errorDialog));
}

// Seven kinds of server for the two tests of this suite make 14 runs.
INSTANTIATE_TEST_SUITE_P(
    Servers, LeaderBoardScreenHostileTest,
    ::testing::Values(HostileCase{"Stall", HostileServer::Behaviour::Stall},
                      HostileCase{"TenMegabytes", HostileServer::Behaviour::HugeBody},
                      HostileCase{"ClosesMidBody", HostileServer::Behaviour::CloseMidBody},
                      HostileCase{"Garbage", HostileServer::Behaviour::Garbage},
                      HostileCase{"ErrorStatus", HostileServer::Behaviour::ErrorStatus},
                      HostileCase{"Trickle", HostileServer::Behaviour::DripFeed},
                      HostileCase{"Reset", HostileServer::Behaviour::Reset}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
