/*
 * Accepts loopback connections on one thread and serves each on a thread of its own, which reads
 * the request and then plays out the chosen behaviour. Every wait is cut into short ticks that
 * look at stopping_, so the destructor can join the threads even while a client hangs. The handler
 * thread owns its connection and closes it when Serve returns, and several behaviours rely on that
 * close.
 */
#include "tests/platform/net/HostileServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {
constexpr size_t kTenMegabytes = 10 * 1024 * 1024;
// The longest a single poll blocks before stopping_ is looked at again.
constexpr int kTickMs = 10;
}  // namespace

HostileServer::HostileServer(Behaviour behaviour, std::chrono::milliseconds delay)
    : behaviour_(behaviour), delay_(delay) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one and getsockname reads it back for Url.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("hostile server cannot listen");
    port_ = ntohs(address.sin_port);
    // Started last, when the listener and port are ready and nothing after it can throw.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

HostileServer::~HostileServer() {
    stopping_ = true;
    // The acceptor has to end first: after that no handler can be added while the loop below joins
    // them.
    acceptor_.join();
    for (std::thread& handler : handlers_) handler.join();
    close(listener_);
}

std::string HostileServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/anything";
}

void HostileServer::AcceptLoop() {
    while (!stopping_) {
        pollfd ready{listener_, POLLIN, 0};
        if (poll(&ready, 1, kTickMs) <= 0) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        // Counted before the request is read, so a client that connects and sends nothing counts
        // too.
        ++connections_;
        std::lock_guard lock(handlersMutex_);
        handlers_.emplace_back([this, connection] {
            Serve(connection);
            close(connection);
        });
    }
}

void HostileServer::Serve(int socket) {
    if (!WaitForRequest(socket)) return;
    switch (behaviour_) {
        // Holds the connection open until the server is destroyed, so only the client's own
        // timeout ends the wait.
        case Behaviour::Stall:
            while (!stopping_) Pause(std::chrono::milliseconds(kTickMs));
            return;
        case Behaviour::DripFeed:
            // At 20 ms per byte the promised 1000 bytes would take at least 20 s, though data
            // never stops arriving.
            if (!SendAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n")) return;
            while (!stopping_ && SendAll(socket, "x")) Pause(std::chrono::milliseconds(20));
            return;
        case Behaviour::HugeBody:
        case Behaviour::HugeBodyWithoutLength: {
            const bool withLength = behaviour_ == Behaviour::HugeBody;
            if (!SendAll(socket, withLength ? "HTTP/1.1 200 OK\r\nContent-Length: " +
                                                  std::to_string(kTenMegabytes) + "\r\n\r\n"
                                            : "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"))
                return;
            // 10 MB is exactly 160 chunks of 64 KB, so the body matches the announced length.
            const std::string chunk(64 * 1024, 'x');
            for (size_t sent = 0; sent < kTenMegabytes && !stopping_; sent += chunk.size())
                if (!SendAll(socket, chunk)) return;
            return;
        }
        // Returning after 10 of the 1000 bytes makes the handler close the connection in the
        // middle of the body.
        case Behaviour::CloseMidBody:
            SendAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
            return;
        case Behaviour::Garbage:
            // The length is given because the text begins with a zero byte, at which a plain C
            // string would end.
            SendAll(socket, std::string("\x00\xff\x13garbage|1|2|3|4\r\n\r\nmore", 26));
            return;
        case Behaviour::ErrorStatus:
            SendAll(socket, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\nerror");
            return;
        case Behaviour::Reset: {
            // Closing with a zero linger sends RST instead of an orderly end.
            linger abort{1, 0};
            // Only sets the option; the reset goes out when the handler closes the socket.
            setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            return;
        }
        case Behaviour::LateAnswer:
            Pause(delay_);
            SendAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
            return;
    }
}

bool HostileServer::WaitForRequest(int socket) {
    std::string received;
    char buffer[1024];
    // A request may come in pieces, so it is gathered until the blank line that ends the headers.
    while (!stopping_ && received.find("\r\n\r\n") == std::string::npos) {
        pollfd ready{socket, POLLIN, 0};
        if (poll(&ready, 1, kTickMs) <= 0) continue;
        const ssize_t count = recv(socket, buffer, sizeof(buffer), 0);
        // Zero means that the client closed its side, a negative count an error; either way there
        // is nobody to answer.
        if (count <= 0) return false;
        received.append(buffer, static_cast<size_t>(count));
    }
    return !stopping_;
}

// False once the client has gone; MSG_NOSIGNAL keeps that from killing the test.
bool HostileServer::SendAll(int socket, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        if (stopping_) return false;
        pollfd ready{socket, POLLOUT, 0};
        // A client that stops reading leaves the socket unwritable; the tick keeps send from
        // blocking past a stop.
        if (poll(&ready, 1, kTickMs) <= 0) continue;
        const ssize_t count = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return false;
        // send may take only a part, so the next round goes on from there.
        sent += static_cast<size_t>(count);
    }
    return true;
}

// Sleeps in steps of 1 ms, so a stop ends a long delay early.
void HostileServer::Pause(std::chrono::milliseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (!stopping_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
