#pragma once
// A real redis-server for tests and benchmarks: started on a free loopback
// port with its own scratch folder, nothing saved to disk, stopped with the
// object.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

class RedisServer {
public:
    // nullptr, with `error` saying why, when redis-server is missing or does
    // not answer within a few seconds.
    static std::unique_ptr<RedisServer> Start(const std::filesystem::path& folder,
                                              std::string& error);
    ~RedisServer();
    RedisServer(const RedisServer&) = delete;
    RedisServer& operator=(const RedisServer&) = delete;

    // Stops the server (its data is gone: nothing is saved).
    void Stop();
    // Starts it again on the same port, empty.
    [[nodiscard]] bool Restart(std::string& error);

    int Port() const { return port_; }
    // The service's storage setting for this server.
    std::string StorageSetting() const { return "redis://127.0.0.1:" + std::to_string(port_); }

private:
    explicit RedisServer(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool Launch(std::string& error);

    std::filesystem::path folder_;
    int port_ = 0;
    pid_t process_ = -1;
};
