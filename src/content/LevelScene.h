#pragma once
// The level scenes "TileMap_N", built from assets/levels/TileMap_N.tmx.
namespace tw::content {

/// Lets the engine load "TileMap_<N>" (N a positive decimal number without leading zeros) from
/// App::AssetFolder() + "/levels/TileMap_<N>.tmx". Called once by RegisterScenes.
void RegisterLevelScenes();

}  // namespace tw::content
