#include "app/ResolutionManager.h"

#include <cmath>

#include "engine/api/App.h"
#include "engine/api/Camera.h"
#include "engine/api/Sprites.h"

namespace tw {

std::string ResolutionManager::VariantFor(int, int screenHeight) {
    const float pixelsPerUnit = static_cast<float>(screenHeight) / Camera::VIEW_HEIGHT;
    // Between two sets the nearer as a ratio: the boundaries are their geometric means.
    if (pixelsPerUnit <= std::sqrt(2.0f)) return "1x";
    if (pixelsPerUnit <= std::sqrt(8.0f)) return "2x";
    return "4x";
}

void ResolutionManager::OnCreate() {
    SpriteToolkit::SetArtSet(VariantFor(App::ScreenWidth(), App::ScreenHeight()));
    ReplaceScene(GAME_SCENE);
}

}  // namespace tw
