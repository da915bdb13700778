#pragma once
// The real game scene on a 480 x 320 screen, played by taps at the buttons' places on screen and
// by scripted focus losses. Level scenes come from the fixture map flow.tmx: flat ground from the
// spawn to the goal, so the runner gets there without a tap.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/MainManager.h"
#include "main/Game.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "engine/render/UiDispatch.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LoadLevelManager.h"
#include "hud/HUDManager.h"
#include "menus/SettingMenuManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Clock.h"
#include "engine/api/Ui.h"

namespace tw::testing_content {

constexpr int SCREEN_WIDTH = 480;
constexpr int SCREEN_HEIGHT = 320;
constexpr int SECOND = 60;  // frames
const std::string FIXTURE_LEVEL = std::string(TAPWAY_FIXTURE_DIR) + "/gameplay/flow.tmx";

class GameSceneTest : public ::testing::Test {
protected:
    /// The headless composition with the null advert service (the tests pick its results); the
    /// start-up scene opens in SetUp, after BeforeStart.
    static GameSetup DriverSetup() {
        GameSetup setup;
        setup.width = SCREEN_WIDTH;
        setup.height = SCREEN_HEIGHT;
        setup.levelFile = FIXTURE_LEVEL;
        setup.houseAds = false;
        setup.openStartScene = false;
        return setup;
    }

    void SetUp() override {
        BeforeStart();
        engine.ReplaceScene(0);
        engine.RunFrame();
        main = MainManager::Instance();
        data = GameDataManager::Instance();
        drawer = SettingMenuManager::Instance();
    }
    void TearDown() override { content::SetLaunchOptions({}); }
    /// Runs before the start-up scene is loaded (launch options, services).
    virtual void BeforeStart() {}

    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) engine.RunFrame();
        return done();
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }

    SceneObject* Named(const std::string& name, const std::string& under) const {
        SceneObject* found = nullptr;
        for (Scene* scene : engine.OpenScenes()) {
            scene->Walk([&](SceneObject& o) {
                if (found || o.Name() != name) return;
                for (const SceneObject* p = o.Parent(); p; p = p->Parent())
                    if (p->Name() == under) found = &o;
            });
        }
        return found;
    }
    int CountNamed(const std::string& name) const {
        int count = 0;
        for (Scene* scene : engine.OpenScenes()) scene->Walk([&](SceneObject& o) { count += o.Name() == name; });
        return count;
    }

    static Vec2 ScreenCentre(const SceneObject& object) {
        const Rect r = object.Get<UiRect>()->WorldRect();
        const Vec3 world{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f};
        const Vec3 screen = Camera::Main()->WorldToScreen(world);
        return {screen.x, screen.y};
    }

    /// Whether a tap on the button's centre would reach the button (and not a picture above it).
    static bool Reachable(const SceneObject* button) {
        if (!button || !button->IsShownInTree() || !UiInput::Current()) return false;
        const Component* hit = UiHitTest(ScreenCentre(*button));
        for (const SceneObject* o = hit ? hit->Owner() : nullptr; o; o = o->Parent())
            if (o == button) return true;
        return false;
    }

    /// Waits until the button can be tapped, then taps its centre in the next frame.
    ::testing::AssertionResult Tap(const SceneObject* button, const char* what, int maxFrames = 3 * SECOND) {
        if (!RunUntil([&] { return Reachable(button); }, maxFrames)) {
            const Component* hit = button && UiInput::Current() ? UiHitTest(ScreenCentre(*button)) : nullptr;
            return ::testing::AssertionFailure()
                   << what << " cannot be tapped" << (hit ? "; a tap there reaches " + hit->Owner()->Name() : "");
        }
        TapAt(ScreenCentre(*button));
        return ::testing::AssertionSuccess();
    }
    /// A tap at a screen point in the next frame, which runs.
    void TapAt(Vec2 at) {
        input->Tap(NextFrame(), at.x, at.y);
        engine.RunFrame();
    }
    /// The window loses focus in the next frame, which runs.
    void LoseFocus() {
        input->LoseFocus(NextFrame());
        engine.RunFrame();
    }
    int NextFrame() const { return static_cast<int>(engine.Frame()) + 1; }

    bool DrawerSettled(bool open) {
        return RunUntil([&] { return drawer->isOpen() == open && !drawer->animating(); }, SECOND);
    }
    bool FadeShown() const { return main->StateRoot(MainState::FADE_TRANSITION)->IsShown(); }
    GamePlayState Gameplay() const { return GamePlayManager::Instance()->currentState(); }
    SceneObject* Toggle() const { return drawer->buttonOnOff->Owner(); }

    /// Menu -> level select -> level 1 -> its instructions' GO! -> playing.
    ::testing::AssertionResult PlayLevelOne() {
        if (auto r = Tap(Named("Play", "Panel_Start"), "PLAY"); !r) return r;
        if (auto r = Tap(data->buttonList.at(0)->Owner(), "the button of level 1"); !r) return r;
        if (auto r = Tap(Named("Go", GameDataManager::PANEL_INSTRUCTIONS), "GO!", 10 * SECOND); !r) return r;
        if (!RunUntil([&] { return Gameplay() == GamePlayState::PLAYING; }, SECOND))
            return ::testing::AssertionFailure() << "level 1 does not start";
        return ::testing::AssertionSuccess();
    }

    Game game{DriverSetup()};
    Engine& engine = game.engine();
    ScriptedInput* input = game.script();
    MainManager* main = nullptr;
    GameDataManager* data = nullptr;
    SettingMenuManager* drawer = nullptr;
};

}  // namespace tw::testing_content
