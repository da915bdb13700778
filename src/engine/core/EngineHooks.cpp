/*
 * Forwards each hook the core loop calls to the render, UI or physics function that does the work,
 * keeping those modules' headers out of EngineHooks.h.
 */
#include "engine/core/EngineHooks.h"

#include "engine/box2d/PhysicsWorld.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/TextCommits.h"
#include "engine/render/UiDispatch.h"

namespace tw::hooks {

void InstallDefaultSystems(Engine& engine) { InstallBox2DPhysics(engine); }
// Without tw:: the name would find this hook itself and recurse forever.
void DispatchUiInput(const InputFrame& input) { tw::DispatchUiInput(input); }
void PrepareFrame(DrawList& list) { PrepareDrawList(list); }
void FollowCanvases() { FollowAllCanvases(); }
void ClearColor(Color& clear) { ViewCameraClearColor(clear); }
void EndOfFrame(Engine&) { CommitPendingText(); }
void ComponentAttached(Component& c) { NoteUiComponent(c); }
void SceneChanged() { NoteUiChange(); }

}  // namespace tw::hooks
