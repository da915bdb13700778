/*
 * Clones each template as often as its amount says, hides the clones at the pooler's position and
 * files them under the template's name. GetFromPool then searches the list of that name for a
 * hidden object and clones a further one only if none is found and growth is allowed. Nothing
 * marks an object as taken: until the caller shows it, a second request can return the same one.
 */
#include "util/ObjectPool.h"

#include "engine/api/Log.h"

namespace tw {

void ObjectPool::BeforeFirstFrame() {
    refPosition = Place().Position();
    _pooledObjects.clear();
    if (pooledAmount.size() < pooledObjectsType.size())
        LogError("object pooler \"%s\": %zu templates but %zu amounts; set one amount per template",
                 Name().c_str(), pooledObjectsType.size(), pooledAmount.size());
    for (std::size_t i = 0; i < pooledObjectsType.size(); ++i) {
        const SceneObject* original = pooledObjectsType[i];
        _currentList.clear();
        // A template without an amount still gets a pool, only an empty one: with three templates
        // and amounts {4, 2} the third starts with 0 copies and can grow on demand.
        const int amount = i < pooledAmount.size() ? pooledAmount[i] : 0;
        for (int n = 0; n < amount; ++n) {
            SceneObject* copy = MakeCopy(original);
            copy->Place().SetPosition(refPosition);
            copy->Hide();
            _currentList.push_back(copy);
        }
        _pooledObjects[original->Name()] = _currentList;
    }
    _currentList.clear();
}

SceneObject* ObjectPool::MakeCopy(const SceneObject* original) {
    SceneObject* copy = Clone(original, original->Parent());
    copy->SetName(original->Name());
    return copy;
}

SceneObject* ObjectPool::GetFromPool(const std::string& type) {
    auto found = _pooledObjects.find(type);
    if (found == _pooledObjects.end()) {
        LogError("object pooler: no pool named \"%s\"; add a template of that name", type.c_str());
        return nullptr;
    }
    auto& pool = found->second;
    SceneObject* candidate = nullptr;
    // There is no early exit, so the last match wins. Objects that no longer exist leave an empty
    // Ref and are skipped.
    for (const auto& pooled : pool)
        if (pooled && !pooled->IsShownInTree()) candidate = pooled.get();
    if (candidate || !willGrow) return candidate;
    for (const SceneObject* original : pooledObjectsType) {
        if (original->Name() != type) continue;
        candidate = MakeCopy(original);
        // Joining the list lets the new object be found again once it is hidden.
        pool.push_back(candidate);
    }
    return candidate;
}

void ObjectPool::ResetObjectPooler() {
    for (auto& [poolName, pool] : _pooledObjects)
        for (const auto& pooled : pool)
            if (pooled) pooled->Place().SetPosition(refPosition);
}

std::vector<SceneObject*> ObjectPool::Pool(const std::string& type) const {
    std::vector<SceneObject*> out;
    auto found = _pooledObjects.find(type);
    if (found == _pooledObjects.end()) return out;
    for (const auto& pooled : found->second)
        if (pooled) out.push_back(pooled.get());
    return out;
}

}  // namespace tw
