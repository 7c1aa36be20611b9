// What every backend shares: ids, cancelling, and calling back from Poll.
#include "platform/net/HttpClient.h"

#include <algorithm>

namespace net {

HttpClient::RequestId HttpClient::Get(const Request& request, Callback onDone) {
    const RequestId id = nextId_++;
    Start(id, request, std::move(onDone));
    return id;
}

void HttpClient::Poll() {
    if (!running_.empty()) Advance();
    if (finished_.empty()) return;

    // Only what had ended when the dispatch began; each is looked up again
    // because an earlier callback may have cancelled it.
    std::vector<RequestId> due;
    due.reserve(finished_.size());
    for (const Finished& f : finished_) due.push_back(f.id);
    for (RequestId id : due) {
        auto it = std::find_if(finished_.begin(), finished_.end(),
                               [id](const Finished& f) { return f.id == id; });
        if (it == finished_.end()) continue;
        Finished done = std::move(*it);
        finished_.erase(it);
        if (done.onDone) done.onDone(std::move(done.response));
    }
}

void HttpClient::Cancel(RequestId id) {
    if (auto it = running_.find(id); it != running_.end()) {
        Remove(*it->second);
        return;
    }
    std::erase_if(finished_, [id](const Finished& f) { return f.id == id; });
}

void HttpClient::CancelAll() {
    while (!running_.empty()) Remove(*running_.begin()->second);
    finished_.clear();
}

std::size_t HttpClient::PendingCount() const {
    return running_.size() + finished_.size();
}

}  // namespace net
