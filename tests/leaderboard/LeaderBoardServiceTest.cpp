// The game's side of the wire (HttpClient, request addresses, GetPlayerData)
// against the development service on 127.0.0.1 with a real SQLite board.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "leaderboard/LeaderBoardWire.h"
#include "platform/net/HttpClient.h"
#include "services/leaderboard/LeaderBoardService.h"
#include "services/leaderboard/SqliteLeaderBoardStorage.h"
#include "tests/platform/net/PollUntil.h"

namespace {

using namespace LeaderBoardWire;
using Response = net::HttpClient::Response;

// Appending, not "p" + to_string(i): GCC 12 warns falsely (-Wrestrict) on that.
std::string Numbered(const char* prefix, int i) {
    return std::string(prefix).append(std::to_string(i));
}

// Must be called from inside a running test, since the path uses that test's name. The process
// number keeps parallel runs apart, and clearing the folder first removes what an earlier run with
// the same number left behind.
std::filesystem::path FreshDirectory() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto directory = std::filesystem::temp_directory_path() /
                     ("archery-lb-" + std::string(test->name()) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}

// Runs the whole path: addresses built by the game's code, sent by its HTTP client, answered by
// the service from an SQLite file and read back with GetPlayerData.
class LeaderBoardServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = FreshDirectory();
        StartService();
    }
    void TearDown() override {
        // The service goes first because it has the board file open in the folder that is removed
        // next.
        service_.reset();
        std::filesystem::remove_all(directory_);
    }

    // As an unconfigured game does: the build's codes, a free loopback port.
    void StartService() {
        // The base address is filled in only once the service has started, because its port is not
        // known earlier. After a restart, addresses have to be built again from these settings.
        settings_ = LeaderBoardSettings::FromBuild();
        std::string error;
        service_ =
            LeaderBoardService::StartLocal((directory_ / "board.db").string(),
                                           settings_.privateCode, settings_.public_code, error);
        ASSERT_TRUE(service_) << error;
        settings_.baseAddress = service_->BaseAddress();
    }

    // Turns the callback client into a plain call: the callback runs while PollUntil polls the
    // client. It writes to a local variable, so it must have run before this function returns.
    Response Fetch(const std::string& url) {
        std::optional<Response> response;
        client_.Get({url, std::chrono::seconds(5)}, [&](Response r) { response = std::move(r); });
        EXPECT_TRUE(PollUntil(client_, [&] { return response.has_value(); }).done);
        // If nothing arrived, a timed-out response with status 0 takes its place, so the caller's
        // checks fail instead of an empty optional being read.
        return response.value_or(Response{net::HttpClient::Failure::TimedOut, 0, {}});
    }

    // For entries that must be accepted; tests of refused ones call Fetch directly and look at the
    // status.
    void Submit(const std::string& name, int level, int coins) {
        const Response response = Fetch(GetAddURL(settings_, ConvertedURL(name), level, coins));
        ASSERT_TRUE(response.Succeeded()) << name << " status " << response.status;
    }

    std::vector<PlayerData> Board(int count = 100) {
        const Response response = Fetch(GetTopURL(settings_, count));
        EXPECT_TRUE(response.Succeeded()) << "status " << response.status;
        // A list that cannot be read comes back as an empty one, so the tests check the size
        // before they index.
        return GetPlayerData(response.body).value_or(std::vector<PlayerData>{});
    }

    std::filesystem::path directory_;
    LeaderBoardSettings settings_;
    std::unique_ptr<LeaderBoardService> service_;
    net::HttpClient client_;
};

TEST_F(LeaderBoardServiceTest, TheBoardIsOrderedByLevelThenCoinsAndRanksFromOne) {
    Submit("Ann Lee", 12, 340);
    Submit("Bob", 12, 500);
    // The most coins on the board at the lowest level: Cy must still be last, because coins count
    // only between equal levels.
    Submit("Cy", 3, 9999);
    Submit("Di", 12, 340);  // ties with Ann Lee, who came first

    const auto board = Board();
    ASSERT_EQ(board.size(), 4u);
    const std::pair<const char*, int> expected[] = {
        {"Bob", 500}, {"Ann Lee", 340}, {"Di", 340}, {"Cy", 9999}};
    for (size_t i = 0; i < board.size(); ++i) {
        EXPECT_EQ(board[i].name, expected[i].first);
        EXPECT_EQ(board[i].coins, expected[i].second);
        EXPECT_EQ(board[i].rank, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(board[3].level, 3);
}

TEST_F(LeaderBoardServiceTest, ASecondSubmissionUpdatesTheOneEntryOfThatName) {
    Submit("Ann Lee", 1, 100);
    // A higher level with fewer coins. The entry must end as 5 and 20, which rules out adding the
    // values up or keeping the better of each, since that would leave 100 coins or more.
    Submit("Ann Lee", 5, 20);
    const auto board = Board();
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].level, 5);
    EXPECT_EQ(board[0].coins, 20);
}

