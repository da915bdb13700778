#include "app/ResolutionManager.h"

#include "platform/Application.h"
#include "platform/Sprites.h"

namespace tw {

std::string ResolutionManager::VariantForWidth(int screenWidth) {
    if (screenWidth <= MAX_WIDTH_1X) return "1x";
    if (screenWidth <= MAX_WIDTH_2X) return "2x";
    return "4x";
}

void ResolutionManager::Awake() {
    SpriteToolkit::SetAssetPlatform(VariantForWidth(Screen::width()));
    SceneManager::LoadScene(GAME_SCENE);
}

}  // namespace tw
