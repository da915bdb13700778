#pragma once
// The in-game heads-up display: panels opened and closed by name, the score and countdown, the
// control hints that mirror with the character, and the item slot with its timer ring.
//
// Panels are UI rectangles under the HUD: open = shown at anchored (0, 0); closed = hidden and
// parked at one shared position (the last listed panel's, a width to the left).
// Item positions are world positions with z = 0; flight and ring advance once per physics step.
#include <map>
#include <string>
#include <vector>

#include "gameplay/GameTypes.h"
#include "engine/api/Event.h"

namespace tw {

class Button;
class UiImage;
class Renderer;
class UiRect;
class ScoreText;
class CountDownTimer;

class HUDManager : public Component {
public:
    static constexpr float ITEM_X2_DURATION = 35.0f;
    static constexpr float ITEM_MAGNET_DURATION = 50.0f;
    /// The ring drains by this / duration per physics step at time scale 1.
    static constexpr float RING_TICK = 0.1f;
    /// Fraction of the remaining distance an item flies per physics step at time scale 1.
    static constexpr float ITEM_FLIGHT_RATE = 0.1f;
    /// An item arrives once it is less than this far below the slot (world units).
    static constexpr float ITEM_ARRIVAL_DISTANCE = 20.0f;
    static constexpr const char* ITEM_TRANSIT_ROUTINE = "ItemTransitToFinalPosition";
    static constexpr const char* ITEM_DURATION_ROUTINE = "ItemDuration";

    static HUDManager* Instance();

    /// An item switched on (true) or off (false); raised synchronously inside the call that
    /// changes the slot, before the item's object moves to the dock.
    Event<HUDManager, std::string, bool> HUD_Event;
    Ref<SceneObject> hudDock;
    Ref<SceneObject> hudSlot;
    Ref<ScoreText> score;
    Ref<CountDownTimer> countDownTimer;
    std::vector<Ref<SceneObject>> panelList;
    std::vector<Ref<Button>> buttonsSwitchOnOffControls;
    /// At set-up the item objects by item name; afterwards the items in flight.
    std::vector<Ref<SceneObject>> itemsList;

    void BeforeFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // Panels and controls (HUDManager.cpp).
    /// Opens or closes a panel at once; "Panel_LevelData" refreshes its texts either way.
    void SwitchPanel(const std::string& currentPanel, bool panelSwitch);
    void ResetPanels();
    /// Stops the countdown (its seconds stay for the bonus), opens the score panel, starts the tally.
    void ShowScorePanel();
    /// Listener of GamePlayManager::GamePlayEvent.
    void UpdateHUD(GamePlayState gamePlayState);
    void SetCountDownTimer();
    /// 1 resets the hints' x scale to 1; any other value multiplies it (-1 mirrors once more).
    void HUDControlsDirection(float direction);
    void HUDControlsSwitchVisible();
    void HUDControlsResetVisibility();

    // Item slot (HUDManager_Items.cpp).
    /// Listener of GamePlayManager::TileIdEvent; `tubeDirection` is not used.
    void TileIdEffect(std::string tileNameId, Vec2 tileCoords, Vec2 tubeDirection);
    void InitItemPosition(const std::string& currentTileNameId, Vec2 currentTileCoords);
    Routine ItemTransitToFinalPosition();
    static float CheckItemDuration(const std::string& currentItem);
    void CheckCurrentItem(const std::string& newItem, float itemDuration);
    Routine ItemDuration(float duration);
    /// Removes the current item (raising its off event); nothing when the slot is empty.
    void DeleteItem();
    void ResetItemPositions();
    /// Drops the items still flying to the slot: they belong to a level that has ended.
    void ForgetItemsInFlight();

    const std::string& currentItem() const { return _currentItem; }
    UiImage* hudRing() const { return _hudRing; }
    Vec2 initPanelPosition() const { return _initPanelPosition; }
    UiRect* panel(const std::string& name) const;
    SceneObject* item(const std::string& name) const;

private:
    std::vector<Renderer*> ControlRenderers() const;
    void SwitchControlButtons();
    void MoveItem(SceneObject* itemObject, Vec2 position);
    static void Play(SoundAssets sound);

    std::map<std::string, UiRect*> _Panels;
    Vec2 _initPanelPosition;
    std::map<std::string, SceneObject*> _Items;
    UiRect* _currentPanel = nullptr;
    std::string _currentItem;
    float _currentItemPosition_X = 0.0f;
    float _currentItemPosition_Y = 0.0f;
    UiImage* _hudRing = nullptr;
};

}  // namespace tw
