#pragma once
// The engine core as the game sees it: scene objects, components, their lifecycle, routines,
// scenes, finding and cloning.
//
// Lifecycle contract (what the game relies on):
// - Loading a scene builds every object and component first; then Awake runs for every component
//   (parent before children, components in list order) whether active or not; then OnEnable for
//   each component that is enabled and active in the hierarchy. Start runs once, just before a
//   component's first Update, once it is enabled and active.
// - SetActive calls OnEnable / OnDisable on every component whose effective state changes; hiding
//   also stops every routine of those components. Component::SetEnabled calls the hooks but leaves
//   routines running.
// - Destroy marks an object; it is removed at the end of the frame and exists until then.
// - Contacts are dispatched after the physics step, never inside it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace tw {

class GameObject;
class Component;
class Scene;
class Collider2D;
class Rigidbody2D;
struct Collision2D;

/// Base of everything that can be destroyed: carries the token that handles watch.
class Object {
public:
    Object() : token_(std::make_shared<char>(0)) {}
    Object(const Object&) : token_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    const std::weak_ptr<char>& lifeToken() const { return weak_; }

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
        if (p) token_ = p->lifeToken();
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(o.get()) {}  // NOLINT

    bool exists() const { return ptr_ && !token_.expired(); }
    explicit operator bool() const { return exists(); }
    T* get() const { return exists() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

/// Position, rotation about z (degrees) and scale of a scene object, relative to its parent.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}

    GameObject* gameObject() const { return gameObject_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    /// Local rotation about z in degrees.
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }

    /// World position: the parent chain applied to the local position.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    /// World rotation about z in degrees.
    float rotation() const;
    void SetRotation(float degrees);
    /// Adds degrees to the local rotation.
    void Rotate(float degrees) { localRotation_ += degrees; }
    /// World scale, the product of the chain's local scales (rotation ignored).
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const;
    /// Re-parents the object; keeps its world position when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;

private:
    GameObject* gameObject_;
    Vector3 localPosition_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    float localRotation_ = 0.0f;
};

/// A behaviour attached to a scene object. Derive and override the hooks you need.
/// Components are copied by Instantiate, so public fields must be copyable values or handles.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    /// Calls OnEnable / OnDisable when the effective state changes; routines keep running.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    /// Starts a routine; its first step runs inside this call.
    Coroutine* StartCoroutine(Routine routine);
    /// Starts a routine under a name that StopCoroutine(name) can stop.
    Coroutine* StartCoroutine(const std::string& name, Routine routine);
    /// Stops every routine of this component started under this name.
    void StopCoroutine(const std::string& name);
    void StopCoroutine(Coroutine* routine);
    void StopAllCoroutines();

    // Hooks, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    /// Non-null for drawable components (avoids a type test per component per frame).
    virtual class Renderer* AsRenderer() { return nullptr; }

    /// Engine bookkeeping; not for game code.
    struct Internal {
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;  ///< OnEnable ran and OnDisable has not yet
        bool wantsUpdate = true;
        bool wantsFixedUpdate = true;
    };
    Internal& internal() { return internal_; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    Internal internal_;
};

/// A node of a scene: name, active flag, transform, physics layer, ordered components and children.
class GameObject : public Object {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object; see the lifecycle contract at the top of this file.
    void SetActive(bool value);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    int layer = 0;      ///< physics layer index (see Physics.h)
    std::string tag;    ///< free-form tag; "MainCamera" marks the main camera

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    /// Depth-first search below this object by exact name (inactive objects included).
    GameObject* FindChild(const std::string& name) const;
    /// Re-parents this object (nullptr: a root of its scene).
    void SetParent(GameObject* newParent, bool worldPositionStays = true);

    /// Adds a component; outside a scene build its Awake (and OnEnable if active) run at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), &CloneAs<T>);
        return raw;
    }
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// The first active object with this name in the loaded scenes, or nullptr.
    static GameObject* Find(const std::string& name);

    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    Cloner clonerOf(std::size_t index) const { return cloners_[index]; }
    bool destroyMarked() const { return destroyMarked_; }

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

    void RefreshActive();  // recomputes the cached hierarchy flag of this subtree

    std::string name_;
    Scene* scene_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyMarked_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Cloner> cloners_;
};

/// A loaded scene: owns its objects.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    /// Creates an object (under parent, or as a root). During a scene build lifecycle calls wait
    /// until the build ends.
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Every object of the scene in tree order (parents before children).
    void Walk(const std::function<void(GameObject&)>& visit) const;

    bool building() const { return building_; }

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    bool building_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

/// Builds the content of a scene; registered by content code.
using SceneBuilder = std::function<void(Scene&)>;

namespace SceneManager {
/// Registers a scene that can be loaded by build index and by name.
void Register(int buildIndex, const std::string& name, SceneBuilder builder);
/// Registers a resolver for names not registered one by one (level scenes "TileMap_N").
/// It returns an empty builder when it does not know the name.
void RegisterResolver(std::function<SceneBuilder(const std::string&)> resolver);
/// Replaces every open scene at the end of this frame (at once when no frame is running).
void LoadScene(int buildIndex);
/// Adds the named scene at the end of this frame; it is present from the next frame.
void LoadSceneAdditive(const std::string& name);
/// The open scenes, in load order.
std::vector<Scene*> LoadedScenes();
/// Frees assets no longer referenced (clips, atlases); safe to call at any time.
void UnloadUnusedAssets();
}  // namespace SceneManager

/// Marks an object (and its children) for removal at the end of the frame.
void Destroy(GameObject* object);
/// Clones a template with its children and components (copies of their fields), under parent.
/// The clone's Awake / OnEnable run at once as for any object added at run time.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

namespace detail {
Component* FindComponentOfType(const std::type_info& type,
                               bool (*matches)(Component*), bool includeInactive);
}

/// The first component of type T in the loaded scenes (inactive objects included when asked).
template <class T>
T* FindObjectOfType(bool includeInactive = true) {
    auto matches = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
    return static_cast<T*>(detail::FindComponentOfType(typeid(T), matches, includeInactive));
}

/// The singleton accessor: finds the component by type on first use and caches it; the cache is
/// dropped when the component is destroyed, so a reload never returns a dangling pointer.
template <class T>
T* SingletonInstance() {
    static Ref<T> cache;
    if (!cache.exists()) cache = FindObjectOfType<T>(true);
    return cache.get();
}

// ---- template implementations ----
template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}
template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace tw
