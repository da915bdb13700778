#pragma once
// The advertising service.
#include <functional>

namespace tw {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

namespace Adverts {
/// Whether an advert can be shown now.
bool IsReady();
/// Shows a full-screen advert; `onResult` runs on the main thread in a later frame when it ends.
void Show(std::function<void(ShowResult)> onResult);
/// Whether an advert is on screen.
bool IsShowing();
}  // namespace Adverts

}  // namespace tw
