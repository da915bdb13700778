/*
 * Builds one list of inactive clones per template name at start and hands them out by name. A
 * request scans its list for an inactive object and, if there is none and willGrow is set, clones
 * the template again. Activity is the only record of use, so a caller has to activate what it got
 * before asking again, or it may receive the same object twice.
 */
#include "util/TK2_ObjectPooler.h"

#include "platform/Log.h"

namespace tw {

void TK2_ObjectPooler::Start() {
    refPosition = transform().position();
    _pooledObjects.clear();
    if (pooledAmount.size() < pooledObjectsType.size())
        LogError("object pooler \"%s\": %zu templates but %zu amounts; set one amount per template",
                 name().c_str(), pooledObjectsType.size(), pooledAmount.size());
    for (std::size_t i = 0; i < pooledObjectsType.size(); ++i) {
        const GameObject* original = pooledObjectsType[i];
        _currentList.clear();
        // The shortage logged above does not stop the build: indexes past the end of pooledAmount
        // count as 0, so amounts {5} for two templates give pools of 5 and 0.
        const int amount = i < pooledAmount.size() ? pooledAmount[i] : 0;
        for (int n = 0; n < amount; ++n) {
            GameObject* copy = MakeCopy(original);
            copy->transform().SetPosition(refPosition);
            copy->SetActive(false);
            _currentList.push_back(copy);
        }
        // Lists are keyed by name, so a later template of the same name replaces the earlier list.
        _pooledObjects[original->name()] = _currentList;
    }
    // The map holds its own copy of the list, so clearing this working list empties no pool.
    _currentList.clear();
}

GameObject* TK2_ObjectPooler::MakeCopy(const GameObject* original) {
    GameObject* copy = Instantiate(original, original->parent());
    copy->SetName(original->name());
    return copy;
}

GameObject* TK2_ObjectPooler::GetFromPool(const std::string& type) {
    auto found = _pooledObjects.find(type);
    if (found == _pooledObjects.end()) {
        LogError("object pooler: no pool named \"%s\"; add a template of that name", type.c_str());
        return nullptr;
    }
    auto& pool = found->second;
    GameObject* candidate = nullptr;
    // The scan runs to the end and keeps the last inactive object; a Ref whose object is gone
    // tests false and is passed over.
    for (const auto& pooled : pool)
        if (pooled && !pooled->activeInHierarchy()) candidate = pooled.get();
    if (candidate || !willGrow) return candidate;
    for (const GameObject* original : pooledObjectsType) {
        if (original->name() != type) continue;
        candidate = MakeCopy(original);
        // The pool keeps its larger size from here on, and the new object is reused like the
        // others.
        pool.push_back(candidate);
    }
    return candidate;
}

void TK2_ObjectPooler::ResetObjectPooler() {
    for (auto& [poolName, pool] : _pooledObjects)
        for (const auto& pooled : pool)
            if (pooled) pooled->transform().SetPosition(refPosition);
}

std::vector<GameObject*> TK2_ObjectPooler::Pool(const std::string& type) const {
    std::vector<GameObject*> out;
    auto found = _pooledObjects.find(type);
    if (found == _pooledObjects.end()) return out;
    for (const auto& pooled : found->second)
        if (pooled) out.push_back(pooled.get());
    return out;
}

}  // namespace tw
