// The reward flights and pop-ups on unscaled time.
#include <gtest/gtest.h>

#include "gameplay/Gameplay.h"
#include "platform/render/Camera.h"
#include "tests/economy/EconomyScenes.h"

using economy_tests::EconomyGame;

namespace {

bool Flying(const std::string& picture) {
    return GamePlayFixture::Showing("EconomyHud/CoinFlight/" + picture);
}

}  // namespace

// The two stages of the check are the start, where the pictures must lie around the first point
// before a frame has run, and the arrival times, which are bracketed from both sides: picture 5
// between 0.45 and 0.55 s, picture 0 between 0.95 and 1.05 s.
TEST(CoinFlight, EightPicturesScatterAndTheFlightEndsWithPictureZeroAfterOneSecondEvenFrozen) {
    EconomyGame game;
    game.Open({});
    // With the time scale at zero, a flight that counted scaled time would stay at its start and
    // fail the checks below.
    core::Time::timeScale = 0;
    const core::Vector3 from{100, 100, 0}, to{400, 800, 0};
    ShowCoinAdded::Show(from, to);
    for (int i = 0; i < 8; ++i) {
        const std::string picture = "Coin" + std::to_string(i);
        EXPECT_TRUE(Flying(picture)) << picture;
        const core::Vector3 p =
            GamePlayFixture::Find("EconomyHud/CoinFlight/" + picture)->transform().position();
        EXPECT_LE(std::abs(p.x - from.x), 20) << picture;
        EXPECT_LE(std::abs(p.y - from.y), 20) << picture;
    }
    game.game().RunFor(0.45f);
    EXPECT_TRUE(Flying("Coin5"));
    game.game().RunFor(0.1f);
    EXPECT_FALSE(Flying("Coin5")) << "picture 5 arrives after 0.5 s";
    EXPECT_TRUE(Flying("Coin0"));
    game.game().RunFor(0.4f);
    EXPECT_TRUE(ShowCoinAdded::me()->playing());
    // The whole way is hypot(300, 700), about 762 pixels, so the limit of 60 allows less than 8
    // percent of it to remain.
    const core::Vector3 last =
        GamePlayFixture::Find("EconomyHud/CoinFlight/Coin0")->transform().position();
    // At 0.95 of its way picture 0 is a tenth of the second half from the end point.
    EXPECT_LT(std::hypot(last.x - to.x, last.y - to.y), 60) << "converging on the end point";
    game.game().RunFor(0.1f);
    EXPECT_FALSE(Flying("Coin0"));
    EXPECT_FALSE(ShowCoinAdded::me()->playing());
}

TEST(CoinReceived, StaysTwoSecondsAndTheBackKeyClosesItFromTheNextFrameOn) {
    EconomyGame game;
    // LastDay is the date that EconomyGame::Dated gives the engine, 2024-03-15, written as a
    // number; the two have to change together.
    game.OpenGameScene("GamePlay", {"LastDay=20240315"});
    // The pop-up lives on the object that persists across scene loads.
    ASSERT_TRUE(MultiScene::me && MultiScene::me->scr);
    ShowCoinReceived* popup = MultiScene::me->scr.Get();
    const char* kPopup = "SharedOverlay/CoinReceived";

    popup->Show(50);
    EXPECT_TRUE(ShowCoinReceived::isBusy);
    EXPECT_EQ(GamePlayFixture::TextOf("SharedOverlay/CoinReceived/Card/Amount"), "+50");
    // The readings at 1.9 s and 2.05 s bracket the two seconds without depending on the exact
    // frame in which the pop-up closes.
    game.game().RunFor(1.9f);
    EXPECT_TRUE(GamePlayFixture::Showing(kPopup));
    game.game().RunFor(0.15f);
    EXPECT_FALSE(GamePlayFixture::Showing(kPopup));
    EXPECT_FALSE(ShowCoinReceived::isBusy);

    // The timer closed the first showing, so the pop-up is opened again. This one must close on
    // the second press, long before its two seconds are over.
    popup->Show(50);
    game.fixture.PressBack();  // the press that came with the opening
    EXPECT_TRUE(GamePlayFixture::Showing(kPopup));
    game.fixture.PressBack();
    EXPECT_FALSE(GamePlayFixture::Showing(kPopup));
    EXPECT_FALSE(ShowCoinReceived::isBusy);
}

TEST(TextUp, RisesFromAWorldPointTwoHundredPixelsASecondWhileItFadesOut) {
    EconomyGame game;
    game.OpenGameScene("GamePlay", {"LastDay=20240315"});
    ASSERT_TRUE(textUp::me);
    const char* kText = "EconomyHud/TextUp";
    EXPECT_FALSE(GamePlayFixture::Showing(kText)) << "hidden until asked";
    const core::Vector3 point{0, 1, 0};
    const core::Vector3 from = render::Camera::main()->WorldToScreenPoint(point);
    textUp::me->Create(point);
    // Both are references to the live objects, so the checks after RunFor read the current
    // position and colour without finding the label again.
    const core::Transform& t = GamePlayFixture::Find(kText)->transform();
    const ui::Text& label = *GamePlayFixture::Find(kText)->GetComponent<ui::Text>();
    EXPECT_TRUE(GamePlayFixture::Showing(kText));
    EXPECT_NEAR(t.position().x, from.x, 0.5f);
    EXPECT_NEAR(t.position().y, from.y, 0.5f);
    EXPECT_FLOAT_EQ(label.color.a, 1);
    game.game().RunFor(0.5f);  // the home screen's world is frozen: real time carries it
    // Half a second at 200 pixels a second gives 100 pixels. The tolerance of 4 is a little more
    // than one frame's climb at 60 frames a second, 200 / 60 = 3.3. The alpha has likewise gone
    // from 1 to 0.5, give or take a frame.
    EXPECT_NEAR(t.position().y - from.y, 100, 4);
    EXPECT_NEAR(t.position().x, from.x, 0.5f);
    EXPECT_NEAR(label.color.a, 0.5f, 0.02f);
    // Brings the total to 1.02 s, just past the point where a fade of one second reaches zero.
    game.game().RunFor(0.52f);
    EXPECT_FALSE(GamePlayFixture::Showing(kText));
}
