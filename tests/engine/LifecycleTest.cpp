// Scene loading, activation, destruction, finding and cloning.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/api/Core.h"

namespace tw {
namespace {

// Checks when component hooks run and what becomes of scene objects as they are loaded, shown,
// hidden, removed, looked up, cloned and moved. Each test builds a small tree inside the
// OpenSceneNow callback, then acts on it directly or runs single frames. Probe components write
// their tag and the hook's name through this pointer into the fixture's log, and tests compare
// whole sequences, often clearing the log first to leave out the hooks from loading. The pointer
// is set from SetUp to TearDown; while it is null, probes write nothing.
std::vector<std::string>* g_log = nullptr;

class Probe : public Component {
public:
    std::string tagName;
    void OnCreate() override { Log("OnCreate"); }
    void OnEnabled() override { Log("OnEnabled"); }
    void OnDisabled() override { Log("OnDisabled"); }
    void BeforeFirstFrame() override { Log("Start"); }
    // Counts instead of logging, so running more frames adds no entries to the sequences the tests
    // compare.
    void EveryFrame() override { ++updates; }
    void OnRemoved() override { Log("OnRemoved"); }
    int updates = 0;

private:
    void Log(const char* what) {
        if (g_log) g_log->push_back(tagName + "." + what);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // Runs before the fixture's members are destroyed, so a hook called during engine teardown
    // finds null and leaves the log alone.
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    Engine engine{EngineConfig{}};
};

// The tag is set only after Add returns, so a hook that ran inside Add would log an empty tag. The
// expected sequences with a tagged OnCreate rely on creation hooks waiting until the scene
// callback has ended.
Probe* AddProbe(SceneObject* go, const std::string& tag) {
    auto* p = go->Add<Probe>();
    p->tagName = tag;
    return p;
}

TEST_F(LifecycleTest, SceneLoadAwakesAllThenEnablesActiveOnesThenStartsBeforeFirstUpdate) {
    Probe* a = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        SceneObject* root = s.CreateObject("root");
        a = AddProbe(root, "a");
        SceneObject* hidden = s.CreateObject("hidden", root);
        AddProbe(hidden, "h");
        hidden->Hide();
        SceneObject* child = s.CreateObject("child", root);
        AddProbe(child, "c");
        auto* off = AddProbe(child, "off");
        off->SetEnabled(false);
    });
    // Two passes: OnCreate reaches all four probes in creation order, even the hidden h and the
    // disabled off, and only then does OnEnabled reach the two that are effectively active.
    const std::vector<std::string> atLoad = {"a.OnCreate", "h.OnCreate", "c.OnCreate", "off.OnCreate",
                                             "a.OnEnabled", "c.OnEnabled"};
    EXPECT_EQ(log, atLoad);
    // Opening a scene runs no update; that takes a RunFrame.
    EXPECT_EQ(a->updates, 0);

    log.clear();
    engine.RunFrame();
    const std::vector<std::string> firstFrame = {"a.Start", "c.Start"};
    EXPECT_EQ(log, firstFrame);
    EXPECT_EQ(a->updates, 1);
}

TEST_F(LifecycleTest, ShowingAndHidingCallsHooksOnlyWhereTheEffectiveStateChanges) {
    SceneObject *root = nullptr, *child = nullptr, *inner = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        root = s.CreateObject("root");
        AddProbe(root, "r");
        child = s.CreateObject("child", root);
        AddProbe(child, "c");
        inner = s.CreateObject("inner", child);
        AddProbe(inner, "i");
        inner->Hide();
    });
    log.clear();
    // The inner object was already hidden by its own flag, so its effective state does not change
    // and i gets no OnDisabled.
    root->Hide();
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisabled", "c.OnDisabled"}));
    log.clear();
    inner->Show();  // still hidden by its ancestors
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(inner->IsShownInTree());
    // Now inner's own flag and all its ancestors are on, so i is enabled along with r and c,
    // parents before children.
    root->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnEnabled", "c.OnEnabled", "i.OnEnabled"}));
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsEnabledAndActive) {
    SceneObject* go = nullptr;
    Probe* p = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        go = s.CreateObject("go");
        p = AddProbe(go, "p");
        go->Hide();
    });
    // Frames that pass while the object is hidden neither start nor update the probe.
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(p->updates, 0);
    log.clear();
    go->Show();
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnabled", "p.Start"}));
    EXPECT_EQ(p->updates, 1);
    go->Hide();
    go->Show();
    engine.RunFrame();
    // The log was not cleared after the first start, so a count of 1 shows that hiding and showing
    // again enables the probe without a second Start.
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.Start"), 1);
}

