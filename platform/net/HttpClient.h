#pragma once
// HTTP GET transfers that run in the background of the frame loop. Nothing here
// blocks: Get only queues, Poll only moves transfers that are ready, and every
// completion callback runs inside Poll on the thread that called it.
// Backends: libcurl on desktops (HttpClientCurl.cpp), the browser's fetch in
// the web page (HttpClientWeb.cpp), where a board on another origin must
// answer with Access-Control-Allow-Origin or the request fails as Network.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace net {

class HttpClient {
public:
    using RequestId = std::uint64_t;

    // Why a request did not produce a body. Every kind is a network failure to
    // the caller; the kinds are there for logs and tests.
    enum class Failure {
        None,
        Network,       // no connection, reset, malformed reply, bad address
        TimedOut,      // the total time-out passed before the body was complete
        BodyTooLarge,  // the body grew past the cap
        HttpStatus,    // a reply arrived, but not with a 2xx status
    };

    struct Request {
        std::string url;
        // Total time for connecting, sending and receiving the whole body.
        std::chrono::milliseconds timeout{10'000};
        std::size_t maxBodyBytes = 64 * 1024;
    };

    struct Response {
        Failure failure = Failure::None;
        long status = 0;   // the HTTP status when a reply arrived, else 0
        std::string body;  // the body when the request succeeded, else empty

        bool Succeeded() const { return failure == Failure::None; }
    };

    using Callback = std::function<void(Response)>;

    HttpClient();
    // Abandons every running request; none of their callbacks is called.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET. The callback runs exactly once, in a later Poll, unless
    // the request is cancelled first. Ids are never reused.
    RequestId Get(const Request& request, Callback onDone);

    // Advances every transfer without waiting and calls the callbacks of those
    // that ended. Call once per frame. Callbacks may start or cancel requests.
    void Poll();

    // The callback of a cancelled request never runs, even if its reply has
    // already arrived. Unknown or finished ids are ignored.
    void Cancel(RequestId id);
    void CancelAll();

    // Requests whose callback is still due.
    std::size_t PendingCount() const;

    // Scheme, host and port the web page was loaded from; empty outside a page.
    static std::string PageOrigin();

private:
    // A backend whose transfers end in callbacks from outside (the browser)
    // finishes them through this.
    friend struct BackendCallbacks;
    struct Transfer;
    struct Finished {
        RequestId id;
        Callback onDone;
        Response response;
    };

    // The backend's part. Start puts the transfer in running_, or, when it
    // cannot start, its failure in finished_; Advance moves transfers along and
    // puts those that ended in finished_; Remove stops a running one and forgets it.
    void Start(RequestId id, const Request& request, Callback onDone);
    void Advance();
    void Remove(Transfer& transfer);

    void* multi_ =
        nullptr;  // CURLM* of the curl backend, kept opaque so users need no curl headers
    RequestId nextId_ = 1;
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> running_;
    // Ended but not yet called back; cancelling must still reach these.
    std::vector<Finished> finished_;
};

}  // namespace net
