// The service's HTTP front against hostile and careless clients, over raw
// sockets on 127.0.0.1: idle and slow connections, oversized and malformed
// requests, budgets and caps. Every refusal is a 4xx (503 when full) with a
// fixed text, and none changes the board.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "leaderboard/LeaderBoardSettings.h"
#include "services/leaderboard/AddressBudget.h"
#include "services/leaderboard/LeaderBoardService.h"
#include "services/leaderboard/SqliteLeaderBoardStorage.h"

namespace {

using namespace std::chrono_literals;

// The head holds the status line and headers as received, without the blank line that ends them.
struct RawResponse {
    int status = 0;
    std::string head;
    std::string body;
    bool Closes() const { return head.find("Connection: close") != std::string::npos; }
};

// One TCP connection driven by hand.
class RawClient {
public:
    // A failed connect does not throw; it shows in connected().
    explicit RawClient(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() {
        if (fd_ >= 0) close(fd_);
    }
    // Leaves -1 behind, so the moved-from client closes nothing and each socket is closed once. A
    // growing vector of clients needs this. Only the descriptor moves over: buffer and flags start
    // afresh, so bytes already buffered are not carried along.
    RawClient(RawClient&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    RawClient(const RawClient&) = delete;

    bool connected() const { return connected_; }
    bool Send(std::string_view text) {
        // MSG_NOSIGNAL turns a write to a connection the service has closed into a false result;
        // otherwise SIGPIPE would end the test process.
        return send(fd_, text.data(), text.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(text.size());
    }

    // One response, read by its Content-Length; nullopt when none comes in time.
    std::optional<RawResponse> Read(std::chrono::milliseconds limit = 3s) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        for (;;) {
            // The buffer is searched before the socket is touched, because an earlier read may
            // already have brought in the next pipelined response.
            const size_t headEnd = buffer_.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                RawResponse response;
                response.head = buffer_.substr(0, headEnd);
                // In "HTTP/1.1 200 OK" the status begins at index 9, after the version and a
                // space; atoi stops at the space behind it.
                response.status = std::atoi(response.head.c_str() + 9);
                const size_t at = response.head.find("Content-Length: ");
                // "Content-Length: " is 16 characters long. A response without the header counts
                // as having an empty body.
                const size_t length =
                    at == std::string::npos ? 0 : std::stoul(response.head.substr(at + 16));
                if (buffer_.size() >= headEnd + 4 + length) {
                    response.body = buffer_.substr(headEnd + 4, length);
                    // Removes exactly one response: the head, 4 bytes of blank line and the body.
                    // What follows belongs to the next Read.
                    buffer_.erase(0, headEnd + 4 + length);
                    return response;
                }
            }
            // A timeout and a closed connection both end here, even with half a response in the
            // buffer.
            if (!Receive(giveUp)) return std::nullopt;
        }
    }

    // True when the service closes the connection within the limit.
    bool ClosedByService(std::chrono::milliseconds limit = 3s) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (Receive(giveUp)) buffer_.clear();
        // Data that still arrives is thrown away. Running out of time leaves closed_ false, so
        // only a connection that really ended counts.
        return closed_;
    }

private:
    bool Receive(std::chrono::steady_clock::time_point giveUp) {
        // The time left is worked out anew on each call, so a peer that sends byte by byte cannot
        // stretch the caller's limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            giveUp - std::chrono::steady_clock::now());
        pollfd waiting{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char chunk[4096];
        const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
        // Zero is an orderly close; an error, such as a reset, counts as closed too.
        if (got <= 0) {
            closed_ = true;
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(got));
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string buffer_;
};

class LeaderBoardFrontTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The service goes first, so the database is no longer in use when its folder is deleted.
        service_.reset();
        std::filesystem::remove_all(directory_);
    }

