// The game's side of the wire (HttpClient, request addresses, GetPlayerData)
// against the leaderboard service on 127.0.0.1, once on a real SQLite board
// and once on a real redis-server: one table of rules for both, so the two
// backends cannot drift apart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "leaderboard/LeaderBoardWire.h"
#include "platform/net/HttpClient.h"
#include "services/leaderboard/LeaderBoardService.h"
#include "services/leaderboard/RedisLeaderBoardStorage.h"
#include "services/leaderboard/SqliteLeaderBoardStorage.h"
#include "tests/platform/net/PollUntil.h"
#include "tests/services/leaderboard/RedisServer.h"

namespace {

using namespace LeaderBoardWire;
using Response = net::HttpClient::Response;

// Appending, not "p" + to_string(i): GCC 12 warns falsely (-Wrestrict) on that.
std::string Numbered(const char* prefix, int i) {
    return std::string(prefix).append(std::to_string(i));
}

// Must be called inside a running test, as the name comes from current_test_info. A test that
// calls it twice gets the same path both times, so the old folder is deleted first; the process id
// keeps test runs side by side apart.
std::filesystem::path FreshDirectory() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Parameterised tests have slashes in both names, as in Backends/LeaderBoardServiceTest, and
    // each would otherwise become one more folder level in the path.
    std::replace(name.begin(), name.end(), '/', '-');
    auto directory = std::filesystem::temp_directory_path() /
                     ("archery-lb-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}

enum class Backend { Sqlite, Redis };

// Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
// underscores and needs each name to be unique within the suite.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Redis";
}

// A service as the game meets it: the build's codes, a free loopback port,
// the board in SQLite or in a redis-server of the test's own.
class Board {
public:
    // A constructor cannot use ASSERT, which returns from the function, so a redis-server that
    // fails to start is recorded with ADD_FAILURE and leaves an empty setting. StartEmpty checks
    // HasFailure before it goes on to open the storage.
    Board(Backend backend, const std::filesystem::path& directory) {
        settings_ = LeaderBoardSettings::FromBuild();
        if (backend == Backend::Redis) {
            std::string error;
            redis_ = RedisServer::Start(directory / "redis", error);
            if (!redis_) ADD_FAILURE() << error;
            storageSetting_ = redis_ ? redis_->StorageSetting() : "";
        } else {
            storageSetting_ = "sqlite:" + (directory / "board.db").string();
        }
    }

    // Another service on the same storage (a second process, in production).
    std::unique_ptr<LeaderBoardService> StartService(HttpFront::Limits limits = {}) {
        // Returns nullptr only when the storage cannot be opened; a failed Start is recorded as a
        // test failure and the service is still returned. Port 0 lets the system pick the port, so
        // callers take the address from BaseAddress after this call.
        std::string error;
        auto storage = OpenLeaderBoardStorage(storageSetting_, error);
        EXPECT_TRUE(storage) << error;
        if (!storage) return nullptr;
        auto service = std::make_unique<LeaderBoardService>(
            std::move(storage),
            LeaderBoardService::Settings{
                "127.0.0.1", 0, settings_.privateCode, settings_.public_code, limits, {}});
        EXPECT_TRUE(service->Start(error)) << error;
        return service;
    }

    const std::string& storageSetting() const { return storageSetting_; }
    RedisServer* redis() { return redis_.get(); }
    LeaderBoardSettings settings_;

private:
    // Owns the server process when the backend is Redis and stays null for SQLite. Services made
    // by StartService use this server, so they have to be destroyed before the Board.
    std::unique_ptr<RedisServer> redis_;
    std::string storageSetting_;
};

// Runs each TEST_P once per backend, with requests going through client_ to service_ over real
// HTTP. The helpers build their addresses from settings_, so whatever settings_.baseAddress points
// at is the service under test.
class LeaderBoardServiceTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { StartEmpty(); }
    void TearDown() override { Remove(); }

    // Kept apart from SetUp so that a test can call Remove and StartEmpty in its own loop and get
    // an empty board for each row of a table.
    void StartEmpty() {
        directory_ = FreshDirectory();
        board_.emplace(GetParam(), directory_);
        ASSERT_FALSE(HasFailure());
        StartService();
    }
    // The order matters: the service lets go of its storage first, then the Board stops its
    // redis-server, and only then is the folder holding the database or the server's log deleted.
    void Remove() {
        service_.reset();
        board_.reset();
        std::filesystem::remove_all(directory_);
    }

