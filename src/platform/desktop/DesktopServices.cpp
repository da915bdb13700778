/*
 * Fills the engine's service slots in one pass; preferences and analytics are given the same
 * folder, so both kinds of saved data end up together.
 */
#include "platform/desktop/DesktopServices.h"

#include "platform/openal/OpenALAudio.h"
#include "platform/files/FilePreferences.h"
#include "platform/files/JsonLinesAnalytics.h"
#include "platform/desktop/RealApp.h"

namespace tw {

void InstallDesktopServices(Engine& engine, const DesktopServiceOptions& options) {
    // With audioDevice false SetAudio is not called at all, and the engine keeps the audio it
    // already had.
    if (options.audioDevice) {
        bool silent = false;
        engine.SetAudio(CreateOpenALAudio(silent));
    }
    const std::string& folder = engine.config().persistentPath;
    engine.SetPreferences(std::make_unique<FilePreferences>(folder));
    engine.SetAnalytics(std::make_unique<JsonLinesAnalytics>(folder));
    engine.SetApp(std::make_unique<RealApp>(options.platform, options.offline));
    engine.SetAds(CreateHouseAds(options.ads));
}

}  // namespace tw
