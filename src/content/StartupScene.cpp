// Placeholder until the application flow lands: scene 0 hands over to an empty scene 1.
#include "content/Content.h"

namespace tw::content {

namespace {
class StartupPlaceholder : public Component {
public:
    void Awake() override { SceneManager::LoadScene(1); }
};
}  // namespace

void RegisterScenes() {
    SceneManager::Register(0, "Startup", [](Scene& s) { s.CreateObject("Startup")->AddComponent<StartupPlaceholder>(); });
    SceneManager::Register(1, "Game", [](Scene& s) { BuildGameScene(s); });
}

void BuildGameScene(Scene& scene) { scene.CreateObject("Game"); }

}  // namespace tw::content