    void Start(HttpFront::Limits limits = {}) {
        // Test name and process id keep tests that run side by side out of each other's folder;
        // leftovers of the same name are removed below.
        directory_ = std::filesystem::temp_directory_path() /
                     ("archery-front-" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      "-" + std::to_string(getpid()));
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        std::string error;
        auto storage = SqliteLeaderBoardStorage::Open((directory_ / "board.db").string(), error);
        // In a helper, ASSERT leaves only Start and not the test that called it.
        ASSERT_TRUE(storage) << error;
        const LeaderBoardSettings codes = LeaderBoardSettings::FromBuild();
        writeCode_ = codes.privateCode;
        readCode_ = codes.public_code;
        // Port 0 lets the system choose a free port, which the tests then ask for with Port().
        service_ = std::make_unique<LeaderBoardService>(
            std::move(storage),
            LeaderBoardService::Settings{"127.0.0.1", 0, writeCode_, readCode_, limits, {}});
        ASSERT_TRUE(service_->Start(error)) << error;
    }

    // `extra` must be whole header lines, each with its own line end, since the last "\r\n" here
    // closes the head.
    static std::string Get(const std::string& path, const std::string& extra = "") {
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
    }
    std::string AddPath(const std::string& name, int level = 1, int coins = 1) const {
        return "/lb/" + writeCode_ + "/add/" + name + "/" + std::to_string(level) + "/" +
               std::to_string(coins);
    }
    std::string TopPath() const { return "/lb/" + readCode_ + "/pipe/100"; }

    // One request on a connection of its own.
    std::optional<RawResponse> Ask(const std::string& request) {
        RawClient client(service_->Port());
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(client.connected());
        client.Send(request);
        return client.Read();
    }
    std::string Board() {
        const auto response = Ask(Get(TopPath()));
        // The substitute text keeps a missing answer from passing as an empty board.
        return response ? response->body : "(no answer)";
    }