TEST_F(LeaderBoardServiceTest, TheListHonoursTheCountAndMayHoldFewerLines) {
    for (int i = 0; i < 5; ++i) Submit(Numbered("P", i), i, 0);
    EXPECT_EQ(Board(3).size(), 3u);
    EXPECT_EQ(Board(100).size(), 5u);
    // A count of zero is answered with an empty body, the same form as a list without entries.
    EXPECT_EQ(Fetch(GetTopURL(settings_, 0)).body, "");
}

TEST_F(LeaderBoardServiceTest, OneEntryByNameCarriesItsPlaceOnTheWholeBoard) {
    Submit("Top", 9, 0);
    // Placed between a better and a worse entry, so the right rank is 2. A rank worked out from
    // the single returned line alone would be 1.
    Submit("Big Bob", 2, 7);
    Submit("Low", 1, 0);

    const Response found = Fetch(GetRankURL(settings_, ConvertedURL("Big Bob")));
    ASSERT_TRUE(found.Succeeded());
    PlayerData record;
    ASSERT_TRUE(record.Parse(found.body)) << found.body;  // one line, read as the screen reads it
    EXPECT_EQ(record.name, "Big Bob");
    EXPECT_EQ(record.level, 2);
    EXPECT_EQ(record.coins, 7);
    EXPECT_EQ(record.rank, 2);

    // "big_bob" would match "Big Bob" under SQL's LIKE, where an underscore stands for one
    // character and SQLite ignores the case of ASCII letters. The lookup has to compare names
    // exactly.
    for (const char* unknown : {"Nobody", "big_bob"}) {  // names are case-sensitive
        const Response missing = Fetch(GetRankURL(settings_, unknown));
        ASSERT_TRUE(missing.Succeeded()) << unknown;
        EXPECT_EQ(missing.body, "") << "a name that is free answers with an empty body";
    }
}

TEST_F(LeaderBoardServiceTest, WrongCodesAreRefusedAndChangeNothing) {
    Submit("Ann", 1, 1);
    LeaderBoardSettings swapped = settings_;
    // Both codes are real but each is used for the other's purpose, so the test shows that the
    // reading code cannot write and the writing code cannot read.
    std::swap(swapped.privateCode, swapped.public_code);
    for (const std::string& url :
         {GetAddURL(swapped, "Eve", 99, 99), GetTopURL(swapped, 100), GetRankURL(swapped, "Ann")}) {
        const Response response = Fetch(url);
        EXPECT_EQ(response.failure, net::HttpClient::Failure::HttpStatus);
        EXPECT_EQ(response.status, 403);
    }
    ASSERT_EQ(Board().size(), 1u);
}

TEST_F(LeaderBoardServiceTest, MalformedEntriesAreRefused) {
    // Built by hand because GetAddURL takes whole numbers and could not produce a level such as
    // "1x" or "+1".
    const std::string add = settings_.baseAddress + "/lb/" + settings_.privateCode + "/add/";
    const std::string longest(LeaderBoardService::maxNameLength, 'n');
    // One letter over the longest name, an encoded "|" that would split the line into wrong
    // fields, a dot in the name, trailing text after a number, one more than the largest 32-bit
    // value, and a leading plus sign.
    for (const std::string& path :
         {longest + "n/1/1", std::string("a%7Cb/1/1"), std::string("a.b/1/1"),
          std::string("Ann/1x/1"), std::string("Ann/1/2147483648"), std::string("Ann/+1/1")}) {
        const Response response = Fetch(add + path);
        EXPECT_EQ(response.status, 400) << path;
        EXPECT_FALSE(response.Succeeded()) << path;
    }
    EXPECT_TRUE(Board().empty());
    // The accepted side of the same limits: a name of exactly the greatest length, a negative
    // level and 2147483647 coins.
    Submit(longest, -1, 2147483647);
    EXPECT_EQ(Board().size(), 1u);
}

TEST_F(LeaderBoardServiceTest, TheBoardOutlivesARestartOfTheService) {
    Submit("Ann", 4, 2);
    // The first service is closed before the second opens the same file, so the entry can only
    // come from the disk.
    service_.reset();
    StartService();
    const auto board = Board();
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].name, "Ann");
}

