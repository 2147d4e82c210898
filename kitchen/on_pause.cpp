#include "kitchen/on_pause.h"

namespace {
engine::Ref<engine::Behaviour> g_bufferMouseExit;
engine::Ref<engine::Behaviour> g_peopleMouseExit;
// Set while a stored target's leave handler runs: a handler that sets the
// registry again stores its value but forces nobody out a second time.
bool g_leaving = false;

void Leave(engine::Behaviour* b) {
    if (auto* exit = dynamic_cast<IBaseMouseExit*>(b)) exit->OnPointerExit();
    else if (b) b->OnPointerExit();
}

void ForceOut(engine::Behaviour* stored) {
    if (!stored || g_leaving) return;
    g_leaving = true;
    Leave(stored);
    g_leaving = false;
}
}  // namespace

bool OnPause::OnMessage(std::string_view name) {
    if (name == "OnPauseGame") {
        OnPauseGame();
        return true;
    }
    if (name == "OnResumeGame") {
        OnResumeGame();
        return true;
    }
    return false;
}

IBaseMouseExit* OnTouchEvents::BufferMouseExit() { return dynamic_cast<IBaseMouseExit*>(g_bufferMouseExit.get()); }

void OnTouchEvents::SetBufferMouseExit(IBaseMouseExit* target) {
    auto* behaviour = dynamic_cast<engine::Behaviour*>(target);
    engine::Behaviour* stored = g_bufferMouseExit.get();
    if (stored && stored == behaviour) return;
    // The old target leaves before the new one is stored.
    ForceOut(stored);
    g_bufferMouseExit = behaviour;
}

engine::Behaviour* OnTouchEvents::PeopleMouseExit() { return g_peopleMouseExit.get(); }

void OnTouchEvents::SetPeopleMouseExit(engine::Behaviour* customer) {
    engine::Behaviour* stored = g_peopleMouseExit.get();
    if (stored == customer) return;
    ForceOut(stored);
    g_peopleMouseExit = customer;
}

void OnTouchEvents::Reset() {
    CurrentComponetState = StatesContainer::None;
    CurrentComponetDreamState = DreamType::None;
    g_bufferMouseExit = nullptr;
    g_peopleMouseExit = nullptr;
    g_leaving = false;
}