    // Also used to restart the service on the same board. The port is chosen anew each time, so
    // baseAddress has to be read again or the helpers would still call the old address.
    void StartService() {
        service_ = board_->StartService();
        ASSERT_TRUE(service_);
        settings_ = board_->settings_;
        settings_.baseAddress = service_->BaseAddress();
    }

    // Turns the asynchronous Get into a blocking call: PollUntil drives client_ until the callback
    // has filled response. When no answer comes, the test is marked failed and a TimedOut response
    // with status 0 is returned, so callers need no check for a missing value.
    Response Fetch(const std::string& url) {
        std::optional<Response> response;
        client_.Get({url, std::chrono::seconds(5)}, [&](Response r) { response = std::move(r); });
        EXPECT_TRUE(PollUntil(client_, [&] { return response.has_value(); }).done);
        return response.value_or(Response{net::HttpClient::Failure::TimedOut, 0, {}});
    }

    // A failed ASSERT here leaves only this helper, not the test that called it, so the test goes
    // on with the entry missing.
    void Submit(const std::string& name, int level, int coins) {
        const Response response = Fetch(GetAddURL(settings_, ConvertedURL(name), level, coins));
        ASSERT_TRUE(response.Succeeded()) << name << " status " << response.status;
        EXPECT_EQ(response.body, "OK");
    }

    // A body that GetPlayerData cannot read comes back as an empty list, just like an empty board.
    // Tests that expect entries therefore check the size before they index into the result.
    std::vector<PlayerData> List(int count = 100) {
        const Response response = Fetch(GetTopURL(settings_, count));
        EXPECT_TRUE(response.Succeeded()) << "status " << response.status;
        return GetPlayerData(response.body).value_or(std::vector<PlayerData>{});
    }

    // A free name is a successful answer with an empty body and gives nullopt. A refused request
    // also fails the test, so the two cases stay distinct.
    std::optional<PlayerData> Entry(const std::string& name) {
        const Response found = Fetch(GetRankURL(settings_, ConvertedURL(name)));
        EXPECT_TRUE(found.Succeeded()) << name;
        if (found.body.empty()) return std::nullopt;
        PlayerData record;
        EXPECT_TRUE(record.Parse(found.body)) << found.body;  // one line, as the screen reads it
        return record;
    }

    std::filesystem::path directory_;
    std::optional<Board> board_;
    LeaderBoardSettings settings_;
    std::unique_ptr<LeaderBoardService> service_;
    net::HttpClient client_;
};

// Serves both as a request to send and as a row expected back, which lets the tables below state
// input and outcome in the same form.
struct Submission {
    const char* name;
    int level;
    int coins;
};
struct OrderCase {
    const char* what;
    std::vector<Submission> submitted;
    std::vector<Submission> board;  // expected, first place first
};

