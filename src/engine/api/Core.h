#pragma once
// The engine core as the game sees it: scene objects, components, their lifecycle, routines,
// scenes, finding and cloning.
//
// Lifecycle contract (what the game relies on):
// - Loading a scene builds every object and component first; then OnCreate runs for every component
//   (parent before children, components in list order) whether shown or not; then OnEnabled for
//   each component that is enabled and shown in the tree. BeforeFirstFrame runs once, just before a
//   component's first EveryFrame, once it is enabled and shown.
// - Show / Hide call OnEnabled / OnDisabled on every component whose effective state changes;
//   hiding also stops every routine of those components. Component::SetEnabled calls the hooks but
//   leaves routines running.
// - Remove marks an object; it is removed at the end of the frame and exists until then.
// - Contacts are dispatched after the physics step, never inside it.
// - Event listeners a component connected are disconnected when it is disabled or removed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/api/Math.h"
#include "engine/api/Routine.h"

namespace tw {

class SceneObject;
class Component;
class Scene;
class Shape;
class Body;
struct Contact;

/// Base of everything that can be removed: carries the token that handles watch.
class LifeTracked {
public:
    LifeTracked() : token_(std::make_shared<char>(0)) {}
    LifeTracked(const LifeTracked&) : token_(std::make_shared<char>(0)) {}
    LifeTracked& operator=(const LifeTracked&) { return *this; }
    virtual ~LifeTracked() = default;

    const std::weak_ptr<char>& LifeToken() const { return weak_; }

private:
    friend class Engine;
    std::shared_ptr<char> token_;
    std::weak_ptr<char> weak_{token_};
};

/// A handle that answers "does it still exist" safely after the object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p) : ptr_(p) {   // NOLINT: handles are made from pointers everywhere
        if (p) token_ = p->LifeToken();
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(o.get()) {}  // NOLINT

    bool Exists() const { return ptr_ && !token_.expired(); }
    explicit operator bool() const { return Exists(); }
    T* get() const { return Exists() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

/// Position, rotation about z (degrees) and scale of a scene object, relative to its parent.
class Placement {
public:
    explicit Placement(SceneObject* owner) : owner_(owner) {}

    SceneObject* Owner() const { return owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    /// Local rotation about z in degrees.
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }

    /// World position: the parent chain applied to the local position.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    /// World rotation about z in degrees.
    float Rotation() const;
    void SetRotation(float degrees);
    /// Adds degrees to the local rotation.
    void Turn(float degrees) { localRotation_ += degrees; }
    /// World scale, the product of the chain's local scales (rotation ignored).
    Vec3 WorldScale() const;

    Vec3 LocalToWorld(Vec3 local) const;
    Vec3 WorldToLocal(Vec3 world) const;

    Placement* Parent() const;
    /// Re-parents the object; keeps its world position when keepWorldPosition.
    void SetParent(Placement* parent, bool keepWorldPosition = true);
    int ChildCount() const;
    Placement* Child(int index) const;

private:
    friend class Engine;
    /// The local position before and after the last physics step, so a frame can be drawn
    /// between them (render-only; the simulation never reads it).
    struct StepTrack {
        Vec3 before;
        Vec3 after;
        long long step = -1;       ///< the step these belong to
        bool shownBefore = false;  ///< shown in the tree when the step began
    };
    SceneObject* owner_;
    StepTrack stepTrack_;
    Vec3 localPosition_{};
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    float localRotation_ = 0.0f;
};

/// A behaviour attached to a scene object. Derive and override the hooks you need.
/// Components are copied by Clone, so public fields must be copyable values or handles.
class Component : public LifeTracked {
public:
    Component() = default;
    Component(const Component& o) : LifeTracked(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject* Owner() const { return owner_; }
    Placement& Place() const;
    const std::string& Name() const;

    bool IsEnabled() const { return enabled_; }
    /// Calls OnEnabled / OnDisabled when the effective state changes; routines keep running.
    void SetEnabled(bool value);
    bool IsEnabledAndShown() const;

    /// The first component of type T on this component's object.
    template <class T> T* Get() const;
    /// The first T on the object or below it (hidden objects only when includeHidden).
    template <class T> T* FindBelow(bool includeHidden = false) const;
    /// The first T on the object or above it.
    template <class T> T* FindAbove() const;

    /// Starts a routine; its first step runs inside this call.
    void StartRoutine(Routine routine);
    /// Starts a routine under a name that StopRoutines(name) can stop.
    void StartRoutine(const std::string& name, Routine routine);
    /// Stops every routine of this component started under this name.
    void StopRoutines(const std::string& name);
    void StopAllRoutines();

    // Hooks, called by the engine.
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void BeforeFirstFrame() {}
    virtual void EveryFrame() {}
    virtual void EveryPhysicsStep() {}
    virtual void OnRemoved() {}
    /// A contact of a shape of this object begins, lasts or ends (see Physics.h); called after
    /// the physics step.
    virtual void OnContact(const Contact&) {}
    /// Non-null for drawable components (avoids a type test per component per frame).
    virtual class Renderer* AsRenderer() { return nullptr; }

    /// Engine bookkeeping; not for game code.
    struct Internal {
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;  ///< OnEnabled ran and OnDisabled has not yet
        bool wantsEveryFrame = true;
        bool wantsEveryPhysicsStep = true;
    };
    Internal& Bookkeeping() { return internal_; }

    /// Changes whenever the component is disabled or removed; events drop the listeners it
    /// connected before.
    unsigned ConnectionEpoch() const { return connectionEpoch_; }

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    unsigned connectionEpoch_ = 0;
    Internal internal_;
};

/// A node of a scene: name, shown flag, placement, physics layer, ordered components and children.
class SceneObject : public LifeTracked {
public:
    SceneObject(std::string name, Scene* scene);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Scene* OwningScene() const { return scene_; }

    /// The object's own shown flag.
    bool IsShown() const { return shown_; }
    /// Shown and every ancestor shown.
    bool IsShownInTree() const { return shownInTree_; }
    /// Shows or hides the object; see the lifecycle contract at the top of this file.
    void SetShown(bool value);
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    /// Marks the object (and its children) for removal at the end of the frame.
    void Remove();

    Placement& Place() { return placement_; }
    const Placement& Place() const { return placement_; }

    int layer = 0;      ///< physics layer index (see Physics.h)

    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneObject* Child(int index) const;
    /// Depth-first search below this object by exact name (hidden objects included).
    SceneObject* FindChild(const std::string& name) const;
    /// Re-parents this object (nullptr: a root of its scene).
    void SetParent(SceneObject* newParent, bool keepWorldPosition = true);

    /// Adds a component; outside a scene build its OnCreate (and OnEnabled if shown) run at once.
    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), &CloneAs<T>);
        return raw;
    }
    /// The first component of type T on this object.
    template <class T> T* Get() const;
    /// Appends every component of type T on this object to `out`.
    template <class T> void GetAll(std::vector<T*>& out) const;
    /// The first T on this object or below it (hidden objects only when includeHidden).
    template <class T> T* FindBelow(bool includeHidden = false) const;
    /// The first T on this object or above it.
    template <class T> T* FindAbove() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    Cloner ClonerOf(std::size_t index) const { return cloners_[index]; }
    bool IsRemovalMarked() const { return removalMarked_; }

private:
    friend class Engine;
    friend class Scene;
    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& c) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_unique<T>(static_cast<const T&>(c));
        } else {
            return nullptr;
        }
    }
    void AttachComponent(std::unique_ptr<Component> c, Cloner cloner);

    void RefreshShownInTree();  // recomputes the cached tree flag of this subtree

    std::string name_;
    Scene* scene_;
    bool shown_ = true;
    bool shownInTree_ = true;
    bool removalMarked_ = false;
    Placement placement_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Cloner> cloners_;
};

