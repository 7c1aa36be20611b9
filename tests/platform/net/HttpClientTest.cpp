/*
 * Runs the client against real servers on the loopback interface: a well-behaved httplib server on
 * its own thread for the fixture's tests, and HostileServer for stalls, late answers and broken or
 * oversized ones. A request is started with Get, and the test thread then drives the client with
 * PollUntil, PollFor or Poll itself. Callbacks run inside those polls on that same thread, so they
 * can write plain locals such as `called` and `response` without a lock.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <thread>

#include "platform/net/HttpClient.h"
#include "tests/platform/net/HostileServer.h"
#include "tests/platform/net/PollUntil.h"

using namespace std::chrono_literals;
using Failure = net::HttpClient::Failure;
using Response = net::HttpClient::Response;

namespace {

// A port that nothing listens on: bound once, then released.
int ClosedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the system choose a free one; getsockname then writes
    // the chosen port back into this same struct.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    // listen was never called on the socket, so once it is closed a connection to this port is
    // refused at once instead of waiting for a time-out.
    close(probe);
    return ntohs(address.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("hello", "text/plain");
        });
        // The digits in the path become the body length: /sized/3 answers "xxx". Tests pick exact
        // sizes this way without a handler for each.
        server_.Get(R"(/sized/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(std::string(std::stoul(q.matches[1].str()), 'x'), "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("missing", "text/plain");
        });
        // Connections the client keeps for reuse would hold up stop() for seconds.
        server_.set_keep_alive_max_count(1);
        // The port is chosen on the test thread before the listener starts, so Url can read port_
        // without synchronisation.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // listen_after_bind blocks until stop() is called, hence the separate thread.
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        // stop() has to come first: it makes listen_after_bind return, and without it join would
        // wait forever.
        server_.stop();
        listener_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Runs one request to its end and returns what the callback received. An empty result means
    // that no callback came within PollUntil's default limit of five seconds, so callers assert on
    // it before they dereference it.
    std::optional<Response> Fetch(net::HttpClient::Request request) {
        std::optional<Response> response;
        client_.Get(request, [&](Response r) { response = std::move(r); });
        PollUntil(client_, [&] { return response.has_value(); });
        return response;
    }

    net::HttpClient client_;

private:
    httplib::Server server_;
    std::thread listener_;
    int port_ = 0;
};

TEST_F(HttpClientTest, DeliversTheBodyOnlyFromPollOnTheCallingThread) {
    std::optional<Response> response;
    std::thread::id calledOn;
    const auto first = client_.Get({Url("/hello")}, [&](Response r) {
        response = std::move(r);
        calledOn = std::this_thread::get_id();
    });
    // No Poll has run yet, so even an answer that has already arrived must wait, and the request
    // still counts as pending.
    EXPECT_FALSE(response) << "a callback must never run inside Get";
    EXPECT_EQ(client_.PendingCount(), 1u);

    ASSERT_TRUE(PollUntil(client_, [&] { return response.has_value(); }).done);
    EXPECT_TRUE(response->Succeeded());
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "hello");
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(client_.PendingCount(), 0u);
    // Just the id matters here; the request gets a null callback and is never polled.
    EXPECT_NE(client_.Get({Url("/hello")}, nullptr), first) << "ids are never reused";
}

TEST_F(HttpClientTest, AnErrorStatusIsAFailureWithoutTheErrorPage) {
    const auto response = Fetch({Url("/missing")});
    ASSERT_TRUE(response);
    EXPECT_EQ(response->failure, Failure::HttpStatus);
    EXPECT_EQ(response->status, 404);
    // The server did send the text "missing", so an empty body shows that the client dropped it.
    EXPECT_EQ(response->body, "");
}

TEST_F(HttpClientTest, BodiesUpToTheCapArriveAndLargerOnesFail) {
    const std::size_t cap = 1000;
    // The cap is inclusive: 999 and 1000 bytes arrive whole, 1001 fail.
    for (std::size_t size : {cap - 1, cap, cap + 1}) {
        const auto response = Fetch({Url("/sized/" + std::to_string(size)), 2s, cap});
        ASSERT_TRUE(response) << size;
        EXPECT_EQ(response->Succeeded(), size <= cap) << size;
        // A body over the cap is dropped, not cut: 1001 bytes leave size 0, not 1000.
        EXPECT_EQ(response->body.size(), size <= cap ? size : 0) << size;
        if (size > cap) {
            EXPECT_EQ(response->failure, Failure::BodyTooLarge);
        }
    }
}

TEST_F(HttpClientTest, UnreachableAddressesAndForeignSchemesFailAsNetwork) {
    const std::string urls[] = {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x",
                                "file:///etc/hostname", "ftp://127.0.0.1/x", "not a url", ""};
    // The first URL is well formed and fails on connecting; the others are not http at all. They
    // too must end in a callback, since silence would leave Fetch with an empty result.
    for (const std::string& url : urls) {
        const auto response = Fetch({url, 2s});
        ASSERT_TRUE(response) << url;
        EXPECT_EQ(response->failure, Failure::Network) << url;
        EXPECT_EQ(response->body, "") << url;
    }
}

TEST_F(HttpClientTest, ACallbackThatCancelsAllSilencesRequestsThatEndedInTheSamePoll) {
    int called = 0;
    for (int i = 0; i < 3; ++i) {
        client_.Get({Url("/hello")}, [&](Response) {
            ++called;
            // This runs while Poll is still handing out answers, so the client must cope with its
            // requests being dropped in the middle of that work, including the one whose callback
            // is running.
            client_.CancelAll();
        });
    }
    // Sparse polls let all three answers land before one Poll collects them.
    for (int frame = 0; frame < 40 && client_.PendingCount() > 0; ++frame) {
        std::this_thread::sleep_for(20ms);
        client_.Poll();
    }
    // One is right however the answers fall: if they land in different polls, the first callback
    // cancels the requests still running.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(client_.PendingCount(), 0u);
}

TEST_F(HttpClientTest, ACallbackCanStartTheNextRequest) {
    std::optional<Response> second;
    client_.Get({Url("/hello")}, [&](Response) {
        // Get is called from inside Poll here. The inner lambda refers to the test's own `second`,
        // so it stays valid after the outer callback is gone.
        client_.Get({Url("/sized/3")}, [&](Response r) { second = std::move(r); });
    });
    ASSERT_TRUE(PollUntil(client_, [&] { return second.has_value(); }).done);
    EXPECT_EQ(second->body, "xxx");
}

// The answer arrives after the request was abandoned: nothing may be called.
TEST(HttpClientAbandon, LateAnswersToCancelledRequestsCallNothing) {
    for (const bool cancelAll : {false, true}) {
        HostileServer server(HostileServer::Behaviour::LateAnswer, 100ms);
        net::HttpClient client;
        int called = 0;
        const auto id = client.Get({server.Url()}, [&](Response) { ++called; });
        // Waiting for the connection makes sure that the request is under way when it is
        // cancelled, not merely queued.
        ASSERT_TRUE(PollUntil(client, [&] { return server.Connections() > 0; }).done);
        cancelAll ? client.CancelAll() : client.Cancel(id);
        EXPECT_EQ(client.PendingCount(), 0u);
        // Three times the 100 ms given to the server, so an answer that still reached the callback
        // would be counted.
        PollFor(client, 300ms);
        EXPECT_EQ(called, 0) << (cancelAll ? "CancelAll" : "Cancel");
        client.Cancel(id);  // cancelling again, or a finished id, is harmless
    }
}

// The client sets curl up only at its first request: one that never made
// any still polls, cancels and closes, and its first request, made late, works.
TEST_F(HttpClientTest, AClientThatHasNotRequestedYetPollsCancelsAndThenFetches) {
    {
        // The inner block also runs the destructor of a client that never made a request.
        net::HttpClient idle;
        idle.Poll();
        // No request was made, so 7 is an id this client never gave out; Cancel has to ignore it.
        idle.Cancel(7);
        idle.CancelAll();
        EXPECT_EQ(idle.PendingCount(), 0u);
    }
    net::HttpClient late;
    for (int i = 0; i < 3; ++i) late.Poll();
    std::optional<Response> response;
    late.Get({Url("/hello")}, [&](Response r) { response = std::move(r); });
    ASSERT_TRUE(PollUntil(late, [&] { return response.has_value(); }).done);
    EXPECT_EQ(response->body, "hello");
}

TEST(HttpClientAbandon, DestroyingTheClientAbandonsRunningRequests) {
    HostileServer server(HostileServer::Behaviour::Stall);
    int called = 0;
    {
        net::HttpClient client;
        client.Get({server.Url()}, [&](Response) { ++called; });
        client.Get({server.Url()}, [&](Response) { ++called; });
        // Both connections must be open before the block ends, so that the destructor meets
        // running transfers.
        PollUntil(client, [&] { return server.Connections() == 2; });
    }
    // `called` lives outside the block, so a callback made by the destructor itself would be
    // counted too.
    EXPECT_EQ(called, 0);
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold just letters and digits.
struct HostileCase {
    const char* name;
    HostileServer::Behaviour behaviour;
    Failure expected;
};

class HttpClientHostileTest : public ::testing::TestWithParam<HostileCase> {};

// Whatever the server does, the client reports failure once, within the
// time-out, and no single Poll holds the frame for long.
TEST_P(HttpClientHostileTest, FailsWithinTheTimeOutWithoutBlockingPoll) {
    const auto timeout = 300ms;
    HostileServer server(GetParam().behaviour);
    net::HttpClient client;
    int called = 0;
    Response response;
    client.Get({server.Url(), timeout, 64 * 1024}, [&](Response r) {
        ++called;
        response = std::move(r);
    });

    const PollReport report = PollUntil(client, [&] { return called > 0; });
    ASSERT_TRUE(report.done);
    EXPECT_EQ(response.failure, GetParam().expected);
    EXPECT_EQ(response.body, "");
    // The two bounds differ in kind: the whole request may take up to 2.3 s, which leaves room for
    // a slow machine, but one Poll must stay under 150 ms, so it cannot simply wait out the
    // time-out.
    EXPECT_LT(report.elapsed, timeout + 2s);
    EXPECT_LT(report.longestPoll, timeout / 2);
    // Polling goes on after the failure so that a second report of the same request would show.
    PollFor(client, 50ms);
    EXPECT_EQ(called, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, HttpClientHostileTest,
    ::testing::Values(
        HostileCase{"Stall", HostileServer::Behaviour::Stall, Failure::TimedOut},
        HostileCase{"DripFeed", HostileServer::Behaviour::DripFeed, Failure::TimedOut},
        HostileCase{"HugeBody", HostileServer::Behaviour::HugeBody, Failure::BodyTooLarge},
        HostileCase{"HugeBodyWithoutLength", HostileServer::Behaviour::HugeBodyWithoutLength,
                    Failure::BodyTooLarge},
        HostileCase{"CloseMidBody", HostileServer::Behaviour::CloseMidBody, Failure::Network},
        HostileCase{"Garbage", HostileServer::Behaviour::Garbage, Failure::Network},
        HostileCase{"ErrorStatus", HostileServer::Behaviour::ErrorStatus, Failure::HttpStatus}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
