// A long headless screenshot run (the offscreen renderer) holds as much
// memory at its last frame as early on: a driver that queues every frame's
// commands until a flush grows by a megabyte or more a frame.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// The game's peak resident memory, in kilobytes, over a screenshot run of `frames` frames.
long PeakKilobytesOfScreenshotRun(int frames) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("archery-shot-run-" + std::to_string(getpid()) + "-" + std::to_string(frames));
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "shot.png").string() + "," + std::to_string(frames - 1);
    const std::string data = (dir / "data").string();
    const std::string count = std::to_string(frames);
    const pid_t child = fork();
    if (child == 0) {
        execl(ARCHERY_GAME, ARCHERY_GAME, "--headless", "--fixed-dt", "0.0166667", "--seed", "1",
              "--log-level", "none", "--data-dir", data.c_str(), "--screenshot", shot.c_str(),
              "--frames", count.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
    const bool shotWritten = std::filesystem::exists(dir / "shot.png");
    std::filesystem::remove_all(dir);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !shotWritten) return -1;
    return usage.ru_maxrss;
}

}  // namespace

TEST(ScreenshotRun, FiveHundredMoreFramesHoldNoMoreMemory) {
    const long shortRun = PeakKilobytesOfScreenshotRun(200);
    const long longRun = PeakKilobytesOfScreenshotRun(700);
    ASSERT_GT(shortRun, 0) << "the short run failed";
    ASSERT_GT(longRun, 0) << "the long run failed";
    EXPECT_LT(longRun - shortRun, 32 * 1024)
        << shortRun << " KB at 200 frames, " << longRun << " KB at 700";
}
