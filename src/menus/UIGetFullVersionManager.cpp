#include "menus/UIGetFullVersionManager.h"

namespace tw {

void UIGetFullVersionManager::Awake() {
    _rect = &transform();
    gameObject()->SetActive(false);
}

void UIGetFullVersionManager::OpenPanel() {
    const Vector3 at = _rect->position();
    _panelInitPosition = at.xy();
    _rect->SetPosition({at.x, at.y + RISE, OPEN_DEPTH});
    gameObject()->SetActive(true);
}

void UIGetFullVersionManager::ClosePanel() {
    _rect->SetPosition({_panelInitPosition.x, _panelInitPosition.y, 0.0f});
    gameObject()->SetActive(false);
}

}  // namespace tw
