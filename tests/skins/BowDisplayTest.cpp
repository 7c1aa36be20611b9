/*
 * Checks that the chosen bow reaches the pictures in the menus and the bow objects in the archer's
 * hand, both at start and after a change. The tests write a generated scene or open a packaged
 * one, restart into it, and read back sprite paths and active flags. Selections count from 0,
 * while pictures and bow objects are named from 1, so selection 5 means ball6 and Bow6. Pictures
 * follow a change of selection at once, whereas ShowBaw keeps the bow it chose when its scene
 * started.
 */
#include <gtest/gtest.h>

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "shooting/Shooting.h"
#include "tests/skins/SkinsScreen.h"

namespace {
// A picture on an image alone, on a sprite alone, and on both, plus a
// ShowBaw over the eighteen packaged bow objects.
const char* kBowScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "ImageOnly", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "OnBallChange"}]}]},
  {"name": "SpriteOnly", "components": [{"type": "SpriteRenderer"}, {"type": "OnBallChange"}]},
  {"name": "Both", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "SpriteRenderer"},
                                  {"type": "OnBallChange"}]}
]})";

// Adds the Hand object to the fixed part of the scene. The order of the path list decides which
// bow an index selects: entry 0 is Hand/Bow1 and entry 17 is Hand/Bow18.
core::Json BowScene() {
    core::Json scene = core::Json::parse(kBowScene);
    core::Json hand = {{"name", "Hand"}, {"children", core::Json::array()}};
    core::Json all = core::Json::array();
    for (int i = 1; i <= 18; ++i) {
        hand["children"].push_back({{"name", "Bow" + std::to_string(i)},
                                    {"template", "Player/Bows/Bow" + std::to_string(i)}});
        all.push_back("Hand/Bow" + std::to_string(i));
    }
    hand["components"] = {{{"type", "ShowBaw"}, {"allObjects", all}}};
    scene["objects"].push_back(hand);
    return scene;
}

// The path must lead to an object that has an Image, as neither lookup is checked; SpriteOf needs
// a SpriteRenderer in the same way.
std::string ImageOf(const std::string& path) {
    return SkinsScreen::Find(path)->GetComponent<ui::Image>()->sprite.path;
}
std::string SpriteOf(const std::string& path) {
    return SkinsScreen::Find(path)->GetComponent<render::SpriteRenderer>()->sprite();
}
// Gives the numbers from the object names, counted from 1. Returning a list lets a test notice two
// bows shown together, or none.
std::vector<int> ShownBows() {
    std::vector<int> shown;
    for (int i = 1; i <= 18; ++i)
        if (SkinsScreen::Find("Hand/Bow" + std::to_string(i))->activeSelf()) shown.push_back(i);
    return shown;
}
}  // namespace

TEST_F(SkinsScreen, AFirstLaunchShowsTheFirstBowPicture) {
    ASSERT_TRUE(game().Start());
    // The scene asset has to be written before Restart can load it by name.
    game().WriteJsonAsset("Scenes/Bows", BowScene());
    Restart("Bows");
    EXPECT_EQ(ImageOf("Canvas/ImageOnly"), "Balls/ball1");
    EXPECT_EQ(SpriteOf("SpriteOnly"), "Balls/ball1");
    EXPECT_EQ(ShownBows(), std::vector<int>{1});
}

TEST_F(SkinsScreen, ChoosingABowChangesEveryPictureAtOnceAndSurvivesARestart) {
    // Bow 5 is unlocked beforehand so that tapping its tile selects it.
    Open({"UnlockedBall5=1"});
    ASSERT_TRUE(Tap("Canvas/Tabs/BowsTab"));
    EXPECT_EQ(ImageOf("Canvas/Bows/Selected/Picture"), "Balls/ball1");
    // The picture follows the selection in the same call, not a frame later.
    ASSERT_TRUE(Tap(BowTile(5)));
    EXPECT_EQ(BallSelection::selected, 5);
    EXPECT_EQ(ImageOf("Canvas/Bows/Selected/Picture"), "Balls/ball6");

    game().WriteJsonAsset("Scenes/Bows", BowScene());
    // After the restart the pictures are new objects in another scene, so they can show ball6 only
    // if the selection was carried over.
    Restart("Bows");
    EXPECT_EQ(ImageOf("Canvas/ImageOnly"), "Balls/ball6");
    EXPECT_EQ(SpriteOf("SpriteOnly"), "Balls/ball6");
    EXPECT_EQ(ImageOf("Both"), "Balls/ball6");
    EXPECT_EQ(SpriteOf("Both"), "Balls/ball6");
    EXPECT_EQ(ShownBows(), std::vector<int>{6}) << "ShowBaw shows the chosen bow only";

    // Set directly and checked without running a frame. Index 17 is the last bow, shown as ball18.
    BallSelection::selected = 17;
    EXPECT_EQ(ImageOf("Canvas/ImageOnly"), "Balls/ball18");
    EXPECT_EQ(SpriteOf("SpriteOnly"), "Balls/ball18");
    EXPECT_EQ(ShownBows(), std::vector<int>{6}) << "ShowBaw does not follow later changes";
}

namespace {
// Every bow look of the play scene's rig that is on screen, by bow index.
std::vector<int> BowsInTheArchersHand() {
    // Unlike ShownBows, this gives indices counted from 0. It uses activeInHierarchy because a
    // look that is itself switched on is still off screen under a hidden skin.
    std::vector<int> shown;
    const auto all = SkinsScreen::Find("PlayerRig")->GetComponentsInChildren<ShowBaw>(true);
    EXPECT_EQ(all.size(), 1u) << "one set of bow looks for all skins";
    for (const ShowBaw* bows : all) {
        EXPECT_EQ(bows->allObjects.size(), 18u);
        for (size_t i = 0; i < bows->allObjects.size(); ++i)
            if (bows->allObjects[i]->activeInHierarchy()) shown.push_back(static_cast<int>(i));
    }
    return shown;
}
}  // namespace

TEST_F(SkinsScreen, ThePlaySceneHandsTheArcherTheChosenBow) {
    Open({}, "GamePlay");
    Frames(1);
    EXPECT_EQ(BowsInTheArchersHand(), std::vector<int>{0}) << "the first bow on a first launch";

    std::string error;
    // Both preferences are changed while the first scene is still loaded; the restart makes the
    // new scene read them from its start.
    ASSERT_TRUE(core::PreferencesStore::SetFromText("SelectedBall=5", error)) << error;
    ASSERT_TRUE(core::PreferencesStore::SetFromText("SelectedCharacter=2", error)) << error;
    Restart("GamePlay");
    Frames(1);
    EXPECT_EQ(BowsInTheArchersHand(), std::vector<int>{5});
    // The rig holds a single set of looks for all skins, so finding it below skin 2 shows that it
    // has been placed with the selected character.
    const ShowBaw* shownSkinBows = TakeAim::me->allSkins[2]->GetComponentInChildren<ShowBaw>();
    ASSERT_NE(shownSkinBows, nullptr) << "in the hand of the skin on show";
    EXPECT_TRUE(shownSkinBows->allObjects[5]->activeInHierarchy());
    // Compares addresses, so the parent of the looks must be the very object that carries this
    // skin's string, not merely one like it.
    EXPECT_EQ(&shownSkinBows->transform().parent()->gameObject(),
              &TakeAim::me->allSkins[2]->GetComponentInChildren<BowString>()->gameObject())
        << "held where the string is";
}
