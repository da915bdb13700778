// Named object pools: which object a request hands out, growing, and parking.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "util/ObjectPool.h"

namespace tw {
namespace {

constexpr Vec3 POOL_POSITION{-500.0f, -300.0f, 0.0f};

class PoolerTest : public ::testing::Test {
protected:
    /// A pooler at POOL_POSITION with templates "A" (amount a) and "B" (amount b), hidden.
    void Build(int a, int b, bool willGrow = true) {
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            SceneObject* root = s.CreateObject("Pools");
            root->Place().SetPosition(POOL_POSITION);
            pooler = root->Add<ObjectPool>();
            pooler->willGrow = willGrow;
            for (const char* name : {"A", "B"}) {
                SceneObject* t = s.CreateObject(name, root);
                t->Place().SetPosition({7.0f, 8.0f, 0.0f});
                t->Hide();
                pooler->pooledObjectsType.push_back(t);
            }
            pooler->pooledAmount = {a, b};
        });
        engine.RunFrame();  // the pools are made before the pooler's first frame
    }

    Engine engine{EngineConfig{}};
    ObjectPool* pooler = nullptr;
};

TEST_F(PoolerTest, CopiesAreHiddenNamedLikeTheirTemplateAndParkedAtThePooler) {
    Build(3, 2);
    EXPECT_EQ(pooler->refPosition, POOL_POSITION);
    ASSERT_EQ(pooler->Pool("A").size(), 3u);
    ASSERT_EQ(pooler->Pool("B").size(), 2u);
    for (SceneObject* o : pooler->Pool("A")) {
        EXPECT_EQ(o->Name(), "A");
        EXPECT_FALSE(o->IsShown());
        EXPECT_EQ(o->Place().Position(), POOL_POSITION);
    }
}

TEST_F(PoolerTest, HandsOutTheLastFreeObjectFirst) {
    Build(3, 1);
    const auto pool = pooler->Pool("A");
    for (int expected : {2, 1, 0}) {
        SceneObject* got = pooler->GetFromPool("A");
        ASSERT_EQ(got, pool[static_cast<std::size_t>(expected)]) << "expected copy " << expected;
        got->Show();
    }
    // Hiding one makes it free again.
    pool[1]->Hide();
    EXPECT_EQ(pooler->GetFromPool("A"), pool[1]);
}

TEST_F(PoolerTest, AnExhaustedPoolGrowsOnlyWhenAllowed) {
    struct Case {
        bool willGrow;
        bool expectObject;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.willGrow ? "willGrow" : "fixed");
        Build(1, 1, c.willGrow);
        pooler->GetFromPool("A")->Show();
        SceneObject* grown = pooler->GetFromPool("A");
        EXPECT_EQ(grown != nullptr, c.expectObject);
        if (!grown) {
            EXPECT_EQ(pooler->Pool("A").size(), 1u);
            continue;
        }
        // The new copy comes as the template is: named like it, hidden like it, at its place.
        EXPECT_EQ(pooler->Pool("A").size(), 2u);
        EXPECT_EQ(pooler->Pool("A").back(), grown);
        EXPECT_EQ(grown->Name(), "A");
        EXPECT_EQ(grown->Place().Position(), (Vec3{7.0f, 8.0f, 0.0f}));
        EXPECT_EQ(pooler->Pool("B").size(), 1u);
    }
}

TEST_F(PoolerTest, AnEmptyPoolGrowsOnTheFirstRequest) {
    Build(0, 1);
    EXPECT_TRUE(pooler->Pool("A").empty());
    SceneObject* got = pooler->GetFromPool("A");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(pooler->Pool("A").size(), 1u);
}

TEST_F(PoolerTest, ResetMovesEveryObjectHomeButLeavesShownOnesShown) {
    Build(2, 1);
    SceneObject* shown = pooler->GetFromPool("A");
    shown->Show();
    shown->Place().SetPosition({100.0f, 50.0f, 0.0f});
    pooler->ResetObjectPooler();
    EXPECT_EQ(shown->Place().Position(), POOL_POSITION);
    EXPECT_TRUE(shown->IsShown());
    // It is still taken: the next request hands out the other copy.
    EXPECT_NE(pooler->GetFromPool("A"), shown);
}

TEST_F(PoolerTest, AnUnknownNameHandsOutNothing) {
    Build(1, 1);
    EXPECT_EQ(pooler->GetFromPool("Nope"), nullptr);
}

}  // namespace
}  // namespace tw
