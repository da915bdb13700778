// The item slot of the HUD: items fly from their tile to the slot, switch their power on through
// HUD_Event, and a ring drains as their time runs out.
#include "audio/SoundManager.h"
#include "gameplay/GameDataManager.h"
#include "hud/HUDManager.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace tw {

GameObject* HUDManager::item(const std::string& name) const {
    const auto it = _Items.find(name);
    return it == _Items.end() ? nullptr : it->second;
}

void HUDManager::TileIdEffect(std::string tileNameId, Vector2 tileCoords, Vector2) {
    if (tileNameId.empty()) return;
    if (tileNameId == GameDataManager::ITEM_STAR) {
        GameDataManager::Instance()->temporalSpawnPosition = tileCoords;
        HUD_Event.Invoke(tileNameId, true);
        Play(SoundAssets::MAGIC_00);
    } else if (tileNameId == GameDataManager::ITEM_X2 || tileNameId == GameDataManager::ITEM_MAGNET) {
        InitItemPosition(tileNameId, tileCoords);
    }
}

void HUDManager::InitItemPosition(const std::string& currentTileNameId, Vector2 currentTileCoords) {
    GameObject* itemObject = item(currentTileNameId);
    if (!itemObject) return;
    MoveItem(itemObject, currentTileCoords);
    itemsList.emplace_back(itemObject);
    StartCoroutine(ITEM_TRANSIT_ROUTINE, ItemTransitToFinalPosition());
}

Routine HUDManager::ItemTransitToFinalPosition() {
    if (SoundManager* sound = SoundManager::Instance()) sound->RandomizeSfx({SoundAssets::BUBBLE});
    while (!itemsList.empty()) {
        const Vector3 slot = hudSlot->transform().position();
        const float t = ITEM_FLIGHT_RATE * Time::timeScale();
        for (std::size_t i = itemsList.size(); i-- > 0;) {
            GameObject* flying = itemsList[i].get();
            const Vector3 at = flying->transform().position();
            _currentItemPosition_X = Mathf::Lerp(at.x, slot.x, t);
            _currentItemPosition_Y = Mathf::Lerp(at.y, slot.y, t);
            MoveItem(flying, {_currentItemPosition_X, _currentItemPosition_Y});
            if (slot.y - _currentItemPosition_Y < ITEM_ARRIVAL_DISTANCE) {
                CheckCurrentItem(flying->name(), CheckItemDuration(flying->name()));
                itemsList.erase(itemsList.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        Play(SoundAssets::SNAP);
        co_await NextFixedStep();
    }
}

float HUDManager::CheckItemDuration(const std::string& currentItem) {
    if (currentItem == GameDataManager::ITEM_X2) return ITEM_X2_DURATION;
    if (currentItem == GameDataManager::ITEM_MAGNET) return ITEM_MAGNET_DURATION;
    return 0.0f;
}

void HUDManager::CheckCurrentItem(const std::string& newItem, float itemDuration) {
    if (!_currentItem.empty()) {
        StopCoroutine(ITEM_DURATION_ROUTINE);
        MoveItem(item(_currentItem), hudDock->transform().position().xy());
    }
    _currentItem = newItem;
    MoveItem(item(_currentItem), hudSlot->transform().position().xy());
    _hudRing->fillAmount = 1.0f;
    if (HUD_Event.HasListeners()) HUD_Event.Invoke(_currentItem, true);
    StartCoroutine(ITEM_DURATION_ROUTINE, ItemDuration(itemDuration));
}

Routine HUDManager::ItemDuration(float duration) {
    const float tick = RING_TICK / duration;
    while (_hudRing->fillAmount >= tick || duration == 0.0f) {
        if (duration != 0.0f) _hudRing->fillAmount -= tick * Time::timeScale();
        co_await NextFixedStep();
    }
    DeleteItem();
}

void HUDManager::DeleteItem() {
    if (_currentItem.empty()) return;
    StopCoroutine(ITEM_DURATION_ROUTINE);
    _hudRing->fillAmount = 0.0f;
    if (HUD_Event.HasListeners()) HUD_Event.Invoke(_currentItem, false);
    MoveItem(item(_currentItem), hudDock->transform().position().xy());
    _currentItem.clear();
}

void HUDManager::ResetItemPositions() {
    for (auto& [name, itemObject] : _Items) MoveItem(itemObject, _initPanelPosition);
}

void HUDManager::MoveItem(GameObject* itemObject, Vector2 position) {
    if (itemObject) itemObject->transform().SetPosition({position.x, position.y, 0.0f});
}

}  // namespace tw
