// The start's first frame, drawn by the game itself through the GL renderer
// (offscreen), shows the home screen: the title, the day's reward offered and
// the buttons, over the dark backdrop. A renderer that lost the picture on
// its way to the screen, or a first frame that skipped what it shows, fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/render/backend/Image.h"

namespace {

std::filesystem::path FirstFrameShot() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("archery-first-frame-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "first.png").string() + ",1";
    const std::string data = (dir / "data").string();
    const pid_t child = fork();
    if (child == 0) {
        execl(ARCHERY_GAME, ARCHERY_GAME, "--headless", "--frames", "1", "--log-level", "none",
              "--date", "2024-03-15", "--data-dir", data.c_str(), "--screenshot", shot.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {};
    return dir / "first.png";
}

}  // namespace

TEST(FirstFrame, ShowsTheHomeScreenWithTheDaysReward) {
    const auto shot = FirstFrameShot();
    ASSERT_FALSE(shot.empty()) << "the game failed to draw its first frame";
    std::string error;
    const auto image = render::Image::LoadPng(shot.string(), error);
    std::filesystem::remove_all(shot.parent_path());
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->Width(), 540);
    ASSERT_EQ(image->Height(), 960);
    struct Spot {
        const char* what;
        int x, y;  // pixels from the top left
        int r, g, b;
    };
    const Spot spots[] = {
        {"the title's gold", 100, 120, 243, 199, 98},
        {"the reward's claim button", 200, 580, 66, 203, 132},
        {"the share button", 440, 780, 213, 68, 152},
        {"the background", 10, 950, 14, 25, 50},
    };
    for (const Spot& s : spots) {
        const uint8_t* p = image->Pixel(s.x, s.y);
        EXPECT_NEAR(p[0], s.r, 12) << s.what;
        EXPECT_NEAR(p[1], s.g, 12) << s.what;
        EXPECT_NEAR(p[2], s.b, 12) << s.what;
    }
}
