// level_checker: plays every level of a range through the real shot path,
// one child process per level, and says whether each can be won within its
// arrows with exact aim (the arrows that took are the level's fewest). Then
// it plays each level --trials times more as a thumb aims, off by a normal
// error of --sigma degrees in yaw and pitch, and prints its win rate and the
// arrows a win takes. Exits 1 when a level cannot be won, 2 on bad arguments.
//
//   level_checker [--levels A-B|all] [--jobs N] [--trials T] [--sigma S] [--measure FILE]
//       default: every level the game data holds, one job per core, 12 trials
//       at 0.35 degrees; --measure writes the results as JSON (what
//       tools/scenes/make_gamedata.py and tools/stages/curve.py read)
//   level_checker --one N [--trials T] [--sigma S]   (one level, this process)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tools/level_checker/LevelRun.h"

namespace {

std::optional<int> Number(const std::string& text) {
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

struct Options {
    int first = 1;
    std::optional<int> last;  // none: the game's last level
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::optional<int> one;
    int trials = 12;
    float sigma = 0.35f;
    std::string measure;  // where to write the results as JSON; empty: nowhere
};

std::optional<float> Degrees(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || *end || !(value >= 0) || value > 10) return std::nullopt;
    return value;
}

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
        } else if (flag == "--trials") {
            auto n = Number(value);
            if (!n || *n > 1000) return std::nullopt;
            o.trials = *n;
        } else if (flag == "--sigma") {
            auto d = Degrees(value);
            if (!d) return std::nullopt;
            o.sigma = *d;
        } else if (flag == "--measure") {
            o.measure = value;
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

// What a child reports of its level, on a line of its own after the readable one.
struct Measured {
    bool won = false;
    int fewest = 0, granted = 0, trials = 0, wins = 0, arrowsInWins = 0, emptyQuivers = 0;

    std::string Line() const {
        std::ostringstream out;
        out << "measured " << won << " " << fewest << " " << granted << " " << trials << " " << wins
            << " " << arrowsInWins << " " << emptyQuivers;
        return out.str();
    }
    static std::optional<Measured> Parse(const std::string& line) {
        std::istringstream in(line);
        std::string word;
        Measured m;
        if (!(in >> word >> m.won >> m.fewest >> m.granted >> m.trials >> m.wins >>
              m.arrowsInWins >> m.emptyQuivers) ||
            word != "measured")
            return std::nullopt;
        return m;
    }
};

// The child: plays one level exactly, then its trials, and writes its two lines.
int RunOne(int level, int trials, float sigma) {
    const LevelResult result = LevelRun::Play(level);
    std::string line = result.Line();
    Measured m{result.won, result.arrowsUsed, result.arrowsGranted};
    if (trials > 0) {
        const Difficulty d = LevelRun::Measure(level, trials, sigma);
        line += "; " + d.Line();
        m.trials = d.trials;
        m.wins = d.wins;
        m.arrowsInWins = d.arrowsInWins;
        m.emptyQuivers = d.emptyQuivers;
    }
    std::cout << line << "\n" << m.Line() << std::endl;
    return result.won ? 0 : 1;
}

struct Child {
    int level;
    int output;  // read end of the pipe its result lines come through
};

std::optional<std::pair<pid_t, Child>> Spawn(const char* self, int level, const Options& options) {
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
        const std::string number = std::to_string(level), trials = std::to_string(options.trials),
                          sigma = std::to_string(options.sigma);
        execl(self, self, "--one", number.c_str(), "--trials", trials.c_str(), "--sigma",
              sigma.c_str(), static_cast<char*>(nullptr));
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

// One level per line, so a change of the stages shows as a small diff.
bool WriteMeasure(const std::string& path, const Options& options,
                  const std::map<int, Measured>& measured) {
    std::ofstream out(path);
    char buffer[200];
    std::snprintf(buffer, sizeof buffer,
                  "{\n  \"sigma\": %.2f,\n  \"trials\": %d,\n  \"levels\": [\n", options.sigma,
                  options.trials);
    out << buffer;
    size_t written = 0;
    for (const auto& [level, m] : measured) {
        const float rate = m.trials ? static_cast<float>(m.wins) / m.trials : 0;
        const float arrows = m.wins ? static_cast<float>(m.arrowsInWins) / m.wins : 0;
        std::snprintf(buffer, sizeof buffer,
                      "    {\"level\": %d, \"won\": %s, \"fewestArrows\": %d, \"granted\": %d, "
                      "\"winRate\": %.3f, \"arrowsPerWin\": %.2f, \"emptyQuivers\": %d}%s\n",
                      level, m.won ? "true" : "false", m.fewest, m.granted, rate, arrows,
                      m.emptyQuivers, ++written < measured.size() ? "," : "");
        out << buffer;
    }
    out << "  ]\n}\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Headless: no window, no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::cerr << "usage: level_checker [--levels A-B|all] [--jobs N] [--trials T] [--sigma S] "
                     "[--measure FILE] | --one N [--trials T] [--sigma S]\n";
        return 2;
    }
    if (options->one) return RunOne(*options->one, options->trials, options->sigma);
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
    std::map<int, Measured> measured;
    bool allWon = true;
    int next = options->first, done = 0;
    std::cerr << "checking levels " << options->first << "-" << *last << " with " << options->jobs
              << " jobs\n";
    while (done < total) {
        while (next <= *last && static_cast<int>(running.size()) < options->jobs) {
            auto spawned = Spawn("/proc/self/exe", next, *options);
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
        if (const size_t split = line.rfind('\n'); split != std::string::npos) {
            if (auto m = Measured::Parse(line.substr(split + 1))) measured[child.level] = *m;
            line.erase(split);
        }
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
    if (!options->measure.empty() && !WriteMeasure(options->measure, *options, measured)) {
        std::cerr << "level_checker: could not write " << options->measure << "\n";
        return 1;
    }
    return allWon ? 0 : 1;
}
