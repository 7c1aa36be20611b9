// A load generator for the leaderboard service. For each board size, storage
// and number of service processes it seeds a fresh board, starts the real
// service executable(s) on loopback ports, and drives them from many
// keep-alive clients with a mix like real play: mostly list and rank
// look-ups, some submissions. Prints throughput and latency per request kind.
//
//   bench_leaderboard_load [--players 10000,100000,1000000] [--clients 64]
//                          [--seconds 5] [--storage sqlite,redis] [--services 1,2]
//                          [--threads N (of each service)]
//
// Bounded: at most 2,000,000 players, 512 clients and 60 s per run, and it
// talks only to the processes it started itself on 127.0.0.1.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard/LeaderBoardSettings.h"
#include "services/leaderboard/LeaderBoardStorage.h"
#include "tests/services/leaderboard/RedisServer.h"

// Handed to posix_spawn, so each service gets the same environment from which RunOne reads the
// board's codes.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The defaults give 3 board sizes × 2 storages × 2 process counts = 12 runs.
struct Options {
    std::vector<long> players{10000, 100000, 1000000};
    int clients = 64;
    int seconds = 5;
    std::vector<std::string> storages{"sqlite", "redis"};
    std::vector<long> services{1, 2};
    int threads = 0;  // of each service; 0: its default
};

// Empty items are kept: "a,,b" gives three items and an empty text gives one, so the callers can
// refuse them. For the last item the length is counted from npos and runs past the end, where
// substr cuts it off.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        items.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

// True only if each item is a whole decimal number from low to high. After a false, `into` may
// hold the items before the bad one and must not be used.
bool Numbers(const std::string& list, long low, long high, std::vector<long>& into) {
    into.clear();
    for (const std::string& item : Split(list)) {
        char* end = nullptr;
        const long value = std::strtol(item.c_str(), &end, 10);
        // "10x" leaves `end` at the x and is refused. A number too large for long comes back as
        // the largest long, which is above `high`.
        if (item.empty() || *end || value < low || value > high) return false;
        into.push_back(value);
    }
    return true;
}

// An accepted pair continues the loop; everything else reaches the return false, after which main
// prints the usage and runs nothing with the half-filled options.
bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        std::vector<long> numbers;
        if (flag == "--players" && Numbers(value, 1, 2000000, options.players)) continue;
        if (flag == "--services" && Numbers(value, 1, 8, options.services)) continue;
        // The list parser is reused for single values, so the size test is what refuses "32,64"
        // here.
        if (flag == "--clients" && Numbers(value, 1, 512, numbers) && numbers.size() == 1) {
            options.clients = static_cast<int>(numbers[0]);
            continue;
        }
        if (flag == "--threads" && Numbers(value, 1, 64, numbers) && numbers.size() == 1) {
            options.threads = static_cast<int>(numbers[0]);
            continue;
        }
        if (flag == "--seconds" && Numbers(value, 1, 60, numbers) && numbers.size() == 1) {
            options.seconds = static_cast<int>(numbers[0]);
            continue;
        }
        if (flag == "--storage") {
            options.storages = Split(value);
            if (std::all_of(options.storages.begin(), options.storages.end(),
                            [](const std::string& s) { return s == "sqlite" || s == "redis"; }))
                continue;
        }
        return false;
    }
    // The program name plus whole pairs makes argc odd. A last flag without its value makes it
    // even, and the loop has not looked at that flag.
    return argc % 2 == 1;
}

