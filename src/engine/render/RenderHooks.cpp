#include "engine/render/RenderHooks.h"

#include "engine/core/Engine.h"
#include "platform/Camera.h"
#include "platform/UI.h"

namespace tw {

void PrepareDrawList(DrawList& list) {
    if (const Camera* cam = Camera::main()) {
        list.view = cam->ViewRect();
    } else {
        const RenderBackend& r = Engine::Get().renderer();
        const float aspect = r.screenHeight() > 0
                                 ? static_cast<float>(r.screenWidth()) / static_cast<float>(r.screenHeight())
                                 : 1.0f;
        const float w = Camera::VIEW_HEIGHT * aspect;
        list.view = Rect{-w * 0.5f, -Camera::VIEW_HEIGHT * 0.5f, w, Camera::VIEW_HEIGHT};
    }
    FollowAllCanvases();
}

void FollowAllCanvases() {
    Engine::Get().ForEachComponent([](Component& c) {
        if (auto* canvas = dynamic_cast<Canvas*>(&c); canvas && canvas->isActiveAndEnabled()) canvas->FollowCamera();
    });
}

bool MainCameraClearColor(Color& clear) {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    clear = cam->backgroundColor;
    return true;
}

}  // namespace tw
