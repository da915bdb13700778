// Scene objects, placements and components: the parts of platform/Core.h that are not the loop.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/api/Core.h"
#include "engine/api/Log.h"

namespace tw {

namespace {
// std::cos and std::sin take radians while placements store degrees; 180 degrees becomes PI.
constexpr float DEG_TO_RAD = math::PI / 180.0f;

// Turns x and y about the z axis and passes z through untouched. A positive angle carries +x
// towards +y: {1, 0, 5} by 90 degrees gives {0, 1, 5}, up to float rounding.
Vec3 Rotated(Vec3 v, float degrees) {
    const float r = degrees * DEG_TO_RAD;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// ---------------------------------------------------------------- Placement

Placement* Placement::Parent() const {
    SceneObject* p = owner_->Parent();
    return p ? &p->Place() : nullptr;
}

// Scale first, then rotation, then translation, and the result goes up the parent chain until a
// placement has no parent. With scale 2, rotation 90 and position {10, 0, 0}, local {1, 0, 0}
// becomes {2, 0, 0}, then {0, 2, 0}, then {10, 2, 0}.
Vec3 Placement::LocalToWorld(Vec3 local) const {
    const Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    const Vec3 inParent = Rotated(scaled, localRotation_) + localPosition_;
    const Placement* p = Parent();
    return p ? p->LocalToWorld(inParent) : inParent;
}

// Undoes LocalToWorld in the opposite order: the outermost ancestor first, then this placement's
// translation, rotation and scale. Changing the order in one of the two methods means changing it
// in the other.
Vec3 Placement::WorldToLocal(Vec3 world) const {
    const Placement* p = Parent();
    const Vec3 inParent = p ? p->WorldToLocal(world) : world;
    const Vec3 unrotated = Rotated(inParent - localPosition_, -localRotation_);
    // An axis with zero scale has no inverse, so it yields 0 instead of infinity or NaN; the
    // original coordinate on that axis cannot be recovered.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

// localPosition_ is already expressed in the parent's space, so this placement's own scale and
// rotation play no part; only those of its ancestors do.
Vec3 Placement::Position() const {
    const Placement* p = Parent();
    return p ? p->LocalToWorld(localPosition_) : localPosition_;
}

void Placement::SetPosition(Vec3 world) {
    const Placement* p = Parent();
    localPosition_ = p ? p->WorldToLocal(world) : world;
}

// Angles are summed up the chain and not wrapped: a root at 270 with a child at 180 reports 450.
float Placement::Rotation() const {
    const Placement* p = Parent();
    return p ? p->Rotation() + localRotation_ : localRotation_;
}

// Stores the difference to the parent's world angle: asking for 90 under a parent at 30 keeps 60
// locally.
void Placement::SetRotation(float degrees) {
    const Placement* p = Parent();
    localRotation_ = p ? degrees - p->Rotation() : degrees;
}

// Multiplies the scales axis by axis up the chain and takes no account of rotations between the
// levels.
Vec3 Placement::WorldScale() const {
    const Placement* p = Parent();
    if (!p) return localScale_;
    const Vec3 ps = p->WorldScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

void Placement::SetParent(Placement* newParent, bool keepWorldPosition) {
    owner_->SetParent(newParent ? newParent->Owner() : nullptr, keepWorldPosition);
}

int Placement::ChildCount() const { return owner_->ChildCount(); }

Placement* Placement::Child(int index) const {
    SceneObject* c = owner_->Child(index);
    return c ? &c->Place() : nullptr;
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Placement& Component::Place() const { return owner_->Place(); }
const std::string& Component::Name() const { return owner_->Name(); }

// A component that is not attached yet has no owner and counts as not shown.
bool Component::IsEnabledAndShown() const {
    return enabled_ && owner_ && owner_->IsShownInTree();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Taken before the flag flips, because the engine compares the old combined state with the new
    // one to decide whether a hook is due. Under a hidden object both are false and no hook runs.
    const bool was = IsEnabledAndShown();
    enabled_ = value;
    if (owner_ && Engine::Exists()) Engine::Get().OnComponentEnabledChanged(this, was);
}

void Component::StartRoutine(Routine routine) {
    Engine::Get().StartRoutine(this, std::string(), std::move(routine));
}

void Component::StartRoutine(const std::string& routineName, Routine routine) {
    Engine::Get().StartRoutine(this, routineName, std::move(routine));
}

// Hands over a pointer to the name, since a null pointer is how the engine is told to stop this
// component's routines whatever their names.
void Component::StopRoutines(const std::string& routineName) {
    Engine::Get().StopRoutines(this, &routineName);
}

void Component::StopAllRoutines() { Engine::Get().StopRoutines(this, nullptr); }

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(std::string objectName, Scene* owner)
    : name_(std::move(objectName)), scene_(owner), placement_(this) {}

SceneObject::~SceneObject() = default;

// shownInTree_ is a cache of "this object and all its ancestors are shown". It reads the parent's
// cached value, so the parent must be up to date first; that is why the refresh goes from the top
// down. Code that changes shown_ or parent_ has to call this afterwards.
void SceneObject::RefreshShownInTree() {
    shownInTree_ = shown_ && (!parent_ || parent_->shownInTree_);
    for (SceneObject* child : children_) child->RefreshShownInTree();
}

void SceneObject::SetShown(bool value) {
    if (shown_ == value) return;
    const bool was = shownInTree_;
    shown_ = value;
    RefreshShownInTree();
    // Nothing is reported while the scene is being built, because Engine::BuildScene runs the
    // create and enable hooks over the finished tree.
    if (Engine::Exists() && !scene_->IsBuilding()) Engine::Get().OnObjectShownChanged(this, was);
}

SceneObject* SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Depth first, with this object itself left out. A match deep below the first child wins over a
// direct second child of the same name.
SceneObject* SceneObject::FindChild(const std::string& childName) const {
    for (SceneObject* child : children_) {
        if (child->name_ == childName) return child;
        if (SceneObject* found = child->FindChild(childName)) return found;
    }
    return nullptr;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_ || newParent == this) return;
    // World values must be read before the relinking, since both are computed through the current
    // parent chain.
    const Vec3 world = placement_.Position();
    const float worldRotation = placement_.Rotation();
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
    // Only position and rotation are carried over; the local scale stays, so the world scale may
    // change with the new parent. Without the flag the local values stay as they are and the
    // object can move in the world.
    if (keepWorldPosition) {
        placement_.SetPosition(world);
        placement_.SetRotation(worldRotation);
    }
    // Still the old state although the parent has changed: the cached flag is not recomputed until
    // the next line.
    const bool was = shownInTree_;
    RefreshShownInTree();
    if (Engine::Exists() && !scene_->IsBuilding()) Engine::Get().OnObjectShownChanged(this, was);
}

// components_ and cloners_ run in parallel, and Engine::CloneTree reads both with one index, so
// they must grow together. The owner is set before the engine is told, because OnCreate may run
// inside that call and ask for its object.
void SceneObject::AttachComponent(std::unique_ptr<Component> c, Cloner cloner) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    cloners_.push_back(cloner);
    Engine::Get().OnComponentAttached(raw);
}

SceneObject* FindObject(const std::string& objectName) {
    return Engine::Get().FindShownObject(objectName);
}

// ---------------------------------------------------------------- Scene

Scene::Scene(std::string sceneName, int index) : name_(std::move(sceneName)), number_(index) {}
Scene::~Scene() = default;

// The scene owns the object through objects_; the parent, child and root links are plain pointers
// that end with its removal. No hook runs here, as the new object has no components yet.
SceneObject* Scene::CreateObject(const std::string& objectName, SceneObject* parent) {
    auto go = std::make_unique<SceneObject>(objectName, this);
    SceneObject* raw = go.get();
    objects_.push_back(std::move(go));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    } else {
        roots_.push_back(raw);
    }
    raw->RefreshShownInTree();
    return raw;
}

// Visits a parent before its children. Each list is copied before it is walked, so the visitor may
// add or move objects without upsetting the loop; it must not free objects still waiting in a
// copy.
void Scene::Walk(const std::function<void(SceneObject&)>& visit) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& g) {
        visit(g);
        for (SceneObject* child : std::vector<SceneObject*>(g.Children())) walk(*child);
    };
    for (SceneObject* root : std::vector<SceneObject*>(roots_)) walk(*root);
}

// ---------------------------------------------------------------- free functions

void RegisterScene(int number, const std::string& name, SceneBuilder builder) {
    Engine::Get().RegisterScene(number, name, std::move(builder));
}
void RegisterSceneResolver(std::function<SceneBuilder(const std::string&)> resolver) {
    Engine::Get().RegisterSceneResolver(std::move(resolver));
}
void ReplaceScene(int number) { Engine::Get().ReplaceScene(number); }
void AddScene(const std::string& name) { Engine::Get().AddScene(name); }
std::vector<Scene*> OpenScenes() { return Engine::Get().OpenScenes(); }

// Accepts null, and does nothing once the engine is gone. During a frame the object lives on until
// the end of that frame.
void Remove(SceneObject* object) {
    if (object && Engine::Exists()) Engine::Get().MarkRemoval(object);
}

// The qualification is needed: inside the class, plain Remove would find this member and not the
// free function.
void SceneObject::Remove() { tw::Remove(this); }

SceneObject* Clone(const SceneObject* original, SceneObject* parent) {
    return Engine::Get().Clone(original, parent);
}

namespace detail {
Component* FindComponentOfType(bool (*matches)(Component*), bool includeHidden) {
    // With no engine the answer is simply "not found", so a lookup during shutdown needs no check
    // by the caller.
    if (!Engine::Exists()) return nullptr;
    return Engine::Get().FindComponent(matches, includeHidden);
}

void RegisterWait(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, float seconds) {
    Engine::Get().RegisterWait(state, h, kind, seconds);
}
}  // namespace detail

}  // namespace tw
