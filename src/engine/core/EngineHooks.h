#pragma once
// Where the core loop calls into the other engine modules (render, UI input, physics) without
// depending on their internals. Implemented in EngineHooks.cpp.
#include "platform/Devices.h"

namespace tw {
class Component;
class Engine;
namespace hooks {

/// Installs the systems every engine has (Box2D physics) at construction.
void InstallDefaultSystems(Engine& engine);
/// UI clicks of this frame's input (buttons under a shown UiInput).
void DispatchUiInput(const InputFrame& input);
/// Before renderers submit: canvases follow the camera, the view rectangle is set.
void PrepareFrame(DrawList& list);
/// Canvases follow the main camera (re-laid out when the screen's shape changed).
void FollowCanvases();
/// The main camera's background colour, if there is a main camera.
void ClearColor(Color& clear);
/// End-of-frame work of the modules (pending text commits).
void EndOfFrame(Engine& engine);
/// A component was attached (the UI keeps lists of its own kinds).
void ComponentAttached(Component& c);
/// Objects were shown, hidden, re-parented or removed, or a component enabled or disabled.
void SceneChanged();

}  // namespace hooks
}  // namespace tw
