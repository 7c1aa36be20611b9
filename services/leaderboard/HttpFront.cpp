/*
 * Runs the front as a set of epoll threads around one shared listener. Start binds the socket,
 * builds the shared state and launches the loops; each loop then accepts, reads, answers and times
 * out its own connections without locking them. A connection goes from reading to writing and
 * back, or on to draining when it is to end. Only the connection counts and address budgets cross
 * threads, under one mutex. Stop signals the loops, joins them and only then frees what they
 * share.
 */
#include "services/leaderboard/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "services/leaderboard/AddressBudget.h"
#include "services/leaderboard/HttpRequestHead.h"

namespace {

using Clock = std::chrono::steady_clock;

// Epoll events carry an id instead of a pointer, so an event can be checked against the map before
// use. Ids 0 and 1 are taken here, which is why connection ids start at 2 and count up.
constexpr uint64_t kListenerId = 0;
constexpr uint64_t kWakeId = 1;
// This is also the longest wait in Run, so deadlines are noticed late: a wake at 99 ms is too
// early to sweep, and the next may come only at 199 ms.
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
constexpr auto kDrainFor = std::chrono::seconds(1);

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 414:
            return "URI Too Long";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
        default:
            return status >= 500 ? "Internal Server Error" : "Bad Request";
    }
}

// The texts of the front's own refusals: fixed, never a piece of the request.
const char* RefusalText(int status) {
    switch (status) {
        case 405:
            return "only GET\n";
        case 408:
            return "too slow\n";
        case 413:
            return "no request has a body\n";
        case 414:
            return "request line too long\n";
        case 429:
            return "too many requests, try again in a second\n";
        case 431:
            return "headers too large\n";
        case 503:
            return "busy\n";
        default:
            return "bad request\n";
    }
}

// Content-Length counts the bytes of the body; on a connection that stays open it is how the
// client finds the end of the answer.
std::string Serialize(const HttpAnswer& answer, bool keepAlive) {
    std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                       "\r\nContent-Type: " + answer.contentType +
                       "\r\nContent-Length: " + std::to_string(answer.body.size()) + "\r\n";
    if (answer.anyOrigin) text += "Access-Control-Allow-Origin: *\r\n";
    if (answer.status == 429) text += "Retry-After: 1\r\n";
    text += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return text + answer.body;
}

HttpAnswer Refusal(int status) {
    return {status, RefusalText(status)};
}

// For refusals on a socket the loop does not keep: one try, never blocking.
void SendOnce(int fd, const std::string& text) {
    // A partial or failed send is ignored because the caller closes the socket right after.
    // MSG_NOSIGNAL keeps a vanished client from raising SIGPIPE, which would end the process by
    // default.
    [[maybe_unused]] const ssize_t sent =
        send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

std::string AddressOf(const sockaddr_storage& peer) {
    // Zero-filled, so a peer of another family yields an empty text. The port is left out: all
    // connections from one address share one count and one budget.
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
    else if (peer.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, text,
                  sizeof text);
    return text;
}

}  // namespace

// What every loop shares: the listener, the stop signal, and the counts and
// budgets per client address.
struct HttpFront::Shared {
    Shared(const Handler& handler, const Limits& limits)
        : handler(handler), limits(limits), budget(limits.requestsPerSecond, limits.burst) {}
    ~Shared() {
        // Also cleans up after a Start that failed halfway, when either descriptor may still be
        // -1. Once loops run, they must be gone before this, since they wait on both descriptors.
        for (int fd : {listener, stop})
            if (fd >= 0) close(fd);
    }

    // Counts a new connection in, or false when the front or its address is full.
    bool Admit(const std::string& address) {
        // The check and the increments share one lock, so two loops cannot both take the last free
        // place.
        std::lock_guard lock(mutex);
        int& fromAddress = perAddress[address];
        if (connections >= maxConnections || fromAddress >= limits.maxConnectionsPerAddress) {
            // The lookup above created an entry of 0 for a new address; without this, refused
            // addresses would pile up in the map.
            if (fromAddress == 0) perAddress.erase(address);
            return false;
        }
        ++fromAddress;
        ++connections;
        return true;
    }
    // Pairs with one successful Admit. An address whose count falls to 0 is erased, so the map
    // holds only addresses with open connections.
    void Leave(const std::string& address) {
        std::lock_guard lock(mutex);
        --connections;
        if (const auto found = perAddress.find(address);
            found != perAddress.end() && --found->second <= 0)
            perAddress.erase(found);
    }
    bool Spend(const std::string& address, Clock::time_point now) {
        if (limits.requestsPerSecond <= 0) return true;  // no budget: no lock either
        std::lock_guard lock(mutex);
        return budget.Take(address, now);
    }
    void Forget(Clock::time_point now) {
        std::lock_guard lock(mutex);
        budget.Forget(now);
    }

