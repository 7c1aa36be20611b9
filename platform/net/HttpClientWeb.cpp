// The web page's backend: the browser's fetch (emscripten's XHR-based fetch).
// Its callbacks arrive between frames on the page's only thread; they only
// record the outcome, and Poll calls the game back, as the curl backend does.
#include <emscripten/fetch.h>

#include <cstdlib>
#include <cstring>

#include "platform/net/HttpClient.h"

namespace net {

struct HttpClient::Transfer {
    RequestId id = 0;
    HttpClient* client = nullptr;
    emscripten_fetch_t* fetch = nullptr;
    Callback onDone;
    std::size_t maxBodyBytes = 0;
    std::chrono::steady_clock::time_point deadline;
    bool tooLarge = false;
};

// The browser's callbacks; they finish a transfer the same way a time-out does.
struct BackendCallbacks {
    static HttpClient::Transfer* TransferOf(emscripten_fetch_t* fetch) {
        return static_cast<HttpClient::Transfer*>(fetch->userData);
    }

    static void Finish(HttpClient::Transfer& transfer, HttpClient::Response response) {
        HttpClient& client = *transfer.client;
        client.finished_.push_back({transfer.id, std::move(transfer.onDone), std::move(response)});
        client.Remove(transfer);
    }

    static void Succeeded(emscripten_fetch_t* fetch) {
        HttpClient::Transfer* transfer = TransferOf(fetch);
        if (!transfer) return;
        HttpClient::Response response;
        response.status = fetch->status;
        if (fetch->numBytes > transfer->maxBodyBytes) {
            response.failure = HttpClient::Failure::BodyTooLarge;
        } else {
            response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        Finish(*transfer, std::move(response));
    }

    static void Failed(emscripten_fetch_t* fetch) {
        HttpClient::Transfer* transfer = TransferOf(fetch);
        if (!transfer) return;  // closed by Remove: nobody waits for it
        HttpClient::Response response;
        // Status 0: no answer at all (refused, reset, blocked by CORS).
        response.status = fetch->status;
        response.failure =
            fetch->status != 0 ? HttpClient::Failure::HttpStatus : HttpClient::Failure::Network;
        Finish(*transfer, std::move(response));
    }

    // The cap is checked while the body arrives; Poll then stops the transfer.
    static void Progressed(emscripten_fetch_t* fetch) {
        HttpClient::Transfer* transfer = TransferOf(fetch);
        if (!transfer) return;
        if (fetch->totalBytes > transfer->maxBodyBytes ||
            fetch->dataOffset > transfer->maxBodyBytes)
            transfer->tooLarge = true;
    }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    CancelAll();
}

void HttpClient::Start(RequestId id, const Request& request, Callback onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->client = this;
    transfer->onDone = std::move(onDone);
    transfer->maxBodyBytes = request.maxBodyBytes;
    // The time-out is kept here, not by the browser, so it is told apart from
    // other failures; Poll ends the transfer once it has passed.
    transfer->deadline = std::chrono::steady_clock::now() + request.timeout;

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.userData = transfer.get();
    attributes.onsuccess = &BackendCallbacks::Succeeded;
    attributes.onerror = &BackendCallbacks::Failed;
    attributes.onprogress = &BackendCallbacks::Progressed;
    // Only web addresses: the browser would also read data: and blob: ones.
    const bool web = request.url.starts_with("http://") || request.url.starts_with("https://");
    Transfer& started = *transfer;
    running_.emplace(id, std::move(transfer));
    if (!web) {
        BackendCallbacks::Finish(started, Response{Failure::Network, 0, {}});
        return;
    }
    emscripten_fetch_t* fetch = emscripten_fetch(&attributes, request.url.c_str());
    if (auto it = running_.find(id); it != running_.end()) {
        it->second->fetch = fetch;
    } else if (fetch) {
        // It failed while starting and is already reported: only the fetch is left.
        fetch->userData = nullptr;
        emscripten_fetch_close(fetch);
    }
}

void HttpClient::Advance() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<Transfer*> overdue;
    for (auto& [id, transfer] : running_)
        if (transfer->tooLarge || now >= transfer->deadline) overdue.push_back(transfer.get());
    for (Transfer* transfer : overdue) {
        const Failure failure = transfer->tooLarge ? Failure::BodyTooLarge : Failure::TimedOut;
        BackendCallbacks::Finish(*transfer, Response{failure, 0, {}});
    }
}

// Kept to plain tokens: the body passes through the C preprocessor.
// clang-format off: script, not C++
EM_JS(char*, archery_page_origin, (), {
    var web = typeof location == "object" && location.protocol.indexOf("http") == 0;
    var origin = web ? location.origin : "";
    var size = lengthBytesUTF8(origin) + 1;
    var text = _malloc(size);
    stringToUTF8(origin, text, size);
    return text;
});
// clang-format on

std::string HttpClient::PageOrigin() {
    char* origin = archery_page_origin();
    std::string text(origin);
    std::free(origin);
    return text;
}

void HttpClient::Remove(Transfer& transfer) {
    if (emscripten_fetch_t* fetch = transfer.fetch) {
        // Closing a fetch in flight aborts it and calls its error callback,
        // which must then find nobody to report to.
        fetch->userData = nullptr;
        transfer.fetch = nullptr;
        emscripten_fetch_close(fetch);
    }
    running_.erase(transfer.id);  // destroys `transfer`
}

}  // namespace net
