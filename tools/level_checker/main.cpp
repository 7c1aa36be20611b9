// level_checker: plays every level of a range through the real shot path,
// one child process per level, and says whether each can be won within its
// arrows. Exits 1 when one cannot, 2 on bad arguments.
//
//   level_checker [--levels A-B|all] [--jobs N]   (default all: every level
//                                                 the game data holds; one job per core)
//   level_checker --one N                         (one level, this process)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "tools/level_checker/LevelRun.h"

namespace {

std::optional<int> Number(const std::string& text) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

struct Options {
    int first = 1;
    std::optional<int> last;  // none: the game's last level
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::optional<int> one;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--levels" && value == "all") {
            o.first = 1;
            o.last.reset();
        } else if (flag == "--levels") {
            const size_t dash = value.find('-');
            auto a = Number(value.substr(0, dash));
            auto b = dash == std::string::npos ? a : Number(value.substr(dash + 1));
            if (!a || !b || *a < 1 || *b < *a) return std::nullopt;
            o.first = *a;
            o.last = *b;
        } else if (flag == "--jobs") {
            auto n = Number(value);
            if (!n || *n < 1) return std::nullopt;
            o.jobs = *n;
        } else if (flag == "--one") {
            o.one = Number(value);
            if (!o.one || *o.one < 1) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0) return std::nullopt;
    return o;
}

// The child: plays one level and writes its result line.
int RunOne(int level) {
    const LevelResult result = LevelRun::Play(level);
    std::cout << result.Line() << std::endl;
    return result.won ? 0 : 1;
}

struct Child {
    int level;
    int output;  // read end of the pipe its result line comes through
};

std::optional<std::pair<pid_t, Child>> Spawn(const char* self, int level) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        const std::string number = std::to_string(level);
        execl(self, self, "--one", number.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return std::make_pair(pid, Child{level, fds[0]});
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(fd);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // Headless: no window, no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::cerr << "usage: level_checker [--levels A-B|all] [--jobs N] | --one N\n";
        return 2;
    }
    if (options->one) return RunOne(*options->one);
    const std::optional<int> last = options->last ? options->last : LevelRun::ShippedLevels();
    if (!last) {
        std::cerr << "level_checker: the game data (GameData) could not be read\n";
        return 1;
    }
    if (*last < options->first) {
        std::cerr << "level_checker: the game has no level " << options->first << "\n";
        return 2;
    }

    const int total = *last - options->first + 1;
    std::map<pid_t, Child> running;
    std::map<int, std::string> lines;
    bool allWon = true;
    int next = options->first, done = 0;
    std::cerr << "checking levels " << options->first << "-" << *last << " with "
              << options->jobs << " jobs\n";
    while (done < total) {
        while (next <= *last && static_cast<int>(running.size()) < options->jobs) {
            auto spawned = Spawn("/proc/self/exe", next);
            if (!spawned) {
                std::cerr << "could not start a process for level " << next << "\n";
                return 1;
            }
            running.insert(*spawned);
            ++next;
        }
        // The line fits in the pipe, so a child never blocks on it before it exits.
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        auto it = running.find(pid);
        if (it == running.end()) continue;
        const Child child = it->second;
        running.erase(it);
        std::string line = ReadAll(child.output);
        const bool won = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (line.empty())
            line = "level " + std::to_string(child.level) + ": NOT won (the check crashed)";
        allWon = allWon && won;
        lines[child.level] = line;
        ++done;
        std::cerr << "[" << done << "/" << total << "] " << line << "\n";
    }
    for (const auto& [level, line] : lines) std::cout << line << "\n";
    std::cout << (allWon ? "every level can be won" : "some level cannot be won") << std::endl;
    return allWon ? 0 : 1;
}
