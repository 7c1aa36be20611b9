#pragma once
// A small HTTP/1.1 front for GET requests that is safe to put on a network.
// A few threads each wait on many connections at once (epoll) and run the
// handler for the requests that are complete, so an idle or slow client costs
// a socket, never a thread, and a request passes no queue between threads.
//
// Every limit is a setting. A request past a limit gets its 4xx (or 503 when
// the service is full) with a fixed text and changes nothing; after a
// malformed request the connection is closed.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    // Lets a page on any origin read it (Access-Control-Allow-Origin: *).
    bool anyOrigin = false;
};

class HttpFront {
public:
    struct Limits {
        std::size_t maxRequestLine = 1024;  // 414 past it
        std::size_t maxHeaderBytes = 8192;  // request line and headers; 431 past it
        std::size_t maxHeaders = 64;        // 431 past it
        int maxConnections = 1024;          // a new one past it gets 503
        int maxConnectionsPerAddress = 256;
        int maxRequestsPerConnection = 1000;  // then the connection is closed
        // Waiting for a request on an open connection (also the first one).
        std::chrono::milliseconds idleTimeout{5000};
        // From a request's first byte to its last header: a trickle cannot
        // hold a connection longer than this.
        std::chrono::milliseconds readTimeout{5000};
        std::chrono::milliseconds writeTimeout{5000};
        // Per client address: the budget refills at this rate up to `burst`
        // requests; a request past it gets 429. 0 turns the budget off.
        double requestsPerSecond = 100;
        double burst = 200;
        int threads = 4;
    };

    // Called with the request's path (without the query); runs on several
    // threads at once.
    using Handler = std::function<HttpAnswer(std::string_view path)>;

    HttpFront(Handler handler, Limits limits);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds (port 0: any free port) and starts answering. False, with
    // `error` saying why, when the address cannot be bound.
    [[nodiscard]] bool Start(const std::string& bindAddress, int port, std::string& error);
    // Closes every connection and waits for requests in progress. Safe to call twice.
    void Stop();

    int Port() const;

private:
    struct Shared;
    class Loop;
    Handler handler_;
    Limits limits_;
    std::unique_ptr<Shared> shared_;
    std::vector<std::unique_ptr<Loop>> loops_;
    int port_ = 0;
};