// In the first case Bob leads level 12 with 500 coins, Ann Lee precedes Di at 340 because she was
// submitted first, and Cy comes last: 9999 coins do not make up for level 3. In the second, A
// arrives at level 1 and is later raised to 5 and 5, yet still stands before B and C.
TEST_P(LeaderBoardServiceTest, TheBoardIsInLevelThenCoinsOrderTiesByFirstArrival) {
    const OrderCase cases[] = {
        {"level, then coins, then who came first",
         {{"Ann Lee", 12, 340}, {"Bob", 12, 500}, {"Cy", 3, 9999}, {"Di", 12, 340}},
         {{"Bob", 12, 500}, {"Ann Lee", 12, 340}, {"Di", 12, 340}, {"Cy", 3, 9999}}},
        {"an update keeps the entry's first arrival among its ties",
         {{"A", 1, 0}, {"B", 5, 5}, {"C", 5, 5}, {"A", 5, 5}},
         {{"A", 5, 5}, {"B", 5, 5}, {"C", 5, 5}}},
        {"a lower submission moves the entry down",
         {{"A", 9, 9}, {"B", 5, 0}, {"A", 1, 0}},
         {{"B", 5, 0}, {"A", 1, 0}}},
        {"the extremes of the numbers",
         {{"Zero", 0, 0}, {"Mid", 5, 2147483647}, {"Max", 2147483647, 2147483647}, {"Low", 0, 1}},
         {{"Max", 2147483647, 2147483647}, {"Mid", 5, 2147483647}, {"Low", 0, 1}, {"Zero", 0, 0}}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp has already started a board, so the old service and folder go first. Without this,
        // entries of one case would show up in the next.
        Remove();
        StartEmpty();
        for (const Submission& s : c.submitted) Submit(s.name, s.level, s.coins);
        const auto board = List();
        // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(board.size(), c.board.size());
        for (size_t i = 0; i < board.size(); ++i) {
            EXPECT_EQ(board[i].name, c.board[i].name) << "place " << i + 1;
            EXPECT_EQ(board[i].level, c.board[i].level) << c.board[i].name;
            EXPECT_EQ(board[i].coins, c.board[i].coins) << c.board[i].name;
            // Ranks on the wire count from 1 while the index counts from 0. The name look-up that
            // follows must give the same rank, which ties the single-entry request to the list's
            // order.
            EXPECT_EQ(board[i].rank, static_cast<int>(i) + 1);
            const auto entry = Entry(c.board[i].name);
            ASSERT_TRUE(entry) << c.board[i].name;
            EXPECT_EQ(entry->rank, static_cast<int>(i) + 1) << "the look-up agrees with the list";
        }
    }
}

TEST_P(LeaderBoardServiceTest, TheListHonoursTheCountAndMayHoldFewerLines) {
    // Five entries at levels 0 to 4: a count of 3 cuts the list, 100 exceeds it and returns just
    // the five, and 0 is a valid request with an empty body rather than an error.
    for (int i = 0; i < 5; ++i) Submit(Numbered("P", i), i, 0);
    EXPECT_EQ(List(3).size(), 3u);
    EXPECT_EQ(List(100).size(), 5u);
    EXPECT_EQ(Fetch(GetTopURL(settings_, 0)).body, "");
}

// The look-up answers with one line, yet its rank must count the entries that are not in the
// answer: level 2 lies between 9 and 1, so the place is 2. The space in the name also has to
// survive the trip through the address and back.
TEST_P(LeaderBoardServiceTest, OneEntryByNameCarriesItsPlaceOnTheWholeBoard) {
    Submit("Top", 9, 0);
    Submit("Big Bob", 2, 7);
    Submit("Low", 1, 0);
    const auto record = Entry("Big Bob");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "Big Bob");
    EXPECT_EQ(record->level, 2);
    EXPECT_EQ(record->coins, 7);
    EXPECT_EQ(record->rank, 2);

    for (const char* unknown : {"Nobody", "big_bob"}) {  // names are case-sensitive
        const Response missing = Fetch(GetRankURL(settings_, unknown));
        ASSERT_TRUE(missing.Succeeded()) << unknown;
        EXPECT_EQ(missing.body, "") << "a name that is free answers with an empty body";
    }
}

TEST_P(LeaderBoardServiceTest, WrongCodesAreRefusedAndChangeNothing) {
    Submit("Ann", 1, 1);
    LeaderBoardSettings swapped = settings_;
    // Both codes stay genuine but serve the wrong purpose. The add request carries the read code
    // and the two reads carry the write code, so this shows that neither code opens the other's
    // door.
    std::swap(swapped.privateCode, swapped.public_code);
    for (const std::string& url :
         {GetAddURL(swapped, "Eve", 99, 99), GetTopURL(swapped, 100), GetRankURL(swapped, "Ann")}) {
        const Response response = Fetch(url);
        EXPECT_EQ(response.failure, net::HttpClient::Failure::HttpStatus);
        EXPECT_EQ(response.status, 403);
    }
    // Only Ann may be there; a second entry would mean that Eve was stored in spite of the 403.
    ASSERT_EQ(List().size(), 1u);
}