    std::filesystem::path directory_;
    std::string writeCode_;
    std::string readCode_;
    std::unique_ptr<LeaderBoardService> service_;
};

TEST_F(LeaderBoardFrontTest, IdleAndSlowConnectionsDoNotHoldUpARequest) {
    Start();
    // Keeps the sockets open until the test ends; a client that went out of scope would close its
    // connection.
    std::vector<RawClient> held;
    for (int i = 0; i < 100; ++i) held.emplace_back(service_->Port());
    for (int i = 0; i < 20; ++i) {  // half a request each, the rest never comes
        held.emplace_back(service_->Port());
        held.back().Send("GET /lb/");
    }
    const auto answer = Ask(Get(AddPath("Ann")));
    ASSERT_TRUE(answer) << "a request behind 120 silent connections was not answered";
    EXPECT_EQ(answer->status, 200);
    // Rows start with name|level|, and AddPath uses level 1 unless told otherwise.
    EXPECT_EQ(Board().substr(0, 6), "Ann|1|");
}

TEST_F(LeaderBoardFrontTest, IdleAndTricklingConnectionsAreClosedAtTheirTimeouts) {
    HttpFront::Limits limits;
    // The trickling client sends well within the 200 ms idle limit, so it has to be the 300 ms
    // limit for a whole request that stops it.
    limits.idleTimeout = 200ms;
    limits.readTimeout = 300ms;
    Start(limits);

    RawClient silent(service_->Port());
    EXPECT_TRUE(silent.ClosedByService());

    RawClient trickle(service_->Port());
    const std::string request = Get(TopPath());
    std::optional<RawResponse> answer;
    for (char c : request) {  // one byte every 50 ms: the whole head would take seconds
        if (!trickle.Send(std::string(1, c))) break;
        // Read serves as the 50 ms pause between bytes and also notices an early answer. With a
        // 300 ms limit the 408 is due after about six bytes.
        if ((answer = trickle.Read(50ms))) break;
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 408);
    EXPECT_TRUE(trickle.ClosedByService());

    RawClient kept(service_->Port());
    kept.Send(Get(TopPath()));
    ASSERT_TRUE(kept.Read());
    EXPECT_TRUE(kept.ClosedByService()) << "a kept-alive connection left idle is closed";
}

TEST_F(LeaderBoardFrontTest, MalformedAndOversizedRequestsGetAFixed4xxAndChangeNothing) {
    Start();
    // "Zq9" marks what a client sent; no answer may repeat it.
    const std::string name = "Zq9";
    const std::pair<std::string, int> cases[] = {
        {"GET /" + std::string(2000, 'Z') + "Zq9 HTTP/1.1\r\n\r\n", 414},
        {"GET /Zq9" + std::string(2000, 'Z'), 414},  // no line end yet, already too long
        {Get(AddPath(name), "X-Zq9: " + std::string(9000, 'a') + "\r\n"), 431},
        {[&] {
             // These headers add up to only 10 x 10 + 90 x 11 = 1090 bytes, far below the 9000 of
             // the case above, so it is their number that is refused.
             std::string many;
             for (int i = 0; i < 100; ++i) many += "X-" + std::to_string(i) + ": Zq9\r\n";
             return Get(AddPath(name), many);
         }(),
         431},
        {"POST " + AddPath(name) + " HTTP/1.1\r\nContent-Length: 5\r\n\r\nZq9ab", 413},
        {Get(AddPath(name), "Content-Length: 3\r\n") + "Zq9", 413},
        {Get(AddPath(name), "Transfer-Encoding: chunked\r\n") + "3\r\nZq9\r\n0\r\n\r\n", 413},
        {Get(AddPath(name), "Content-Length: Zq9\r\n"), 400},
        {"POST " + AddPath(name) + " HTTP/1.1\r\n\r\n", 405},
        {"DELETE /Zq9 HTTP/1.1\r\n\r\n", 405},
        {"GET " + AddPath(name) + " HTTP/2.0\r\n\r\n", 400},
        {"GET Zq9 HTTP/1.1\r\n\r\n", 400},
        {"GET  /Zq9 HTTP/1.1\r\n\r\n", 400},
        {"GET /Zq9\x01 HTTP/1.1\r\n\r\n", 400},
        {Get(AddPath(name), "Zq9 without a colon\r\n"), 400},
        {Get(AddPath(name), "X-A: 1\r\n folded Zq9\r\n"), 400},
        {"\x16\x03\x01\x02Zq9\r\n\r\n", 400},  // a TLS hello, or any garbage
        {Get(AddPath(name, -1, 5)), 400},
        {Get(AddPath(name + std::string(40, 'x'))), 400},
        {Get("/lb/" + writeCode_ + "x/add/" + name + "/1/1"), 403},
        {Get("/Zq9"), 404},
    };
    for (const auto& [request, status] : cases) {
        SCOPED_TRACE(request.substr(0, 60));
        // A new connection for each case, because several of these refusals end the one they came
        // in on.
        RawClient client(service_->Port());
        client.Send(request);
        const auto answer = client.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, status);
        EXPECT_EQ(answer->body.find("Zq9"), std::string::npos) << answer->body;
        EXPECT_EQ(answer->head.find("Zq9"), std::string::npos) << answer->head;
        // That leaves 405, 413, 414 and 431, which must announce the close and carry it out. For
        // the other three the test does not say what becomes of the connection.
        if (status != 400 && status != 403 && status != 404) {
            EXPECT_TRUE(answer->Closes() && client.ClosedByService());
        }
    }
    // Many of the cases carry an add with the right write code, so an empty board shows that none
    // of them was carried out before its refusal.
    EXPECT_EQ(Board(), "");
}

TEST_F(LeaderBoardFrontTest, KeepAliveServesPipelinedRequestsInOrderUpToItsBound) {
    HttpFront::Limits limits;
    limits.maxRequestsPerConnection = 3;
    Start(limits);
    RawClient client(service_->Port());
    // The listing must already show Ann, so the second request is handled after the first has
    // taken effect.
    client.Send(Get(AddPath("Ann", 2, 3)) + Get(TopPath()));  // both in one write
    const auto added = client.Read();
    const auto listed = client.Read();
    ASSERT_TRUE(added && listed);
    EXPECT_EQ(added->body, "OK");
    EXPECT_EQ(listed->body.substr(0, 8), "Ann|2|3|");
    EXPECT_FALSE(listed->Closes());
    client.Send(Get(TopPath()));
    const auto third = client.Read();
    ASSERT_TRUE(third);
    // The add, the first listing and this one make three, the limit set above. The last answer
    // allowed still carries its content, along with the notice that the connection ends.
    EXPECT_TRUE(third->Closes());
    EXPECT_TRUE(client.ClosedByService());

    // Two ways for a client to ask for a single answer: the header under HTTP/1.1, and HTTP/1.0,
    // which closes unless told otherwise.
    for (const std::string& request :
         {Get(TopPath(), "Connection: close\r\n"), "GET " + TopPath() + " HTTP/1.0\r\n\r\n"}) {
        RawClient once(service_->Port());
        once.Send(request);
        ASSERT_TRUE(once.Read());
        EXPECT_TRUE(once.ClosedByService()) << request;
    }
}

