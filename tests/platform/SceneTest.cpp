/*
 * Checks component callbacks, hierarchy lookup, deferred destruction and transform maths in a
 * scene that is stepped by hand. Recorder components append callback names to the shared g_calls
 * list, which the tests compare with the exact sequence they expect. Start, Update and the end of
 * a destruction are reached through world.Frame(), while AddComponent or SetActive can bring Awake
 * and OnEnable before it returns. Marker ids show which object a lookup reached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "support/TestWorld.h"

using engine::Component;
using engine::GameObject;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "") : tag_(std::move(tag)) {}
    void Awake() override { g_calls.push_back(tag_ + "Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + "OnEnable"); }
    void Start() override { g_calls.push_back(tag_ + "Start"); }
    void Update() override { g_calls.push_back(tag_ + "Update"); }
    void OnDisable() override { g_calls.push_back(tag_ + "OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag_ + "OnDestroy"); }
    void OnApplicationPause(bool p) override { g_calls.push_back(tag_ + (p ? "Pause" : "Resume")); }

private:
    std::string tag_;
};

class Marker : public Component {
public:
    explicit Marker(int id) : id(id) {}
    int id;
};

class SceneTest : public ::testing::Test {
protected:
    // g_calls is global and outlives a test, so it is emptied here, after the fixture's world has
    // been built.
    void SetUp() override { g_calls.clear(); }
    testsupport::TestWorld world;
};

}  // namespace

TEST_F(SceneTest, ReactionsRunInLifecycleOrder) {
    GameObject* o = world.scene().CreateObject("o");
    o->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake", "OnEnable"}));
    world.Frame();
    world.Frame();
    // Start is recorded once, in the first frame and ahead of the first Update, so two frames give
    // one Start and two Updates.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "Update"}));
    g_calls.clear();
    world.scene().SendApplicationPause(true);
    o->SetActive(false);
    world.Frame();
    o->SetActive(true);
    // The frame run while o is inactive adds no Update, and reactivating brings OnEnable without a
    // second Awake.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Pause", "OnDisable", "OnEnable"}));
}

TEST_F(SceneTest, AwakeWaitsForFirstActivationAndDisabledComponentsSkipUpdate) {
    GameObject* parent = world.scene().CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = world.scene().CreateObject("child", parent);
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake", "OnEnable"}));
    r->SetEnabled(false);
    world.Frame();
    // OnDisable must still be the last entry after the frame: a late Start or an Update would
    // follow it if the disabled component were stepped.
    EXPECT_EQ(g_calls.back(), "OnDisable");
    EXPECT_FALSE(r->isActiveAndEnabled());
}

TEST_F(SceneTest, LookupIsDepthFirstAndSkipsInactiveUnlessAsked) {
    GameObject* root = world.scene().CreateObject("root");
    GameObject* a = world.scene().CreateObject("a", root);
    GameObject* a1 = world.scene().CreateObject("a1", a);
    GameObject* b = world.scene().CreateObject("b", root);
    a1->AddComponent<Marker>(1);
    b->AddComponent<Marker>(2);
    // The root's first child gets its marker last, so the expected 0, 1, 2 can come from walking
    // a, a1, b but not from the order of adding, which is 1, 2, 0.
    a->AddComponent<Marker>(0);
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 0);
    std::vector<int> order;
    for (Marker* m : root->GetComponentsInChildren<Marker>()) order.push_back(m->id);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 2);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->id, 0);
    EXPECT_EQ(world.scene().FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(world.scene().FindObjectsOfType<Marker>(true).size(), 3u);
    EXPECT_EQ(world.scene().Find("a1"), nullptr);
    EXPECT_EQ(world.scene().Find("a1", true), a1);
    // Unlike Scene::Find, this lookup reaches the inactive a1 without a flag.
    EXPECT_EQ(root->FindDescendant("a1"), a1);
}

TEST_F(SceneTest, DestroyTakesEffectAtEndOfFrameWithChildren) {
    GameObject* parent = world.scene().CreateObject("parent");
    parent->AddComponent<Recorder>("p");
    GameObject* child = world.scene().CreateObject("child", parent);
    child->AddComponent<Recorder>("c");
    // This frame uses up Start, so that the list after the clear begins with Update.
    world.Frame();
    g_calls.clear();

    GameObject::Destroy(parent);
    EXPECT_NE(world.scene().Find("parent"), nullptr);  // still there until the frame ends
    world.Frame();
    EXPECT_EQ(world.scene().Find("parent", true), nullptr);
    EXPECT_EQ(world.scene().Find("child", true), nullptr);
    EXPECT_EQ(world.scene().ObjectCount(), 0u);
    // Both objects still get the Update of the frame that removes them; then both OnDisable calls
    // come before the first OnDestroy, parent ahead of child in each step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pUpdate", "cUpdate", "pOnDisable", "cOnDisable", "pOnDestroy",
                                                 "cOnDestroy"}));
}

TEST_F(SceneTest, DestroyingAComponentLeavesTheObject) {
    GameObject* o = world.scene().CreateObject("o");
    auto* marker = o->AddComponent<Marker>(5);
    GameObject::Destroy(marker);
    world.Frame();
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(world.scene().Find("o"), o);
}

TEST_F(SceneTest, TransformsComposeThroughParents) {
    GameObject* parent = world.scene().CreateObject("parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 1};
    parent->transform().localEulerAngles = {0, 0, 90};
    GameObject* child = world.scene().CreateObject("child", parent);
    child->transform().localPosition = {1, 0, 0};
    // Scale applies first, then rotation, then translation: (1, 0) becomes (2, 0), turns by 90
    // degrees to (0, 2) and moves to (10, 2).
    engine::Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    engine::Vector3 back = parent->transform().InverseTransformPoint(p);
    EXPECT_NEAR(back.x, 1.0f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);

    // Detaching with true keeps the world placement, so the parent's factor of 2 and the world y
    // of 2 move into the child's local values.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().localPosition.y, 2.0f, 1e-5f);
    EXPECT_NEAR(child->transform().localScale.x, 2.0f, 1e-5f);
}
