// Every fuzz target on its seeds and on each input a campaign found: a crash
// once found stays a test.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

namespace {

// Gathers the regular files from both folders of a target. A folder that does not exist is
// skipped, so a target without regressions runs on its seeds alone. The order is whatever the
// directory iterator gives.
std::vector<std::filesystem::path> InputsOf(const std::string& target) {
    std::vector<std::filesystem::path> inputs;
    for (const char* kind : {"seeds", "regressions"}) {
        const std::filesystem::path dir = std::filesystem::path(ARCHERY_FUZZ_DIR) / kind / target;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    return inputs;
}

std::string Contents(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are on disk, and the string carries their length, so
    // zero bytes in an input reach the target too.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzReplay, SeedsAndFoundInputsRunCleanly) {
    const auto inputs = InputsOf(GetParam().name);
    // Without this check a wrong folder name would let the test pass with nothing run.
    EXPECT_FALSE(inputs.empty()) << "every target has seeds";
    for (const auto& file : inputs) {
        SCOPED_TRACE(file.string());
        const std::string bytes = Contents(file);
        EXPECT_EQ(GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

// The target's name becomes the end of the test's name. GoogleTest accepts letters, digits and
// underscores there, so new entries in kTargets have to keep to them.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// libFuzzer's timer interrupts the fuzzing thread every few seconds; a wait
// cut short by a signal is not the service failing to answer.
TEST(FuzzServiceRequest, SignalsWhileWaitingForAnAnswerAreNotAHang) {
    struct sigaction interrupt {};
    interrupt.sa_handler = [](int) {};  // no SA_RESTART: blocking calls return EINTR
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGUSR1, &interrupt, &before), 0);
    // Taken on the test's own thread, so that the signals hit the thread that waits for the
    // answers and not the one sending them.
    const pthread_t runner = pthread_self();
    std::atomic<bool> done{false};
    // From here to the join the test must not return early: destroying a thread that is still
    // joinable ends the process. Failures are therefore counted and checked after the join.
    std::thread interrupter([&] {
        while (!done) {
            pthread_kill(runner, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const auto inputs = InputsOf("service_request");
    int failed = 0;
    for (int round = 0; round < 100; ++round) {
        for (const auto& file : inputs) {
            const std::string bytes = Contents(file);
            if (fuzz::ServiceRequest(reinterpret_cast<const uint8_t*>(bytes.data()),
                                     bytes.size()) != 0)
                ++failed;
        }
    }
    // The order matters: the sender has to be stopped and joined before the old handler returns,
    // because the default action of SIGUSR1 would end the process.
    done = true;
    interrupter.join();
    EXPECT_EQ(failed, 0);
    sigaction(SIGUSR1, &before, nullptr);
}

}  // namespace