// A service process, started with its port read from its first line of output.
class ServiceProcess {
public:
    // Blocks until the child has printed its first line, since the port is known only from there.
    // If no port can be read from it, the unique_ptr going out of scope stops the child again.
    static std::unique_ptr<ServiceProcess> Start(const std::string& storage, int threads) {
        int output[2];
        if (pipe(output) != 0) return nullptr;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        // Port 0 has the system pick a free port, so several services can run side by side.
        std::vector<std::string> arguments{
            LEADERBOARD_SERVICE_PATH, "--port", "0", "--storage", storage,
            "--requests-per-second",  "0"};
        if (threads > 0) arguments.insert(arguments.end(), {"--threads", std::to_string(threads)});
        // These pointers lead into the strings of `arguments`, which must therefore be complete by
        // now and stay unchanged until the spawn.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        auto process = std::unique_ptr<ServiceProcess>(new ServiceProcess);
        const int spawned =
            posix_spawn(&process->pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its copy of the write end. Otherwise the read below would not
        // see the end of the output if the child exits without printing a line, and would wait
        // forever.
        close(output[1]);
        if (spawned != 0) {
            close(output[0]);
            return nullptr;
        }
        // "leaderboard service at http://127.0.0.1:PORT, board in ..."
        std::string line;
        // Reads byte by byte up to the newline, and gives up after 400 characters or at the end of
        // the output.
        char c = 0;
        while (line.size() < 400 && read(output[0], &c, 1) == 1 && c != '\n') line += c;
        close(output[0]);
        const size_t colon = line.find("127.0.0.1:");
        if (colon == std::string::npos) return nullptr;
        process->port_ = std::atoi(line.c_str() + colon + 10);
        return process->port_ > 0 ? std::move(process) : nullptr;
    }
    // Waits for the exit, so the service has let go of its files before the next run clears the
    // scratch directory. The test on pid_ matters: kill with -1 would signal every process this
    // user may signal.
    ~ServiceProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    int port() const { return port_; }

private:
    ServiceProcess() = default;
    pid_t pid_ = -1;
    int port_ = 0;
};

// kKinds is the number of kinds and must stay last: it sizes the arrays and ends the loop over
// them.
enum Kind { kAdd, kTop, kRank, kKinds };
const char* const kKindNames[kKinds] = {"add", "top 100", "rank"};

// Each client thread writes to its own result, and RunOne reads them after the joins, so no lock
// is needed.
struct ClientResult {
    std::vector<double> latencies[kKinds];  // milliseconds
    long errors[kKinds] = {};
};

// One keep-alive connection that sends a request and reads its response.
class Connection {
public:
    explicit Connection(int port) : port_(port) {}
    ~Connection() { Drop(); }

    // Collects bytes in buffer_ until one whole response is there. False means that no complete
    // answer came; the socket is then closed and the buffer empty, so the next call opens a new
    // connection.
    bool Exchange(const std::string& request, int& status) {
        if (fd_ < 0 && !Open()) return false;
        // A partial send counts as a failure. MSG_NOSIGNAL turns a write to a closed connection
        // into an error; a SIGPIPE would end the whole load generator.
        if (send(fd_, request.data(), request.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(request.size()))
            return Drop();
        for (;;) {
            const size_t headEnd = buffer_.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                // A match at or beyond headEnd lies in the body or is npos, and the length is then
                // taken as 0. The 16 skips "Content-Length: " itself.
                const size_t at = buffer_.find("Content-Length: ");
                const size_t length =
                    at < headEnd ? std::strtoul(buffer_.c_str() + at + 16, nullptr, 10) : 0;
                // The 4 is the blank line that ends the head. With headEnd at 120 and a length of
                // 300, the response is whole at 424 bytes; until then the loop reads on.
                if (buffer_.size() >= headEnd + 4 + length) {
                    // The status code follows the nine characters of "HTTP/1.1 ".
                    status = std::atoi(buffer_.c_str() + 9);
                    // Must be read before the erase, which removes the head it searches.
                    const bool closes = buffer_.find("Connection: close") < headEnd;
                    buffer_.erase(0, headEnd + 4 + length);
                    if (closes) Drop();
                    return true;
                }
            }
            char chunk[16384];
            const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
            // 0 means the service closed the connection; a negative result is an error or the
            // receive limit set in Open.
            if (got <= 0) return Drop();
            buffer_.append(chunk, static_cast<size_t>(got));
        }
    }

private:
    bool Open() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int on = 1;
        // Sends each small request at once; held back to be joined with later data, it would show
        // up as false latency.
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        timeval limit{10, 0};
        // After ten seconds without data recv gives up. Without this, a service that went silent
        // could block a client for good, and the join in RunOne with it.
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return Drop();
        return true;
    }
    // Returns false in every case, so that a failing path can close the connection and report in
    // one statement.
    bool Drop() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        buffer_.clear();
        return false;
    }

    int port_;
    int fd_ = -1;
    std::string buffer_;
};

// Used for seeding and for the requests alike, so every name asked for is one that was seeded: P0
// up to P(players - 1).
std::string Name(long i) {
    return std::string("P").append(std::to_string(i));
}

