// The game scene at every window shape: the HUD's top bar keeps its pieces apart and on screen from
// the narrowest to the widest view (other shapes are letterboxed to those), and an open drawer keeps
// its options under the toggle and its dimming over the whole screen while the window changes shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "GameSceneDriver.h"
#include "app/MainManager.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "menus/SettingMenuManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Sprites.h"
#include "engine/api/Ui.h"

namespace tw {
namespace {

struct Shape {
    int width;
    int height;
};

// The shapes of the screenshots, and three that the window letterboxes.
constexpr Shape SHAPES[] = {{480, 320},   {800, 600},  {960, 640},  {1280, 720}, {1920, 1080},
                            {2560, 1080}, {3440, 1440}, {640, 960}, {560, 640},  {3840, 1080}};

class WindowShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine.OpenSceneNow("Game", 1, content::BuildGameScene);
        engine.RunFrame();
        main = MainManager::Instance();
        main->StateRoot(MainState::GAME)->Show();
        engine.RunFrame();
    }
    void Resize(Shape s) {
        dynamic_cast<NullRenderer&>(engine.Display()).SetSize(s.width, s.height);
        engine.RunFrame();
    }
    SceneObject* Named(const std::string& name) const {
        SceneObject* found = nullptr;
        scene->Walk([&](SceneObject& o) {
            if (!found && o.Name() == name) found = &o;
        });
        return found;
    }
    /// The world rectangle a piece of the HUD covers: its picture's, or its text's.
    Rect Covers(const std::string& name) const {
        SceneObject* o = Named(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        if (auto* text = o->Get<TextMesh>()) {
            text->Commit();
            const Vec2 size = text->Measure();
            const Vec3 at = o->Place().Position();
            EXPECT_EQ(text->anchor, TextAnchor::MiddleLeft) << name;
            return {at.x, at.y - size.y * 0.5f, size.x, size.y};
        }
        return o->Get<UiRect>()->WorldRect();
    }

    Engine engine{EngineConfig{}};
    Scene* scene = nullptr;
    MainManager* main = nullptr;
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// At 640 x 960 the ring once covered the clock and the hint switch the score.
TEST_F(WindowShapeTest, TheTopBarsPiecesStayApartAndOnScreenAtEveryShape) {
    Named("CountDown")->Get<TextMesh>()->SetText("8:88");  // the widest the clock and score get
    Named("Score")->Get<TextMesh>()->SetText("8888");
    const char* pieces[] = {"ItemRing", "ClockIcon", "CountDown", "CoinIcon", "Score", "HintSwitch", "Toggle"};
    for (const Shape s : SHAPES) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        Resize(s);
        const float aspect = Camera::Main()->Aspect();
        EXPECT_GE(aspect, MIN_VIEW_ASPECT - 1e-3f);
        EXPECT_LE(aspect, MAX_VIEW_ASPECT + 1e-3f);
        const Rect view = Camera::Main()->ViewRect();
        std::vector<std::pair<std::string, Rect>> rects;
        for (const char* name : pieces) rects.emplace_back(name, Covers(name));
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(Inside(rects[i].second, view)) << rects[i].first << " leaves the screen";
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i].second, rects[j].second)) << rects[i].first << " covers " << rects[j].first;
        }
    }
}

// The drawer opens with its three options only while a level plays, so this one is played to.
class DrawerShapeTest : public testing_content::GameSceneTest {
protected:
    SceneObject* Find(const std::string& name) const {
        SceneObject* found = nullptr;
        for (Scene* scene : engine.OpenScenes())
            scene->Walk([&](SceneObject& o) {
                if (!found && o.Name() == name) found = &o;
            });
        return found;
    }
};

TEST_F(DrawerShapeTest, AnOpenDrawerKeepsItsOptionsAndDimsTheWholeScreenAsTheWindowChangesShape) {
    ASSERT_TRUE(PlayLevelOne());
    ASSERT_TRUE(Tap(Toggle(), "the drawer's toggle"));
    ASSERT_TRUE(DrawerSettled(true));
    ASSERT_EQ(drawer->availableOptions(), 3);
    const SceneObject* backdrop = Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    for (const Shape s : SHAPES) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        dynamic_cast<NullRenderer&>(engine.Display()).SetSize(s.width, s.height);
        engine.RunFrame();
        const Vec3 toggle = drawer->buttonOnOff->Place().Position();
        const float spacing = drawer->buttonOnOff->Get<UiRect>()->Height();
        for (int i = 0; i < drawer->availableOptions(); ++i) {
            const Button& option = *drawer->settingOptions[static_cast<std::size_t>(i)];
            EXPECT_TRUE(option.Owner()->IsShownInTree()) << option.Owner()->Name();
            EXPECT_FLOAT_EQ(option.Place().Position().x, toggle.x) << option.Owner()->Name();
            EXPECT_FLOAT_EQ(option.Place().Position().y, std::floor(toggle.y) - spacing * static_cast<float>(i + 1))
                << option.Owner()->Name();
        }
        ASSERT_TRUE(backdrop->IsShownInTree());
        EXPECT_TRUE(Inside(Camera::Main()->ViewRect(), backdrop->Get<UiRect>()->WorldRect()))
            << "the dimming leaves part of the screen bright";
    }
}

}  // namespace
}  // namespace tw
