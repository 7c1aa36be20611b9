// The game's own clips and controllers, loaded from the repository's assets.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/anim/Anim.h"
#include "platform/headless/HeadlessGame.h"

using namespace core;
using anim::Animator;
using anim::AnimatorController;
using headless::HeadlessGame;

namespace {

// Loads the repository's real clips, controllers and rigs into a headless game and checks them
// against what the code expects of them. The trigger tables hold the code's side of that
// agreement, so a trigger newly set in code needs an entry here to be covered. The fixture copies
// the animations into the game's asset folder, and Spawn turns a rig template into a scene of one
// object, on which the tests set triggers, let time pass and read bone poses. Where the log is
// captured, an empty log is part of the result.
const std::vector<std::string> kEnemyScriptTriggers = {
    "Walk", "Walk1", "QuickWalk1", "Back", "Back1", "Left", "Left1", "Right",  "Right1", "1",
    "2",    "3",     "4",          "5",    "6",     "7",    "8",     "Attack", "idle"};

// Controller → every trigger the game's code sets on animators that use it.
const std::vector<std::pair<std::string, std::vector<std::string>>> kTriggersByController = {
    {"Animations/Humanoid", kEnemyScriptTriggers},
    {"Animations/Zombie", kEnemyScriptTriggers},
    {"Animations/Player", {"Stand"}},
    {"Animations/Bow", {"Stand"}},
    {"Animations/ScopeCamera", {"Zoom", "ZoomOut"}},
    {"Animations/Banner", {"Show"}},
    {"Animations/BallPages", {"1", "2"}},
    {"Animations/Chest", {}},
};

// A game whose asset folder holds a copy of the real animations.
class GameAnimations : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy comes before Start, so the game already finds the animations in its asset
        // folder when it comes up.
        std::filesystem::copy(headless::GameAssets() / "Animations",
                              game_.assetDir() / "Animations",
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(game_.Start());
    }
    // A rig template, optionally with another controller on its animator.
    GameObject* Spawn(const std::string& rig, const std::string& controller = "") {
        Json node = {{"name", "Rig"}, {"template", "Animations/Rigs/" + rig}};
        // Without a controller argument the node carries no components of its own, and the rig
        // keeps the animator set-up of its template.
        if (!controller.empty())
            node["components"] = Json::array({{{"type", "Animator"}, {"controller", controller}}});
        game_.WriteJsonAsset("Scenes/Rig", Json{{"objects", Json::array({node})}});
        EXPECT_TRUE(game_.LoadScene("Rig"));
        return GameObject::Find("Rig");
    }
    HeadlessGame game_;
};

TEST_F(GameAnimations, ControllersLoadCleanAndDefineEveryTriggerTheGameSets) {
    Log::StartCapture();
    for (const auto& [path, triggers] : kTriggersByController) {
        SCOPED_TRACE(path);
        LoadContext ctx("test");
        auto c = AnimatorController::Load(path, ctx);
        ASSERT_NE(c, nullptr);
        for (const auto& t : triggers) EXPECT_TRUE(c->HasTrigger(t)) << t;
        // Goes through all states, not just those behind the listed triggers. For the chest, whose
        // trigger list is empty, this and the clean log are the whole check.
        for (int s = 0; s < static_cast<int>(c->states.size()); ++s)
            EXPECT_NE(c->stateData(s).clip, nullptr);
    }
    EXPECT_EQ(Log::StopCapture(), "");
}

TEST_F(GameAnimations, ScopeZoomNarrowsTheAnchorAndChangesTheMaskInsideTheScope) {
    LoadContext ctx("test");
    auto zoomIn = anim::AnimationClip::Load("Animations/Scope/ZoomIn", ctx);
    ASSERT_NE(zoomIn, nullptr);
    ASSERT_EQ(zoomIn->events.size(), 1u);
    EXPECT_EQ(zoomIn->events[0].method, "ChangeMask");
    EXPECT_LE(zoomIn->events[0].time, zoomIn->length);
    ASSERT_EQ(zoomIn->properties.size(), 1u);
    EXPECT_EQ(zoomIn->properties[0].component, "CameraFieldOfView");
    EXPECT_EQ(zoomIn->properties[0].field, "value");
    auto narrow = anim::AnimationClip::SampleValues(zoomIn->properties[0].keys, zoomIn->length);
    auto wide = anim::AnimationClip::SampleValues(zoomIn->properties[0].keys, 0);
    EXPECT_LT(narrow[0], wide[0]);
    // The scope's lens is sized for the narrow view: it shows once the view is there.
    auto inside =
        anim::AnimationClip::SampleValues(zoomIn->properties[0].keys, zoomIn->events[0].time);
    // Compares the view at the moment of the mask event with the view at the end of the clip: the
    // zoom has to be finished by then, not merely under way.
    EXPECT_NEAR(inside[0], narrow[0], 0.01f);
    EXPECT_NEAR(zoomIn->length, 0.25f, 1e-6);  // the aim's zoom lasts 0.25 s
}

