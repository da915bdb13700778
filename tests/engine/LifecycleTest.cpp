// Scene loading, activation, destruction, finding and cloning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/Core.h"

namespace tw {
namespace {

std::vector<std::string>* g_log = nullptr;

class Probe : public Component {
public:
    std::string tagName;
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update() override { ++updates; }
    void OnDestroy() override { Log("OnDestroy"); }
    int updates = 0;

private:
    void Log(const char* what) {
        if (g_log) g_log->push_back(tagName + "." + what);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    Engine engine{EngineConfig{}};
};

Probe* AddProbe(GameObject* go, const std::string& tag) {
    auto* p = go->AddComponent<Probe>();
    p->tagName = tag;
    return p;
}

TEST_F(LifecycleTest, SceneLoadAwakesAllThenEnablesActiveOnesThenStartsBeforeFirstUpdate) {
    Probe* a = nullptr;
    engine.LoadSceneNow("s", 0, [&](Scene& s) {
        GameObject* root = s.CreateObject("root");
        a = AddProbe(root, "a");
        GameObject* hidden = s.CreateObject("hidden", root);
        AddProbe(hidden, "h");
        hidden->SetActive(false);
        GameObject* child = s.CreateObject("child", root);
        AddProbe(child, "c");
        auto* off = AddProbe(child, "off");
        off->SetEnabled(false);
    });
    const std::vector<std::string> atLoad = {"a.Awake", "h.Awake", "c.Awake", "off.Awake",
                                             "a.OnEnable", "c.OnEnable"};
    EXPECT_EQ(log, atLoad);
    EXPECT_EQ(a->updates, 0);

    log.clear();
    engine.RunFrame();
    const std::vector<std::string> firstFrame = {"a.Start", "c.Start"};
    EXPECT_EQ(log, firstFrame);
    EXPECT_EQ(a->updates, 1);
}

TEST_F(LifecycleTest, ShowingAndHidingCallsHooksOnlyWhereTheEffectiveStateChanges) {
    GameObject *root = nullptr, *child = nullptr, *inner = nullptr;
    engine.LoadSceneNow("s", 0, [&](Scene& s) {
        root = s.CreateObject("root");
        AddProbe(root, "r");
        child = s.CreateObject("child", root);
        AddProbe(child, "c");
        inner = s.CreateObject("inner", child);
        AddProbe(inner, "i");
        inner->SetActive(false);
    });
    log.clear();
    root->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "c.OnDisable"}));
    log.clear();
    inner->SetActive(true);  // still hidden by its ancestors
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(inner->activeInHierarchy());
    root->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnEnable", "c.OnEnable", "i.OnEnable"}));
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsEnabledAndActive) {
    GameObject* go = nullptr;
    Probe* p = nullptr;
    engine.LoadSceneNow("s", 0, [&](Scene& s) {
        go = s.CreateObject("go");
        p = AddProbe(go, "p");
        go->SetActive(false);
    });
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(p->updates, 0);
    log.clear();
    go->SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable", "p.Start"}));
    EXPECT_EQ(p->updates, 1);
    go->SetActive(false);
    go->SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.Start"), 1);
}

TEST_F(LifecycleTest, DestroyedObjectExistsUntilTheEndOfTheFrame) {
    GameObject* go = nullptr;
    Ref<GameObject> handle;
    Ref<Probe> probeHandle;
    bool existedAfterDestroy = false;

    class Destroyer : public Component {
    public:
        GameObject* target = nullptr;
        bool* existed = nullptr;
        Ref<GameObject>* handle = nullptr;
        void Update() override {
            if (!target) return;
            Destroy(target);
            *existed = handle->exists() && GameObject::Find("victim") != nullptr;
            target = nullptr;
        }
    };
    engine.LoadSceneNow("s", 0, [&](Scene& s) {
        go = s.CreateObject("victim");
        probeHandle = AddProbe(go, "v");
        s.CreateObject("child", go);
        auto* d = s.CreateObject("destroyer")->AddComponent<Destroyer>();
        d->target = go;
        d->existed = &existedAfterDestroy;
        d->handle = &handle;
    });
    handle = go;
    log.clear();
    engine.RunFrame();
    EXPECT_TRUE(existedAfterDestroy);
    EXPECT_FALSE(handle.exists());
    EXPECT_FALSE(probeHandle.exists());
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"v.Start", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, FindByNameSkipsHiddenObjectsAndFindByTypeCanIncludeThem) {
    Probe* hiddenProbe = nullptr;
    engine.LoadSceneNow("s", 0, [&](Scene& s) {
        GameObject* hidden = s.CreateObject("target");
        hiddenProbe = AddProbe(hidden, "hidden");
        hidden->SetActive(false);
        GameObject* root = s.CreateObject("root");
        s.CreateObject("target", root);
    });
    GameObject* found = GameObject::Find("target");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->parent()->name(), "root");
    EXPECT_EQ(FindObjectOfType<Probe>(true), hiddenProbe);
    EXPECT_EQ(FindObjectOfType<Probe>(false), nullptr);
}

