/*
 * Opens the play scene on small stage, board and game data files written by each test, then looks
 * up objects by path to see what was loaded. The preferences passed to Open choose the level,
 * which is one more than CompletedLevels. The files therefore have to be written before Open. Two
 * tests capture the log around the load, to check that a bad stage is reported while the rest of
 * the scene still comes up.
 */
#include <gtest/gtest.h>

#include "tests/gameplay/GamePlayFixture.h"

namespace {

// The stage of a level is in the scene: its first enemy is there, named after the stage.
bool StageLoaded(int level) {
    return GamePlayFixture::Find("Stage" + std::to_string(level) + "/Enemy1") != nullptr;
}

}  // namespace

TEST(StageLoading, PathsOfTheFirstHundredAndOfTheLevelsBeyond) {
    EXPECT_EQ(StageLoader::StagePath(7), "Stages/Stage7");
    EXPECT_EQ(StageLoader::StagePath(100), "Stages/Stage100");
    EXPECT_EQ(StageLoader::StagePath(101), "StagesAdvance/Stage101");
    // Skins count from 0 and board files from 1.
    EXPECT_EQ(LoadStage::BoardPath(0), "Boards/1");
}

TEST(StageLoading, TheCurrentLevelsStageAndTheSelectedSkinsBoardAreLoaded) {
    struct Case {
        int level;
        int skin;
    } cases[] = {{100, 0}, {101, 2}};
    // The two cases sit on either side of the change of stage folder, and each gets a fixture of
    // its own so nothing loaded for one can satisfy the other.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GamePlayFixture f;
        f.WriteGameData(150, std::vector<int>(150, 3));
        f.WriteStage(c.level, 1);
        f.game().WriteAsset(LoadStage::BoardPath(c.skin),
                            R"({"name": "Planks", "position": [0, 0.5, 2]})");
        f.Open({"CompletedLevels=" + std::to_string(c.level - 1),
                "SelectedCharacter=" + std::to_string(c.skin)});
        EXPECT_TRUE(StageLoaded(c.level));
        EXPECT_EQ(GamePlayFixture::Enemies().size(), 1u);
        // The file calls its object "Planks", yet the board is looked up as "Board": its place in
        // the scene does not depend on the template's name.
        core::GameObject* board = GamePlayFixture::Find("GameController/BoardAnchor/Board");
        ASSERT_NE(board, nullptr);
        EXPECT_FLOAT_EQ(board->transform().localPosition().z, 2);  // placed by the template
    }
}

TEST(StageLoading, EveryLevelDoneLoadsNothingAndHidesThePlayArea) {
    GamePlayFixture f;
    // Two levels exist and two are completed, so the current level is 3, one past the last.
    f.WriteGameData(2, {3, 3});
    f.WriteStage(3, 1);  // even if there were one
    f.Open({"CompletedLevels=2"});
    EXPECT_EQ(LevelSelection::CurrentLevel, 3);
    EXPECT_FALSE(StageLoaded(3));
    EXPECT_FALSE(GamePlayFixture::Showing("GameController"));
}

TEST(StageLoading, AMissingStageIsAnErrorNamingTheLevelAndPath) {
    GamePlayFixture f;
    // Capture has to begin before Open, since the stage is loaded while the scene opens.
    core::Log::StartCapture();
    f.Open({"CompletedLevels=4"});
    std::string log = core::Log::StopCapture();
    EXPECT_NE(log.find("level 5"), std::string::npos) << log;
    EXPECT_NE(log.find("Stages/Stage5"), std::string::npos) << log;
    EXPECT_TRUE(GamePlayManager::me);  // the rest of the scene runs
}

TEST(StageLoading, AStageThatIncludesItselfIsAnErrorAndTheHomeScreenStillOpens) {
    GamePlayFixture f;
    // The second child names the very file it is in. Enemy1 has no part in the cycle, so it shows
    // whether the outer stage survives when the inner copy is refused.
    f.game().WriteAsset("Stages/Stage1", R"({"name": "Stage1", "children": [
        {"name": "Enemy1", "components": [{"type": "TestEnemy"}]},
        {"name": "Again", "template": "Stages/Stage1"}]})");
    core::Log::StartCapture();
    f.Open();
    f.Frames(10);
    const std::string log = core::Log::StopCapture();
    // The error names files rather than asset paths, so the expected text is built from the
    // resolved file.
    const std::string file = core::Assets::FileOf("Stages/Stage1").string();
    EXPECT_NE(log.find("template cycle: " + file + " includes " + file), std::string::npos) << log;
    EXPECT_TRUE(StageLoaded(1));
    EXPECT_TRUE(GamePlayFixture::Showing("Canvas/Home"));
}

TEST(PersistentObjects, AReloadKeepsTheFirstCopyOfEachAndDropsTheNewcomers) {
    GamePlayFixture f;
    f.WriteStage(1, 1);
    f.Open();
    // These are taken before the reload, so that the checks below compare identity and not just
    // that some instance exists.
    core::Ref<MultiScene> multiScene = MultiScene::me;
    core::Ref<EventMaster> eventMaster = EventMaster::me;
    ASSERT_TRUE(multiScene);
    ASSERT_TRUE(eventMaster);
    core::SceneManager::LoadScene("GamePlay");
    f.Frames(2);
    EXPECT_EQ(MultiScene::me.Get(), multiScene.Get());
    EXPECT_EQ(EventMaster::me.Get(), eventMaster.Get());
    // The static reference alone could still point at the first copy while a second one lived on
    // in the scene; the count rules that out.
    EXPECT_EQ(core::GameObject::FindObjectsOfType<MultiScene>(true).size(), 1u);
    EXPECT_EQ(core::GameObject::FindObjectsOfType<EventMaster>(true).size(), 1u);
}