TEST_P(LeaderBoardServiceTest, MalformedEntriesAreRefusedAndChangeNothing) {
    const std::string add = settings_.baseAddress + "/lb/" + settings_.privateCode + "/add/";
    const std::string longest(kMaxPlayerNameLength, 'n');
    // A path with the right number of parts but a bad value gets 400, one with too few or too many
    // parts gets 404. So Ann/1 and Ann/1/1/1 are 404, while /1/1 has three parts with an empty
    // name and is 400. The name of longest plus n is one character over the limit, and 2147483648
    // is one over the largest 32-bit int. Signs are refused even where the value would fit, as in
    // +1 and -0.
    const std::pair<std::string, int> cases[] = {
        {longest + "n/1/1", 400}, {"a%7Cb/1/1", 400},        {"a.b/1/1", 400},
        {"Ann/1x/1", 400},        {"Ann/1/2147483648", 400}, {"Ann/+1/1", 400},
        {"Neg/-5/-7", 400},       {"Neg/-5/7", 400},         {"Neg/5/-7", 400},
        {"Neg/-0/0", 400},        {"Ann/1/1/1", 404},        {"/1/1", 400},
        {"Ann/1", 404},
    };
    for (const auto& [path, status] : cases) {
        const Response response = Fetch(add + path);
        EXPECT_EQ(response.status, status) << path;
        EXPECT_FALSE(response.Succeeded()) << path;
    }
    const std::string read = settings_.baseAddress + "/lb/" + settings_.public_code;
    // The web front refuses a negative count, whereas the storage itself answers one with an empty
    // list, as the storage test below checks.
    for (const std::string& path : {read + "/pipe/-1", read + "/pipe/x", read + "/pipe-get/a|b"})
        EXPECT_EQ(Fetch(path).status, 400) << path;
    EXPECT_TRUE(List().empty());
    // The same limits from the inside: a name of exactly kMaxPlayerNameLength characters and the
    // largest int are accepted, so both bounds are inclusive.
    Submit(longest, 0, 2147483647);
    EXPECT_EQ(List().size(), 1u);
}

TEST_P(LeaderBoardServiceTest, TheBoardOutlivesARestartOfTheService) {
    Submit("Ann", 4, 2);
    // Only the service goes, and its storage with it. board_ stays, so the database file or the
    // redis-server keeps the entries for the next service to find.
    service_.reset();
    StartService();
    const auto board = List();
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].name, "Ann");
}

