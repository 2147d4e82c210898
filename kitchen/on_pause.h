// The pause-aware base of the level's interactive objects, the pointer
// registry that knows what is being dragged and which one drop target and
// which one customer are entered. The release and leave interfaces are in
// core/pointer_handlers.h, for the buttons outside the kitchen.
#pragma once
#include <string_view>

#include "core/pointer_handlers.h"
#include "core/vocabulary.h"
#include "engine/object.h"

// Freezes while the in-level menu is open: the menu broadcasts "OnPauseGame"
// and "OnResumeGame". Derived classes put their per-frame work in update().
class OnPause : public engine::Behaviour {
public:
    void OnUpdate() override {
        if (paused) return;
        update();
        // A kind without per-frame work of its own has none in any frame.
        if (noUpdate_) engine::Behaviour::OnUpdate();
    }
    bool OnMessage(std::string_view name) override;
    virtual void update() { noUpdate_ = true; }
    void OnPauseGame() { paused = true; }
    void OnResumeGame() { paused = false; }
    bool isPaused() const { return paused; }

protected:
    bool paused = false;

private:
    bool noUpdate_ = false;
};

// Who is dragging what. Static state for the whole run.
class OnTouchEvents {
public:
    static inline StatesContainer CurrentComponetState = StatesContainer::None;
    static inline DreamType CurrentComponetDreamState = DreamType::None;

    // The one drop target that counts as entered. Setting another one forces the
    // stored one out through its leave handler first. The target must be a
    // behaviour (a Container or the Trash).
    static IBaseMouseExit* BufferMouseExit();
    static void SetBufferMouseExit(IBaseMouseExit* target);

    // The one customer highlighted during a serve drag (a PeopleLogic). A customer
    // that has left the scene reads as none.
    static engine::Behaviour* PeopleMouseExit();
    static void SetPeopleMouseExit(engine::Behaviour* customer);

    // Clears the registry (a new run or a test).
    static void Reset();
};
