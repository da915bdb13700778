/*
 * Sets the visibility of the listed objects on enabling.
 */
#include "hud/KeyHints.h"

#include "engine/api/App.h"
#include "engine/api/Input.h"

namespace tw {

// Touch first seen later changes nothing until the next enabling; entries must be non-null.
void KeyHints::OnEnabled() {
    const bool touch = App::IsPhone() || FrameInput().TouchSeen();
    for (SceneObject* line : lines) {
        if (touch) line->Hide();
        else line->Show();
    }
}

}  // namespace tw
