// Pose snapshots: what each tool records, restoring, and a hierarchy that
// grew since the snapshot.
#include "tests/motion/MotionFixture.h"
#include "tools/poses/StagePoses.h"

namespace motion_test {
namespace {

// Exercises pose snapshots in two ways: live, by raising the copy and paste flags of a component
// on a small hierarchy, and offline, by applying the pose command to a stage file. Each live test
// lets a step record the tree, disturbs the nodes and lets a step restore them, except the one
// that raises both flags at once. Poses are recorded in local space, and an entry finds its node
// only by its place in the depth-first walk, so the order of siblings matters as much as their
// poses.
class Snapshots : public MotionFixture {
protected:
    // Root / A / A1, Root / MovingTranslate / T1 / T2, Root / B.
    GameObject* Arrangement() {
        // Make takes world positions, while snapshots hold local ones: A1 at (1, 1, 0) under A at
        // (1, 0, 0) is recorded as (0, 1, 0), and so is T1 at (0, 1, 2) under MovingTranslate at
        // (0, 0, 2).
        GameObject* root = Make("Root", {0, 0, 0});
        GameObject* a = Make("A", {1, 0, 0}, &root->transform());
        Make("A1", {1, 1, 0}, &a->transform());
        GameObject* moving = Make("MovingTranslate", {0, 0, 2}, &root->transform());
        GameObject* t1 = Make("T1", {0, 1, 2}, &moving->transform());
        Make("T2", {0, 2, 2}, &t1->transform());
        Make("B", {3, 0, 0}, &root->transform());
        return root;
    }
    // Changes position, scale and rotation, so a restore has all three to undo. The shift is
    // relative, so a node without an entry ends at its old local position plus 5 on each axis.
    static void Disturb(Transform& root) {
        for (const char* path :
             {"A", "A/A1", "MovingTranslate", "MovingTranslate/T1", "MovingTranslate/T1/T2", "B"}) {
            Transform* t = root.Find(path);
            t->SetLocalPosition(t->localPosition() + Vector3(5, 5, 5));
            t->SetLocalScale({2, 2, 2});
            t->SetLocalEulerAngles({0, 30, 0});
        }
    }
    static Vector3 Local(Transform& root, const char* path) {
        return root.Find(path)->localPosition();
    }
};

TEST_F(Snapshots, CopyChildsRecordsOnlyTranslateSubtreesAndRemovesItselfAfterARestore) {
    GameObject* root = Arrangement();
    auto* snapshot = root->AddComponent<CopyChilds>();
    snapshot->copy = true;
    Steps(1);
    EXPECT_FALSE(snapshot->copy);
    // A, MovingTranslate, T1 (its child T2 only when T1's name had "Translate"), B.
    ASSERT_EQ(snapshot->allPosition.size(), 4u);
    EXPECT_EQ(snapshot->allPosition[1], Vector3(0, 0, 2));
    EXPECT_EQ(snapshot->allPosition[2], Vector3(0, 1, 0));
    EXPECT_EQ(snapshot->allPosition[3], Vector3(3, 0, 0));
    EXPECT_EQ(snapshot->allScale[0], Vector3(1, 1, 1));

    Disturb(root->transform());
    snapshot->paste = true;
    Steps(1);
    Transform& t = root->transform();
    EXPECT_EQ(Local(t, "A"), Vector3(1, 0, 0));
    EXPECT_EQ(Local(t, "MovingTranslate/T1"), Vector3(0, 1, 0));
    EXPECT_NEAR(t.Find("B")->localEulerAngles().y, 0, 1e-3f);
    EXPECT_EQ(t.Find("B")->localScale(), Vector3(1, 1, 1));
    // Disturb took A1 from (0, 1, 0) to (5, 6, 5). Only its parent A has an entry, and putting A
    // back leaves the local pose of A1 alone.
    EXPECT_EQ(Local(t, "A/A1"), Vector3(5, 6, 5)) << "grandchildren outside a Translate stay";
    EXPECT_EQ(Local(t, "MovingTranslate/T1/T2"), Vector3(5, 6, 5));
    EXPECT_EQ(root->GetComponent<CopyChilds>(), nullptr);
}

TEST_F(Snapshots, CopyTransformCoversTheWholeSubtreeAndRestoresAgain) {
    GameObject* root = Arrangement();
    auto* snapshot = root->AddComponent<CopyTransform>();
    snapshot->copy = true;
    Steps(1);
    ASSERT_EQ(snapshot->allPosition.size(), 6u) << "A, A1, MovingTranslate, T1, T2, B";
    EXPECT_EQ(snapshot->allPosition[1], Vector3(0, 1, 0)) << "depth first, parent before children";
    // Two rounds show that a restore does not use up the entries. restoredCount is 6 after each,
    // so it counts the last restore and is not a running total, which would reach 12.
    for (int round = 0; round < 2; ++round) {
        Disturb(root->transform());
        snapshot->paste = true;
        Steps(1);
        EXPECT_EQ(Local(root->transform(), "A/A1"), Vector3(0, 1, 0));
        EXPECT_EQ(Local(root->transform(), "MovingTranslate/T1/T2"), Vector3(0, 1, 0));
        EXPECT_EQ(snapshot->restoredCount(), 6);
    }
    EXPECT_NE(root->GetComponent<CopyTransform>(), nullptr);
}

TEST_F(Snapshots, BothFlagsInOneFrameRecordAndRestoreSoNothingChanges) {
    GameObject* root = Arrangement();
    root->transform().Find("B")->SetLocalEulerAngles({10, 20, 30});
    auto* snapshot = root->AddComponent<CopyTransform>();
    // Both flags go up before the single step, so that step has to take the poses it restores. B
    // is turned beforehand because Arrangement rotates nothing.
    snapshot->copy = snapshot->paste = true;
    Steps(1);
    EXPECT_FALSE(snapshot->copy || snapshot->paste);
    EXPECT_EQ(snapshot->allPosition.size(), 6u);
    EXPECT_EQ(Local(root->transform(), "B"), Vector3(3, 0, 0));
    const Vector3 angles = root->transform().Find("B")->localEulerAngles();
    EXPECT_NEAR(angles.x, 10, 1e-3f);
    EXPECT_NEAR(angles.y, 20, 1e-3f);
    EXPECT_NEAR(angles.z, 30, 1e-3f);
}

TEST_F(Snapshots, ARestoreStopsAtTheFirstNodeWithoutAnEntry) {
    GameObject* root = Arrangement();
    auto* snapshot = root->AddComponent<CopyTransform>();
    snapshot->copy = true;
    Steps(1);
    // The hierarchy grew since: a new first child takes entry 0, and so on.
    GameObject* added = Make("Added", {9, 9, 9}, &root->transform());
    // Moving the new node to the front shifts the pairing by one: Added gets the pose of A, A gets
    // that of A1, and so on until T2 gets (3, 0, 0) from B.
    added->transform().SetAsFirstSibling();
    Disturb(root->transform());
    snapshot->paste = true;
    Steps(1);
    EXPECT_EQ(snapshot->restoredCount(), 6);
    EXPECT_EQ(added->transform().localPosition(), Vector3(1, 0, 0)) << "took the first entry";
    // Seven nodes meet six entries, so B keeps what Disturb made of it: (3, 0, 0) plus 5 on each
    // axis.
    EXPECT_EQ(Local(root->transform(), "B"), Vector3(8, 5, 5)) << "no entry left for the last node";
}

}  // namespace
}  // namespace motion_test

