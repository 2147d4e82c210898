// Everything that happens outside the game, as one plain value: the backend
// turns its window, mouse, touch and key events into these, and the game loop
// records them and hands them to the world. The backend knows no World.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/world.h"

namespace engine {

// The keys the game listens to. Back is Escape on a keyboard and the back
// button on a phone (the in-level menu's way out).
enum class KeyCode : std::uint8_t { Unknown = 0, Back, Enter, Space };

// The word a recording uses for a key, and back; Unknown for a word that is none.
std::string_view KeyName(KeyCode key);
KeyCode KeyFromName(std::string_view name);

struct InputEvent {
    enum class Kind : std::uint8_t {
        Pointer,   // `pointer`
        Resize,    // the screen is now `width` x `height` pixels
        Pause,     // the application paused (`on`) or resumed: focus, background
        Minimise,  // the window was minimised (`on`) or shown again
        Key,       // `key` went down (`on`) or up
        Quit,      // the window was closed or the system ends the application
    };
    Kind kind = Kind::Pointer;
    PointerEvent pointer;
    int width = 0, height = 0;
    bool on = false;
    KeyCode key = KeyCode::Unknown;

    static InputEvent MakePointer(PointerEvent::Kind k, Vec2 screen) {
        InputEvent e;
        e.kind = Kind::Pointer;
        e.pointer = {k, screen};
        return e;
    }
    static InputEvent MakeResize(int w, int h) {
        InputEvent e;
        e.kind = Kind::Resize;
        e.width = w;
        e.height = h;
        return e;
    }
    static InputEvent MakeSwitch(Kind k, bool on) {
        InputEvent e;
        e.kind = k;
        e.on = on;
        return e;
    }
    static InputEvent MakeKey(KeyCode key, bool down) {
        InputEvent e;
        e.kind = Kind::Key;
        e.key = key;
        e.on = down;
        return e;
    }
    static InputEvent MakeQuit() {
        InputEvent e;
        e.kind = Kind::Quit;
        return e;
    }

    bool operator==(const InputEvent& o) const {
        if (kind != o.kind) return false;
        switch (kind) {
        case Kind::Pointer: return pointer.kind == o.pointer.kind && pointer.screen == o.pointer.screen;
        case Kind::Resize: return width == o.width && height == o.height;
        case Kind::Pause:
        case Kind::Minimise: return on == o.on;
        case Kind::Key: return key == o.key && on == o.on;
        case Kind::Quit: break;
        }
        return true;
    }
};

inline std::string_view KeyName(KeyCode key) {
    switch (key) {
    case KeyCode::Back: return "back";
    case KeyCode::Enter: return "enter";
    case KeyCode::Space: return "space";
    case KeyCode::Unknown: break;
    }
    return "unknown";
}

inline KeyCode KeyFromName(std::string_view name) {
    for (KeyCode k : {KeyCode::Back, KeyCode::Enter, KeyCode::Space})
        if (KeyName(k) == name) return k;
    return KeyCode::Unknown;
}

}  // namespace engine
