#pragma once
// A raw HTTP server on 127.0.0.1 that misbehaves on purpose, one way per
// instance, for every connection it accepts.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HostileServer {
public:
    enum class Behaviour {
        Stall,                  // reads the request, never answers
        DripFeed,               // a valid header, then one body byte every 20 ms
        HugeBody,               // 10 MB with a Content-Length that says so
        HugeBodyWithoutLength,  // 10 MB ended only by closing the connection
        CloseMidBody,           // promises 1000 bytes, sends 10, closes
        Garbage,                // bytes that are not HTTP at all
        ErrorStatus,            // 500 with a body
        Reset,                  // reads the request, then resets the connection
        LateAnswer,             // a valid "ok" after `delay`
    };

    explicit HostileServer(Behaviour behaviour,
                           std::chrono::milliseconds delay = std::chrono::milliseconds(300));
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    std::string Url() const;
    // Connections accepted so far.
    int Connections() const { return connections_; }

private:
    void AcceptLoop();
    void Serve(int socket);
    bool WaitForRequest(int socket);
    bool SendAll(int socket, const std::string& bytes);
    void Pause(std::chrono::milliseconds duration);

    Behaviour behaviour_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::mutex handlersMutex_;
    std::vector<std::thread> handlers_;
    std::thread acceptor_;
};