namespace motion_test {
namespace {

// The development command's work on a stage file: only the snapshot entries
// and the restored poses change; nothing runs a frame on the stage.
class PoseCommand : public MotionFixture {
protected:
    static Json Stage() {
        Json marker = {{"name", "EndMarker"}, {"position", {0, 0, 3}}};
        Json walker = {
            {"name", "Walker"},
            {"components",
             {{{"type", "EnemyMovment"},
               {"allAction", {{{"clip", "Walk"}, {"toPoint", "Stage/Walker/EndMarker"}}}}}}},
            {"children", {marker}}};
        Json platform = {
            {"name", "PlatformTranslate"},
            {"position", {0, 1, 0}},
            {"children",
             {{{"name", "Crate"}, {"position", {0.5, 0.5, 0}}, {"rotation", {0, 45, 0}}}}}};
        return {{"name", "Stage"},
                {"components", {{{"type", "CopyChilds"}}}},
                {"children", {platform, walker}}};
    }
    Json ReadStage() {
        std::string error;
        auto json = Assets::ReadJson(Assets::FileOf("Stages/Stage1"), error);
        EXPECT_TRUE(json) << error;
        return json ? *json : Json();
    }
    poses::PoseReport Run(poses::PoseAction action) {
        // The test rewrites the stage file between commands, so cached assets are dropped to make
        // each command work on what is on disk now.
        Assets::ClearCache();
        return poses::ApplyPoses({"Stages/Stage1", action, ""}, Assets::FileOf("Stages/Stage1"));
    }
};

TEST_F(PoseCommand, RecordsIntoTheStageFileThenRestoresAndDropsTheCopyChilds) {
    game.WriteJsonAsset("Stages/Stage1", Stage());
    poses::PoseReport recorded = Run(poses::PoseAction::Record);
    ASSERT_TRUE(recorded.ok) << recorded.error;
    EXPECT_EQ(recorded.poses, 3) << "PlatformTranslate, its Crate, Walker (not its marker)";

    Json stage = ReadStage();
    const Json& entry = stage["components"][0];
    EXPECT_EQ(entry["copy"], false);
    ASSERT_EQ(entry["allPosition"].size(), 3u);
    EXPECT_EQ(entry["allPosition"][1], Json({0.5, 0.5, 0}));
    EXPECT_NEAR(entry["allAngles"][1][1].get<float>(), 45, 1e-3f);
    // Puts the original components into a copy, so the comparison covers everything but the one
    // part that recording may change. stage keeps the recorded entries, as it is edited and
    // written back below.
    Json rest = stage, expected = Stage();
    rest["components"] = expected["components"];
    EXPECT_EQ(rest, expected)
        << "the rest of the file is as it was: no marker removed, no route resolved";

    // The designer tries out another arrangement in the file, then restores.
    stage["children"][0]["children"][0]["position"] = {3, 3, 3};
    stage["children"][1]["position"] = {7, 0, 7};
    game.WriteJsonAsset("Stages/Stage1", stage);
    poses::PoseReport restored = Run(poses::PoseAction::Restore);
    ASSERT_TRUE(restored.ok) << restored.error;
    Json after = ReadStage();
    EXPECT_EQ(after["children"][0]["children"][0]["position"], Json({0.5, 0.5, 0}));
    // Walker had no position in the stage when it was recorded, which counts as the origin; the
    // restore writes that out in place of (7, 0, 7).
    EXPECT_EQ(after["children"][1]["position"], Json({0, 0, 0}));
    EXPECT_TRUE(after["components"].empty()) << "CopyChilds removes itself after a restore";

    // The first restore took CopyChilds and its entries out of the file, so a second one has
    // nothing to work from and must fail with an error that names the stage.
    poses::PoseReport again = Run(poses::PoseAction::Restore);
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.error.find("Stage1"), std::string::npos) << again.error;
}

}  // namespace
}  // namespace motion_test
