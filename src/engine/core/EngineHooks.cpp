#include "engine/core/EngineHooks.h"

#include "engine/core/Engine.h"

namespace tw::hooks {

void InstallDefaultSystems(Engine&) {}
void DispatchUIInput(const InputFrame&) {}
void PrepareFrame(DrawList&) {}
void ClearColor(Color&) {}
void EndOfFrame(Engine&) {}

}  // namespace tw::hooks
