// Decorative effects: the confetti pool, edge comparisons and the edge
// animation, which holds while the game is paused.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/Gameplay.h"
#include "tests/ui/MotionGame.h"
#include "ui/UiMotion.h"

namespace {

// Rain of 0.1 s pieces falling at 5 units a second through local y 50..-50
// (20 s), starting at x in -50..30. At 1/64 s a frame a piece is due every 7
// frames, so the pool is full (11 s) before the first piece falls out.
constexpr int kPeriod = 7;

// Rain sits at (5, 7) rather than at the origin, so the local positions checked below differ from
// world ones. With three templates, the names show whether pieces are taken in turn.
MotionGame RainGame() {
    core::Json templates = {{"Confetti/a", {{"name", "a"}}},
                            {"Confetti/b", {{"name", "b"}}},
                            {"Confetti/c", {{"name", "c"}}}};
    core::Json rain = {{"name", "Rain"},
                       {"position", {5, 7, 0}},
                       {"components",
                        {{{"type", "ParticalRain"},
                          {"rain", {"Confetti/a", "Confetti/b", "Confetti/c"}},
                          {"delay", 0.1},
                          {"speed", 5},
                          {"max", 50},
                          {"maxX", 30}}}}};
    return MotionGame(core::Json::array({rain}), true, {}, templates);
}

}  // namespace

TEST(ParticalRainTest, FillsAPoolOfAHundredThenRecyclesOnePiecePerDelay) {
    MotionGame game = RainGame();
    ASSERT_TRUE(game.loaded());
    auto& rain = UiGame::Get<ParticalRain>("Rain");
    int frames = 0;
    // The frame cap ends the loop if no pieces appear; 700 frames are expected.
    while (rain.pieceCount() < ParticalRain::kPoolSize && frames < 2000) {
        int before = rain.pieceCount();
        game.Frames(1);
        ++frames;
        if (rain.pieceCount() == before) continue;
        ASSERT_EQ(rain.pieceCount(), before + 1);
        core::Transform& piece = *rain.piece(before);
        EXPECT_EQ(piece.gameObject().name, std::string(1, static_cast<char>('a' + before % 3)))
            << "in turn";
        EXPECT_EQ(piece.parent(), &UiGame::Object("Rain").transform());
        EXPECT_EQ(piece.localPosition().y, 50);
        EXPECT_GE(piece.localPosition().x, -50);
        EXPECT_LE(piece.localPosition().x, 30);
        float roll = piece.eulerAngles().z;
        EXPECT_NEAR(roll, std::round(roll), 1e-3f) << "a whole number of degrees";
    }
    // 100 pieces × 7 frames = 700. The timer starts from zero after each piece; if it carried the
    // remainder over, 100 × 0.1 s at 64 frames a second would take only about 640.
    EXPECT_EQ(frames, ParticalRain::kPoolSize * kPeriod);

    // Full: no 101st piece. Falling ten times faster, most pieces drop out
    // together, yet only one goes back up every 7 frames.
    rain.speed = 50;
    // A fall of 100 units at 50 a second takes 2 s, so after 3 s a backlog of pieces waits below
    // the bottom edge.
    game.Frames(3 * MotionGame::kFramesPerSecond);
    EXPECT_EQ(rain.pieceCount(), ParticalRain::kPoolSize);
    int recycled = 0;
    // 20 × 7 = 140 frames, so exactly 20 pieces are due.
    for (int frame = 0; frame < 20 * kPeriod; ++frame) {
        // Falling only lowers a piece, so one that is higher than in the frame before must have
        // been put back on top.
        std::vector<float> heights;
        for (int i = 0; i < rain.pieceCount(); ++i)
            heights.push_back(rain.piece(i)->localPosition().y);
        game.Frames(1);
        int movedUp = 0;
        for (int i = 0; i < rain.pieceCount(); ++i)
            movedUp += rain.piece(i)->localPosition().y > heights[i];
        EXPECT_LE(movedUp, 1);
        recycled += movedUp;
    }
    EXPECT_EQ(recycled, 20);
    EXPECT_EQ(rain.pieceCount(), ParticalRain::kPoolSize);
    // Counts the children as well, to show that recycling reuses objects instead of leaving extras
    // in the scene.
    EXPECT_EQ(UiGame::Object("Rain").transform().childCount(), ParticalRain::kPoolSize);
}

namespace {
// Sets just the endpoints and skips Create, which would list the edge in Edge::edges.
Edge& MakeEdge(core::Vector2 origin, core::Vector2 dest) {
    Edge* edge = core::GameObject::Create("Edge")->AddComponent<Edge>();
    edge->origin = origin;
    edge->dest = dest;
    return *edge;
}
}  // namespace

