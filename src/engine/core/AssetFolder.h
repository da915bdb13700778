#pragma once
// Where the game's assets are, found from the program's own place, so that an installed or moved
// program starts: TAPWAY_DATA_DIR when set, else <program folder>/../share/tapway (an install),
// else <program folder>/assets (a build folder, where the build links the checkout's assets).
#include <string>

namespace tw {

/// The assets folder; when none of the places holds one, the last place tried and `found` false.
std::string FindAssetFolder(bool* found = nullptr);

/// The folder of the running program (empty when the system does not say).
std::string ProgramFolder();

}  // namespace tw
