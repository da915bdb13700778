#pragma once
// Where saved data (preferences, analytics) lives.
#include <string>

namespace tw::DataFolder {

/// `dataDirOption` (--data-dir, created when missing) or the user's data folder for the game
/// (SDL_GetPrefPath: $XDG_DATA_HOME/tapway/tapway). Empty, after one warning line, when neither
/// can be made; the game then keeps progress in memory only.
std::string Resolve(const std::string& dataDirOption);

}  // namespace tw::DataFolder