TEST(EdgeTest, ComparesUndirectedSegmentsAndWholeShapes) {
    MotionGame game(core::Json::array());
    ASSERT_TRUE(game.loaded());
    const core::Vector2 a{1, 1}, b{3, 2}, c{-2, 0.5f};
    Edge& ab = MakeEdge(a, b);
    Edge& ba = MakeEdge(b, a);
    Edge& ac = MakeEdge(a, c);
    Edge& bc = MakeEdge(b, c);

    EXPECT_TRUE(Edge::Compare(ab, ba));
    EXPECT_TRUE(Edge::Compare(ab, ab));
    EXPECT_FALSE(Edge::Compare(ab, ac));
    EXPECT_TRUE(Edge::Compare(ab, b, a));
    EXPECT_TRUE(Edge::Compare(a, b, b + core::Vector2(1e-6f, 0), a))
        << "closer than 1e-5 is the same point";
    EXPECT_FALSE(Edge::Compare(a, b, b + core::Vector2(1e-4f, 0), a));
    // A segment shrunk to one point shares an end with ab but does not equal it.
    EXPECT_FALSE(Edge::Compare(a, b, a, a));

    using List = std::vector<core::Ref<Edge>>;
    EXPECT_TRUE(Edge::CompareShape(List{}, List{}));
    EXPECT_TRUE(Edge::CompareShape(List{&ab, &ac, &bc}, List{&bc, &ba, &ac}));
    EXPECT_FALSE(Edge::CompareShape(List{&ab}, List{&ab, &ba})) << "lengths differ";
    // ac has no partner in the second list, so equal lengths and one match are not enough.
    EXPECT_FALSE(Edge::CompareShape(List{&ab, &ac}, List{&ab, &bc}));
    // The search runs one way: both edges of the first list find ab in the second, and ac there
    // needs no partner.
    EXPECT_TRUE(Edge::CompareShape(List{&ab, &ba}, List{&ab, &ac}))
        << "one edge of b may match several of a";

    EXPECT_EQ(Edge::find(List{}, a, b), -1);
    // The first match wins, in either direction: ba at index 2 comes before ab at 3.
    EXPECT_EQ(Edge::find(List{&ac, &bc, &ba, &ab}, a, b), 2);
    EXPECT_EQ(Edge::find(List{&ac, &bc}, a, b), -1);
}

namespace {
constexpr const char* kLine = "Line";
core::Json LineScene() {
    // useWorldSpace is off, so the line's points are local and can be compared directly with the
    // markers' local positions.
    return core::Json::array({{{"name", "Line"},
                               {"components",
                                {{{"type", "LineRenderer"}, {"useWorldSpace", false}},
                                 {{"type", "Edge"},
                                  {"lr", "Line"},
                                  {"tOrigin", "Line/Origin"},
                                  {"tDest", "Line/Dest"}}}},
                               {"children", {{{"name", "Origin"}}, {{"name", "Dest"}}}}}});
}
core::Vector3 DestMarker() {
    return UiGame::Object("Line/Dest").transform().localPosition();
}
core::Vector3 LinePoint(int index) {
    return UiGame::Get<render::LineRenderer>(kLine).GetPosition(index);
}
}  // namespace

TEST(EdgeTest, GrowsListedAndShrinksAwayOnlyWhileTheGameRuns) {
    // The pause flag is static, so it may still hold a value from an earlier test.
    GamePlayManager::isPaused = false;
    MotionGame game(LineScene(), false);
    ASSERT_TRUE(game.loaded());
    Edge& edge = UiGame::Get<Edge>(kLine);
    const core::Vector2 origin{0, 0}, dest{4, 2};

    edge.Create(origin, dest);
    EXPECT_EQ(Edge::find(Edge::edges, origin, dest), 0);
    EXPECT_EQ(DestMarker(), core::Vector3(0, 0, 0));
    EXPECT_EQ(UiGame::Object("Line/Origin").transform().localPosition(), core::Vector3(0, 0, 0));
    game.Frames(16);  // a quarter second of the half-second growth
    // Halfway to (4, 2). The frame time of 1/64 s is exact in binary, so the exact comparison
    // holds.
    EXPECT_EQ(DestMarker(), core::Vector3(2, 1, 0));
    EXPECT_EQ(LinePoint(1), DestMarker());
    EXPECT_EQ(LinePoint(0), core::Vector3(0, 0, 0));
    game.Frames(16);
    EXPECT_EQ(DestMarker(), core::Vector3(4, 2, 0));

    core::Ref<core::GameObject> line = &UiGame::Object(kLine);
    GamePlayManager::isPaused = true;
    edge.Remove(origin, dest);
    EXPECT_EQ(Edge::find(Edge::edges, origin, dest), -1) << "no longer listed";
    // 64 frames are a full second, twice what shrinking takes, so any movement in spite of the
    // pause would show.
    game.Frames(64);
    EXPECT_TRUE(line) << "held while paused";
    EXPECT_EQ(DestMarker(), core::Vector3(4, 2, 0));

    GamePlayManager::isPaused = false;
    game.Frames(16);
    EXPECT_EQ(DestMarker(), core::Vector3(2, 1, 0));
    EXPECT_TRUE(line);
    game.Frames(16);
    EXPECT_FALSE(line) << "destroyed once it has shrunk to its origin";
}

TEST(EdgeTest, CreateNowShowsTheLineAtOnceUnlisted) {
    MotionGame game(LineScene(), false);
    ASSERT_TRUE(game.loaded());
    // Edge::edges is shared, so its size is compared before and after instead of with zero.
    size_t listed = Edge::edges.size();
    UiGame::Get<Edge>(kLine).CreateNow({1, 2}, {3, 5});
    EXPECT_EQ(Edge::edges.size(), listed);
    EXPECT_EQ(DestMarker(), core::Vector3(3, 5, 0));
    EXPECT_EQ(LinePoint(0), core::Vector3(1, 2, 0));
    EXPECT_EQ(LinePoint(1), core::Vector3(3, 5, 0));
    // 40 frames are 0.625 s, longer than the half-second growth, so a line that still animated
    // would have moved by now.
    game.Frames(40);
    EXPECT_EQ(DestMarker(), core::Vector3(3, 5, 0));
}