    // Both references point into the HttpFront that owns this object, so it must not outlive that
    // front.
    const Handler& handler;
    const Limits& limits;
    int listener = -1;
    int stop = -1;  // an eventfd that, once written, wakes every loop for good
    int maxConnections = 0;
    std::mutex mutex;
    AddressBudget budget;
    std::unordered_map<std::string, int> perAddress;
    int connections = 0;
};

// One thread: its own connections, waited on together, each request handled
// where it was read.
class HttpFront::Loop {
public:
    Loop(Shared& shared, bool sweepsBudgets) : shared_(shared), sweepsBudgets_(sweepsBudgets) {}
    // The thread is joined first because it alone touches the connections while it runs. The join
    // returns only once Run has ended, so the stop signal must be written beforehand.
    ~Loop() {
        if (thread_.joinable()) thread_.join();
        for (auto& [id, connection] : connections_) Close(*connection);
        if (epoll_ >= 0) close(epoll_);
    }

    bool Start(std::string& error) {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        // Exclusive: a new connection wakes one waiting loop, not all of them.
        epoll_event listen{EPOLLIN | EPOLLEXCLUSIVE, {.u64 = kListenerId}};
        // Not exclusive, unlike the listener: every loop has to wake for the stop signal.
        epoll_event stop{EPOLLIN, {.u64 = kWakeId}};
        if (epoll_ < 0 || epoll_ctl(epoll_, EPOLL_CTL_ADD, shared_.listener, &listen) != 0 ||
            epoll_ctl(epoll_, EPOLL_CTL_ADD, shared_.stop, &stop) != 0) {
            error = std::string("cannot wait for connections: ") + std::strerror(errno);
            return false;
        }
        thread_ = std::thread([this] { Run(); });
        return true;
    }

private:
    // Draining: the last answer is written and the connection half closed;
    // what the client still sends is read and dropped until it closes, so
    // closing cannot reset the connection before the client has read the answer.
    enum class State { Reading, Writing, Draining };
    struct Connection {
        // -1 marks a connection that is closed but still in the map until the round ends.
        int fd = -1;
        uint64_t id = 0;
        std::string address;
        State state = State::Reading;
        // Bytes read but not yet consumed; a client that sends ahead can have several requests
        // here.
        std::string in;
        std::string out;
        std::size_t written = 0;
        // One timer whose length depends on the phase: idle or read timeout while reading, write
        // timeout while writing, kDrainFor while draining. Only Sweep acts on it.
        Clock::time_point deadline;
        bool requestStarted = false;  // bytes of a request have arrived
        bool peerClosed = false;
        bool closeAfterWrite = false;
        bool waitingToWrite = false;  // watched for room to write, not for requests
        int served = 0;
    };

    void Run();
    void Accept(Clock::time_point now);
    void OnEvent(Connection& connection, uint32_t events, Clock::time_point now);
    void ReadFrom(Connection& connection);
    // Answers the requests that are complete in the buffer, one at a time.
    void Advance(Connection& connection, Clock::time_point now);
    void Respond(Connection& connection, const HttpAnswer& answer, bool keepAlive,
                 Clock::time_point now);
    void WriteTo(Connection& connection, Clock::time_point now);
    void Sweep(Clock::time_point now);
    void Watch(Connection& connection, uint32_t events);
    void Close(Connection& connection);

    Shared& shared_;
    const bool sweepsBudgets_;
    int epoll_ = -1;
    std::thread thread_;
    bool listening_ = true;
    Clock::time_point listenAgainAt_;
    uint64_t nextId_ = 2;
    // The pointers keep each Connection at a fixed address, so references to it survive a rehash
    // when others are added.
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections_;
    std::vector<uint64_t> closing_;  // closed during this round, erased after it
};

