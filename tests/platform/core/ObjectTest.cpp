/*
 * Checks how long objects and components stay reachable after Destroy, and which lookups see
 * inactive ones. Ref handles are taken before the destroy and read afterwards, since a raw pointer
 * could not tell that its target is gone. Frames have to be advanced between the two, because
 * Destroy takes effect at the end of a frame.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessGame.h"
#include "tests/platform/core/Recorder.h"

using namespace core;
using headless::HeadlessGame;

TEST(LiveHandles, DestroyIsDeferredToTheEndOfTheFrameThenReadsAbsent) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    GameObject* object = GameObject::Create("box");
    auto* recorder = object->AddComponent<Recorder>();
    Ref<GameObject> objectRef = object;
    Ref<Recorder> componentRef = recorder;
    // The transform is never destroyed by name; its handle must go absent together with the
    // object.
    Ref<Transform> transformRef = &object->transform();
    game.Frames(1);

    Destroy(object);
    EXPECT_TRUE(objectRef);  // still here for the rest of the frame
    EXPECT_TRUE(objectRef->destroying());
    EXPECT_EQ(GameObject::Find("box"), object);
    game.Frames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(GameObject::Find("box"), nullptr);

    // A new object may take the freed slot: the old handle must not see it.
    GameObject* newcomer = GameObject::Create("newcomer");
    EXPECT_FALSE(objectRef);
    EXPECT_NE(objectRef.Get(), newcomer);
}

TEST(LiveHandles, ComponentAloneAndDelayedDestroy) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    GameObject* object = GameObject::Create("crate");
    Ref<Recorder> first = object->AddComponent<Recorder>();
    Ref<GameObject> objectRef = object;
    // Destroying a component leaves its object alive, as the handle to the crate shows.
    Destroy(first.Get());
    game.Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);

    Destroy(object, 0.5f);
    // 0.4 s is short of the 0.5 s delay; the next 0.2 s bring the total to 0.6 s and past it.
    game.RunFor(0.4f);
    EXPECT_TRUE(objectRef);
    game.RunFor(0.2f);
    EXPECT_FALSE(objectRef);
}

TEST(Lookups, ChildrenTagsAndInactive) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* b = GameObject::Create("b", &a->transform());
    b->AddComponent<Recorder>()->label = "deep";
    b->tag = "Enemy";
    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->label, "deep");
    // The search upwards starts at the object itself, so b finds its own transform and not that of
    // a.
    EXPECT_EQ(b->GetComponentInParent<Transform>(), &b->transform());
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
    // Only a is switched off: b keeps its own flag but counts as inactive through its parent.
    a->SetActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    // Passing true includes inactive objects, which the plain call above leaves out.
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(GameObject::FindObjectOfType<Recorder>(true), nullptr);
}
