/*
 * Runs GET requests as curl easy handles on one multi handle, which the first request creates and
 * the destructor frees. Start files a Transfer in running_, or a failure in finished_; Advance
 * lets curl work and turns ended transfers into responses in finished_, from where Poll calls
 * back. curl keeps raw pointers to the Transfer and its sink, so a Transfer must stay at one
 * address until Remove has released its handle.
 */
#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/net/HttpClient.h"

namespace net {

namespace {

struct BodySink {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

// Returning less than offered makes curl end the transfer with a write error,
// which is how a body past the cap is cut off without reading the rest.
size_t AppendToBody(char* data, size_t size, size_t count, void* userData) {
    auto& sink = *static_cast<BodySink*>(userData);
    const size_t bytes = size * count;
    // A chunk that would pass the cap is refused whole: with a cap of 65536 and 60000 bytes held,
    // 6000 more are rejected, while 5536 still fit.
    if (sink.body.size() + bytes > sink.maxBytes) {
        sink.tooLarge = true;
        return 0;
    }
    sink.body.append(data, bytes);
    return bytes;
}

// CURLE_OK means only that a reply arrived in full, so the status decides: a 404 becomes
// HttpStatus, and so does a 301, because redirects are not followed.
HttpClient::Failure FailureOf(CURLcode code, const BodySink& sink, long status) {
    switch (code) {
        case CURLE_OK:
            return status >= 200 && status < 300 ? HttpClient::Failure::None
                                                 : HttpClient::Failure::HttpStatus;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpClient::Failure::TimedOut;
        // curl reports this when the server announces a length above the cap; a body with no
        // announced length is caught by AppendToBody instead.
        case CURLE_FILESIZE_EXCEEDED:
            return HttpClient::Failure::BodyTooLarge;
        case CURLE_WRITE_ERROR:
            return sink.tooLarge ? HttpClient::Failure::BodyTooLarge : HttpClient::Failure::Network;
        default:
            return HttpClient::Failure::Network;
    }
}

bool Configure(CURL* easy, const HttpClient::Request& request, BodySink& sink, void* owner) {
    // A zero time-out would mean none at all to curl; a request must always end.
    const long timeoutMs = std::max<long>(1, static_cast<long>(request.timeout.count()));
    return curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                            static_cast<curl_off_t>(request.maxBodyBytes)) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendToBody) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PRIVATE, owner) == CURLE_OK;
}

}  // namespace

struct HttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    Callback onDone;
    BodySink sink;
};

// Nothing is set up until the first request: most runs make none, and
// curl's global set-up (its TLS library's) would be paid at every start.
HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // The easy handles have to leave the multi handle before it is cleaned up.
    CancelAll();
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

void HttpClient::Start(RequestId id, const Request& request, Callback onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->onDone = std::move(onDone);
    transfer->sink.maxBytes = request.maxBodyBytes;
    if (!multi_) {
        static std::once_flag curlReady;
        // The global set-up is per process, so clients share it, while each has its own multi
        // handle.
        std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
    }
    transfer->easy = multi_ ? curl_easy_init() : nullptr;

    // Adding to the multi handle comes last, so on failure the easy handle is not attached and
    // cleaning it up is enough.
    const bool started = transfer->easy &&
                         Configure(transfer->easy, request, transfer->sink, transfer.get()) &&
                         curl_multi_add_handle(Multi(multi_), transfer->easy) == CURLM_OK;
    if (!started) {
        // Reported from Poll like any other failure, so a callback never runs inside Get.
        if (transfer->easy) curl_easy_cleanup(transfer->easy);
        finished_.push_back({id, std::move(transfer->onDone), Response{Failure::Network, 0, {}}});
        return;
    }
    // Moves only the owning pointer; the Transfer that curl points to keeps its address.
    running_.emplace(id, std::move(transfer));
}

void HttpClient::Advance() {
    int stillRunning = 0;
    // Does what it can without waiting. multi_ is set here because Poll calls Advance only while
    // running_ has entries, and those exist only after a successful Start.
    curl_multi_perform(Multi(multi_), &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        // The pointer Configure stored as CURLOPT_PRIVATE leads from curl's handle back to its
        // Transfer.
        auto* transfer = static_cast<Transfer*>(owner);
        long status = 0;
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);

        Response response;
        response.status = status;
        response.failure = FailureOf(message->data.result, transfer->sink, status);
        // The body of a failed reply, such as an error page, is dropped.
        if (response.Succeeded()) response.body = std::move(transfer->sink.body);
        finished_.push_back({transfer->id, std::move(transfer->onDone), std::move(response)});
        // Comes last: it destroys the Transfer and invalidates the message, so the result,
        // callback and body must have been taken out by now.
        Remove(*transfer);
    }
}

std::string HttpClient::PageOrigin() {
    return {};
}

void HttpClient::Remove(Transfer& transfer) {
    curl_multi_remove_handle(Multi(multi_), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    running_.erase(transfer.id);  // destroys `transfer`
}

}  // namespace net