TEST_P(LeaderBoardServiceTest, StorageTakesAnyNameAsDataAndImportsInOneGo) {
    std::string error;
    // A second storage on the same board, opened beside the one the running service holds, so
    // calls skip the checks of the web front.
    auto storage = OpenLeaderBoardStorage(board_->storageSetting(), error);
    ASSERT_TRUE(storage) << error;
    // Names the front would refuse, straight to the storage: still just names.
    const std::vector<std::string> hostile = {"x'); DROP TABLE entries; --", "a|b|c",
                                              "FLUSHALL\r\n*1\r\n$8\r\nFLUSHALL",
                                              "{leaderboard}:order", std::string("nul\0byte", 8)};
    // The names try SQL, the list's own separator, Redis protocol text, the shape of a Redis key
    // and a zero byte. The last one is built with its length of 8, as a plain literal would end at
    // the zero byte.
    for (const std::string& name : hostile) ASSERT_TRUE(storage->Submit(name, 1, 2)) << name;

    std::vector<LeaderBoardScore> imported;
    // Levels run from 0 to 6 and coins equal the index, so the entries given level 100 below are
    // sure to take the first places. The repeated p3 lands at index 10, seven after its first
    // mention, while p4 and p2 repeat at the far end.
    for (int i = 0; i < 1000; ++i) imported.push_back({Numbered("p", i), i % 7, i});
    // An import may name an entry twice, close together or far apart: the
    // last numbers hold and the entry keeps its first arrival.
    imported.insert(imported.begin() + 10, {"p3", 100, 0});
    imported.push_back({"p4", 100, 1});
    imported.push_back({"p2", 100, 1});
    ASSERT_TRUE(storage->SubmitAll(imported));

    const auto top = storage->Top(2000);
    ASSERT_TRUE(top);
    // The three repeated names update existing entries and add none, so the total is the 1000
    // imported names plus the hostile ones.
    ASSERT_EQ(top->size(), 1000u + hostile.size());
    EXPECT_EQ((*top)[0].name, "p2") << "p2 arrived before p4, both at 100 and 1";
    EXPECT_EQ((*top)[1].name, "p4");
    EXPECT_EQ((*top)[2].name, "p3");
    EXPECT_EQ((*top)[2].level, 100);
    // Position counts from 0 in the storage, unlike the rank on the wire. This loop checks that
    // places have no gaps and that neighbours are in order; equal neighbours pass, as arrival
    // order is checked by name above.
    for (size_t i = 0; i < top->size(); ++i) {
        EXPECT_EQ((*top)[i].position, static_cast<int64_t>(i));
        if (i == 0) continue;
        const auto& before = (*top)[i - 1];
        const auto& entry = (*top)[i];
        EXPECT_TRUE(before.level > entry.level ||
                    (before.level == entry.level && before.coins >= entry.coins))
            << "place " << i;
    }
    for (const std::string& name : hostile) {
        const auto found = storage->Find(name);
        ASSERT_TRUE(found && found->size() == 1u) << name;
        EXPECT_EQ((*found)[0].name, name);
        // Uses the position from Find as an index into the full list, so both queries must agree
        // on the place of every hostile name.
        EXPECT_EQ((*top)[static_cast<size_t>((*found)[0].position)].name, name);
    }
    EXPECT_TRUE(storage->Top(-1)->empty()) << "a negative count is no entries, not all";
    EXPECT_TRUE(storage->Find("nobody")->empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderBoardServiceTest,
                         ::testing::Values(Backend::Sqlite, Backend::Redis), BackendName);

// A class of its own so that these tests can be instantiated for Redis alone: they stop the server
// or share it, and redis() is null for a SQLite board.
class RedisBoardTest : public LeaderBoardServiceTest {};

TEST_P(RedisBoardTest, TwoServicesShareOneBoardAndKeepOneEntryPerName) {
    // A local, so it is destroyed when the test body ends, before TearDown stops the redis-server
    // it talks to.
    auto second = board_->StartService();
    ASSERT_TRUE(second);
    LeaderBoardSettings other = settings_;
    other.baseAddress = second->BaseAddress();

    // The same names submitted through both services at once.
    std::vector<std::optional<Response>> answers(200);
    // All requests are started before any polling, so they are in flight together. The vector
    // already has its full size and each callback holds its own copy of i, so an answer lands in
    // its slot whatever order they arrive in.
    for (int i = 0; i < 200; ++i) {
        const LeaderBoardSettings& through = i % 2 ? other : settings_;
        client_.Get({GetAddURL(through, Numbered("N", i % 10), i, 0), std::chrono::seconds(5)},
                    [&answers, i](Response r) { answers[i] = std::move(r); });
    }
    ASSERT_TRUE(PollUntil(client_, [&] {
                    return std::all_of(answers.begin(), answers.end(),
                                       [](const auto& a) { return a.has_value(); });
                }).done);
    for (const auto& answer : answers) EXPECT_TRUE(answer->Succeeded()) << answer->status;

    const auto board = List();
    ASSERT_EQ(board.size(), 10u);
    LeaderBoardSettings reader = settings_;
    reader.baseAddress = other.baseAddress;
    // List builds its address from settings_, so putting the reader's settings there sends the
    // same helper to the second service.
    std::swap(settings_, reader);
    EXPECT_EQ(List().size(), 10u) << "the second service sees the same board";
}

TEST_P(RedisBoardTest, TheServiceAnswers500WhileRedisIsDownAndRecoversAfter) {
    Submit("Ann", 4, 2);
    // The service keeps running throughout and must reconnect by itself. Restart uses the same
    // port, so its storage setting stays valid, but Ann's entry is lost with the old server and
    // the first Bob was refused, which leaves the later Bob as the only entry.
    board_->redis()->Stop();
    EXPECT_EQ(Fetch(GetTopURL(settings_, 100)).status, 500);
    EXPECT_EQ(Fetch(GetAddURL(settings_, "Bob", 1, 1)).status, 500);
    std::string error;
    ASSERT_TRUE(board_->redis()->Restart(error)) << error;
    // A new server knows neither the board nor the scripts.
    Submit("Bob", 1, 1);
    const auto board = List();
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].name, "Bob");
}

INSTANTIATE_TEST_SUITE_P(Redis, RedisBoardTest, ::testing::Values(Backend::Redis), BackendName);

