/*
 * Runs a timed full-screen advert and reports how each request ended. Show either starts the
 * advert or queues its callback as failed; Advance, called with each frame's real time and input,
 * answers that queue first, then moves the clock and ends the advert through End. While the advert
 * is up, Submit draws from the same clock, so the caption and the moment a tap starts to count
 * agree.
 */
#include "platform/desktop/HouseAds.h"

#include <algorithm>
#include <cmath>

#include "engine/render/AtlasRegistry.h"
#include "engine/render/BitmapFont.h"
#include "engine/api/Sprites.h"

namespace tw {

namespace {

// Elapsed time is a sum of frame times, so rounding can leave it a hair under 2.0 or 5.0; without
// this slack the change would come one frame late.
constexpr double TIME_EPSILON = 1e-6;
constexpr const char* AD_ATLAS = "advert";
constexpr const char* AD_FRAME = "house_ad";
constexpr const char* CAPTION_FONT = "font";
constexpr float AD_FILL = 0.9f;              ///< share of the view the advert image may take
constexpr float CAPTION_HEIGHT = 0.06f;      ///< caption line height as a share of the view height
constexpr float CAPTION_MARGIN = 0.03f;      ///< from the lower right corner, share of the view height
constexpr Color BACKDROP{0.04f, 0.04f, 0.07f, 1.0f};
constexpr Color CAPTION_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

// Enter, Space or a controller's A skip it too.
bool Tapped(const InputFrame& input) {
    if (input.mouseDown[0] || input.keysDown[static_cast<int>(Key::Press)]) return true;
    return std::any_of(input.touches.begin(), input.touches.end(),
                       [](const Touch& t) { return t.stage == TouchStage::Down; });
}

DrawQuad OverlayQuad(Vec2 center, Vec2 size, int order) {
    DrawQuad q;
    q.center = center;
    q.size = size;
    q.ui = true;
    q.canvasOrder = HouseAds::CANVAS_ORDER;
    q.sortingOrder = order;
    return q;
}

// Scales by the smaller ratio to keep the proportions: 200x100 in a 90x90 box gives min(0.45,
// 0.9), so 90x45. Smaller pictures are enlarged. An empty size returns early because it would
// divide by zero.
Vec2 FitInside(Vec2 size, Vec2 box) {
    if (size.x <= 0.0f || size.y <= 0.0f) return {};
    const float k = std::min(box.x / size.x, box.y / size.y);
    return size * k;
}

}  // namespace

// Matching is exact and case-sensitive; `mode` keeps its old value when nothing matches.
bool HouseAds::ParseMode(const std::string& text, HouseAdsMode& mode) {
    static const std::pair<const char*, HouseAdsMode> names[] = {
        {"ok", HouseAdsMode::Ok}, {"skip", HouseAdsMode::Skip}, {"fail", HouseAdsMode::Fail}, {"none", HouseAdsMode::None}};
    for (const auto& [name, value] : names) {
        if (text == name) {
            mode = value;
            return true;
        }
    }
    return false;
}

bool HouseAds::Online() const { return network_ && network_() != NetworkState::None; }

bool HouseAds::IsReady() { return mode_ != HouseAdsMode::None && !showing_ && Online(); }

void HouseAds::Show(std::function<void(ShowResult)> onResult) {
    // Fail mode passes IsReady, so it has to be turned away here separately.
    if (!IsReady() || mode_ == HouseAdsMode::Fail) {
        failed_.push_back(std::move(onResult));
        return;
    }
    showing_ = true;
    elapsed_ = 0.0;
    onResult_ = std::move(onResult);
}

bool HouseAds::Advance(float realSeconds, const InputFrame& input) {
    // The queue is emptied before any callback runs: one that calls Show again may append to
    // failed_, which must not grow while it is being looped over. Such a retry is answered at the
    // next Advance.
    auto failed = std::move(failed_);
    failed_.clear();
    for (auto& callback : failed)
        if (callback) callback(ShowResult::Failed);
    if (!showing_) return false;
    elapsed_ += std::max(0.0, static_cast<double>(realSeconds));
    const bool mayClose = elapsed_ + TIME_EPSILON >= SKIP_AFTER_SECONDS;
    // Tested before the tap, so a tap on the frame that reaches 5 s still counts as Finished.
    if (elapsed_ + TIME_EPSILON >= FINISH_AFTER_SECONDS) {
        End(ShowResult::Finished);
    } else if (mayClose && (mode_ == HouseAdsMode::Skip || Tapped(input))) {
        End(ShowResult::Skipped);
    }
    return true;
}

// State is reset before the callback runs, so the callback can call Show and start another advert
// at once.
void HouseAds::End(ShowResult result) {
    showing_ = false;
    auto callback = std::move(onResult_);
    onResult_ = nullptr;
    if (callback) callback(result);
}

std::string HouseAds::Caption() const {
    const double left = SKIP_AFTER_SECONDS - elapsed_;
    if (left <= TIME_EPSILON) return "Tap to skip";
    // With 1.5 s left this reads 2. The epsilon keeps 1.0000001 from rounding up to 2.
    return "Skip in " + std::to_string(static_cast<int>(std::ceil(left - TIME_EPSILON)));
}

void HouseAds::Submit(DrawList& list) const {
    if (!showing_) return;
    const Rect& v = list.view;
    const Vec2 center{v.x + v.width * 0.5f, v.y + v.height * 0.5f};
    DrawQuad backdrop = OverlayQuad(center, {v.width, v.height}, 0);
    backdrop.color = BACKDROP;
    list.quads.push_back(backdrop);
    // Without the atlas or frame, the backdrop and caption still appear and the timing is
    // unchanged.
    if (const SpriteAtlas* atlas = SpriteAtlas::Get(AD_ATLAS)) {
        if (const SpriteFrame* frame = FindFrameReported(*atlas, AD_FRAME, "house advert")) {
            DrawQuad ad = OverlayQuad(center, FitInside(frame->worldSize, Vec2{v.width, v.height} * AD_FILL), 1);
            ad.texture = atlas->Id();
            ad.source = frame->pixels;
            list.quads.push_back(ad);
        }
    }
    SubmitCaption(list);
}

void HouseAds::SubmitCaption(DrawList& list) const {
    const BitmapFont* font = BitmapFont::Get(CAPTION_FONT);
    if (!font || font->lineHeight() <= 0.0f) return;
    const Rect& v = list.view;
    // Font units to view units: a view 600 high wants a 36-unit line, so a font line height of 24
    // gives 1.5.
    const float k = v.height * CAPTION_HEIGHT / font->lineHeight();
    const float margin = v.height * CAPTION_MARGIN;
    const Vec2 anchor{v.x + v.width - margin, v.y + margin};
    std::vector<PlacedGlyph> glyphs;
    font->Layout(Caption(), TextAnchor::LowerRight, 0.0f, static_cast<int>(Caption().size()), &glyphs);
    for (const PlacedGlyph& g : glyphs) {
        DrawQuad q = OverlayQuad(anchor + g.center * k, g.size * k, 2);
        q.texture = font->atlasId();
        q.source = g.source;
        q.color = CAPTION_COLOR;
        list.quads.push_back(q);
    }
}

std::unique_ptr<AdvertService> CreateHouseAds(HouseAdsMode mode, HouseAds::NetworkProbe network) {
    return std::make_unique<HouseAds>(mode, std::move(network));
}

}  // namespace tw
