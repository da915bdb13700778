#include "app/ResolutionManager.h"

#include "engine/api/App.h"
#include "engine/api/Sprites.h"

namespace tw {

std::string ResolutionManager::VariantForWidth(int screenWidth) {
    if (screenWidth <= MAX_WIDTH_1X) return "1x";
    if (screenWidth <= MAX_WIDTH_2X) return "2x";
    return "4x";
}

void ResolutionManager::OnCreate() {
    SpriteToolkit::SetArtSet(VariantForWidth(App::ScreenWidth()));
    ReplaceScene(GAME_SCENE);
}

// The screen is in the drawable's pixels, so a high-density display gets the finer art.
void ArtSetFollower::EveryFrame() {
    const int width = App::ScreenWidth();
    if (width == _width) return;
    _width = width;
    const std::string variant = ResolutionManager::VariantForWidth(width);
    if (variant != SpriteToolkit::ArtSet()) SpriteToolkit::SetArtSet(variant);
}

}  // namespace tw
