#include "app/ResolutionManager.h"

#include <cmath>

#include "engine/api/App.h"
#include "engine/api/Camera.h"
#include "engine/api/Sprites.h"

namespace tw {

std::string ResolutionManager::VariantFor(int screenWidth, int screenHeight) {
    const float pixelsPerUnit = static_cast<float>(FitScreen(screenWidth, screenHeight).height) / Camera::VIEW_HEIGHT;
    // Between two sets the nearer as a ratio: the boundaries are their geometric means.
    if (pixelsPerUnit <= std::sqrt(2.0f)) return "1x";
    if (pixelsPerUnit <= std::sqrt(8.0f)) return "2x";
    return "4x";
}

void ResolutionManager::OnCreate() {
    SpriteToolkit::SetArtSet(VariantFor(App::ScreenWidth(), App::ScreenHeight()));
    ReplaceScene(GAME_SCENE);
}

// The screen is in the drawable's pixels, so a high-density display gets the finer art.
void ArtSetFollower::EveryFrame() {
    const int width = App::ScreenWidth();
    const int height = App::ScreenHeight();
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    const std::string variant = ResolutionManager::VariantFor(width, height);
    if (variant != SpriteToolkit::ArtSet()) SpriteToolkit::SetArtSet(variant);
}

}  // namespace tw
