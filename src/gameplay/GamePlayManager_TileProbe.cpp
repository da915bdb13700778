// The tile probe: reads the tile under the character once per physics step, acts on the name of
// each new tile and announces it through TileIdEvent; and the pass-through platform query.
#include "audio/SoundManager.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "engine/api/TileMap.h"

namespace tw {

namespace {
enum TileAction : int {
    ACTION_COIN_NORMAL = 0,
    ACTION_COIN_TUBE = 1,
    ACTION_COIN_EXTRA = 2,
    ACTION_TUBE = 3,
    ACTION_ITEM_DEAD = 4,
    ACTION_ITEM_STAR = 5,
    ACTION_ITEM_X2 = 6,
    ACTION_ITEM_MAGNET = 7,
    ACTION_GOAL = 8,
    ACTION_SPLASH = 9,
};
constexpr int EMPTY_TILE = -1;
constexpr int PASS_THROUGH_ROWS = 3;
}  // namespace

const std::map<std::string, int>& GamePlayManager::TileNameTable() {
    static const std::map<std::string, int> table = {
        {GameDataManager::COIN_NORMAL, ACTION_COIN_NORMAL},
        {GameDataManager::COIN_TUBE, ACTION_COIN_TUBE},
        {GameDataManager::COIN_EXTRA, ACTION_COIN_EXTRA},
        {GameDataManager::TUBE_IN_OUT, ACTION_TUBE},
        {GameDataManager::TUBE_CHANGE_DIRECTION, ACTION_TUBE},
        {GameDataManager::ITEM_DEAD_00, ACTION_ITEM_DEAD},
        {GameDataManager::ITEM_STAR, ACTION_ITEM_STAR},
        {GameDataManager::ITEM_X2, ACTION_ITEM_X2},
        {GameDataManager::ITEM_MAGNET, ACTION_ITEM_MAGNET},
        {GameDataManager::GOAL, ACTION_GOAL},
        {GameDataManager::WAVE, ACTION_SPLASH},
        {GameDataManager::LAVA, ACTION_SPLASH},
    };
    return table;
}

bool GamePlayManager::ReadPlayerCell() {
    if (!_tileMap || !_playerTransform) return false;
    _tileMap->GetTileAtPosition(_playerTransform->Position(), tileX, tileY);
    return true;
}

// Ids are compared, not cells: a row of equal tiles gives one action for its first cell, while a
// cleared coin reads empty on the next probe so the next coin of a row counts again.
void GamePlayManager::GetTileId() {
    if (!_tileMap || !_playerTransform) return;
    const int id = _tileMap->GetTileIdAtPosition(_playerTransform->Position(), _layer);
    _currentTile = id;
    if (id == _lastTile) return;
    _lastTile = id;
    if (id == EMPTY_TILE) return;
    ReadPlayerCell();
    _tileNameData = _tileMap->GetTileInfoString(id);
    if (!_tileNameData.empty()) {
        const auto& table = TileNameTable();
        if (auto found = table.find(_tileNameData); found != table.end()) RunTileAction(found->second);
    }
    TileIdEvent.Publish(_tileNameData, TileCoords(), _tubeDirection);
}

void GamePlayManager::RunTileAction(int action) {
    switch (action) {
        case ACTION_COIN_NORMAL:
            CoinScore(COIN_SCORE);
            InitItemCoinEffect(GameDataManager::COIN_NORMAL);
            break;
        case ACTION_COIN_TUBE:
            if (_currentPlayerState != PlayerState::ON_TUBE) break;
            ClearCurrentCell();
            CoinScore(COIN_SCORE);
            break;
        case ACTION_COIN_EXTRA:
            CoinScore(COIN_EXTRA_SCORE);
            InitItemCoinEffect(GameDataManager::COIN_EXTRA);
            break;
        case ACTION_TUBE: SetTubeDirection(); break;
        case ACTION_ITEM_STAR:
            _tileMap->ClearTile(tileX, tileY, _layer);
            _tileMap->SetTile(tileX, tileY, _layer, COLLECTED_STAR_TILE);
            _tileMap->Build();
            break;
        case ACTION_ITEM_DEAD:
        case ACTION_ITEM_X2:
        case ACTION_ITEM_MAGNET: ClearCurrentCell(); break;
        case ACTION_GOAL: UpdateState(GamePlayState::IN_GOAL); break;
        case ACTION_SPLASH: SoundManager::Instance()->PlaySingle(SoundAssets::SPLASH_00); break;
        default: break;
    }
}

void GamePlayManager::ClearCurrentCell() {
    _tileMap->ClearTile(tileX, tileY, _layer);
    _tileMap->Build();
}

Vec2 GamePlayManager::TileCoords() const {
    const Vec3 cell = _tileMap->GetTilePosition(tileX, tileY) + _tileOrigin;
    return {cell.x, cell.y};
}

// The right and upper neighbours win over the left and lower ones.
void GamePlayManager::SetTubeDirection() {
    const int course = _layer + 1;
    auto filled = [this, course](int x, int y) { return _tileMap->GetTile(x, y, course) != EMPTY_TILE; };
    float x = 0.0f;
    if (filled(tileX + 1, tileY)) x = 1.0f;
    else if (filled(tileX - 1, tileY)) x = -1.0f;
    float y = 0.0f;
    if (filled(tileX, tileY + 1)) y = 1.0f;
    else if (filled(tileX, tileY - 1)) y = -1.0f;
    _tubeDirection = {x, y};
}

bool GamePlayManager::CellHasName(int x, int y, int layerIndex, const char* name) const {
    const int id = _tileMap->GetTile(x, y, layerIndex);
    return id != EMPTY_TILE && _tileMap->GetTileInfoString(id) == name;
}

// Rows checked: below the character, its own row, above; the first with a platform wins.
Vec2 GamePlayManager::CheckPassThroughPlatform(int) {
    if (!ReadPlayerCell()) return {};
    for (int i = 0; i < PASS_THROUGH_ROWS; ++i) {
        const int row = tileY + i - 1;
        if (!CellHasName(tileX, row, _layer, GameDataManager::PASS_THROUGH_PLATFORM)) continue;
        const int targetRow = tileY + _xAxisCoordsToCheckForPassThroughPlatform[i];
        SoundManager::Instance()->PlaySingle(SoundAssets::BUBBLE);
        return {_playerTransform->Position().x, _tileMap->GetTilePosition(tileX, targetRow).y};
    }
    return {};
}

}  // namespace tw