// The web build's page and the board on one origin; the board readable from others.
TEST(LeaderBoardServiceWeb, ServesThePageBesideTheBoardAndLetsOtherOriginsReadTheBoard) {
    const auto directory = FreshDirectory();
    const auto page = directory / "page";
    std::filesystem::create_directories(page);
    std::ofstream(page / "index.html") << "<canvas></canvas>";
    // The length is given because the text starts with a zero byte; without it the string would
    // end there and the file would be empty.
    std::ofstream(page / "archery.wasm") << std::string("\0asm", 4);
    std::ofstream(directory / "secret.txt") << "outside the page";

    const LeaderBoardSettings board = LeaderBoardSettings::FromBuild();
    // Opens the same board file and takes a free port at each call. Gives null when the service
    // does not start, which the last check relies on.
    auto start = [&](const std::filesystem::path& webFolder) {
        std::string error;
        auto storage = SqliteLeaderBoardStorage::Open((directory / "board.db").string(), error);
        EXPECT_TRUE(storage) << error;
        auto service = std::make_unique<LeaderBoardService>(
            std::move(storage),
            LeaderBoardService::Settings{"127.0.0.1", 0, board.privateCode, board.public_code,
                                         webFolder.string()});
        return service->Start() ? std::move(service) : nullptr;
    };
    {
        // The enclosing block ends this service before the next one opens the same board file.
        auto service = start(page);
        ASSERT_TRUE(service);
        httplib::Client client("127.0.0.1", service->Port());
        auto index = client.Get("/index.html");
        ASSERT_TRUE(index);
        EXPECT_EQ(index->status, 200);
        EXPECT_EQ(index->body, "<canvas></canvas>");
        auto wasm = client.Get("/archery.wasm");
        ASSERT_TRUE(wasm);
        // Browsers compile a module while it downloads only if it has this content type.
        EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
        auto list = client.Get("/lb/" + board.public_code + "/pipe/10");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->status, 200);
        EXPECT_EQ(list->get_header_value("Access-Control-Allow-Origin"), "*");
        auto outside = client.Get("/../secret.txt");
        ASSERT_TRUE(outside);
        // The status is left open: a refusal and a different page are both accepted, as long as
        // the file beside the web folder is not what comes back.
        EXPECT_NE(outside->body, "outside the page");
    }
    {
        // An empty path means no web folder and the service still starts, whereas a path to a
        // missing folder, below, keeps it from starting.
        auto service = start({});
        ASSERT_TRUE(service);
        httplib::Client client("127.0.0.1", service->Port());
        auto index = client.Get("/index.html");
        ASSERT_TRUE(index);
        EXPECT_EQ(index->status, 404) << "no page without a web folder";
    }
    EXPECT_FALSE(start(directory / "missing")) << "a web folder that is none does not start";
    std::filesystem::remove_all(directory);
}

class SqliteLeaderBoardStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = FreshDirectory();
        std::string error;
        storage_ = SqliteLeaderBoardStorage::Open((directory_ / "board.db").string(), error);
        ASSERT_TRUE(storage_) << error;
    }
    void TearDown() override {
        // Closes the database before its folder is removed.
        storage_.reset();
        std::filesystem::remove_all(directory_);
    }

    std::filesystem::path directory_;
    std::unique_ptr<SqliteLeaderBoardStorage> storage_;
};

TEST_F(SqliteLeaderBoardStorageTest, ANameFullOfSqlIsJustAName) {
    // Pasted into a statement, the quote would end the text and the rest would drop the table. It
    // has to be stored and found again character by character.
    const std::string name = "x'); DROP TABLE entries; --";
    ASSERT_TRUE(storage_->Submit(name, 1, 2));
    ASSERT_TRUE(storage_->Submit("other", 3, 4));
    const auto found = storage_->Find(name);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ((*found)[0].name, name);
    // Positions count from 0 and "other" has the higher level, so this name is second.
    EXPECT_EQ((*found)[0].position, 1);
    EXPECT_EQ(storage_->Top(10)->size(), 2u);
}

TEST_F(SqliteLeaderBoardStorageTest, TopStopsAtTheCountWithPositionsInBoardOrder) {
    // One entry more than the count asked for. Levels run from 0 to 6 over and over, so the order
    // of insertion differs from the board's order and the sorting is really tested.
    for (int i = 0; i < 101; ++i) ASSERT_TRUE(storage_->Submit(Numbered("p", i), i % 7, i));
    const auto top = storage_->Top(100);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 100u);
    for (size_t i = 0; i < top->size(); ++i) {
        EXPECT_EQ((*top)[i].position, static_cast<int64_t>(i));
        if (i > 0) {
            const auto& before = (*top)[i - 1];
            const auto& entry = (*top)[i];
            EXPECT_TRUE(before.level > entry.level ||
                        (before.level == entry.level && before.coins >= entry.coins));
        }
    }
    // SQLite takes a negative LIMIT as no limit, so a count of -1 passed straight through would
    // return all 101 entries.
    EXPECT_TRUE(storage_->Top(-1)->empty()) << "a negative count is no entries, not all";
}

TEST(SqliteLeaderBoardStorageOpen, AnUnusablePathIsAnErrorWithAReason) {
    std::string error;
    EXPECT_FALSE(SqliteLeaderBoardStorage::Open("/nonexistent-folder/board.db", error));
    // The reason must name the path, so that whoever starts the service can see which file could
    // not be opened.
    EXPECT_NE(error.find("/nonexistent-folder/board.db"), std::string::npos) << error;
}

}  // namespace
