#pragma once
// Named pools of hidden copies made before play. An object is free while it is not active in the
// scene; the caller shows and places what it takes, and gives it back by hiding it.
#include <map>
#include <string>
#include <vector>

#include "platform/Core.h"

namespace tw {

class TK2_ObjectPooler : public Component {
public:
    static TK2_ObjectPooler* Instance() { return SingletonInstance<TK2_ObjectPooler>(); }

    std::vector<GameObject*> pooledObjectsType;  ///< the templates (scene)
    std::vector<int> pooledAmount;               ///< copies per template, same index (scene)
    bool willGrow = true;                        ///< a pool that ran out may make new copies
    Vector3 refPosition;                         ///< parking position: the pooler's own position

    /// The last free object of the pool `type`; grows the pool when none is free and willGrow is
    /// set (the new clone comes as the template is); nullptr otherwise or for an unknown name.
    GameObject* GetFromPool(const std::string& type);
    /// Moves every pooled object to refPosition; shown objects stay shown.
    void ResetObjectPooler();

    /// The objects of one pool that still exist, in pool order (empty for an unknown name).
    std::vector<GameObject*> Pool(const std::string& type) const;

    /// Builds the pools; runs before the pooler's first frame.
    void Start() override;

private:
    GameObject* MakeCopy(const GameObject* original);

    std::map<std::string, std::vector<Ref<GameObject>>> _pooledObjects;
    std::vector<Ref<GameObject>> _currentList;
};

}  // namespace tw
