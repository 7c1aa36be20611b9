// What Poll costs a frame while transfers wait on a slow server.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"

namespace {

// Accepts requests and holds them unanswered until destroyed.
class StallingServer {
public:
    StallingServer() {
        // A stalled request occupies a worker until the server stops, so the 8 workers can hold
        // all 5 requests of the larger run at once.
        server_.new_task_queue = [] { return new httplib::ThreadPool(8); };
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& r) {
            while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            r.set_content("late", "text/plain");
        });
        // Binding happens here and not on the listener thread, so the port is already known when
        // Url() is called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StallingServer() {
        // The flag must be set before the join: the handlers spin until they see it, and the
        // listener waits for its workers before it returns.
        stopping_ = true;
        server_.stop();
        listener_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/stall"; }

private:
    httplib::Server server_;
    std::atomic<bool> stopping_{false};
    std::thread listener_;
    int port_ = 0;
};

void BM_PollWithWaitingTransfers(benchmark::State& state) {
    StallingServer server;
    net::HttpClient client;
    for (int i = 0; i < state.range(0); ++i)
        client.Get({server.Url(), std::chrono::minutes(5)}, nullptr);
    // Let the connections open and the requests go out before measuring.
    for (int i = 0; i < 50; ++i) {
        client.Poll();
        // Fifty rounds of 2 ms give the transfers at least 100 ms to get under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (auto _ : state) client.Poll();
    // Read before CancelAll, so the counter shows how many transfers were still waiting while Poll
    // was timed.
    state.counters["pending"] = static_cast<double>(client.PendingCount());
    client.CancelAll();
}
// The run with 0 transfers is the baseline; what the run with 5 adds is the cost of waiting.
BENCHMARK(BM_PollWithWaitingTransfers)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