void HttpFront::Loop::Run() {
    epoll_event events[64];
    Clock::time_point nextSweep = Clock::now() + kSweepEvery;
    for (;;) {
        const int count = epoll_wait(epoll_, events, 64, static_cast<int>(kSweepEvery.count()));
        // One clock reading serves the whole round; deadlines set during it count from here, not
        // from the moment a handler returned.
        const Clock::time_point now = Clock::now();
        for (int i = 0; i < count; ++i) {
            const uint64_t id = events[i].data.u64;
            // The eventfd is never read, so it stays readable for the other loops too. Connections
            // still open are closed by the destructor.
            if (id == kWakeId) return;
            if (id == kListenerId) {
                Accept(now);
            } else if (auto found = connections_.find(id); found != connections_.end()) {
                if (found->second->fd >= 0) OnEvent(*found->second, events[i].events, now);
            }
        }
        if (now >= nextSweep) {
            Sweep(now);
            nextSweep = now + kSweepEvery;
        }
        // Erasing waits until here because Sweep iterates over the map and the methods that call
        // Close still hold a reference to the connection afterwards.
        for (uint64_t id : closing_) connections_.erase(id);
        closing_.clear();
    }
}

void HttpFront::Loop::Accept(Clock::time_point now) {
    // One at a time, so a burst of connections spreads over the loops.
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int fd = accept4(shared_.listener, reinterpret_cast<sockaddr*>(&peer), &length,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
    // Other failures, such as another loop having taken the connection first, need nothing: the
    // listener is reported again while connections are waiting.
    if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // Out of descriptors: stop accepting for a moment instead of spinning.
            epoll_ctl(epoll_, EPOLL_CTL_DEL, shared_.listener, nullptr);
            listening_ = false;
            listenAgainAt_ = now + kSweepEvery;
        }
        return;
    }
    std::string address = AddressOf(peer);
    // From a successful Admit on, the place is given back only through Close.
    if (!shared_.Admit(address)) {
        SendOnce(fd, Serialize(Refusal(503), false));
        close(fd);
        return;
    }
    const int on = 1;  // answers are one small write each; send them at once
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->id = nextId_++;
    connection->address = std::move(address);
    connection->deadline = now + shared_.limits.idleTimeout;
    epoll_event interest{EPOLLIN, {.u64 = connection->id}};
    epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &interest);
    connections_.emplace(connection->id, std::move(connection));
}

void HttpFront::Loop::OnEvent(Connection& connection, uint32_t events, Clock::time_point now) {
    // Epoll reports these two without being asked. Neither leaves a connection worth answering on.
    if (events & (EPOLLERR | EPOLLHUP)) return Close(connection);
    if (connection.state == State::Draining) {
        char dropped[4096];
        ssize_t got = 0;
        while ((got = read(connection.fd, dropped, sizeof dropped)) > 0) {
        }
        // A read of 0 means the client has closed. When there is merely nothing to read yet, the
        // connection stays; dropped bytes do not extend its deadline, so a client that keeps
        // sending cannot prolong the drain.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            Close(connection);
        return;
    }
    if (connection.state == State::Writing) {
        if (events & EPOLLOUT) WriteTo(connection, now);
    } else if (events & EPOLLIN) {
        ReadFrom(connection);
    }
    // What was read, or what waited behind a slow write.
    if (connection.fd >= 0 && connection.state == State::Reading) Advance(connection, now);
}