/// Shows other objects from its own BeforeFirstFrame or EveryFrame.
class Shower : public Component {
public:
    std::vector<SceneObject*> onStart, onFrame;
    void BeforeFirstFrame() override {
        for (SceneObject* o : onStart) o->Show();
    }
    void EveryFrame() override {
        // Takes the list and leaves it empty, so the objects are shown in one frame only and later
        // frames do nothing.
        for (SceneObject* o : std::exchange(onFrame, {})) o->Show();
    }
};

// Whatever shows them, and in whatever order, components start in the order they were created:
// within the frame when shown before the frame's updates, else in the next.
TEST_F(LifecycleTest, ComponentsShownDuringAFrameStartInCreationOrder) {
    SceneObject *a = nullptr, *b = nullptr, *c = nullptr;
    Shower* shower = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        a = s.CreateObject("a");
        AddProbe(a, "a");
        b = s.CreateObject("b");
        AddProbe(b, "b");
        c = s.CreateObject("c");
        AddProbe(c, "c");
        shower = s.CreateObject("shower")->Add<Shower>();
        a->Hide();
        b->Hide();
        c->Hide();
    });
    // Shown as b then a, against their creation order, so the log can tell the two orders apart.
    shower->onStart = {b, a};  // created after them, shows them in its own first pass
    shower->onFrame = {c};
    log.clear();
    engine.RunFrame();
    // OnEnabled follows the order of the Show calls, while Start follows creation: a before b. The
    // object c is shown from EveryFrame, too late for this frame's starts, so only its OnEnabled
    // appears and c.Start comes in the next frame.
    const std::vector<std::string> first = {"b.OnEnabled", "a.OnEnabled", "a.Start", "b.Start", "c.OnEnabled"};
    EXPECT_EQ(log, first);
    log.clear();
    engine.RunFrame();
    EXPECT_EQ(log, std::vector<std::string>{"c.Start"});
    log.clear();
    // A third frame logs nothing, which shows that no component starts twice.
    engine.RunFrame();
    EXPECT_TRUE(log.empty());
}

TEST_F(LifecycleTest, DestroyedObjectExistsUntilTheEndOfTheFrame) {
    SceneObject* go = nullptr;
    Ref<SceneObject> handle;
    Ref<Probe> probeHandle;
    bool existedAfterDestroy = false;

    class Destroyer : public Component {
    public:
        SceneObject* target = nullptr;
        bool* existed = nullptr;
        // A pointer to the test's handle, because the handle is assigned only after the scene has
        // opened; the component reads it during the frame.
        Ref<SceneObject>* handle = nullptr;
        void EveryFrame() override {
            if (!target) return;
            // Called from within a frame, so the victim must still be found by handle and by name
            // in the statement that follows.
            Remove(target);
            *existed = handle->Exists() && FindObject("victim") != nullptr;
            // Makes the component act once; in a later frame the pointer would refer to a
            // destroyed object.
            target = nullptr;
        }
    };
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        go = s.CreateObject("victim");
        probeHandle = AddProbe(go, "v");
        s.CreateObject("child", go);
        auto* d = s.CreateObject("destroyer")->Add<Destroyer>();
        d->target = go;
        d->existed = &existedAfterDestroy;
        d->handle = &handle;
    });
    handle = go;
    log.clear();
    engine.RunFrame();
    EXPECT_TRUE(existedAfterDestroy);
    EXPECT_FALSE(handle.Exists());
    EXPECT_FALSE(probeHandle.Exists());
    EXPECT_EQ(FindObject("victim"), nullptr);
    // The child was never removed itself; it goes with its parent.
    EXPECT_EQ(FindObject("child"), nullptr);
    // The victim still gets its Start in the frame that removes it, and is disabled before
    // OnRemoved runs.
    EXPECT_EQ(log, (std::vector<std::string>{"v.Start", "v.OnDisabled", "v.OnRemoved"}));
}

TEST_F(LifecycleTest, FindByNameSkipsHiddenObjectsAndFindByTypeCanIncludeThem) {
    Probe* hiddenProbe = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        SceneObject* hidden = s.CreateObject("target");
        hiddenProbe = AddProbe(hidden, "hidden");
        hidden->Hide();
        SceneObject* root = s.CreateObject("root");
        s.CreateObject("target", root);
    });
    SceneObject* found = FindObject("target");
    ASSERT_NE(found, nullptr);
    // Two objects share the name target. The parent tells which was found: the visible one under
    // root, not the hidden one created first.
    EXPECT_EQ(found->Parent()->Name(), "root");
    // The argument decides whether hidden objects count; the only probe in the scene is on a
    // hidden one.
    EXPECT_EQ(FindInScenes<Probe>(true), hiddenProbe);
    EXPECT_EQ(FindInScenes<Probe>(false), nullptr);
}