// Drives the services until the deadline, recording after the warm-up.
void Drive(int port, long players, int seed, Clock::time_point recordFrom, Clock::time_point until,
           const LeaderBoardSettings& codes, ClientResult& result) {
    // Each client has its own fixed seed, so clients differ from one another but draw the same
    // sequence in every run.
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<long> player(0, players - 1);
    std::uniform_int_distribution<int> percent(0, 99), level(1, 100), coins(0, 100000);
    Connection connection(port);
    const std::string tail = " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    while (Clock::now() < until) {
        // A visit to the board submits, lists and (for most players, who are
        // not in the first hundred) looks up; list and look-up outnumber
        // submissions because players look more often than they progress.
        const int roll = percent(random);
        // Rolls 0 to 9 submit (10 %), 10 to 54 list (45 %) and 55 to 99 look up a rank (45 %).
        const Kind kind = roll < 10 ? kAdd : roll < 55 ? kTop : kRank;
        std::string path;
        // Submissions go under the private code, both kinds of reading under the public one. The
        // submitted names are seeded ones, so a run brings no new names to the board.
        if (kind == kAdd)
            path = "/lb/" + codes.privateCode + "/add/" + Name(player(random)) + "/" +
                   std::to_string(level(random)) + "/" + std::to_string(coins(random));
        else if (kind == kTop)
            path = "/lb/" + codes.public_code + "/pipe/100";
        else
            path = "/lb/" + codes.public_code + "/pipe-get/" + Name(player(random));
        const auto start = Clock::now();
        int status = 0;
        const bool answered = connection.Exchange("GET " + path + tail, status);
        const auto end = Clock::now();
        // Requests started in the warm-up load the services but are not recorded. One started just
        // before `until` still counts, though it ends later.
        if (start < recordFrom) continue;
        // Failures are counted apart and leave no latency, so the percentiles describe successful
        // answers only.
        if (!answered || status != 200)
            ++result.errors[kind];
        else
            result.latencies[kind].push_back(
                std::chrono::duration<double, std::milli>(end - start).count());
    }
}

// Expects ascending values. For 150 values the fraction 0.99 gives 148.5 and so index 148; the cap
// keeps a fraction of 1 inside the vector. No values give 0.
double Percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    const size_t index = std::min(
        sorted.size() - 1, static_cast<size_t>(fraction * static_cast<double>(sorted.size())));
    return sorted[index];
}