void HttpFront::Loop::ReadFrom(Connection& connection) {
    // Never more than one request head (and one read) ahead.
    char chunk[4096];
    // The size is checked before each read, so with a limit of 8192 a buffer of exactly 8192 bytes
    // still takes one more chunk and can reach 12288. The rest stays in the kernel, and epoll
    // reports it again.
    while (connection.in.size() <= shared_.limits.maxHeaderBytes) {
        const ssize_t got = read(connection.fd, chunk, sizeof chunk);
        if (got > 0) {
            connection.in.append(chunk, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0)
            connection.peerClosed = true;
        else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return Close(connection);
        return;
    }
}

// Handles requests in the order they arrived. Respond usually finishes writing at once and returns
// the state to Reading, which continues the loop; a blocked write leaves it Writing, and OnEvent
// calls back here once the answer is out.
void HttpFront::Loop::Advance(Connection& connection, Clock::time_point now) {
    const Limits& limits = shared_.limits;
    while (connection.fd >= 0 && connection.state == State::Reading) {
        // Set once per request, at its first bytes; later bytes do not move the deadline.
        if (!connection.requestStarted && !connection.in.empty()) {
            connection.requestStarted = true;
            connection.deadline = now + limits.readTimeout;
        }
        HttpRequestHead head = ReadRequestHead(connection.in, limits);
        if (head.kind == HttpRequestHead::Kind::Incomplete) {
            // The missing part of the request can no longer arrive.
            if (connection.peerClosed) Close(connection);
            return;
        }
        // The bytes stay in the buffer unconsumed, as nothing more is parsed on this connection.
        if (head.kind == HttpRequestHead::Kind::Refused)
            return Respond(connection, Refusal(head.status), false, now);
        connection.in.erase(0, head.length);
        ++connection.served;
        // With a limit of 1000, the 1000th answer is the one that closes: served is then 1000,
        // which is not below the limit.
        const bool keepAlive = head.keepAlive && !connection.peerClosed &&
                               connection.served < limits.maxRequestsPerConnection;
        // The head was valid and has been consumed, so this refusal, unlike the one above, can
        // keep the connection open. It still counts as served.
        if (!shared_.Spend(connection.address, now)) {
            Respond(connection, Refusal(429), keepAlive, now);
            continue;
        }
        HttpAnswer answer;
        // An exception leaving the thread function would end the whole process. The handler runs
        // on the loop's own thread without the lock, so a slow one delays the other connections of
        // this loop only.
        try {
            answer = shared_.handler(head.path);
        } catch (...) {
            answer = {500, "internal error\n"};
        }
        Respond(connection, answer, keepAlive, now);
    }
}

// Replaces the outgoing buffer, so it may be called only while Reading, when the previous answer
// is fully sent. Afterwards the connection can be in any state, even closed, and callers must
// check before going on.
void HttpFront::Loop::Respond(Connection& connection, const HttpAnswer& answer, bool keepAlive,
                              Clock::time_point now) {
    connection.closeAfterWrite = !keepAlive;
    connection.out = Serialize(answer, keepAlive);
    connection.written = 0;
    connection.state = State::Writing;
    connection.deadline = now + shared_.limits.writeTimeout;
    WriteTo(connection, now);
}

void HttpFront::Loop::WriteTo(Connection& connection, Clock::time_point now) {
    while (connection.written < connection.out.size()) {
        const ssize_t sent = send(connection.fd, connection.out.data() + connection.written,
                                  connection.out.size() - connection.written, MSG_NOSIGNAL);
        if (sent > 0) {
            connection.written += static_cast<std::size_t>(sent);
            continue;
        }
        // The socket's send buffer is full. Watching for room alone also stops reports of new
        // requests until this answer is out. If 6000 of 10000 bytes went, the next call resumes at
        // offset 6000, under the deadline set in Respond.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!connection.waitingToWrite) Watch(connection, EPOLLOUT);
            connection.waitingToWrite = true;
            return;
        }
        if (sent < 0 && errno == EINTR) continue;
        return Close(connection);
    }
    if (connection.closeAfterWrite) {
        shutdown(connection.fd, SHUT_WR);
        connection.state = State::Draining;
        connection.deadline = now + kDrainFor;
        // Draining needs read events again. A connection that never had to wait is still watched
        // for them.
        if (connection.waitingToWrite) Watch(connection, EPOLLIN);
        return;
    }
    connection.out.clear();
    // Epoll does not report bytes already in the input buffer, so the caller has to go on to
    // Advance after this.
    connection.state = State::Reading;
    connection.requestStarted = false;
    connection.deadline = now + shared_.limits.idleTimeout;
    if (connection.waitingToWrite) Watch(connection, EPOLLIN);
    connection.waitingToWrite = false;
}

