// A backend in front of another that also counts the page being hidden as a
// pause. In a browser the tab can be hidden (another tab, the phone's home
// screen, the page closing) while the window keeps its focus, and a hidden
// page gets no more frames: the game must hear the pause - which saves the
// progress - the moment the page says so. The game hears one pause while the
// window is unfocused or the page is hidden, whichever came first, and the
// resume once neither holds.
#pragma once
#include <vector>

#include "engine/platform.h"

namespace app {

class PagePlatform : public engine::Platform {
public:
    explicit PagePlatform(engine::Platform& inner) : inner_(inner) {}

    // Takes effect at the next poll.
    void SetHidden(bool hidden) { hidden_ = hidden; }
    bool hidden() const { return hidden_; }

    void PollEvents(std::vector<engine::InputEvent>& out) override;
    void Present(const engine::DrawList& list) override { inner_.Present(list); }
    bool SaveScreenshot(const std::string& path) override { return inner_.SaveScreenshot(path); }
    engine::Mixer& mixer() override { return inner_.mixer(); }
    int width() const override { return inner_.width(); }
    int height() const override { return inner_.height(); }

private:
    engine::Platform& inner_;
    bool hidden_ = false;
    bool innerPaused_ = false;  // what the inner backend last said
    bool reported_ = false;     // what the game last heard
};

}  // namespace app
