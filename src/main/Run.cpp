#include "main/Run.h"

#include <chrono>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/null/NullBackends.h"
#include "platform/Log.h"

namespace tw {

namespace {
void InstallHeadless(Engine& engine, const Options& o) {
    engine.SetRenderer(std::make_unique<NullRenderer>(o.width, o.height));
    auto app = std::make_unique<NullApp>();
    app->network = o.offline ? NetworkReachability::NotReachable
                             : NetworkReachability::ReachableViaLocalAreaNetwork;
    engine.SetApp(std::move(app));
}
}  // namespace

int Run(const Options& o) {
    EngineConfig config;
    config.headless = o.headless;
    config.seed = o.seed;
    config.persistentPath = o.dataDir;
    Engine engine(config);
    InstallHeadless(engine, o);
    content::RegisterScenes();
    engine.LoadScene(0);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        const auto now = Clock::now();
        const float real = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.RunFrame(real);
        if (engine.quitRequested) break;
    }
    return 0;
}

}  // namespace tw
