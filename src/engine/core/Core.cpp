// Scene objects, transforms and components: the parts of platform/Core.h that are not the loop.
#include <cmath>

#include "engine/core/Engine.h"
#include "platform/Core.h"
#include "platform/Log.h"

namespace tw {

namespace {
constexpr float DEG_TO_RAD = Mathf::PI / 180.0f;

Vector3 Rotated(Vector3 v, float degrees) {
    const float r = degrees * DEG_TO_RAD;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
    GameObject* p = gameObject_->parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    const Vector3 inParent = Rotated(scaled, localRotation_) + localPosition_;
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    const Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    const Vector3 unrotated = Rotated(inParent - localPosition_, -localRotation_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
    const Transform* p = parent();
    localRotation_ = p ? degrees - p->rotation() : degrees;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    if (!p) return localScale_;
    const Vector3 ps = p->lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject_->SetParent(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return gameObject_->childCount(); }

Transform* Transform::GetChild(int index) const {
    GameObject* c = gameObject_->GetChild(index);
    return c ? &c->transform() : nullptr;
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    const bool was = isActiveAndEnabled();
    enabled_ = value;
    if (gameObject_ && Engine::Exists()) Engine::Get().OnComponentEnabledChanged(this, was);
}

Coroutine* Component::StartCoroutine(Routine routine) {
    return Engine::Get().StartRoutine(this, std::string(), std::move(routine));
}

Coroutine* Component::StartCoroutine(const std::string& routineName, Routine routine) {
    return Engine::Get().StartRoutine(this, routineName, std::move(routine));
}

void Component::StopCoroutine(const std::string& routineName) {
    Engine::Get().StopRoutines(this, &routineName, nullptr);
}

void Component::StopCoroutine(Coroutine* routine) {
    if (routine) Engine::Get().StopRoutines(this, nullptr, routine);
}

void Component::StopAllCoroutines() { Engine::Get().StopRoutines(this, nullptr, nullptr); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string objectName, Scene* owner)
    : name_(std::move(objectName)), scene_(owner), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActive() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (GameObject* child : children_) child->RefreshActive();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = value;
    RefreshActive();
    if (Engine::Exists() && !scene_->building()) Engine::Get().OnObjectActiveChanged(this, was);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (GameObject* child : children_) {
        if (child->name_ == childName) return child;
        if (GameObject* found = child->FindChild(childName)) return found;
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    const Vector3 world = transform_.position();
    const float worldRotation = transform_.rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        scene_->roots_.push_back(this);
    }
    if (worldPositionStays) {
        transform_.SetPosition(world);
        transform_.SetRotation(worldRotation);
    }
    const bool was = activeInHierarchy_;
    RefreshActive();
    if (Engine::Exists() && !scene_->building()) Engine::Get().OnObjectActiveChanged(this, was);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, Cloner cloner) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    cloners_.push_back(cloner);
    Engine::Get().OnComponentAttached(raw);
}

GameObject* GameObject::Find(const std::string& objectName) {
    return Engine::Get().FindActiveObject(objectName);
}

// ---------------------------------------------------------------- Scene

Scene::Scene(std::string sceneName, int index) : name_(std::move(sceneName)), buildIndex_(index) {}
Scene::~Scene() = default;

GameObject* Scene::CreateObject(const std::string& objectName, GameObject* parent) {
    auto go = std::make_unique<GameObject>(objectName, this);
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    } else {
        roots_.push_back(raw);
    }
    raw->RefreshActive();
    return raw;
}

void Scene::Walk(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        visit(g);
        for (GameObject* child : std::vector<GameObject*>(g.children())) walk(*child);
    };
    for (GameObject* root : std::vector<GameObject*>(roots_)) walk(*root);
}

// ---------------------------------------------------------------- free functions

namespace SceneManager {
void Register(int buildIndex, const std::string& name, SceneBuilder builder) {
    Engine::Get().RegisterScene(buildIndex, name, std::move(builder));
}
void RegisterResolver(std::function<SceneBuilder(const std::string&)> resolver) {
    Engine::Get().RegisterResolver(std::move(resolver));
}
void LoadScene(int buildIndex) { Engine::Get().LoadScene(buildIndex); }
void LoadSceneAdditive(const std::string& name) { Engine::Get().LoadSceneAdditive(name); }
std::vector<Scene*> LoadedScenes() { return Engine::Get().loadedScenes(); }
void UnloadUnusedAssets() {}
}  // namespace SceneManager

void Destroy(GameObject* object) {
    if (object && Engine::Exists()) Engine::Get().MarkDestroy(object);
}

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    return Engine::Get().Clone(original, parent);
}

namespace detail {
Component* FindComponentOfType(const std::type_info&, bool (*matches)(Component*), bool includeInactive) {
    if (!Engine::Exists()) return nullptr;
    return Engine::Get().FindComponent(matches, includeInactive);
}

void RegisterWait(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, float seconds) {
    Engine::Get().RegisterWait(state, h, kind, seconds);
}
}  // namespace detail

}  // namespace tw
