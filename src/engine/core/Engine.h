#pragma once
// The engine: owns the scenes, the component registry, the routine scheduler, the clock and the
// backends, and runs the frame loop.
//
// One frame, in order: read input -> UI clicks -> zero or more physics steps [EveryPhysicsStep of all,
// physics step, contact hooks, routines waiting for a physics step] -> EveryFrame of all (BeforeFirstFrame first
// where due) -> routines waiting for a frame or for seconds -> end of frame (remove marked objects,
// finish requested scene loads) -> render.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PhysicsSystem.h"
#include "platform/Devices.h"
#include "engine/api/Core.h"

namespace tw {

struct EngineConfig {
    bool headless = true;        ///< simulated clock: every frame lasts exactly 1 / frameRate
    int frameRate = 60;
    std::uint64_t seed = 1;
    std::string dataPath;        ///< assets folder
    std::string persistentPath;  ///< saved data folder
};

/// The scheduler's record of one started routine.
class RoutineState {
public:
    Component* owner = nullptr;
    std::string name;
    Routine routine;                 ///< the top-level routine (owns the frames)
    std::coroutine_handle<> resume;  ///< the innermost suspended routine
    detail::WaitKind wait = detail::WaitKind::None;
    double wakeTime = 0.0;           ///< game time for Seconds waits
    long long registeredFrame = 0;
    long long registeredStep = 0;
    bool stopped = false;
    bool running = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this run (there is one at a time).
    static Engine& Get();
    static bool Exists();

    const EngineConfig& Config() const { return config_; }

    // Backends (the engine owns them). Null twins are installed by default.
    void SetInput(std::unique_ptr<InputDevice> b) { input_ = std::move(b); }
    void SetRenderer(std::unique_ptr<RenderDevice> b) { renderer_ = std::move(b); }
    void SetAudio(std::unique_ptr<AudioDevice> b) { audio_ = std::move(b); }
    void SetPreferences(std::unique_ptr<PreferencesStore> b) { prefs_ = std::move(b); }
    void SetApp(std::unique_ptr<AppServices> b) { app_ = std::move(b); }
    void SetAds(std::unique_ptr<AdvertService> b) { ads_ = std::move(b); }
    void SetAnalytics(std::unique_ptr<AnalyticsSink> b) { analytics_ = std::move(b); }
    void SetPhysics(std::unique_ptr<PhysicsSystem> b) { physics_ = std::move(b); }
    InputDevice& Input() { return *input_; }
    RenderDevice& Display() { return *renderer_; }
    AudioDevice& Sound() { return *audio_; }
    PreferencesStore& Prefs() { return *prefs_; }
    AppServices& Services() { return *app_; }
    AdvertService& Ads() { return *ads_; }
    AnalyticsSink& Tracker() { return *analytics_; }
    PhysicsSystem* Physics() { return physics_.get(); }

    // The loop.
    /// Runs one frame. `realSeconds` is used only when the clock is not simulated.
    void RunFrame(float realSeconds = 0.0f);
    /// Renders after each frame when true (headless tests usually leave it off).
    bool renderEnabled = false;
    /// When set, the next rendered frame is also written to this PNG.
    std::string screenshotPath;
    bool screenshotOk = true;

    const InputFrame& CurrentInput() const { return inputFrame_; }
    bool TouchSeen() const { return touchSeen_; }
    /// The last press that clicked a UI button, kept by the UI input (engine/render/UiDispatch).
    struct ButtonPress {
        long long frame = -2;      ///< the frame of the click
        Vec2 at;                   ///< its screen point
        bool touch = false;        ///< it came as a touch (else as a mouse press)
        long long echoFrame = -2;  ///< the frame in which the tap's other half arrived
    };
    ButtonPress buttonPress;