TEST_F(LifecycleTest, ComponentLookupOnChildrenAndParents) {
    GameObject *top = nullptr, *mid = nullptr, *leaf = nullptr;
    engine.LoadSceneNow("s", 0, [&](Scene& s) {
        top = s.CreateObject("top");
        mid = s.CreateObject("mid", top);
        leaf = s.CreateObject("leaf", mid);
        AddProbe(leaf, "leaf");
        AddProbe(top, "top");
    });
    EXPECT_EQ(mid->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>()->tagName, "leaf");
    EXPECT_EQ(mid->GetComponentInParent<Probe>()->tagName, "top");
    EXPECT_EQ(leaf->GetComponentInParent<Probe>()->tagName, "leaf");
    leaf->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(false), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(true)->tagName, "leaf");
}

TEST_F(LifecycleTest, CloneCopiesFieldsChildrenAndRunsLifecycleAtOnce) {
    GameObject* templ = nullptr;
    engine.LoadSceneNow("s", 0, [&](Scene& s) {
        templ = s.CreateObject("coin");
        templ->transform().SetLocalPosition({5, 6, 0});
        AddProbe(templ, "t");
        GameObject* child = s.CreateObject("sparkle", templ);
        child->transform().SetLocalPosition({1, 0, 0});
        templ->SetActive(false);
    });
    log.clear();
    GameObject* clone = Instantiate(templ);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, templ);
    EXPECT_EQ(clone->name(), "coin");
    EXPECT_FALSE(clone->activeSelf());
    ASSERT_EQ(clone->childCount(), 1);
    EXPECT_EQ(clone->GetChild(0)->transform().position(), (Vector3{6, 6, 0}));
    EXPECT_EQ(clone->GetComponent<Probe>()->tagName, "t");
    EXPECT_NE(clone->GetComponent<Probe>(), templ->GetComponent<Probe>());
    EXPECT_EQ(log, (std::vector<std::string>{"t.Awake"}));
    clone->SetActive(true);
    EXPECT_EQ(log.back(), "t.OnEnable");
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    GameObject *parent = nullptr, *child = nullptr;
    engine.LoadSceneNow("s", 0, [&](Scene& s) {
        parent = s.CreateObject("p");
        child = s.CreateObject("c", parent);
    });
    parent->transform().SetLocalPosition({100, 50, 0});
    parent->transform().SetLocalScale({-1, 2, 1});
    child->transform().SetLocalPosition({10, 10, 0});
    EXPECT_EQ(child->transform().position(), (Vector3{90, 70, 0}));
    child->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(child->transform().localPosition(), (Vector3{100, -25, 0}));
    parent->transform().SetLocalScale({1, 1, 1});
    parent->transform().SetLocalRotation(90.0f);
    child->transform().SetLocalPosition({10, 0, 0});
    EXPECT_NEAR(child->transform().position().x, 100.0f, 1e-4f);
    EXPECT_NEAR(child->transform().position().y, 60.0f, 1e-4f);
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().localPosition().y, 60.0f, 1e-4f);
    EXPECT_NEAR(child->transform().rotation(), 90.0f, 1e-4f);
}

}  // namespace
}  // namespace tw
