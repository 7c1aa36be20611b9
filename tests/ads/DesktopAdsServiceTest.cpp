/*
 * Drives the desktop advertisement service by itself and records the callbacks it sends, so that
 * their order can be compared as one list. SetUp starts a headless engine, registers a ListenerLog
 * and switches the pacing off; the pacing test takes those settings away again. Callbacks arrive
 * with the frames, so the tests run at least one frame between a request and a look at the log.
 */
#include <gtest/gtest.h>

#include "platform/device/DesktopAdsService.h"
#include "platform/headless/HeadlessGame.h"

namespace {

// Writes every callback it gets, in order.
class ListenerLog : public core::Component, public device::AdsListener {
public:
    std::vector<std::string> calls;
    void OnAdsReady(const std::string& placement) override {
        calls.push_back("ready " + placement);
    }
    // The message is dropped: the tests compare where an error comes in the order, not its
    // wording.
    void OnAdsDidError(const std::string&) override { calls.push_back("error"); }
    void OnAdsDidStart(const std::string& placement) override {
        calls.push_back("start " + placement);
    }
    void OnAdsDidFinish(const std::string& placement, device::ShowResult result) override {
        // Indexed by the value of the result, so the names must stay in the order of ShowResult: 0
        // failed, 1 skipped, 2 finished.
        const char* names[] = {"failed", "skipped", "finished"};
        calls.push_back("finish " + placement + " " + names[static_cast<int>(result)]);
    }
};
ARCHERY_CLASS(ListenerLog);

using Calls = std::vector<std::string>;

class DesktopAds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Start());
        service = dynamic_cast<device::DesktopAdsService*>(device::AdsService::Current());
        // The tests use the pointer without a check, so a different kind of service has to stop
        // them here.
        ASSERT_NE(service, nullptr);
        log = core::GameObject::Create("Listener")->AddComponent<ListenerLog>();
        service->AddListener(*log);
        // The card's own behaviour, without the network's pacing.
        core::PreferencesStore::SetInt(device::DesktopAdsService::kGraceKey, 0);
        // With no interval either, a second interstitial right after the first is filled.
        core::PreferencesStore::SetFloat(device::DesktopAdsService::kIntervalKey, 0);
    }
    headless::HeadlessGame game;
    device::DesktopAdsService* service = nullptr;
    // Borrowed from the scene: it dangles once the listener's object is destroyed, as one test
    // does on purpose.
    ListenerLog* log = nullptr;
};

}  // namespace

TEST_F(DesktopAds, ACardLeftToRunFinishesAndOneClosedEarlyIsSkipped) {
    service->Initialize("1234", true);
    game.Frames(1);
    // Only the plain video is announced as ready, although the rewarded one can be shown as well.
    EXPECT_EQ(log->calls, (Calls{"ready video"}));

    service->Show("rewardedVideo");
    game.Frames(1);
    EXPECT_EQ(log->calls.back(), "start rewardedVideo");
    // Stops 0.1 s before the end of the card; the 0.2 s that follow carry it 0.1 s past.
    game.RunFor(device::DesktopAdsService::kRewardedSeconds - 0.1f);
    EXPECT_EQ(service->showing(), "rewardedVideo");
    game.RunFor(0.2f);
    EXPECT_EQ(log->calls.back(), "finish rewardedVideo finished");
    EXPECT_EQ(service->showing(), "");
    // The finish is reported first; one more frame lets the card's object go.
    game.Frames(1);
    EXPECT_EQ(core::GameObject::Find("AdvertisementCard"), nullptr);

    // Without an argument the placement is "video", as the finish below shows.
    service->Show();
    game.Frames(1);
    service->Close();
    game.Frames(1);
    EXPECT_EQ(log->calls.back(), "finish video skipped");
}

TEST_F(DesktopAds, FailuresComeAsAnErrorAndAFailedFinish) {
    service->Show("rewardedVideo");  // before initialising
    game.Frames(1);
    // A request made too early is still answered in full, so a listener waiting for a finish is
    // not left hanging.
    EXPECT_EQ(log->calls, (Calls{"error", "finish rewardedVideo failed"}));

    service->Initialize("1234", false);
    core::PreferencesStore::SetInt(device::DesktopAdsService::kFailKey, 1);
    // Initialize has been called, yet "ready video" turns up in the list below: it is delivered
    // with the next frame and so survives this clear.
    log->calls.clear();
    service->Show();
    game.Frames(1);
    EXPECT_EQ(log->calls, (Calls{"ready video", "error", "finish video failed"}));
    EXPECT_EQ(core::GameObject::Find("AdvertisementCard"), nullptr);
}

TEST_F(DesktopAds, OneCardAtATimeAndADestroyedListenerIsDropped) {
    service->Initialize("1234", true);
    service->Show();
    service->Show("rewardedVideo");
    game.Frames(1);
    EXPECT_EQ(service->showing(), "video");
    // The refused second request gives an error alone. A finish would be mistaken for the end of
    // the card still showing.
    EXPECT_EQ(log->calls, (Calls{"ready video", "start video", "error"}));

    // From here on the log must not be read, since it goes with its object.
    core::Destroy(&log->gameObject());
    game.Frames(1);
    service->Close();
    game.Frames(1);  // nobody to tell, nothing breaks
    EXPECT_EQ(service->showing(), "");
}

// Paced as a network paces them, with the default settings: the first
// interstitials of a run and one asked for within the interval go unfilled;
// rewarded videos show all along.
TEST_F(DesktopAds, InterstitialsArePacedAndRewardedVideosAreNot) {
    using Service = device::DesktopAdsService;
    // Removing the keys, rather than writing values, is what brings the service's defaults back.
    core::PreferencesStore::DeleteKey(Service::kGraceKey);
    core::PreferencesStore::DeleteKey(Service::kIntervalKey);
    service->Initialize("1234", true);
    game.Frames(1);
    // Makes one request and returns the placement on screen a frame later, empty when it went
    // unfilled. The card is closed again so that it cannot block the next request, and the log
    // keeps the callbacks of this request only.
    auto request = [&](bool rewarded) {
        log->calls.clear();
        rewarded ? service->Show("rewardedVideo") : service->Show();
        game.Frames(1);
        const std::string shown = service->showing();
        service->Close();
        game.Frames(1);
        return shown;
    };
    for (int i = 1; i <= Service::kDefaultGraceRequests; ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        EXPECT_EQ(request(false), "");
        EXPECT_EQ(log->calls, (Calls{"error", "finish video failed"}));  // no fill
        // A rewarded video asked for among the unfilled requests shows nevertheless.
        if (i == 2) {
            EXPECT_EQ(request(true), "rewardedVideo");
        }
    }
    EXPECT_EQ(request(false), "video");
    // One second short of the interval since the last interstitial; the 1.5 s further down take
    // the total past it.
    game.RunFor(Service::kDefaultIntervalSeconds - 1);
    EXPECT_EQ(request(false), "");
    EXPECT_EQ(log->calls, (Calls{"error", "finish video failed"}));
    EXPECT_EQ(request(true), "rewardedVideo");
    game.RunFor(1.5f);
    EXPECT_EQ(request(false), "video");

    // Settings of their own: no grace, ten seconds apart.
    core::PreferencesStore::SetFloat(Service::kIntervalKey, 10);
    // Nine seconds are too few for an interval of ten, 10.5 are enough. The unfilled request in
    // between does not restart the count, or only 1.5 s would have passed.
    game.RunFor(9);
    EXPECT_EQ(request(false), "");
    game.RunFor(1.5f);
    EXPECT_EQ(request(false), "video");
}
