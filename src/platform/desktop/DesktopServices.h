#pragma once
// One call that puts the real services into an engine: OpenAL audio (or silence), the preferences
// file and analytics in the data folder, network and URLs from the machine, the house adverts.
#include "engine/core/Engine.h"
#include "platform/desktop/HouseAds.h"

namespace tw {

struct DesktopServiceOptions {
    bool audioDevice = true;  ///< false: the silent null device (headless runs)
    bool offline = false;     ///< --offline
    HouseAdsMode ads = HouseAdsMode::Ok;
    PlatformId platform = PlatformId::DesktopLinux;
};

/// Call before the first scene loads. Saved data goes to engine.config().persistentPath (see
/// DataFolder::Resolve); with none, progress lives in memory after one warning line.
void InstallDesktopServices(Engine& engine, const DesktopServiceOptions& options);

}  // namespace tw
