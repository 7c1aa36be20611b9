/*
 * Exercises the preferences store on real files: typed values, cached properties, damaged or
 * unwritable files, a full disk and a killed writer. PreferencesStore is one static store, so a
 * test opens it on its own temporary path and closes it before it removes the folder. Persisted
 * properties keep a cached value across stores, which is why tests that use them call ForgetAll to
 * make the next read come from the open file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "platform/headless/HeadlessGame.h"

using namespace core;
using headless::HeadlessGame;

namespace {
// Only the folder is made here; the store file does not exist until Open. Tests remove the parent
// folder, not just the file.
std::filesystem::path TempStore() {
    return HeadlessGame::MakeTempDir("archery-prefs") / "preferences.db";
}

// An owner that clamps every set, as the key count does.
struct Clamped {
    // Counts calls of Set, so a test can tell an assignment through the owner from a plain copy of
    // the property object.
    static inline int sets = 0;
    static inline Persisted<int> stored{"TestClamped", 0};
    static int Get() { return stored; }
    static void Set(int value) {
        ++sets;
        stored = std::clamp(value, 0, 3);
    }
};
}  // namespace

TEST(Preferences, ValuesSurviveAReopenWithTheirTypes) {
    auto file = TempStore();
    ASSERT_TRUE(PreferencesStore::Open(file));
    EXPECT_EQ(PreferencesStore::GetInt("Currency", 100), 100);
    // Reading with a default must not store that default.
    EXPECT_FALSE(PreferencesStore::HasKey("Currency"));
    PreferencesStore::SetInt("Currency", 70);
    PreferencesStore::SetFloat("SoundStatus", 0.25f);
    PreferencesStore::SetString("PlayerID", "Ann Lee");
    PreferencesStore::Close();

    // Closing and reopening forces the values to come from the file. The defaults below differ
    // from the stored values, so a lost key would show.
    ASSERT_TRUE(PreferencesStore::Open(file));
    EXPECT_EQ(PreferencesStore::GetInt("Currency", 100), 70);
    EXPECT_FLOAT_EQ(PreferencesStore::GetFloat("SoundStatus", 1), 0.25f);
    EXPECT_EQ(PreferencesStore::GetString("PlayerID"), "Ann Lee");
    EXPECT_EQ(PreferencesStore::GetString("Currency", "none"), "none");  // a number is not a string
    PreferencesStore::DeleteKey("Currency");
    EXPECT_FALSE(PreferencesStore::HasKey("Currency"));
    PreferencesStore::Close();
    std::filesystem::remove_all(file.parent_path());
}

TEST(Preferences, TextAssignmentsFollowTheDeclaredType) {
    // The declared type decides how text is stored: "TestVolume=0" looks like an integer but must
    // read back as a float.
    static Persisted<float> volume("TestVolume", 1.0f);
    static Persisted<int> coins("TestCoins", 100);
    auto file = TempStore();
    ASSERT_TRUE(PreferencesStore::Open(file));
    std::string error;
    EXPECT_TRUE(PreferencesStore::SetFromText("TestVolume=0", error));
    EXPECT_TRUE(PreferencesStore::SetFromText("TestCoins=250", error));
    // No property is declared for this key, so the text is kept as a string.
    EXPECT_TRUE(PreferencesStore::SetFromText("OldData=Ann|3|40", error));
    // Text that is no number is refused for an int property, and coins still reads 250 below.
    EXPECT_FALSE(PreferencesStore::SetFromText("TestCoins=lots", error));
    EXPECT_FALSE(PreferencesStore::SetFromText("=5", error));
    // Drops the cached values, so the reads below show what the text assignments stored.
    PersistedBase::ForgetAll();
    EXPECT_FLOAT_EQ(volume.Get(), 0.0f);
    EXPECT_EQ(coins.Get(), 250);
    EXPECT_EQ(PreferencesStore::GetString("OldData"), "Ann|3|40");
    PreferencesStore::Close();
    std::filesystem::remove_all(file.parent_path());
}

TEST(Preferences, PersistedPropertyReadsOnceAndWritesThrough) {
    static Persisted<int> level("TestLevel", 1);
    auto file = TempStore();
    ASSERT_TRUE(PreferencesStore::Open(file));
    PersistedBase::ForgetAll();
    EXPECT_EQ(level.Get(), 1);  // first read loads the default
    // Writes to the store behind the property's back, which the cached value does not notice.
    PreferencesStore::SetInt("TestLevel", 9);
    EXPECT_EQ(level.Get(), 1);  // the cache holds until forgotten
    level = 4;
    EXPECT_EQ(PreferencesStore::GetInt("TestLevel", 0), 4);
    PersistedBase::ForgetAll();
    EXPECT_EQ(level.Get(), 4);
    PreferencesStore::Close();
    std::filesystem::remove_all(file.parent_path());
}

TEST(Preferences, AStaticPropertyReadsAndAssignsThroughItsOwner) {
    // Two property objects without a value of their own: both go through Clamped and so share one
    // number.
    static StaticProperty<int, Clamped> keys, sameKeys;
    auto file = TempStore();
    ASSERT_TRUE(PreferencesStore::Open(file));
    PersistedBase::ForgetAll();
    // Reads 0 through Get, passes 5 to Set and is clamped to 3, which is also what reaches the
    // store.
    keys = keys + 5;
    EXPECT_EQ(keys, 3);
    EXPECT_EQ(PreferencesStore::GetInt("TestClamped", -1), 3);
    sameKeys = keys;  // a set as well, not a copy of the empty property object
    EXPECT_EQ(Clamped::sets, 2);
    PreferencesStore::Close();
    std::filesystem::remove_all(file.parent_path());
}

TEST(Preferences, ACorruptStoreIsMovedAsideAndTheGameRunsOnDefaults) {
    auto file = TempStore();
    {
        // The inner scope closes the stream, so the junk is on disk before Open reads it.
        std::ofstream junk(file, std::ios::binary);
        junk << std::string(8192, '\x5a');
    }
    Log::StartCapture();
    // Open still succeeds, because a fresh store takes the place of the damaged one.
    EXPECT_TRUE(PreferencesStore::Open(file));
    std::string log = Log::StopCapture();
    EXPECT_NE(log.find("moved aside"), std::string::npos);
    EXPECT_EQ(PreferencesStore::GetInt("Currency", 100), 100);
    PreferencesStore::SetInt("Currency", 5);
    EXPECT_EQ(PreferencesStore::GetInt("Currency", 100), 5);
    PreferencesStore::Close();
    int asideFiles = 0;
    for (auto& e : std::filesystem::directory_iterator(file.parent_path()))
        asideFiles += e.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(asideFiles, 1);
    std::filesystem::remove_all(file.parent_path());
}

// Nothing is damaged, so nothing is moved aside; the log says what did happen.
TEST(Preferences, AFolderThatCannotBeWrittenOrAFullDiskMovesNothingAndSaysWhy) {
    const auto dir = HeadlessGame::MakeTempDir("archery-prefs");
    // A plain file where the path needs a folder: nothing can be created beneath it.
    std::ofstream(dir / "not-a-folder") << "x";
    // Linux's /dev/full fails every write with "no space left", which imitates a full disk without
    // filling one.
    std::filesystem::create_symlink("/dev/full", dir / "full.db");
    struct Case {
        std::filesystem::path file;
        const char* reason;
    } cases[] = {
        {dir / "not-a-folder" / "archery" / "preferences.db", "(unable to open database file)"},
        {dir / "full.db", "(database or disk is full)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        Log::StartCapture();
        EXPECT_FALSE(PreferencesStore::Open(c.file));
        const std::string log = Log::StopCapture();
        EXPECT_NE(log.find(c.file.string() + " cannot be opened or created " + c.reason +
                           "; nothing was moved, values are kept for this run only"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
        // After a failed Open the store still takes values and returns them, though they last only
        // for this run.
        PreferencesStore::SetInt("Currency", 7);
        EXPECT_EQ(PreferencesStore::GetInt("Currency", 100), 7);
        PreferencesStore::Close();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "full.db"));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) files += !e.path().empty();
    // Just the plain file and the link made above: no store, side file or moved copy was left
    // behind.
    EXPECT_EQ(files, 2);
    std::filesystem::remove_all(dir);
}

TEST(Preferences, WritesThatFailAreLoggedOnceUntilOneSucceeds) {
    auto file = TempStore();
    ASSERT_TRUE(PreferencesStore::Open(file));
    PreferencesStore::SetString("first", "fits");
    // The disk fills: no file of this process may grow any more.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit full = saved;
    // Only the soft limit drops, so the process may raise it again later. With SIGXFSZ ignored, a
    // write past the limit returns an error instead of ending the process.
    full.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    Log::StartCapture();
    // Twenty writes fail in a row, yet only the first, for key0, may be logged.
    for (int i = 0; i < 20; ++i)
        PreferencesStore::SetString("key" + std::to_string(i), std::string(20000, 'v'));
    std::string log = Log::StopCapture();
    // Restored before the checks, since the limit holds for every file this process writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(log, "preferences: writing"), 1) << log;
    EXPECT_NE(log.find("writing 'key0' failed"), std::string::npos) << log;

    // Room again: writes work and a later failure is reported again.
    PreferencesStore::SetString("after", "room");
    EXPECT_EQ(PreferencesStore::GetString("after"), "room");
    EXPECT_EQ(PreferencesStore::GetString("first"), "fits");
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    Log::StartCapture();
    PreferencesStore::SetString("again", std::string(20000, 'v'));
    log = Log::StopCapture();
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(count(log, "preferences: writing"), 1) << log;
    PreferencesStore::Close();
    std::filesystem::remove_all(file.parent_path());
}

// A child process writes numbers without pause and reports each one through a pipe once both of
// its writes have returned. The parent kills it at a random point, reopens the store and compares
// it with the last number reported.
TEST(Preferences, AKilledWriterNeverLosesAReturnedWriteNorCorruptsTheStore) {
    auto file = TempStore();
    // The fixed seed repeats the same draws in every run; where the kill lands still depends on
    // timing.
    std::mt19937 rng(7);
    // Equals the default used when reading the counter, so a child killed before its first write
    // passes as well.
    int lastAcknowledged = -1;
    int next = 0;
    for (int round = 0; round < 200; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // The parent has the store closed at this point, so the child opens its own and inherits
        // none in use.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            PreferencesStore::Open(file);
            for (int i = next;; ++i) {
                PreferencesStore::SetInt("counter", i);
                PreferencesStore::SetString("echo", "value-" + std::to_string(i));
                // Sent only after both sets have returned, so a number in the pipe is a promise
                // that the store holds it. _exit leaves without running the parent's test cleanup
                // in the child.
                if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(0);
            }
        }
        // While the parent held a write end, the draining read after the kill would never see the
        // end of the pipe.
        close(pipeFds[1]);
        // Let it run a random while, then kill it wherever it is.
        int wanted = std::uniform_int_distribution<int>(0, 30)(rng);
        int value;
        for (int got = 0; got < wanted && read(pipeFds[0], &value, sizeof value) == sizeof value;
             ++got)
            lastAcknowledged = value;
        // Half of the rounds wait up to 800 microseconds more, so the kill does not always follow
        // directly on a read.
        if (std::uniform_int_distribution<int>(0, 1)(rng))
            usleep(std::uniform_int_distribution<int>(0, 800)(rng));
        kill(child, SIGKILL);
        // The child must be gone before its last reports are drained and the store is opened
        // again.
        waitpid(child, nullptr, 0);
        while (read(pipeFds[0], &value, sizeof value) == sizeof value) lastAcknowledged = value;
        close(pipeFds[0]);

        ASSERT_TRUE(PreferencesStore::Open(file)) << "round " << round;
        int counter = PreferencesStore::GetInt("counter", -1);
        std::string echo = PreferencesStore::GetString("echo", "");
        // A report still in the pipe at the kill counts too, so nothing the child finished may be
        // missing here.
        ASSERT_GE(counter, lastAcknowledged) << "round " << round;
        ASSERT_LE(counter, lastAcknowledged + 1) << "round " << round;
        // The string is the counter's own or, killed between the two writes, the one before it.
        ASSERT_TRUE(echo == "value-" + std::to_string(counter) ||
                    echo == "value-" + std::to_string(counter - 1) ||
                    (echo.empty() && counter <= 0))
            << "round " << round << ": " << echo;
        PreferencesStore::Close();
        next = counter + 1;
    }
    std::filesystem::remove_all(file.parent_path());
}