/// A loaded scene: owns its objects.
class Scene {
public:
    Scene(std::string name, int number);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int Number() const { return number_; }

    /// Creates an object (under parent, or as a root). During a scene build lifecycle calls wait
    /// until the build ends.
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    /// Every object of the scene in tree order (parents before children).
    void Walk(const std::function<void(SceneObject&)>& visit) const;

    bool IsBuilding() const { return building_; }

private:
    friend class Engine;
    friend class SceneObject;
    std::string name_;
    int number_;
    bool building_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
};

/// Builds the content of a scene; registered by content code.
using SceneBuilder = std::function<void(Scene&)>;

/// Registers a scene that can be opened by number and by name.
void RegisterScene(int number, const std::string& name, SceneBuilder builder);
/// Registers a resolver for names not registered one by one (level scenes "TileMap_N").
/// It returns an empty builder when it does not know the name.
void RegisterSceneResolver(std::function<SceneBuilder(const std::string&)> resolver);
/// Replaces every open scene at the end of this frame (at once when no frame is running).
void ReplaceScene(int number);
/// Adds the named scene at the end of this frame; it is present from the next frame.
void AddScene(const std::string& name);
/// The open scenes, in opening order.
std::vector<Scene*> OpenScenes();

/// Marks an object (and its children) for removal at the end of the frame.
void Remove(SceneObject* object);
/// Clones a template with its children and components (copies of their fields), under parent.
/// The clone's OnCreate / OnEnabled run at once as for any object added at run time; event
/// listeners are not copied.
SceneObject* Clone(const SceneObject* original, SceneObject* parent = nullptr);
/// The first shown object with this name in the open scenes, or nullptr.
SceneObject* FindObject(const std::string& name);

namespace detail {
Component* FindComponentOfType(bool (*matches)(Component*), bool includeHidden);
}

/// The first component of type T in the open scenes (hidden objects included when asked).
template <class T>
T* FindInScenes(bool includeHidden = true) {
    auto matches = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
    return static_cast<T*>(detail::FindComponentOfType(matches, includeHidden));
}

/// The singleton accessor: finds the component by type on first use and caches it; the cache is
/// dropped when the component is removed, so a reload never returns a dangling pointer.
template <class T>
T* SingletonInstance() {
    static Ref<T> cache;
    if (!cache.Exists()) cache = FindInScenes<T>(true);
    return cache.get();
}

// ---- template implementations ----
template <class T>
T* SceneObject::Get() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}
template <class T>
void SceneObject::GetAll(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}
template <class T>
T* SceneObject::FindBelow(bool includeHidden) const {
    if (!includeHidden && !IsShownInTree()) return nullptr;
    if (auto* t = Get<T>()) return t;
    for (SceneObject* child : children_)
        if (auto* t = child->FindBelow<T>(includeHidden)) return t;
    return nullptr;
}
template <class T>
T* SceneObject::FindAbove() const {
    for (const SceneObject* g = this; g; g = g->parent_)
        if (auto* t = g->Get<T>()) return t;
    return nullptr;
}
template <class T> T* Component::Get() const { return owner_->Get<T>(); }
template <class T> T* Component::FindBelow(bool includeHidden) const {
    return owner_->FindBelow<T>(includeHidden);
}
template <class T> T* Component::FindAbove() const { return owner_->FindAbove<T>(); }

}  // namespace tw
