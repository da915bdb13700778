// Scoring, the items' effects on play, the magnet and the coin effects.
//
// The routines here share the lists of coin effects and magnet coins; each walks its list from the
// end, so releasing entry i leaves the entries still to be visited in place. Every running
// instance of ItemCoinEffectUpdate moves every effect, so n instances make effects rise n times as
// fast; they all end together when the list is empty.
#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "engine/api/Math.h"
#include "engine/api/Clock.h"
#include "engine/api/TileMap.h"
#include "util/ObjectPool.h"

namespace tw {

namespace {
constexpr int X2_FACTOR = 2;
/// Effects and magnet coins measure in half tiles: the rise per pass is capped at one, an effect
/// ends within one of its goal, and a magnet coin is caught within two of the character.
constexpr float HALF_TILE = 0.5f;
constexpr float CATCH_HALF_TILES = 2.0f;
}  // namespace

void GamePlayManager::CoinScore(int score) {
    UpdateScore(score);
    if (score == COIN_EXTRA_SCORE) SoundManager::Instance()->PlaySingle(SoundAssets::COIN_01);
    else if (score == COIN_SCORE) SoundManager::Instance()->PlaySingle(SoundAssets::COIN_00);
}

void GamePlayManager::UpdateScore(int addScore) {
    const int factor = _currentItem == GameDataManager::ITEM_X2 ? X2_FACTOR : 1;
    GameDataManager::Instance()->currentScore += addScore * factor;
    UpdateState(GamePlayState::UPDATE_SCORE);
    UpdateState(_lastState);
}

void GamePlayManager::HUD_Event(std::string newItem, bool switchItem) {
    // An item still flying to the slot when play stopped must not start its power under the fade.
    if (switchItem && _playStopped) return;
    if (!switchItem) {
        if (_currentItem == GameDataManager::ITEM_MAGNET) DeleteItemMagneticList_All();
        _currentItem.clear();
        return;
    }
    // The star never enters the slot: it moves the respawn point and leaves a running power on.
    if (newItem == GameDataManager::ITEM_STAR) {
        GameDataManager* data = GameDataManager::Instance();
        data->levelCurrentSpawnPosition = data->temporalSpawnPosition;
        return;
    }
    _currentItem = newItem;
    if (newItem == GameDataManager::ITEM_MAGNET) StartRoutine("ItemMagnetInit", ItemMagnetInit());
}

float GamePlayManager::StepUnits() const { return COIN_STEP_UNITS * GameClock().TimeScale(); }

SceneObject* GamePlayManager::TakeCoinSprite(const std::string& coinType, Vec3 position) {
    SceneObject* sprite = ObjectPool::Instance()->GetFromPool(coinType);
    if (!sprite) return nullptr;
    sprite->Show();
    sprite->Place().SetPosition(position);
    return sprite;
}

void GamePlayManager::ParkPooled(SceneObject* pooled) {
    if (ObjectPool* pooler = ObjectPool::Instance())
        pooled->Place().SetPosition(pooler->Place().Position());
    pooled->Hide();
}

// ---------------------------------------------------------------- coin effects

void GamePlayManager::InitItemCoinEffect(const std::string& coinType) {
    ReadPlayerCell();
    SceneObject* sprite = TakeCoinSprite(coinType, _tileMap->GetTilePosition(tileX, tileY));
    if (sprite) {
        _itemCoinEffectList.push_back(sprite);
        _itemCoinEffectGoalList.push_back(sprite->Place().Position().y +
                                          COIN_EFFECT_RISE_TILES * _tileMap->TileSize().y);
    }
    _tileMap->ClearTile(tileX, tileY, _layer);
    if (sprite) StartRoutine("ItemCoinEffectUpdate", ItemCoinEffectUpdate());
    _tileMap->Build();
}

Routine GamePlayManager::ItemCoinEffectUpdate() {
    const float offset = _tileMap->TileSize().y * HALF_TILE;
    while (!_itemCoinEffectList.empty()) {
        for (int i = static_cast<int>(_itemCoinEffectList.size()) - 1; i >= 0; --i) {
            Placement& effect = _itemCoinEffectList[static_cast<std::size_t>(i)]->Place();
            const Vec3 at = effect.Position();
            const float y = math::Approach(at.y, at.y + offset, StepUnits());
            effect.SetPosition({at.x, y, 0.0f});
            if (_itemCoinEffectGoalList[static_cast<std::size_t>(i)] - y < offset)
                DeleteItemCoinEffectList_Object(i);
        }
        co_await NextPhysicsStep();
    }
}

void GamePlayManager::DeleteItemCoinEffectList_Object(int currentIndex) {
    const auto index = static_cast<std::size_t>(currentIndex);
    ParkPooled(_itemCoinEffectList[index]);
    _itemCoinEffectList.erase(_itemCoinEffectList.begin() + currentIndex);
    _itemCoinEffectGoalList.erase(_itemCoinEffectGoalList.begin() + currentIndex);
}

void GamePlayManager::DeleteItemCoinEffectList_All() {
    for (int i = static_cast<int>(_itemCoinEffectList.size()) - 1; i >= 0; --i)
        DeleteItemCoinEffectList_Object(i);
}

// ---------------------------------------------------------------- magnet

int GamePlayManager::ClampColumn(int x) const {
    return std::clamp(x, 0, _tileMap->layer(_layer).width - 1);
}

int GamePlayManager::ClampRow(int y) const {
    return std::clamp(y, 0, _tileMap->layer(_layer).height - 1);
}

Routine GamePlayManager::ItemMagnetInit() {
    _isItemMagnetCheckRunning = false;
    if (!ReadPlayerCell()) co_return;
    int lastX = tileX;
    int lastY = tileY;
    const int firstColumn = ClampColumn(tileX - MAGNET_OFFSET);
    const int firstRow = ClampRow(tileY - MAGNET_OFFSET);
    ItemMagnetCheck(firstRow, firstColumn, firstColumn + MAGNET_WINDOW - 1, firstRow + MAGNET_WINDOW - 1);
    while (_currentItem == GameDataManager::ITEM_MAGNET && ReadPlayerCell()) {
        if (tileX != lastX || tileY != lastY) ScanMagnetStrip(lastX, lastY);
        lastX = tileX;
        lastY = tileY;
        co_await NextPhysicsStep();
    }
}

// Scans the strip of cells that has just come within reach; a diagonal move scans the column only.
// The far end of a strip is not clamped: cells outside the map read empty.
void GamePlayManager::ScanMagnetStrip(int lastX, int lastY) {
    constexpr int span = MAGNET_WINDOW - 1;
    if (tileX != lastX) {
        const int column = ClampColumn(tileX > lastX ? tileX + MAGNET_OFFSET : tileX - MAGNET_OFFSET);
        const int firstRow = ClampRow(tileY - MAGNET_OFFSET);
        ItemMagnetCheck(firstRow, column, column, firstRow + span);
    } else {
        const int row = ClampRow(tileY > lastY ? tileY + MAGNET_OFFSET : tileY - MAGNET_OFFSET);
        const int firstColumn = ClampColumn(tileX - MAGNET_OFFSET);
        ItemMagnetCheck(row, firstColumn, firstColumn + span, row);
    }
}

void GamePlayManager::ItemMagnetCheck(int currentInitColumnCheckPosition, int currentInitRowCheckPosition,
                                      int currentRangeX, int currentRangeY) {
    // The first argument is the first row and the second the first column (names kept as given).
    const int firstRow = currentInitColumnCheckPosition;
    const int firstColumn = currentInitRowCheckPosition;
    for (int row = firstRow; row <= currentRangeY; ++row) {
        for (int column = firstColumn; column <= currentRangeX; ++column) {
            const int id = _tileMap->GetTile(column, row, _layer);
            if (id < 0) continue;
            const std::string& name = _tileMap->GetTileInfoString(id);
            if (name != GameDataManager::COIN_NORMAL && name != GameDataManager::COIN_EXTRA) continue;
            if (SceneObject* coin = TakeCoinSprite(name, _tileMap->GetTilePosition(column, row)))
                _itemMagneticList.push_back(coin);
            _tileMap->ClearTile(column, row, _layer);
        }
    }
    if (!_isItemMagnetCheckRunning && !_itemMagneticList.empty())
        StartRoutine("ItemMagnetUpdate", ItemMagnetUpdate());
    _tileMap->Build();
}

Routine GamePlayManager::ItemMagnetUpdate() {
    _isItemMagnetCheckRunning = true;
    const float offset = _tileMap->TileSize().x * HALF_TILE;
    while (!_itemMagneticList.empty()) {
        for (int i = static_cast<int>(_itemMagneticList.size()) - 1; i >= 0; --i) {
            // Scoring publishes states; a listener may release coins, so re-check the index.
            if (i >= static_cast<int>(_itemMagneticList.size())) continue;
            SceneObject* coin = _itemMagneticList[static_cast<std::size_t>(i)];
            const Vec3 player = _playerTransform->Position();
            const Vec3 at = coin->Place().Position();
            const float x = math::Approach(at.x, player.x - offset, StepUnits());
            const float y = math::Approach(at.y, player.y - offset, StepUnits());
            coin->Place().SetPosition({x, y, 0.0f});
            const float reach = CATCH_HALF_TILES * offset;
            if (std::fabs(x - player.x) >= reach || std::fabs(y - player.y) >= reach) continue;
            if (coin->Name() == GameDataManager::COIN_EXTRA) CoinScore(COIN_EXTRA_SCORE);
            else if (coin->Name() == GameDataManager::COIN_NORMAL) CoinScore(COIN_SCORE);
            if (i < static_cast<int>(_itemMagneticList.size()) && _itemMagneticList[static_cast<std::size_t>(i)] == coin)
                DeleteItemMagneticList_Object(i);
        }
        co_await NextPhysicsStep();
    }
    _isItemMagnetCheckRunning = false;
}

void GamePlayManager::DeleteItemMagneticList_Object(int currentIndex) {
    ParkPooled(_itemMagneticList[static_cast<std::size_t>(currentIndex)]);
    _itemMagneticList.erase(_itemMagneticList.begin() + currentIndex);
}

void GamePlayManager::DeleteItemMagneticList_All() {
    for (int i = static_cast<int>(_itemMagneticList.size()) - 1; i >= 0; --i)
        DeleteItemMagneticList_Object(i);
}

}  // namespace tw