TEST_F(LifecycleTest, ComponentLookupOnChildrenAndParents) {
    SceneObject *top = nullptr, *mid = nullptr, *leaf = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        top = s.CreateObject("top");
        mid = s.CreateObject("mid", top);
        leaf = s.CreateObject("leaf", mid);
        AddProbe(leaf, "leaf");
        AddProbe(top, "top");
    });
    EXPECT_EQ(mid->Get<Probe>(), nullptr);
    EXPECT_EQ(mid->FindBelow<Probe>()->tagName, "leaf");
    EXPECT_EQ(mid->FindAbove<Probe>()->tagName, "top");
    // The upward search begins at the object itself, so leaf finds its own probe before top's.
    EXPECT_EQ(leaf->FindAbove<Probe>()->tagName, "leaf");
    leaf->Hide();
    // With leaf hidden, false leaves its probe out and true still finds it.
    EXPECT_EQ(mid->FindBelow<Probe>(false), nullptr);
    EXPECT_EQ(mid->FindBelow<Probe>(true)->tagName, "leaf");
}

TEST_F(LifecycleTest, CloneCopiesFieldsChildrenAndRunsLifecycleAtOnce) {
    SceneObject* templ = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        templ = s.CreateObject("coin");
        templ->Place().SetLocalPosition({5, 6, 0});
        AddProbe(templ, "t");
        SceneObject* child = s.CreateObject("sparkle", templ);
        child->Place().SetLocalPosition({1, 0, 0});
        // The hidden state is copied too, which is why the clone below starts hidden.
        templ->Hide();
    });
    log.clear();
    SceneObject* clone = Clone(templ);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, templ);
    EXPECT_EQ(clone->Name(), "coin");
    EXPECT_FALSE(clone->IsShown());
    ASSERT_EQ(clone->ChildCount(), 1);
    // The child's local (1, 0, 0) is added to the copied root position (5, 6, 0), giving (6, 6,
    // 0).
    EXPECT_EQ(clone->Child(0)->Place().Position(), (Vec3{6, 6, 0}));
    EXPECT_EQ(clone->Get<Probe>()->tagName, "t");
    EXPECT_NE(clone->Get<Probe>(), templ->Get<Probe>());
    // OnCreate runs within Clone, without a frame, and already sees the copied tag. OnEnabled
    // waits until the clone is shown.
    EXPECT_EQ(log, (std::vector<std::string>{"t.OnCreate"}));
    clone->Show();
    EXPECT_EQ(log.back(), "t.OnEnabled");
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    SceneObject *parent = nullptr, *child = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        parent = s.CreateObject("p");
        child = s.CreateObject("c", parent);
    });
    parent->Place().SetLocalPosition({100, 50, 0});
    parent->Place().SetLocalScale({-1, 2, 1});
    child->Place().SetLocalPosition({10, 10, 0});
    // Scale applies before the parent's position: x is 100 + 10 * -1 = 90 and y is 50 + 10 * 2 =
    // 70.
    EXPECT_EQ(child->Place().Position(), (Vec3{90, 70, 0}));
    child->Place().SetPosition({0, 0, 0});
    // The inverse of the same steps: x is (0 - 100) / -1 = 100 and y is (0 - 50) / 2 = -25.
    EXPECT_EQ(child->Place().LocalPosition(), (Vec3{100, -25, 0}));
    parent->Place().SetLocalScale({1, 1, 1});
    parent->Place().SetLocalRotation(90.0f);
    child->Place().SetLocalPosition({10, 0, 0});
    // A turn of 90 degrees takes local (10, 0) to (0, 10), so the world position is (100, 60). The
    // comparison allows a small tolerance for floating-point rounding in the rotation.
    EXPECT_NEAR(child->Place().Position().x, 100.0f, 1e-4f);
    EXPECT_NEAR(child->Place().Position().y, 60.0f, 1e-4f);
    // Passing true keeps the world placement, so without a parent the local values become the
    // former world ones: y 60 and rotation 90.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->Place().LocalPosition().y, 60.0f, 1e-4f);
    EXPECT_NEAR(child->Place().Rotation(), 90.0f, 1e-4f);
}

}  // namespace
}  // namespace tw
