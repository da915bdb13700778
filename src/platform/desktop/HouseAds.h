#pragma once
// The stand-in advertising service: a full-screen house advert drawn over everything. The player
// may skip it with a tap once it has run SKIP_AFTER_SECONDS; it finishes by itself after
// FINISH_AFTER_SECONDS. Time is the real time the engine passes to Advance (simulated in headless
// runs), so the game's time scale does not hold it.
//
// What it does is chosen on the command line (--ads): ok shows and finishes (or is skipped by a
// tap), skip shows and ends Skipped as soon as skipping is allowed, fail is ready but ends Failed
// without showing, none is never ready. Like a real advert service it has nothing to show while
// the device cannot reach the network, whatever the mode.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Devices.h"

namespace tw {

enum class HouseAdsMode { Ok, Skip, Fail, None };

class HouseAds : public AdvertService {
public:
    static constexpr double SKIP_AFTER_SECONDS = 2.0;
    static constexpr double FINISH_AFTER_SECONDS = 5.0;
    static constexpr int CANVAS_ORDER = 1 << 20;  ///< above every canvas of the game

    /// Whether the device can reach the network, asked each time an advert is wanted; an empty
    /// probe counts as no network.
    using NetworkProbe = std::function<NetworkState()>;

    HouseAds(HouseAdsMode mode, NetworkProbe network) : mode_(mode), network_(std::move(network)) {}

    /// "ok", "skip", "fail" or "none"; false for anything else.
    static bool ParseMode(const std::string& text, HouseAdsMode& mode);

    bool IsReady() override;
    /// The result never arrives inside this call: it comes from a later frame's Advance. A Show
    /// while an advert runs, or when none is ready, ends Failed.
    void Show(std::function<void(ShowResult)> onResult) override;
    bool IsShowing() const override { return showing_; }
    /// Runs the result callbacks that are due; true when the advert had the screen this frame, so
    /// the tap that skips it never reaches the game.
    bool Advance(float realSeconds, const InputFrame& input) override;
    /// A backdrop, the "advert" atlas frame "house_ad" and the skip caption, over the whole view.
    void Submit(DrawList& list) const override;

    /// "Skip in N" (whole seconds, rounded up) until skipping is allowed, then "Tap to skip".
    std::string Caption() const;
    double elapsed() const { return elapsed_; }
    HouseAdsMode mode() const { return mode_; }

private:
    using Callback = std::function<void(ShowResult)>;
    void End(ShowResult result);
    void SubmitCaption(DrawList& list) const;

    bool Online() const;

    HouseAdsMode mode_;
    NetworkProbe network_;
    bool showing_ = false;
    double elapsed_ = 0.0;
    Callback onResult_;
    std::vector<Callback> failed_;  ///< Shows that failed, answered at the next Advance
};

std::unique_ptr<AdvertService> CreateHouseAds(HouseAdsMode mode, HouseAds::NetworkProbe network);

}  // namespace tw