TEST_F(GameAnimations, EveryCharacterStateBindsAndPlaysOnTheHumanoidRig) {
    for (std::string controller :
         {"Animations/Humanoid", "Animations/Zombie", "Animations/Player"}) {
        SCOPED_TRACE(controller);
        Log::StartCapture();
        GameObject* rig = Spawn("Humanoid", controller);
        ASSERT_NE(rig, nullptr);
        Animator* a = rig->GetComponent<Animator>();
        const auto* c = a->controllerAsset();
        ASSERT_NE(c, nullptr);
        // The triggers come from the controller itself and not from the table above, so ones that
        // no code sets are played too. They are fired in a row on one animator, each from the
        // state the last one led to.
        for (const auto& trigger : c->triggers()) {
            a->SetTrigger(trigger);
            game_.RunFor(0.5f);
            // A trigger that is still set after half a second was not used by any transition, so
            // the state reached would say nothing about it.
            EXPECT_FALSE(a->IsTriggerSet(trigger)) << trigger;
            EXPECT_NE(a->currentState(), "") << trigger;
        }
        EXPECT_EQ(Log::StopCapture(), "");
    }
}

TEST_F(GameAnimations, WalkAndLeftTurnMoveTheLegsAtAnySpeedSign) {
    GameObject* rig = Spawn("Humanoid");
    Animator* a = rig->GetComponent<Animator>();
    Transform* thigh = rig->transform().Find("mixamorig:Hips/mixamorig:LeftUpLeg");
    struct Case {
        const char* trigger;
        float speed;
        const char* state;
    };
    for (Case c : {Case{"Walk", 1.5f, "Walk"}, Case{"Left", -0.5f, "Left"},
                   Case{"QuickWalk1", 1, "QuickWalk"}}) {
        SCOPED_TRACE(c.trigger);
        a->speed = c.speed;
        a->SetTrigger(c.trigger);
        game_.RunFor(0.4f);
        EXPECT_EQ(a->currentState(), c.state);
        // Both start values lie outside the range of -180 to 180 that DeltaAngle gives, so the
        // first sample replaces them.
        float smallest = 360, largest = -360;
        for (int i = 0; i < 40; ++i) {
            game_.Frames(1);
            // Euler angles are folded into a signed range around 0. A thigh swinging between 350
            // and 10 degrees then reads as -10 to 10, a swing of 20; unfolded it would look like
            // 340, and even a tiny tremble around 0 would pass as a step.
            float pitch = DeltaAngle(0, thigh->localEulerAngles().x);
            smallest = std::min(smallest, pitch);
            largest = std::max(largest, pitch);
        }
        EXPECT_GT(largest - smallest, 10) << "the leg steps";
    }
}

TEST_F(GameAnimations, ChestDropsInAndOpensItsLid) {
    GameObject* chest = Spawn("Chest");
    Transform* box = chest->transform().Find("Box");
    Transform* lid = chest->transform().Find("Box/Lid");
    game_.RunFor(0.6f);
    EXPECT_GT(box->localPosition().y, 2.5f);  // still up in the air
    game_.RunFor(0.7f);
    // By now 1.3 s have passed, a little after the landing at 1.21 s, so the box has to be at rest
    // while the lid is still shut.
    EXPECT_NEAR(box->localPosition().y, 0, 1e-3);           // landed by the drop sound at 1.21 s
    EXPECT_LT(Angle(lid->localRotation(), Identity()), 5);  // closed until the opening sound
    game_.RunFor(1.2f);
    // Thrown open past upright: the lid's front edge points up and a little back.
    Vector3 front = lid->localRotation() * kForward;
    // The two limits hold the opening angle from both sides: above 0.9 the lid is at most about 26
    // degrees from upright, and below -0.2 it is at least about 11 degrees past it.
    EXPECT_GT(front.y, 0.9f);
    EXPECT_LT(front.z, -0.2f);
}

TEST_F(GameAnimations, BowDrawsItsStringOnStand) {
    GameObject* bow = Spawn("Bow");
    Transform* nock = bow->transform().Find("Nock");
    // Lets time pass without a trigger first, to show that the string rests at 0 and that the
    // later pull of more than 0.25 backwards comes from Stand.
    game_.RunFor(0.3f);
    EXPECT_NEAR(nock->localPosition().z, 0, 1e-5);
    bow->GetComponent<Animator>()->SetTrigger("Stand");
    game_.RunFor(0.8f);
    EXPECT_LT(nock->localPosition().z, -0.25f);
}

}  // namespace
