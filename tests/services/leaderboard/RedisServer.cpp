/*
 * Runs redis-server as a child process and waits until it really answers. Start picks a port and
 * calls Launch, with a new port for each of up to three attempts; Restart is Stop followed by
 * Launch on the port already chosen. Launch and Stop share process_, which is the child's id while
 * there is one to signal and -1 otherwise. Every path that collects the ended child resets it, so
 * Stop can be called repeatedly and the destructor can call it unconditionally.
 */
#include "tests/services/leaderboard/RedisServer.h"

#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// A port the kernel just handed out and took back: free unless another
// process grabs it in the moment before redis-server binds it (then Launch
// tries again).
int FreeLoopbackPort() {
    // The address is bound with port 0, which makes the kernel choose one, and getsockname then
    // tells which. Returns 0 when any step fails.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0) close(probe);
    return port;
}

// A PING answered with a status reply counts; an error reply, such as one sent while the server is
// still loading, does not. The short timeout keeps the polling in Launch moving.
bool Answers(int port) {
    redisContext* context = redisConnectWithTimeout("127.0.0.1", port, timeval{0, 200000});
    bool answered = false;
    if (context && !context->err) {
        auto* reply = static_cast<redisReply*>(redisCommand(context, "PING"));
        answered = reply && reply->type == REDIS_REPLY_STATUS;
        freeReplyObject(reply);
    }
    redisFree(context);
    return answered;
}

}  // namespace

std::unique_ptr<RedisServer> RedisServer::Start(const std::filesystem::path& folder,
                                                std::string& error) {
    std::filesystem::create_directories(folder);
    std::unique_ptr<RedisServer> server(new RedisServer(folder));
    for (int attempt = 0; attempt < 3; ++attempt) {
        server->port_ = FreeLoopbackPort();
        if (server->Launch(error)) return server;
    }
    return nullptr;
}

RedisServer::~RedisServer() {
    Stop();
}

bool RedisServer::Restart(std::string& error) {
    Stop();
    return Launch(error);
}

bool RedisServer::Launch(std::string& error) {
    const std::string port = std::to_string(port_);
    const std::string folder = folder_.string();
    const std::string log = (folder_ / "redis.log").string();
    // An empty save rule and no append-only file keep the data in memory only. Without daemonize
    // the server stays our direct child, which kill and waitpid in Stop depend on.
    std::vector<std::string> arguments{
        "redis-server", "--port",      port, "--bind", "127.0.0.1", "--dir",
        folder,         "--logfile",   log,  "--save", "",          "--appendonly",
        "no",           "--daemonize", "no"};
    // These pointers lead into the strings of arguments, so that vector must not change from here
    // until the spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&process_, "redis-server", nullptr, nullptr, argv.data(), environ) != 0) {
        process_ = -1;
        error = "cannot run redis-server (tools/install-deps installs it)";
        return false;
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (Answers(port_)) return true;
        int status = 0;
        // Notices a server that quits early, for instance because its port was taken, without
        // waiting out the five seconds. The child is collected here, so its id must not be used
        // again.
        if (waitpid(process_, &status, WNOHANG) == process_) {
            process_ = -1;
            error = "redis-server ended at start (its log: " + log + ")";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop();
    error = "redis-server did not answer on port " + port;
    return false;
}

void RedisServer::Stop() {
    // Guards the kill below: an id of -1 would signal every process the user may signal, and 0 the
    // whole process group.
    if (process_ <= 0) return;
    kill(process_, SIGTERM);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(process_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            // A server that ignores SIGTERM for five seconds is killed outright; the blocking
            // waitpid then collects it so that no zombie remains.
            kill(process_, SIGKILL);
            waitpid(process_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    process_ = -1;
}
