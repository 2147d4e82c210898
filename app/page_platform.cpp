#include "app/page_platform.h"

namespace app {

void PagePlatform::PollEvents(std::vector<engine::InputEvent>& out) {
    using Kind = engine::InputEvent::Kind;
    const std::size_t first = out.size();
    inner_.PollEvents(out);
    // The inner backend's pauses are folded into the one the game hears, in
    // the place of the first one, so what came before and after stays in order.
    std::size_t kept = first;
    std::size_t pauseAt = out.size();
    for (std::size_t i = first; i < out.size(); ++i) {
        if (out[i].kind == Kind::Pause) {
            innerPaused_ = out[i].on;
            if (pauseAt == out.size()) pauseAt = kept;
            continue;
        }
        out[kept++] = out[i];
    }
    out.resize(kept);
    const bool paused = innerPaused_ || hidden_;
    if (paused == reported_) return;
    reported_ = paused;
    const auto at = static_cast<std::ptrdiff_t>(pauseAt < out.size() ? pauseAt : out.size());
    out.insert(out.begin() + at, engine::InputEvent::MakeSwitch(Kind::Pause, paused));
}

}  // namespace app