// Runs one configuration and prints its rows; `rankP99` receives the p99 of
// the rank look-up, for the growth line at the end.
bool RunOne(const Options& options, long players, const std::string& storageKind, long services,
            const std::filesystem::path& scratch, double& rankP99) {
    // Clears what an earlier configuration left, so each run starts from an empty directory.
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    // Declared before `processes` and so destroyed after them: on an early return, too, the
    // services stop before the storage they use.
    std::unique_ptr<RedisServer> redis;
    std::string setting = "sqlite:" + (scratch / "board.db").string();
    std::string error;
    if (storageKind == "redis") {
        redis = RedisServer::Start(scratch / "redis", error);
        if (!redis) {
            std::fprintf(stderr, "bench_leaderboard_load: %s\n", error.c_str());
            return false;
        }
        setting = redis->StorageSetting();
    }

    const auto seedStart = Clock::now();
    {
        // Lives only in this block, so the seeding handle is gone before the services open the
        // same board.
        auto storage = OpenLeaderBoardStorage(setting, error);
        // The fixed seed gives equal scores to all boards of one size, which keeps storages and
        // process counts comparable.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> level(1, 100), coins(0, 100000);
        std::vector<LeaderBoardScore> scores;
        scores.reserve(static_cast<size_t>(players));
        for (long i = 0; i < players; ++i)
            scores.push_back({Name(i), level(random), coins(random)});
        if (!storage || !storage->SubmitAll(scores)) {
            std::fprintf(stderr, "bench_leaderboard_load: seeding failed %s\n", error.c_str());
            return false;
        }
    }
    // Covers opening the storage and making up the scores as well as writing them.
    const double seedSeconds = std::chrono::duration<double>(Clock::now() - seedStart).count();

    std::vector<std::unique_ptr<ServiceProcess>> processes;
    for (long i = 0; i < services; ++i) {
        // All processes get the same setting and therefore serve one shared board.
        processes.push_back(ServiceProcess::Start(setting, options.threads));
        if (!processes.back()) {
            std::fprintf(stderr, "bench_leaderboard_load: the service did not start\n");
            return false;
        }
    }

    const LeaderBoardSettings codes = LeaderBoardSettings::FromEnvironment();
    // Sized before the threads start and not resized after, because each thread holds a reference
    // to its element.
    std::vector<ClientResult> results(static_cast<size_t>(options.clients));
    // Both times are fixed before the first thread starts, so all clients share one recording
    // window. `until` counts from recordFrom, so the warm-up takes nothing from the measured
    // seconds.
    const auto recordFrom = Clock::now() + std::chrono::milliseconds(500);
    const auto until = recordFrom + std::chrono::seconds(options.seconds);
    std::vector<std::thread> clients;
    for (int c = 0; c < options.clients; ++c) {
        // Deals the clients out in turn: with two services, clients 0, 2, 4 use the first and 1,
        // 3, 5 the second.
        const int port = processes[static_cast<size_t>(c) % processes.size()]->port();
        clients.emplace_back(Drive, port, players, c + 1, recordFrom, until, std::cref(codes),
                             std::ref(results[static_cast<size_t>(c)]));
    }
    for (std::thread& client : clients) client.join();
    processes.clear();

    long total = 0;
    for (int kind = 0; kind < kKinds; ++kind) {
        // The samples of all clients are merged before sorting, because percentiles taken per
        // client could not be combined into the overall one.
        std::vector<double> all;
        long errors = 0;
        for (ClientResult& result : results) {
            all.insert(all.end(), result.latencies[kind].begin(), result.latencies[kind].end());
            errors += result.errors[kind];
        }
        std::sort(all.begin(), all.end());
        total += static_cast<long>(all.size());
        if (kind == kRank) rankP99 = Percentile(all, 0.99);
        // The rate is the number of successful answers over the recorded seconds; errors appear
        // only in the last column.
        std::printf("%9ld  %-6s  %8ld  %-7s  %9.0f  %8.3f  %8.3f  %8.3f  %6ld\n", players,
                    storageKind.c_str(), services, kKindNames[kind],
                    static_cast<double>(all.size()) / options.seconds, Percentile(all, 0.5),
                    Percentile(all, 0.99), Percentile(all, 0.999), errors);
    }
    std::printf("%9ld  %-6s  %8ld  %-7s  %9.0f  (seeded in %.1f s)\n", players, storageKind.c_str(),
                services, "mix", static_cast<double>(total) / options.seconds, seedSeconds);
    std::fflush(stdout);
    std::filesystem::remove_all(scratch);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fputs(
            "usage: bench_leaderboard_load [--players N,N..] [--clients N] [--seconds S]\n"
            "                              [--storage sqlite,redis] [--services 1,2] [--threads "
            "N]\n",
            stderr);
        return 2;
    }
    // RunOne deletes this directory, so the process id in its name keeps two load generators
    // running at once out of each other's way.
    const auto scratch =
        std::filesystem::temp_directory_path() / ("archery-lb-load-" + std::to_string(getpid()));
    std::printf("%d keep-alive clients, %d s per run after 0.5 s warm-up; latency in ms\n",
                options.clients, options.seconds);
    std::printf("%9s  %-6s  %8s  %-7s  %9s  %8s  %8s  %8s  %6s\n", "players", "store", "services",
                "kind", "req/s", "p50", "p99", "p999", "errors");
    bool ok = true;
    // Rank p99 per storage and process count, in the order of the board sizes.
    std::vector<std::pair<std::string, std::vector<double>>> growth;
    // Must nest like the loops that run the configurations, since `row` finds its entry by order
    // alone.
    for (const std::string& storage : options.storages)
        for (long services : options.services)
            growth.push_back({storage + ", " + std::to_string(services) + " service(s)", {}});
    for (long players : options.players) {
        size_t row = 0;
        for (const std::string& storage : options.storages) {
            for (long services : options.services) {
                // Stays 0 if the run fails before measuring, so every row still gets one entry per
                // board size.
                double rankP99 = 0;
                // RunOne stands before the && so that it runs even after an earlier failure; one
                // failed run leaves the others going but makes the exit code 1.
                ok = RunOne(options, players, storage, services, scratch, rankP99) && ok;
                growth[row++].second.push_back(rankP99);
            }
        }
    }
    if (options.players.size() > 1) {
        std::printf("rank p99 at %ld players over its p99 at %ld:\n", options.players.back(),
                    options.players.front());
        // Compares the last board size with the first in the order given: 0.8 ms growing to 1.2 ms
        // prints 1.50. A first value of 0 prints 0.00 instead of dividing by it.
        for (const auto& [what, p99s] : growth)
            std::printf("  %-22s %6.2f\n", what.c_str(),
                        p99s.front() > 0 ? p99s.back() / p99s.front() : 0.0);
    }
    return ok ? 0 : 1;
}