void HttpFront::Loop::Sweep(Clock::time_point now) {
    for (auto& [id, connection] : connections_) {
        // Connections closed earlier in the same round are still in the map.
        if (connection->fd < 0 || now < connection->deadline) continue;
        // Only a client in the middle of a request is told it was too slow; an idle, writing or
        // draining connection is just closed. The refusal sets a new deadline, so it gets its own
        // time to be sent.
        if (connection->state == State::Reading && connection->requestStarted)
            Respond(*connection, Refusal(408), false, now);
        else
            Close(*connection);
    }
    if (!listening_ && now >= listenAgainAt_) {
        epoll_event listen{EPOLLIN | EPOLLEXCLUSIVE, {.u64 = kListenerId}};
        epoll_ctl(epoll_, EPOLL_CTL_ADD, shared_.listener, &listen);
        listening_ = true;
    }
    // One loop does this for all, so the shared table is scanned once per sweep rather than once
    // per thread.
    if (sweepsBudgets_) shared_.Forget(now);
}

void HttpFront::Loop::Watch(Connection& connection, uint32_t events) {
    // EPOLL_CTL_MOD replaces the mask and the data together, so the id has to be given again.
    epoll_event interest{events, {.u64 = connection.id}};
    epoll_ctl(epoll_, EPOLL_CTL_MOD, connection.fd, &interest);
}

void HttpFront::Loop::Close(Connection& connection) {
    // Makes a second call harmless, so Leave runs once for each Admit.
    if (connection.fd < 0) return;
    close(connection.fd);  // also leaves the epoll set
    connection.fd = -1;
    shared_.Leave(connection.address);
    closing_.push_back(connection.id);
}

HttpFront::HttpFront(Handler handler, Limits limits)
    : handler_(std::move(handler)), limits_(limits) {}

// Without the stop signal, destroying the loops would wait forever for threads that were never
// told to end.
HttpFront::~HttpFront() {
    Stop();
}

bool HttpFront::Start(const std::string& bindAddress, int port, std::string& error) {
    if (shared_) return true;
    // Held locally until the sockets are ready: an early return closes them through its destructor
    // and leaves shared_ empty, so Start can be tried again.
    auto shared = std::make_unique<Shared>(handler_, limits_);
    sockaddr_storage address{};
    socklen_t length = 0;
    auto& v4 = reinterpret_cast<sockaddr_in&>(address);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
    // Only numeric addresses are taken; a host name is refused, not looked up.
    if (inet_pton(AF_INET, bindAddress.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof v4;
    } else if (inet_pton(AF_INET6, bindAddress.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof v6;
    } else {
        error = "not an IP address: " + bindAddress;
        return false;
    }
    // Non-blocking, so a loop woken for a connection that another has already accepted gets an
    // error instead of hanging.
    shared->listener = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (shared->listener < 0 ||
        setsockopt(shared->listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(shared->listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(shared->listener, 1024) != 0) {
        error = "cannot listen on " + bindAddress + " port " + std::to_string(port) + ": " +
                std::strerror(errno);
        return false;
    }
    // For port 0 the system picks the port at bind; this reads the real one back into the storage
    // that v4 and v6 both view.
    getsockname(shared->listener, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.ss_family == AF_INET ? v4.sin_port : v6.sin6_port);
    shared->stop = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (shared->stop < 0) {
        error = std::string("cannot make the stop signal: ") + std::strerror(errno);
        return false;
    }
    // Each connection is a descriptor; stay clear of the process limit.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // With a limit of 1024 descriptors, 960 are left for connections, below the default setting of
    // 1024. With a limit of 70 only 6 would remain, and the floor of 16 applies.
    const long spare = static_cast<long>(files.rlim_cur) - 64;
    shared->maxConnections = static_cast<int>(std::clamp<long>(spare, 16, limits_.maxConnections));

    shared_ = std::move(shared);
    // At least one loop runs whatever the setting; the first one also sweeps the budgets.
    for (int i = 0; i < std::max(1, limits_.threads); ++i) {
        loops_.push_back(std::make_unique<Loop>(*shared_, i == 0));
        if (!loops_.back()->Start(error)) {
            // Ends the loops already running and releases the listener; the error text stays set.
            Stop();
            return false;
        }
    }
    return true;
}

void HttpFront::Stop() {
    if (!shared_) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(shared_->stop, &one, sizeof one);
    // Must come before the reset: the destructors still call Leave on the shared state.
    loops_.clear();  // each joins its thread and closes its connections
    shared_.reset();
    port_ = 0;
}

int HttpFront::Port() const {
    return port_;
}
