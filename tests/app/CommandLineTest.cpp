/*
 * Checks the command line in three ways: parsed within the test, passed to the real game for its
 * output and exit code, and compared with the README. The parsing tests look at the filled options
 * or at the exact error text. The help and README tests compare against text from the same option
 * code, so a stale README fails here.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/CommandLine.h"

namespace {

// The parser expects the program's name first, as main gets it. The arguments are taken by value
// so that it can be put in front.
bool Parse(std::vector<const char*> args, CommandLine& out, std::string& error) {
    args.insert(args.begin(), "archery");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), out, error);
}

// Runs the game with these arguments; its standard output, and its exit code in `code`.
std::string RunGame(const std::string& args, int& code) {
    // The arguments pass through a shell unquoted, so one holding spaces would need quotes of its
    // own. Error output is dropped to keep it out of the comparison.
    FILE* pipe = popen((std::string(ARCHERY_GAME) + " " + args + " 2>/dev/null").c_str(), "r");
    // `code` keeps the caller's value when the game could not be started.
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    // Reads to the end before the pipe is closed; a game still writing would otherwise be cut off.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    // A game killed by a signal has no exit code; -1 cannot be confused with a real one.
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace

TEST(CommandLine, EveryOptionReachesTheEngineOptions) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(
        Parse({"--headless", "--frames",    "12",         "--scene",      "Home",     "--fixed-dt",
               "0.02",       "--data-dir",  "d",          "--assets",     "a",        "--seed",
               "-3",         "--log-level", "error",      "--set-pref",   "A=1",      "--set-pref",
               "B=x",        "--date",      "2024-02-29", "--dump",       "s.json@7", "--input",
               "in.json",    "--scenario",  "run.json",   "--screenshot", "p.png,5",  "--size",
               "320x640",    "--notch"},
              c, error))
        << error;
    const core::EngineOptions& e = c.engine;
    EXPECT_TRUE(e.headless);
    EXPECT_EQ(e.frames, 12);
    EXPECT_EQ(e.scene, "Home");
    EXPECT_FLOAT_EQ(e.fixedDeltaTime, 0.02f);
    EXPECT_EQ(e.dataDir, "d");
    EXPECT_EQ(e.assetDir, "a");
    EXPECT_TRUE(e.seeded);
    // A negative seed wraps around: -3 becomes 2 to the power of 64, less 3.
    EXPECT_EQ(e.seed, static_cast<uint64_t>(-3));
    EXPECT_EQ(e.logLevel, "error");
    // --set-pref may be repeated, and the values keep their order.
    EXPECT_EQ(e.setPrefs, (std::vector<std::string>{"A=1", "B=x"}));
    EXPECT_EQ(e.date, "2024-02-29");
    // "s.json@7" is split into file and frame; the screenshot uses a comma for the same purpose.
    EXPECT_EQ(e.dumpFile, "s.json");
    EXPECT_EQ(e.dumpFrame, 7);
    EXPECT_EQ(e.inputScript, "in.json");
    EXPECT_EQ(e.scenario, "run.json");
    EXPECT_EQ(e.screenshotFile, "p.png");
    EXPECT_EQ(e.screenshotFrame, 5);
    EXPECT_EQ(e.width, 320);
    EXPECT_EQ(e.height, 640);
    EXPECT_TRUE(e.notch);
    EXPECT_FALSE(c.help);

    // Without a frame number the whole value is the file, written after the last frame.
    CommandLine plain;
    // What follows the @ is not a number here, so it stays part of the file name and the frame is
    // -1.
    ASSERT_TRUE(Parse({"--dump", "a@b.json", "--screenshot", "shot.png"}, plain, error));
    EXPECT_EQ(plain.engine.dumpFile, "a@b.json");
    EXPECT_EQ(plain.engine.dumpFrame, -1);
    EXPECT_EQ(plain.engine.screenshotFile, "shot.png");
    EXPECT_EQ(plain.engine.screenshotFrame, -1);
}

TEST(CommandLine, MalformedInputIsRefusedWithItsReason) {
    // The values sit at the edges: 63 is one below the smallest size, 2023 has no 29 February
    // while 2024 above does, and "nan" is neither below nor above zero, so a plain comparison with
    // 0 could let it through.
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--fly"}, "unknown option --fly"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "--frames takes a whole number"},
        {{"--frames", "10x"}, "--frames takes a whole number"},
        {{"--fixed-dt", "0"}, "--fixed-dt takes a positive number of seconds"},
        {{"--fixed-dt", "nan"}, "--fixed-dt takes a positive number of seconds"},
        {{"--seed", "one"}, "--seed takes a whole number"},
        {{"--date", "2023-02-29"}, "--date takes a real date as YYYY-MM-DD"},
        {{"--dump", "@3"}, "--dump needs a file"},
        {{"--screenshot", ",3"}, "--screenshot needs a file"},
        {{"--size", "63x100"}, "--size takes WxH, each 64 to 8192"},
        {{"--size", "100"}, "--size takes WxH, each 64 to 8192"},
    };
    for (const auto& c : cases) {
        CommandLine out;
        std::string error;
        EXPECT_FALSE(Parse(c.args, out, error)) << c.args[0];
        // The whole text is compared, so rewording a message means changing it here too.
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLine, HelpPrintsEveryOptionAndExitsCleanly) {
    int code = -1;
    // --help wins over the unknown option behind it: the usage is printed and the exit code is 0.
    const std::string printed = RunGame("--headless --help --no-such-option", code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(printed, CommandLineUsage());
    for (const CommandLineOption& option : CommandLineOptions())
        EXPECT_NE(printed.find(option.name), std::string::npos) << option.name;
    EXPECT_EQ(printed.find('`'), std::string::npos) << "the README's code marks stay out of it";

    // On its own the same unknown option ends the game with code 2.
    RunGame("--no-such-option", code);
    EXPECT_EQ(code, 2);
}

// The README's option table is this table; when an option changes, paste the expected text.
TEST(CommandLine, ReadmeShowsTheOptionTable) {
    std::ifstream file(ARCHERY_README);
    ASSERT_TRUE(file) << ARCHERY_README;
    std::string table, line;
    bool inTable = false;
    while (std::getline(file, line)) {
        if (line == "| option | what it does |") inTable = true;
        // The table ends at the first line that does not begin with a bar. If its header is
        // missing, nothing is collected and the comparison fails.
        if (inTable && line.rfind("|", 0) != 0) break;
        if (inTable) table += line + "\n";
    }
    EXPECT_EQ(table, CommandLineMarkdown());
}