TEST(LeaderBoardStorageSetting, AnUnusableSettingIsAnErrorWithAReason) {
    // The first two settings are well formed but cannot be opened, and the error must name the
    // path or address. The other four are malformed (no scheme, no port, a port above 65535, an
    // empty path), and the error must show the accepted forms.
    const std::pair<const char*, const char*> cases[] = {
        {"sqlite:/nonexistent-folder/board.db", "/nonexistent-folder/board.db"},
        {"redis://127.0.0.1:1", "127.0.0.1:1"},
        {"board.db", "sqlite:PATH or redis://HOST:PORT"},
        {"redis://127.0.0.1", "sqlite:PATH or redis://HOST:PORT"},
        {"redis://127.0.0.1:70000", "sqlite:PATH or redis://HOST:PORT"},
        {"sqlite:", "sqlite:PATH or redis://HOST:PORT"},
    };
    for (const auto& [setting, reason] : cases) {
        std::string error;
        EXPECT_FALSE(OpenLeaderBoardStorage(setting, error)) << setting;
        EXPECT_NE(error.find(reason), std::string::npos) << setting << ": " << error;
    }
}

// The web build's page beside the board, on one origin; the board readable from others.
TEST(LeaderBoardServiceWeb, ServesThePageFilesBesideTheBoardAndNothingOutsideThem) {
    // These checks call Answer directly and never Start, so no port is opened and the settings
    // need no address. The page folder sits inside the scratch folder, with secret.txt beside it
    // as a file that exists but must stay out of reach.
    const auto directory = FreshDirectory();
    const auto page = directory / "page";
    std::filesystem::create_directories(page);
    std::ofstream(page / "index.html") << "<canvas></canvas>";
    std::ofstream(page / "archery.wasm") << std::string("\0asm", 4);
    std::ofstream(page / ".hidden") << "not the page's";
    std::ofstream(directory / "secret.txt") << "outside the page";

    const LeaderBoardSettings board = LeaderBoardSettings::FromBuild();
    // Each call opens its own storage on the same database file, so the service with a web folder
    // and the one without can exist side by side.
    auto service = [&](const std::filesystem::path& webFolder) {
        std::string error;
        auto storage = SqliteLeaderBoardStorage::Open((directory / "board.db").string(), error);
        EXPECT_TRUE(storage) << error;
        LeaderBoardService::Settings settings;
        settings.writeCode = board.privateCode;
        settings.readCode = board.public_code;
        settings.webFolder = webFolder.string();
        return std::make_unique<LeaderBoardService>(std::move(storage), settings);
    };
    auto web = service(page);
    for (const char* path : {"/", "/index.html"}) {
        const HttpAnswer index = web->Answer(path);
        EXPECT_EQ(index.status, 200) << path;
        EXPECT_EQ(index.body, "<canvas></canvas>") << path;
        EXPECT_EQ(index.contentType, "text/html; charset=utf-8") << path;
        EXPECT_FALSE(index.anyOrigin) << path;
    }
    const HttpAnswer wasm = web->Answer("/archery.wasm");
    EXPECT_EQ(wasm.body, std::string("\0asm", 4));
    EXPECT_EQ(wasm.contentType, "application/wasm");
    // The cases are a climb out of the folder, a dot file inside it, the same climb
    // percent-encoded, the folder's own name (paths are relative to it) and a file that does not
    // exist. All get the same 404.
    for (const char* path :
         {"/../secret.txt", "/.hidden", "/%2e%2e/secret.txt", "/page/index.html", "/missing.js"})
        EXPECT_EQ(web->Answer(path).status, 404) << path;

    const HttpAnswer list = web->Answer("/lb/" + board.public_code + "/pipe/10");
    EXPECT_EQ(list.status, 200);
    EXPECT_TRUE(list.anyOrigin) << "a page elsewhere may read the board";
    EXPECT_TRUE(web->Answer("/lb/wrong/pipe/10").anyOrigin) << "also its refusals";

    auto boardOnly = service({});
    EXPECT_EQ(boardOnly->Answer("/index.html").status, 404) << "no files without a web folder";
    // Both services close the database before the folder that holds it is deleted.
    web.reset();
    boardOnly.reset();
    std::filesystem::remove_all(directory);
}

}  // namespace
