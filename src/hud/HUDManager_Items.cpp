// The item slot of the HUD: items fly from their tile to the slot, switch their power on through
// HUD_Event, and a ring drains as their time runs out.
#include "audio/SoundManager.h"
#include "gameplay/GameDataManager.h"
#include "hud/HUDManager.h"
#include "engine/api/Clock.h"
#include "engine/api/Ui.h"

namespace tw {

SceneObject* HUDManager::item(const std::string& name) const {
    const auto it = _Items.find(name);
    return it == _Items.end() ? nullptr : it->second;
}

void HUDManager::TileIdEffect(std::string tileNameId, Vec2 tileCoords, Vec2) {
    if (tileNameId.empty()) return;
    if (tileNameId == GameDataManager::ITEM_STAR) {
        // Stored before the event goes out, so its listeners already find the star's tile as the
        // spawn position. A star does not take the slot.
        GameDataManager::Instance()->temporalSpawnPosition = tileCoords;
        HUD_Event.Publish(tileNameId, true);
        Play(SoundAssets::MAGIC_00);
    } else if (tileNameId == GameDataManager::ITEM_X2 || tileNameId == GameDataManager::ITEM_MAGNET) {
        InitItemPosition(tileNameId, tileCoords);
    }
}

void HUDManager::InitItemPosition(const std::string& currentTileNameId, Vec2 currentTileCoords) {
    SceneObject* itemObject = item(currentTileNameId);
    if (!itemObject) return;
    MoveItem(itemObject, currentTileCoords);
    itemsList.emplace_back(itemObject);
    StartRoutine(ITEM_TRANSIT_ROUTINE, ItemTransitToFinalPosition());
}

Routine HUDManager::ItemTransitToFinalPosition() {
    if (SoundManager* sound = SoundManager::Instance()) sound->RandomizeSfx({SoundAssets::BUBBLE});
    while (!itemsList.empty()) {
        const Vec3 slot = hudSlot->Place().Position();
        const float t = ITEM_FLIGHT_RATE * GameClock().TimeScale();
        // Runs backwards because an arrived item is erased inside the loop; the indexes still to
        // visit stay valid.
        for (std::size_t i = itemsList.size(); i-- > 0;) {
            SceneObject* flying = itemsList[i].get();
            const Vec3 at = flying->Place().Position();
            _currentItemPosition_X = math::Lerp(at.x, slot.x, t);
            _currentItemPosition_Y = math::Lerp(at.y, slot.y, t);
            MoveItem(flying, {_currentItemPosition_X, _currentItemPosition_Y});
            // Each step covers a tenth of the gap at time scale 1, so the slot is approached but
            // not reached, hence a distance test. With a still slot 300 units above the item, the
            // gaps 270, 243 and so on fall below 20 at step 26. Only height counts: an item
            // already above the slot arrives on its first step.
            if (slot.y - _currentItemPosition_Y < ITEM_ARRIVAL_DISTANCE) {
                CheckCurrentItem(flying->Name(), CheckItemDuration(flying->Name()));
                itemsList.erase(itemsList.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        Play(SoundAssets::SNAP);
        co_await NextPhysicsStep();
    }
}

float HUDManager::CheckItemDuration(const std::string& currentItem) {
    if (currentItem == GameDataManager::ITEM_X2) return ITEM_X2_DURATION;
    if (currentItem == GameDataManager::ITEM_MAGNET) return ITEM_MAGNET_DURATION;
    return 0.0f;
}

void HUDManager::CheckCurrentItem(const std::string& newItem, float itemDuration) {
    if (!_currentItem.empty()) {
        StopRoutines(ITEM_DURATION_ROUTINE);
        // The dock move comes before the slot move below: when an item renews itself both act on
        // the same object, and the last one must win.
        MoveItem(item(_currentItem), hudDock->Place().Position().XY());
    }
    _currentItem = newItem;
    MoveItem(item(_currentItem), hudSlot->Place().Position().XY());
    _hudRing->fillAmount = 1.0f;
    HUD_Event.Publish(_currentItem, true);
    StartRoutine(ITEM_DURATION_ROUTINE, ItemDuration(itemDuration));
}

Routine HUDManager::ItemDuration(float duration) {
    // An X2 item loses 0.1 / 35 of the ring per step, so it lasts about 350 steps at time scale 1.
    // A duration of 0 makes the tick infinite; the second loop condition then keeps the item, with
    // its ring left full, until something else ends it.
    const float tick = RING_TICK / duration;
    while (_hudRing->fillAmount >= tick || duration == 0.0f) {
        if (duration != 0.0f) _hudRing->fillAmount -= tick * GameClock().TimeScale();
        co_await NextPhysicsStep();
    }
    // DeleteItem stops the routines under this one's name, so the call has to stay the last
    // statement.
    DeleteItem();
}

void HUDManager::DeleteItem() {
    if (_currentItem.empty()) return;
    StopRoutines(ITEM_DURATION_ROUTINE);
    _hudRing->fillAmount = 0.0f;
    HUD_Event.Publish(_currentItem, false);
    MoveItem(item(_currentItem), hudDock->Place().Position().XY());
    // Cleared last, because the event and the lookup above still need the name.
    _currentItem.clear();
}

void HUDManager::ResetItemPositions() {
    for (auto& [name, itemObject] : _Items) MoveItem(itemObject, _initPanelPosition);
}

void HUDManager::ForgetItemsInFlight() {
    // The flight stops before the list it walks is emptied.
    StopRoutines(ITEM_TRANSIT_ROUTINE);
    // An item renewing itself flies while it is also the one in the slot: that one goes back there.
    for (const Ref<SceneObject>& flying : itemsList) {
        const bool inSlot = flying && flying->Name() == _currentItem;
        MoveItem(flying.get(), (inSlot ? hudSlot : hudDock)->Place().Position().XY());
    }
    itemsList.clear();
}

// Null is accepted, so callers can pass the result of item() without checking whether the name is
// known.
void HUDManager::MoveItem(SceneObject* itemObject, Vec2 position) {
    if (itemObject) itemObject->Place().SetPosition({position.x, position.y, 0.0f});
}

}  // namespace tw
