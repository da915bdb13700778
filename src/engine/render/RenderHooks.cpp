/*
 * Prepares the view and the canvases before renderers submit, and supplies the clear colour, both
 * from the main camera.
 */
#include "engine/render/RenderHooks.h"

#include "engine/core/Engine.h"
#include "engine/render/UiDispatch.h"
#include "engine/api/Camera.h"
#include "engine/api/Ui.h"

namespace tw {

void PrepareDrawList(DrawList& list) {
    if (const Camera* cam = Camera::Main()) {
        list.view = cam->ViewRect();
    } else {
        const RenderDevice& r = Engine::Get().Display();
        const float aspect = r.ScreenHeight() > 0
                                 ? static_cast<float>(r.ScreenWidth()) / static_cast<float>(r.ScreenHeight())
                                 : 1.0f;
        // Without a camera the view is centred on the origin: with a height of 320, a 1600 by 800
        // screen gives a width of 640, from -320 to 320.
        const float w = Camera::VIEW_HEIGHT * aspect;
        list.view = Rect{-w * 0.5f, -Camera::VIEW_HEIGHT * 0.5f, w, Camera::VIEW_HEIGHT};
    }
    FollowAllCanvases();
}

void FollowAllCanvases() {
    // The lambda must capture nothing, since ForEachUiCanvas takes a plain function pointer.
    ForEachUiCanvas([](UiCanvas& canvas) {
        if (canvas.IsEnabledAndShown()) canvas.FollowCamera();
    });
}

bool ViewCameraClearColor(Color& clear) {
    const Camera* cam = Camera::Main();
    if (!cam) return false;
    clear = cam->clearColor;
    return true;
}

}  // namespace tw
