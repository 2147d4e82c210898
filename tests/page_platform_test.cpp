/*
 * Checks how the page layer turns two reasons to pause, the window's own pause events and the page
 * being hidden, into one pause for the game. Events are pushed into a null window or the page's
 * visibility is set, and a poll then collects what the game would hear. The game is paused while
 * at least one reason holds, so it hears just the first reason coming and the last one going.
 * Other events pass through in their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/page_platform.h"
#include "platform/null/null_platform.h"

using app::PagePlatform;
using engine::InputEvent;
using Kind = engine::InputEvent::Kind;

namespace {

// One poll's events as text: "pause on", "pointer", ...
std::string Poll(PagePlatform& page) {
    // A new list for each poll, so the text holds what this poll delivered; an empty text means
    // the game heard nothing.
    std::vector<InputEvent> events;
    page.PollEvents(events);
    std::string text;
    for (const InputEvent& e : events) {
        if (!text.empty()) text += ", ";
        switch (e.kind) {
        case Kind::Pause: text += e.on ? "pause on" : "pause off"; break;
        case Kind::Pointer: text += "pointer"; break;
        case Kind::Resize: text += "resize"; break;
        default: text += "other"; break;
        }
    }
    return text;
}

InputEvent Pause(bool on) { return InputEvent::MakeSwitch(Kind::Pause, on); }
InputEvent Tap() { return InputEvent::MakePointer(engine::PointerEvent::Kind::Down, {10, 10}); }

}  // namespace

TEST(PagePlatformTest, HidingAndShowingThePagePausesAndResumes) {
    engine::NullPlatform window;
    PagePlatform page(window);
    EXPECT_EQ(Poll(page), "");
    page.SetHidden(true);
    EXPECT_EQ(Poll(page), "pause on");
    EXPECT_EQ(Poll(page), "");  // heard once
    page.SetHidden(false);
    EXPECT_EQ(Poll(page), "pause off");
}

TEST(PagePlatformTest, TheGameHearsOnePauseWhateverCausedIt) {
    struct Step {
        const char* what;
        bool windowEvent;  // else the page's visibility
        bool on;
        const char* heard;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"focus lost, then the page hidden and shown, then focus back",
         {{"focus lost", true, true, "pause on"},
          {"hidden", false, true, ""},
          {"shown", false, false, ""},
          {"focus back", true, false, "pause off"}}},
        {"hidden, then focus lost and back, then shown",
         {{"hidden", false, true, "pause on"},
          {"focus lost", true, true, ""},
          {"focus back", true, false, ""},
          {"shown", false, false, "pause off"}}},
        {"a window that repeats its pause",
         {{"focus lost", true, true, "pause on"}, {"focus lost again", true, true, ""}}},
    };
    for (const Case& c : cases) {
        engine::NullPlatform window;
        PagePlatform page(window);
        for (const Step& s : c.steps) {
            // A window event waits in the window's queue until the poll, while visibility is set
            // on the page directly.
            if (s.windowEvent) window.Push(Pause(s.on));
            else page.SetHidden(s.on);
            EXPECT_EQ(Poll(page), s.heard) << c.name << ": " << s.what;
        }
    }
}

TEST(PagePlatformTest, OtherEventsKeepTheirOrderAroundTheFoldedPause) {
    engine::NullPlatform window;
    PagePlatform page(window);
    window.Push(Tap());
    window.Push(Pause(true));
    window.Push(InputEvent::MakeResize(390, 844));
    window.Push(Pause(false));
    window.Push(Tap());
    // Hidden after the events were queued but before the poll. The queued pause on is passed
    // along; the pause off is dropped, because the hidden page still holds the pause.
    page.SetHidden(true);
    EXPECT_EQ(Poll(page), "pointer, pause on, resize, pointer");
    // The resize is not just passed on: the page's own width follows it.
    EXPECT_EQ(page.width(), 390);
}
