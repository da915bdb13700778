#pragma once
// Named pools of hidden copies made before play. An object is free while it is not shown in the
// scene; the caller shows and places what it takes, and gives it back by hiding it.
#include <map>
#include <string>
#include <vector>

#include "engine/api/Core.h"

namespace tw {

class ObjectPool : public Component {
public:
    static ObjectPool* Instance() { return SingletonInstance<ObjectPool>(); }

    std::vector<SceneObject*> pooledObjectsType;  ///< the templates (scene)
    std::vector<int> pooledAmount;               ///< copies per template, same index (scene)
    bool willGrow = true;                        ///< a pool that ran out may make new copies
    Vec3 refPosition;                         ///< parking position: the pooler's own position

    /// The last free object of the pool `type`; grows the pool when none is free and willGrow is
    /// set (the new clone comes as the template is); nullptr otherwise or for an unknown name.
    SceneObject* GetFromPool(const std::string& type);
    /// Moves every pooled object to refPosition; shown objects stay shown.
    void ResetObjectPooler();

    /// The objects of one pool that still exist, in pool order (empty for an unknown name).
    std::vector<SceneObject*> Pool(const std::string& type) const;

    /// Builds the pools; runs before the pooler's first frame.
    void BeforeFirstFrame() override;

private:
    SceneObject* MakeCopy(const SceneObject* original);

    std::map<std::string, std::vector<Ref<SceneObject>>> _pooledObjects;
    std::vector<Ref<SceneObject>> _currentList;
};

}  // namespace tw
