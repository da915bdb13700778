/*
 * Runs the game loop and manages the life of scenes, objects, components and routines. RunFrame
 * turns real time into game time, then goes through input, first-frame hooks, fixed physics steps,
 * per-frame hooks and routines before it carries out removals and scene loads; drawing comes last.
 * Components are walked through registry_, whose slots become null on removal and are squeezed out
 * later, so loops by index survive hooks that add or remove. inFrame_, buildDepth_ and
 * deferLifecycle_ decide whether a removal, a load or a creation hook happens at once or waits.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/AssetFolder.h"
#include "engine/core/EngineHooks.h"
#include "platform/null/NullBackends.h"
#include "engine/api/Log.h"
#include "engine/api/Random.h"
#include "engine/api/Render.h"

namespace tw {

namespace {
Engine* g_engine = nullptr;
// Absorbs rounding when summed frame times are compared with a step or a wake time. At 60 frames a
// second, six frames of 1/60 s pay for five steps of 0.02 s; a sum short by its last bits would
// otherwise delay the fifth step by a frame.
constexpr double STEP_EPSILON = 1e-9;
constexpr double FIXED_STEP = 0.02;  // exact in double; the float accessor rounds
constexpr double MAX_REAL_FRAME = 0.1;  // a stall never runs more than five physics steps
// A step that moves an object further than this is a jump (a respawn, a camera cut, an effect
// taken from its pool), drawn where it lands rather than swept across the screen.
constexpr float JUMP_DISTANCE = 64.0f;
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    // Set before anything is installed, so that code reached from InstallDefaultSystems can
    // already call Get().
    g_engine = this;
    // Each backend begins as its null twin because the loop uses these pointers without a check;
    // only physics_ is tested before use.
    input_ = std::make_unique<ScriptedInput>();
    renderer_ = std::make_unique<NullRenderer>();
    audio_ = std::make_unique<NullAudio>();
    prefs_ = std::make_unique<MemoryPreferences>();
    app_ = std::make_unique<NullApp>();
    ads_ = std::make_unique<NullAds>();
    analytics_ = std::make_unique<NullAnalytics>();
    if (config_.dataPath.empty()) config_.dataPath = FindAssetFolder();
    Random::InitState(config_.seed);
    hooks::InstallDefaultSystems(*this);
}

// The order matters: with inFrame_ cleared, removals asked for by hooks are not queued for an end
// of frame that never comes. Scenes go while routines_ and physics_ still exist, since removing a
// component stops its routines and its farewell hooks may reach the physics world.
Engine::~Engine() {
    inFrame_ = false;
    UnloadAllScenes();
    routines_.clear();
    physics_.reset();
    // Another Engine built since then has taken the pointer over and must keep it.
    if (g_engine == this) g_engine = nullptr;
}

// Needs a living Engine: callers that may run before or after one ask Exists() first.
Engine& Engine::Get() { return *g_engine; }
bool Engine::Exists() { return g_engine != nullptr; }

// ---------------------------------------------------------------- the loop

void Engine::RunFrame(float realSeconds) {
    inFrame_ = true;
    ++frame_;
    // A headless run ignores realSeconds, so the same number of frames gives the same game time
    // however fast the machine is.
    const double real = config_.headless ? 1.0 / config_.frameRate
                                         : std::clamp(static_cast<double>(realSeconds), 0.0, MAX_REAL_FRAME);
    unscaledDelta_ = real;
    unscaledTime_ += real;
    // Only game time is scaled. With timeScale_ at 0 no physics step falls due and waits in
    // seconds do not end, while EveryFrame, audio and adverts go on.
    delta_ = real * timeScale_;
    time_ += delta_;
    accumulator_ += delta_;

    ReadInput();
    DispatchUiClicks();
    RunFirstFrames();
    RunPhysicsSteps();
    // Second pass, for components that appeared or were enabled during the physics steps: they get
    // BeforeFirstFrame ahead of their first EveryFrame.
    RunFirstFrames();
    RunEveryFrame();
    ResumeRoutines(false);
    EndOfFrame();
    audio_->Advance(static_cast<float>(real));
    inFrame_ = false;
    if (renderEnabled || !screenshotPath.empty()) Render();
}

void Engine::ReadInput() {
    inputFrame_ = InputFrame{};
    input_->Poll(static_cast<int>(frame_), inputFrame_);
    // Noted before the advert can blank the frame, so a touch on an advert counts as well.
    if (!inputFrame_.touches.empty()) touchSeen_ = true;
    if (ads_->Advance(static_cast<float>(unscaledDelta_), inputFrame_)) {
        // The advert owns the screen: the game sees no taps, only Escape and window events.
        const bool esc = inputFrame_.escapeDown;
        const bool lost = inputFrame_.focusLost;
        const bool quit = inputFrame_.quit;
        inputFrame_ = InputFrame{};
        inputFrame_.escapeDown = esc;
        inputFrame_.focusLost = lost;
        inputFrame_.quit = quit;
    }
    if (inputFrame_.quit) quitRequested = true;
}

void Engine::DispatchUiClicks() { hooks::DispatchUiInput(inputFrame_); }

void Engine::RunFirstFrames() {
    // A component can start only after it was attached, created, enabled or shown: without one of
    // those since the last pass, none can. The pass visits only the components still waiting, in
    // creation order as in the registry.
    if (!mayStart_) return;
    // Cleared before the pass, not after: a hook that attaches, enables or shows something sets it
    // again, and the next pass then looks.
    mayStart_ = false;
    // Components attached by the hooks below land beyond n and wait for the next pass.
    const std::size_t n = unstarted_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = unstarted_[i];
        // OnEnabled has run for every component that is enabled and shown: the flag answers first.
        if (!c || c->internal_.started || !c->internal_.enabledCalled || !c->internal_.awoken ||
            !c->IsEnabledAndShown())
            continue;
        c->internal_.started = true;
        unstarted_[i] = nullptr;
        ++unstartedHoles_;
        c->BeforeFirstFrame();
    }
    // Squeezing waits until the holes outnumber the waiting components, so its cost stays small
    // per removal. It runs after the loop because it shifts the indices the loop relies on.
    if (unstartedHoles_ > 64 && unstartedHoles_ * 2 > unstarted_.size()) {
        unstarted_.erase(std::remove(unstarted_.begin(), unstarted_.end(), nullptr), unstarted_.end());
        unstartedHoles_ = 0;
    }
}

// Spends the accumulated time in whole steps and keeps the remainder for drawing. With 0.05 s
// gathered, two steps run and 0.01 s stays, which StepFraction reports as 0.5.
void Engine::RunPhysicsSteps() {
    while (accumulator_ + STEP_EPSILON >= FIXED_STEP) {
        accumulator_ -= FIXED_STEP;
        ++fixedSteps_;
        inFixed_ = true;
        TrackStep(true);
        const std::size_t n = registry_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = registry_[i];
            if (c && c->internal_.started && c->IsEnabledAndShown()) c->EveryPhysicsStep();
        }
        // Positions are written back before the contact hooks run, so the hooks see objects where
        // the step left them.
        if (physics_) {
            physics_->Step(fixedDelta_);
            physics_->SyncTransforms();
            physics_->DispatchContacts();
        }
        ResumeRoutines(true);
        TrackStep(false);
        inFixed_ = false;
    }
}

// Records each object's local position on both sides of a step for PlaceBetweenSteps. An object
// created during the step has no position from before it, so the second call passes over it.
void Engine::TrackStep(bool before) {
    for (const auto& scene : scenes_) {
        for (const auto& o : scene->objects_) {
            Placement::StepTrack& t = o->placement_.stepTrack_;
            if (before) {
                t.before = o->placement_.LocalPosition();
                t.step = fixedSteps_;
                t.shownBefore = o->IsShownInTree();
            } else if (t.step == fixedSteps_) {
                t.after = o->placement_.LocalPosition();
            }
        }
    }
}

// The clamp matters at the low end: STEP_EPSILON lets a step run slightly early, which can leave
// the accumulator just below zero.
float Engine::StepFraction() const {
    return static_cast<float>(std::clamp(accumulator_ / FIXED_STEP, 0.0, 1.0));
}

void Engine::PlaceBetweenSteps(std::vector<std::pair<Placement*, Vec3>>& moved) {
    const float alpha = StepFraction();
    for (const auto& scene : scenes_) {
        for (const auto& o : scene->objects_) {
            Placement& p = o->placement_;
            const Placement::StepTrack& t = p.stepTrack_;
            // Moved since the step (by a frame's own code), new, or just shown: drawn as it is.
            if (t.step != fixedSteps_ || !t.shownBefore || p.LocalPosition() != t.after) continue;
            // A move from x = 0 to x = 10 with alpha 0.25 is drawn at 2.5. Positions are local, so
            // a child is blended relative to its parent, which is blended on its own.
            const Vec3 d = t.after - t.before;
            if (d == Vec3{} || d.Length() > JUMP_DISTANCE) continue;
            // t.after equals the current position exactly, as checked above, so it serves as the
            // value to restore.
            moved.emplace_back(&p, t.after);
            p.SetLocalPosition(t.before + d * alpha);
        }
    }
}

void Engine::RunEveryFrame() {
    const std::size_t n = registry_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        if (c && c->internal_.started && c->IsEnabledAndShown()) c->EveryFrame();
    }
}

void Engine::EndOfFrame() {
    // Remove marked objects; a remove requested by an OnRemoved goes in the same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) RemoveNow(destroyQueue_[i]);
    destroyQueue_.clear();
    // Read before the loads run, because RunPendingLoads empties both queues.
    const bool loads = pendingReplace_ >= 0 || !pendingAdditive_.empty();
    // Inside a frame ReplaceScene and AddScene only queue. Left set, the flag would make
    // RunPendingLoads queue the same load again without end.
    inFrame_ = false;
    RunPendingLoads();
    inFrame_ = true;
    if (loads && physics_) physics_->SceneBuilt();
    hooks::EndOfFrame(*this);
    // Done here because no loop over the registry is running. With 600 slots, 300 holes are not
    // yet enough and 301 are.
    if (registryHoles_ > 256 && registryHoles_ * 2 > registry_.size()) CompactRegistry();
}

// Drawn between the last two physics states by the accumulator's remainder (a step behind, so
// every frame shows a state that really happened in between). Whatever the drawing moves is put
// back bit for bit: the next frame's simulation never sees it.
void Engine::Render() {
    hooks::FollowCanvases();  // lay out with the simulated camera first, as without interpolation
    std::vector<std::pair<Placement*, Vec3>> moved;
    PlaceBetweenSteps(moved);
    DrawList list;
    CollectDrawList(list);
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) it->first->SetLocalPosition(it->second);
    // With the objects back in place the canvases are laid out again, so the next frame starts
    // from the simulated positions.
    hooks::FollowCanvases();
    Color clear{0.0f, 0.0f, 0.0f, 1.0f};
    hooks::ClearColor(clear);
    screenshotOk = renderer_->Present(list, clear, screenshotPath);
    // One path yields one picture; it also stops RunFrame from drawing the next frame when
    // renderEnabled is off.
    screenshotPath.clear();
}

void Engine::CollectDrawList(DrawList& out) const {
    hooks::PrepareFrame(out);
    for (Component* c : registry_) {
        if (!c || !c->IsEnabledAndShown()) continue;
        if (Renderer* r = c->AsRenderer()) r->Submit(out);
    }
    ads_->Submit(out);
}

// ---------------------------------------------------------------- routines

void Engine::StartRoutine(Component* owner, const std::string& name, Routine routine) {
    if (!routine.valid()) return;
    auto state = std::make_unique<RoutineState>();
    RoutineState* s = state.get();
    s->owner = owner;
    s->name = name;
    s->routine = std::move(routine);
    // The promise must know its state before the first Resume, which runs the body up to its first
    // wait. The state is held by unique_ptr, so this address stays good as the list changes.
    s->routine.handle().promise().state = s;
    s->resume = s->routine.handle();
    routines_.push_back(std::move(state));
    Resume(*s);
    // A routine that finished or was stopped during its first run is dropped here; a sweep leaves
    // it alone while it is marked running.
    if (s->routine.done() || s->stopped) routines_.remove_if([s](const auto& p) { return p.get() == s; });
}

void Engine::Resume(RoutineState& s) {
    // Reset first, so the old wait cannot fall due again; the body registers a new one if it
    // suspends on a wait.
    s.wait = detail::WaitKind::None;
    s.running = true;
    s.resume.resume();
    s.running = false;
}

// Notes when the wait began so that it cannot end in the same pass. The handle to continue is the
// one that registered the wait. Seconds count in game time: 0.5 asked for at time 2.0 wakes at
// 2.5.
void Engine::RegisterWait(RoutineState* s, std::coroutine_handle<> h, detail::WaitKind kind, float seconds) {
    s->resume = h;
    s->wait = kind;
    s->registeredFrame = frame_;
    s->registeredStep = fixedPasses_;
    s->wakeTime = time_ + static_cast<double>(seconds);
}

// Stops the owner's routines, or only those called *name. They are just marked here: erasing
// during ResumeRoutines could remove the entry its iterator stands on, so that pass sweeps at its
// end.
void Engine::StopRoutines(Component* owner, const std::string* name) {
    for (auto& s : routines_) {
        if (s->owner != owner || s->stopped) continue;
        if (name && s->name != *name) continue;
        s->stopped = true;
    }
    if (!resuming_) SweepRoutines();
}

void Engine::SweepRoutines() {
    routines_.remove_if([](const auto& s) { return s->stopped && !s->running; });
}

void Engine::ResumeRoutines(bool fixedPass) {
    if (fixedPass) ++fixedPasses_;
    resuming_ = true;
    // Routines started during the pass are appended and checked too; their waits are not due yet.
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
        RoutineState& s = **it;
        if (s.stopped || s.running) continue;
        bool due = false;
        switch (s.wait) {
            // fixedPasses_ went up on entry, so a wait registered before this pass is due, and one
            // registered during it waits for the next.
            case detail::WaitKind::PhysicsStep: due = fixedPass && s.registeredStep < fixedPasses_; break;
            case detail::WaitKind::Frame: due = !fixedPass && s.registeredFrame < frame_; break;
            case detail::WaitKind::Seconds:
                // The frame test makes even a wait of zero seconds last until the next frame.
                due = !fixedPass && s.registeredFrame < frame_ && time_ + STEP_EPSILON >= s.wakeTime;
                break;
            case detail::WaitKind::None: break;
        }
        if (!due) continue;
        Resume(s);
        if (s.routine.done()) s.stopped = true;
    }
    resuming_ = false;
    SweepRoutines();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int buildIndex, const std::string& name, SceneBuilder builder) {
    byIndex_[buildIndex] = SceneEntry{name, builder};
    byName_[name] = std::move(builder);
}

void Engine::RegisterSceneResolver(std::function<SceneBuilder(const std::string&)> resolver) {
    resolvers_.push_back(std::move(resolver));
}

// Registered names win; then the resolvers are asked in the order they were added, and the first
// builder returned is used. An empty result means the name is unknown.
SceneBuilder Engine::FindBuilder(const std::string& name) const {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    for (const auto& r : resolvers_)
        if (SceneBuilder b = r(name)) return b;
    return {};
}

// Waits while a frame or a scene build is running, since unloading would free objects whose hooks
// are still on the stack. A second request before the first is served overwrites it.
void Engine::ReplaceScene(int buildIndex) {
    if (inFrame_ || buildDepth_ > 0) {
        pendingReplace_ = buildIndex;
        return;
    }
    auto it = byIndex_.find(buildIndex);
    if (it == byIndex_.end()) {
        // Checked before unloading, so an unknown index leaves the open scenes as they are.
        LogError("scene %d is not registered; nothing was loaded", buildIndex);
        return;
    }
    UnloadAllScenes();
    auto scene = std::make_unique<Scene>(it->second.name, buildIndex);
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    BuildScene(*raw, it->second.builder);
}

void Engine::AddScene(const std::string& name) {
    if (inFrame_ || buildDepth_ > 0) {
        pendingAdditive_.push_back(name);
        return;
    }
    SceneBuilder builder = FindBuilder(name);
    if (!builder) {
        LogError("scene \"%s\" is not known; nothing was loaded", name.c_str());
        return;
    }
    auto scene = std::make_unique<Scene>(name, -1);
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    BuildScene(*raw, builder);
}

// Unlike AddScene, builds at once even inside a frame, and hands the scene back.
Scene* Engine::OpenSceneNow(const std::string& name, int buildIndex, const SceneBuilder& builder) {
    auto scene = std::make_unique<Scene>(name, buildIndex);
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    BuildScene(*raw, builder);
    return raw;
}

std::vector<Scene*> Engine::OpenScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

// Builds in three passes: the builder makes all objects without hooks, then OnCreate runs over
// every tree, then OnEnabled. An OnCreate can therefore find any object the builder made.
// buildDepth_ also covers the hooks, so loads they ask for wait until the scene is complete.
void Engine::BuildScene(Scene& scene, const SceneBuilder& builder) {
    ++buildDepth_;
    scene.building_ = true;
    ++deferLifecycle_;
    if (builder) builder(scene);
    --deferLifecycle_;
    scene.building_ = false;
    // Copied because hooks may add or remove roots while the trees are walked.
    const std::vector<SceneObject*> roots = scene.roots_;
    for (SceneObject* root : roots) CreateTree(*root);
    for (SceneObject* root : roots) EnableTree(*root);
    --buildDepth_;
    // A load asked for while this scene was being created runs now that it is complete.
    if (buildDepth_ == 0 && !inFrame_) RunPendingLoads();
}

void Engine::RunPendingLoads() {
    while (pendingReplace_ >= 0 || !pendingAdditive_.empty()) {
        if (pendingReplace_ >= 0) {
            const int index = std::exchange(pendingReplace_, -1);
            // A replacement goes first and drops the additive loads waiting beside it; those its
            // own build asks for are queued afterwards and kept.
            pendingAdditive_.clear();
            ReplaceScene(index);
            continue;
        }
        const std::string name = pendingAdditive_.front();
        pendingAdditive_.erase(pendingAdditive_.begin());
        AddScene(name);
    }
}

void Engine::CreateTree(SceneObject& go) {
    mayStart_ = true;
    // By index, since an OnCreate may attach further components. Those were created on attachment,
    // and the awoken flag keeps them from a second OnCreate.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (c->internal_.awoken) continue;
        c->internal_.awoken = true;
        c->OnCreate();
    }
    const std::vector<SceneObject*> children = go.children_;
    for (SceneObject* child : children) CreateTree(*child);
}

void Engine::EnableTree(SceneObject& go) {
    mayStart_ = true;
    if (!go.IsShownInTree()) return;
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        // Visibility is asked again for each component because an OnEnabled before it may have
        // hidden the object. enabledCalled keeps OnEnabled and OnDisabled strictly paired.
        if (c->internal_.awoken && c->enabled_ && !c->internal_.enabledCalled && go.IsShownInTree()) {
            c->internal_.enabledCalled = true;
            c->OnEnabled();
        }
    }
    const std::vector<SceneObject*> children = go.children_;
    for (SceneObject* child : children) EnableTree(*child);
}

void Engine::DisableTree(SceneObject& go) {
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (c->internal_.enabledCalled) {
            c->internal_.enabledCalled = false;
            ++c->connectionEpoch_;
            c->OnDisabled();
        }
        // Hiding an object ends its components' routines, even for components already disabled.
        // Disabling a single component does not: OnComponentEnabledChanged leaves them running.
        StopRoutines(c, nullptr);
    }
    const std::vector<SceneObject*> children = go.children_;
    // A child hidden by its own flag was not shown before either, so it has nothing to disable.
    for (SceneObject* child : children)
        if (child->shown_) DisableTree(*child);
}

void Engine::UnloadAllScenes() {
    // Marked first, so contact exits and other farewells skip objects that are going anyway.
    for (auto& scene : scenes_)
        scene->Walk([](SceneObject& g) { g.removalMarked_ = true; });
    for (auto& scene : scenes_)
        for (SceneObject* root : std::vector<SceneObject*>(scene->roots_)) RemoveNow(root);
    scenes_.clear();
    // Entries queued earlier in the frame now point to freed objects.
    destroyQueue_.clear();
}

// ---------------------------------------------------------------- objects

void Engine::OnComponentAttached(Component* c) {
    registry_.push_back(c);
    unstarted_.push_back(c);
    mayStart_ = true;
    hooks::ComponentAttached(*c);
    // While a scene or a clone is being put together the hooks wait; CreateTree and EnableTree
    // call them once the whole is there.
    if (deferLifecycle_ > 0) return;
    c->internal_.awoken = true;
    c->OnCreate();
    // OnCreate may itself have switched the component off and on, which already calls OnEnabled;
    // the flag prevents a second call.
    if (c->IsEnabledAndShown() && !c->internal_.enabledCalled) {
        c->internal_.enabledCalled = true;
        c->OnEnabled();
    }
}

void Engine::OnObjectShownChanged(SceneObject* go, bool wasShown) {
    hooks::SceneChanged();
    mayStart_ = true;
    const bool now = go->IsShownInTree();
    if (now == wasShown) return;
    if (now) {
        EnableTree(*go);
    } else {
        DisableTree(*go);
    }
}

void Engine::OnComponentEnabledChanged(Component* c, bool wasEnabledAndShown) {
    hooks::SceneChanged();
    mayStart_ = true;
    const bool now = c->IsEnabledAndShown();
    // Before OnCreate a change only alters the flag, and EnableTree acts on it later.
    if (now == wasEnabledAndShown || !c->internal_.awoken) return;
    if (now && !c->internal_.enabledCalled) {
        c->internal_.enabledCalled = true;
        c->OnEnabled();
    } else if (!now && c->internal_.enabledCalled) {
        c->internal_.enabledCalled = false;
        // Before the hook: the hook may remove the component (at once, outside a frame).
        ++c->connectionEpoch_;
        c->OnDisabled();
    }
}

// Inside a frame the object lives until EndOfFrame; outside one it is freed before this returns,
// so the caller's pointer is dead. A repeated request is ignored through removalMarked_.
void Engine::MarkRemoval(SceneObject* go) {
    if (!go || go->removalMarked_) return;
    go->removalMarked_ = true;
    if (!inFrame_) {
        RemoveNow(go);
        return;
    }
    destroyQueue_.push_back(go);
}

void Engine::RemoveNow(SceneObject* go) {
    // The queue may hold an object already freed with its parent: check by search, not by pointer use.
    Scene* scene = nullptr;
    for (auto& s : scenes_) {
        for (auto& o : s->objects_) {
            if (o.get() == go) {
                scene = s.get();
                break;
            }
        }
        if (scene) break;
    }
    if (!scene) return;
    hooks::SceneChanged();
    // Everything in the subtree gets OnDisabled first, then OnRemoved, and only then is anything
    // unlinked or freed, so the hooks still find parents, children and siblings.
    if (go->IsShownInTree()) DisableTree(*go);
    std::vector<SceneObject*> subtree;
    CollectSubtree(go, subtree);
    for (SceneObject* g : subtree) {
        for (auto& c : g->components_) {
            StopRoutines(c.get(), nullptr);
            ++c->connectionEpoch_;
            c->OnRemoved();
        }
    }
    if (go->parent_) {
        auto& siblings = go->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), go), siblings.end());
    } else {
        auto& roots = scene->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    for (SceneObject* g : subtree) {
        for (auto& c : g->components_) {
            // The slot is emptied rather than erased, because a loop by index further up the stack
            // would otherwise skip a component.
            auto it = std::find(registry_.begin(), registry_.end(), c.get());
            if (it != registry_.end()) {
                *it = nullptr;
                ++registryHoles_;
            }
            // Started components left the waiting list in RunFirstFrames, so only the others need
            // the search.
            if (!c->internal_.started) {
                auto waiting = std::find(unstarted_.begin(), unstarted_.end(), c.get());
                if (waiting != unstarted_.end()) {
                    *waiting = nullptr;
                    ++unstartedHoles_;
                }
            }
        }
    }
    // The scene owns all its objects in one flat list, so the whole subtree must be erased from
    // it, not just the top object.
    auto& objs = scene->objects_;
    objs.erase(std::remove_if(objs.begin(), objs.end(),
                              [&](const auto& o) {
                                  return std::find(subtree.begin(), subtree.end(), o.get()) != subtree.end();
                              }),
               objs.end());
}

void Engine::CollectSubtree(SceneObject* go, std::vector<SceneObject*>& out) const {
    out.push_back(go);
    for (SceneObject* child : go->children_) CollectSubtree(child, out);
}

void Engine::CompactRegistry() {
    registry_.erase(std::remove(registry_.begin(), registry_.end(), nullptr), registry_.end());
    registryHoles_ = 0;
}

// The copy goes into the parent's scene, or the original's without a parent. Its hooks wait until
// the whole tree is copied, then run before this returns, even when a scene builder asked for the
// clone.
SceneObject* Engine::Clone(const SceneObject* original, SceneObject* parent) {
    if (!original) return nullptr;
    Scene* scene = parent ? parent->OwningScene() : original->OwningScene();
    ++deferLifecycle_;
    SceneObject* copy = CloneTree(*original, *scene, parent);
    --deferLifecycle_;
    CreateTree(*copy);
    EnableTree(*copy);
    return copy;
}

SceneObject* Engine::CloneTree(const SceneObject& original, Scene& scene, SceneObject* parent) {
    SceneObject* copy = scene.CreateObject(original.Name(), parent);
    copy->placement_.SetLocalPosition(original.placement_.LocalPosition());
    copy->placement_.SetLocalScale(original.placement_.LocalScale());
    copy->placement_.SetLocalRotation(original.placement_.LocalRotation());
    copy->layer = original.layer;
    copy->shown_ = original.shown_;
    // shown_ was set directly, without hooks, so the tree visibility has to be worked out again
    // before components and children are added.
    copy->RefreshShownInTree();
    for (std::size_t i = 0; i < original.components_.size(); ++i) {
        SceneObject::Cloner cloner = original.cloners_[i];
        // A component without a cloner, or whose cloner gives nothing, is logged and left out; the
        // rest of the tree is still copied.
        std::unique_ptr<Component> c = cloner ? cloner(*original.components_[i]) : nullptr;
        if (!c) {
            LogError("component %zu of \"%s\" cannot be cloned", i, original.Name().c_str());
            continue;
        }
        copy->AttachComponent(std::move(c), cloner);
    }
    for (const SceneObject* child : original.children_) CloneTree(*child, scene, copy);
    return copy;
}

// Returns the first match in order of attachment. Without includeInactive only the object must be
// shown: a disabled component on a shown object is still found.
Component* Engine::FindComponent(bool (*matches)(Component*), bool includeInactive) const {
    for (Component* c : registry_) {
        if (!c || !matches(c)) continue;
        if (!includeInactive && !c->Owner()->IsShownInTree()) continue;
        return c;
    }
    return nullptr;
}

SceneObject* Engine::FindShownObject(const std::string& name) const {
    for (const auto& s : scenes_)
        for (const auto& o : s->objects_)
            if (o->IsShownInTree() && o->Name() == name) return o.get();
    return nullptr;
}

void Engine::ForEachComponent(const std::function<void(Component&)>& visit) const {
    // Taken once, so components attached by the visitor are not visited in this round.
    const std::size_t n = registry_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = registry_[i]) visit(*c);
}

}  // namespace tw