TEST_F(LeaderBoardFrontTest, AnAddressPastItsBudgetGets429AndItsRequestsDoNothing) {
    HttpFront::Limits limits;
    // At 0.01 requests a second a single one takes 100 seconds to come back.
    limits.requestsPerSecond = 0.01;  // no refill within the test
    limits.burst = 3;
    Start(limits);
    RawClient client(service_->Port());
    // A, B and C use up the burst of 3, and D is the one refused. The answers are read back in the
    // order of the requests.
    for (const char* name : {"A", "B", "C", "D"}) client.Send(Get(AddPath(name)));
    for (int i = 0; i < 3; ++i) {
        const auto answer = client.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
    }
    const auto refused = client.Read();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_NE(refused->head.find("Retry-After: 1"), std::string::npos);
    // Sent on the same connection, which therefore has to survive the 429.
    client.Send(Get(TopPath()));
    const auto list = client.Read();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->status, 429) << "reads count against the budget too";
}

TEST_F(LeaderBoardFrontTest, ConnectionsPastTheCapAreTurnedAwayUntilOneCloses) {
    HttpFront::Limits limits;
    limits.maxConnections = 3;
    Start(limits);
    std::vector<RawClient> open;
    for (int i = 0; i < 3; ++i) {
        open.emplace_back(service_->Port());
        open.back().Send(Get(TopPath()));
        // Waiting for the answer makes sure the service has counted this connection before the
        // next one is opened.
        ASSERT_TRUE(open.back().Read());  // accepted and served
    }
    RawClient extra(service_->Port());
    // No request was sent: the 503 comes as soon as the connection is over the cap.
    const auto busy = extra.Read();
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->status, 503);
    EXPECT_TRUE(extra.ClosedByService());

    // Destroying the client closes its socket, but the service learns of that a little later,
    // hence the retries below. Each retry opens a connection of its own and may itself be turned
    // away.
    open.pop_back();
    std::optional<RawResponse> served;
    for (int attempt = 0; attempt < 50 && !(served && served->status == 200); ++attempt) {
        served = Ask(Get(TopPath()));  // until the service has seen the close
        if (!served || served->status != 200) std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
}

TEST(AddressBudget, EachAddressSpendsItsOwnBurstAndRefillsAtItsRate) {
    // Two requests a second with a burst of three. The time is passed in with each call, so the
    // test moves the clock without sleeping.
    AddressBudget budget(2.0, 3.0);
    const auto start = AddressBudget::Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(budget.Take("10.0.0.1", start));
    EXPECT_FALSE(budget.Take("10.0.0.1", start));
    EXPECT_TRUE(budget.Take("10.0.0.2", start)) << "another address has its own budget";
    // 0.4 s x 2 = 0.8, less than the one whole request needed. The refusal costs nothing, so at
    // 500 ms the balance is 1.0: enough for one request, and the next is refused.
    EXPECT_FALSE(budget.Take("10.0.0.1", start + 400ms)) << "0.8 of a request refilled";
    EXPECT_TRUE(budget.Take("10.0.0.1", start + 500ms));
    EXPECT_FALSE(budget.Take("10.0.0.1", start + 500ms));
    // Refilled buckets are forgotten; a forgotten address starts with a full burst.
    budget.Forget(start + 10s);
    // Ten seconds would refill 20 requests, but the burst caps a bucket at 3, so forgetting a full
    // one changes nothing for its address.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(budget.Take("10.0.0.1", start + 10s));

    // A rate of 0 switches the limit off, whatever the burst; a burst of 1 would otherwise stop
    // the second call.
    AddressBudget unlimited(0, 1);
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(unlimited.Take("10.0.0.1", start));
}

}  // namespace
