// Where the game's window was: its size, its place on the desktop and whether
// it filled the screen, kept between runs in a small file of its own in the
// data folder ("Window.txt"; never in the progress files). A damaged file, or
// one naming a window larger than every screen, is ignored with a warning and
// the window opens at its default size.
//
// File format (UTF-8, '\n' line ends, in this order; "position" may be missing):
//     snackstand-window 1
//     size 1280 720
//     position 120 80
//     fullscreen no
//
//   engine::WindowState s;
//   if (engine::LoadWindowState(s) && engine::WindowStateFits(s, screens)) ... open it so ...
//   engine::SaveWindowState(current);
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

struct WindowState {
    int width = 1280;
    int height = 720;
    bool positioned = false;  // x and y are known
    int x = 0;
    int y = 0;
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

inline constexpr const char* kWindowStateFile = "Window.txt";
inline constexpr int kMinWindowSide = 160;
inline constexpr int kMaxWindowSide = 16384;

std::string FormatWindowState(const WindowState& s);
// False, with `why` saying what is wrong, for a text that is not a window state.
bool ParseWindowState(std::string_view text, WindowState& out, std::string& why);
// Whether the window fits inside at least one of the screens (their usable
// areas); with no screens known, any size within the limits fits.
bool WindowStateFits(const WindowState& s, const std::vector<Rect>& screens);

// Reads DataDir()/Window.txt. False when there is none (silently) or it is
// damaged (with a warning naming the file and the fault).
bool LoadWindowState(WindowState& out);
// Replaces the file atomically; false (with a warning) when the disk refuses.
bool SaveWindowState(const WindowState& s);

}  // namespace engine
