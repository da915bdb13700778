// Named object pools: which object a request hands out, growing, and parking.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "util/TK2_ObjectPooler.h"

namespace tw {
namespace {

constexpr Vector3 POOL_POSITION{-500.0f, -300.0f, 0.0f};

class PoolerTest : public ::testing::Test {
protected:
    /// A pooler at POOL_POSITION with templates "A" (amount a) and "B" (amount b), hidden.
    void Build(int a, int b, bool willGrow = true) {
        engine.LoadSceneNow("s", 0, [&](Scene& s) {
            GameObject* root = s.CreateObject("Pools");
            root->transform().SetPosition(POOL_POSITION);
            pooler = root->AddComponent<TK2_ObjectPooler>();
            pooler->willGrow = willGrow;
            for (const char* name : {"A", "B"}) {
                GameObject* t = s.CreateObject(name, root);
                t->transform().SetPosition({7.0f, 8.0f, 0.0f});
                t->SetActive(false);
                pooler->pooledObjectsType.push_back(t);
            }
            pooler->pooledAmount = {a, b};
        });
        engine.RunFrame();  // the pools are made before the pooler's first frame
    }

    Engine engine{EngineConfig{}};
    TK2_ObjectPooler* pooler = nullptr;
};

TEST_F(PoolerTest, CopiesAreHiddenNamedLikeTheirTemplateAndParkedAtThePooler) {
    Build(3, 2);
    EXPECT_EQ(pooler->refPosition, POOL_POSITION);
    ASSERT_EQ(pooler->Pool("A").size(), 3u);
    ASSERT_EQ(pooler->Pool("B").size(), 2u);
    for (GameObject* o : pooler->Pool("A")) {
        EXPECT_EQ(o->name(), "A");
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->transform().position(), POOL_POSITION);
    }
}

TEST_F(PoolerTest, HandsOutTheLastFreeObjectFirst) {
    Build(3, 1);
    const auto pool = pooler->Pool("A");
    for (int expected : {2, 1, 0}) {
        GameObject* got = pooler->GetFromPool("A");
        ASSERT_EQ(got, pool[static_cast<std::size_t>(expected)]) << "expected copy " << expected;
        got->SetActive(true);
    }
    // Hiding one makes it free again.
    pool[1]->SetActive(false);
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
        pooler->GetFromPool("A")->SetActive(true);
        GameObject* grown = pooler->GetFromPool("A");
        EXPECT_EQ(grown != nullptr, c.expectObject);
        if (!grown) {
            EXPECT_EQ(pooler->Pool("A").size(), 1u);
            continue;
        }
        // The new copy comes as the template is: named like it, hidden like it, at its place.
        EXPECT_EQ(pooler->Pool("A").size(), 2u);
        EXPECT_EQ(pooler->Pool("A").back(), grown);
        EXPECT_EQ(grown->name(), "A");
        EXPECT_EQ(grown->transform().position(), (Vector3{7.0f, 8.0f, 0.0f}));
        EXPECT_EQ(pooler->Pool("B").size(), 1u);
    }
}

TEST_F(PoolerTest, AnEmptyPoolGrowsOnTheFirstRequest) {
    Build(0, 1);
    EXPECT_TRUE(pooler->Pool("A").empty());
    GameObject* got = pooler->GetFromPool("A");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(pooler->Pool("A").size(), 1u);
}

TEST_F(PoolerTest, ResetMovesEveryObjectHomeButLeavesShownOnesShown) {
    Build(2, 1);
    GameObject* shown = pooler->GetFromPool("A");
    shown->SetActive(true);
    shown->transform().SetPosition({100.0f, 50.0f, 0.0f});
    pooler->ResetObjectPooler();
    EXPECT_EQ(shown->transform().position(), POOL_POSITION);
    EXPECT_TRUE(shown->activeSelf());
    // It is still taken: the next request hands out the other copy.
    EXPECT_NE(pooler->GetFromPool("A"), shown);
}

TEST_F(PoolerTest, AnUnknownNameHandsOutNothing) {
    Build(1, 1);
    EXPECT_EQ(pooler->GetFromPool("Nope"), nullptr);
}

}  // namespace
}  // namespace tw