    // Clock.
    float FrameTime() const { return inFixed_ ? fixedDelta_ : static_cast<float>(delta_); }
    float RealFrameTime() const { return static_cast<float>(unscaledDelta_); }
    float StepTime() const { return fixedDelta_; }
    double GameTime() const { return time_; }
    double RealTime() const { return unscaledTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    long long Frame() const { return frame_; }
    long long Step() const { return fixedSteps_; }
    bool InPhysicsStep() const { return inFixed_; }

    // Scenes.
    void RegisterScene(int buildIndex, const std::string& name, SceneBuilder builder);
    void RegisterSceneResolver(std::function<SceneBuilder(const std::string&)> resolver);
    /// Replaces the open scenes; at once when no frame is running, else at the end of the frame.
    void ReplaceScene(int buildIndex);
    void AddScene(const std::string& name);
    std::vector<Scene*> OpenScenes() const;
    /// Builds a scene from a builder now (tests); lifecycle calls run at once.
    Scene* OpenSceneNow(const std::string& name, int buildIndex, const SceneBuilder& builder);
    bool quitRequested = false;

    // Objects (used by Core.cpp).
    void OnComponentAttached(Component* c);
    void OnObjectShownChanged(SceneObject* go, bool wasShown);
    void OnComponentEnabledChanged(Component* c, bool wasEnabledAndShown);
    void MarkRemoval(SceneObject* go);
    SceneObject* Clone(const SceneObject* original, SceneObject* parent);
    Component* FindComponent(bool (*matches)(Component*), bool includeInactive) const;
    SceneObject* FindShownObject(const std::string& name) const;
    void ForEachComponent(const std::function<void(Component&)>& visit) const;

    // Routines.
    void StartRoutine(Component* owner, const std::string& name, Routine routine);
    /// Stops the owner's routines started under `name` (all of them when name is null).
    void StopRoutines(Component* owner, const std::string* name);
    void RegisterWait(RoutineState* s, std::coroutine_handle<> h, detail::WaitKind kind, float seconds);
    int RoutineCount() const { return static_cast<int>(routines_.size()); }

    // Rendering.
    void CollectDrawList(DrawList& out) const;
    /// How far the frame's game time lies between the last physics step and the next, 0..1.
    float StepFraction() const;
    /// Puts every object that only the last physics step moved between its two states, by
    /// StepFraction; `moved` receives what to put back. Render does this around drawing.
    void PlaceBetweenSteps(std::vector<std::pair<Placement*, Vec3>>& moved);

private:
    void ReadInput();
    void RunPhysicsSteps();
    /// Records every object's local position before (true) or after (false) a physics step.
    void TrackStep(bool before);
    void RunFirstFrames();
    void RunEveryFrame();
    void ResumeRoutines(bool fixedPass);
    void Resume(RoutineState& s);
    void SweepRoutines();
    void EndOfFrame();
    void Render();
    void BuildScene(Scene& scene, const SceneBuilder& builder);
    void RunPendingLoads();
    void CreateTree(SceneObject& go);
    void EnableTree(SceneObject& go);
    void DisableTree(SceneObject& go);
    void RemoveNow(SceneObject* go);
    void CollectSubtree(SceneObject* go, std::vector<SceneObject*>& out) const;
    SceneObject* CloneTree(const SceneObject& original, Scene& scene, SceneObject* parent);
    void UnloadAllScenes();
    void CompactRegistry();
    void DispatchUiClicks();
    SceneBuilder FindBuilder(const std::string& name) const;

    EngineConfig config_;
    std::unique_ptr<InputDevice> input_;
    std::unique_ptr<RenderDevice> renderer_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<PreferencesStore> prefs_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<AdvertService> ads_;
    std::unique_ptr<AnalyticsSink> analytics_;
    std::unique_ptr<PhysicsSystem> physics_;

    InputFrame inputFrame_;
    bool touchSeen_ = false;
    double delta_ = 0.0;
    double unscaledDelta_ = 0.0;
    float fixedDelta_ = 0.02f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double accumulator_ = 0.0;
    float timeScale_ = 1.0f;
    long long frame_ = 0;
    long long fixedSteps_ = 0;
    long long fixedPasses_ = 0;
    bool inFixed_ = false;
    bool resuming_ = false;
    int deferLifecycle_ = 0;
    int buildDepth_ = 0;
    bool inFrame_ = false;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::map<int, SceneEntry> byIndex_;
    std::map<std::string, SceneBuilder> byName_;
    std::vector<std::function<SceneBuilder(const std::string&)>> resolvers_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    int pendingReplace_ = -1;
    std::vector<std::string> pendingAdditive_;

    std::vector<Component*> registry_;  ///< live components in creation order (nullptr: removed)
    std::size_t registryHoles_ = 0;
    std::vector<Component*> unstarted_;  ///< registry_'s components before BeforeFirstFrame (nullptr: gone)
    std::size_t unstartedHoles_ = 0;
    bool mayStart_ = false;  ///< something was attached, created, enabled or shown since the last first-frame pass
    std::vector<SceneObject*> destroyQueue_;
    std::list<std::unique_ptr<RoutineState>> routines_;
};

}  // namespace tw
