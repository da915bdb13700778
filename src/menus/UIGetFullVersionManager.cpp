/*
 * Opening remembers the panel's x and y before raising it, and closing returns it there at depth
 * 0, whatever depth it had before.
 */
#include "menus/UIGetFullVersionManager.h"

namespace tw {

void UIGetFullVersionManager::OnCreate() {
    _rect = &Place();
    Owner()->Hide();
}

void UIGetFullVersionManager::OpenPanel() {
    const Vec3 at = _rect->Position();
    _panelInitPosition = at.XY();
    _rect->SetPosition({at.x, at.y + RISE, OPEN_DEPTH});
    Owner()->Show();
}

void UIGetFullVersionManager::ClosePanel() {
    _rect->SetPosition({_panelInitPosition.x, _panelInitPosition.y, 0.0f});
    Owner()->Hide();
}

}  // namespace tw
