#include "kitchen/on_pause.h"

namespace {
engine::Ref<engine::Behaviour> g_bufferMouseExit;
engine::Ref<engine::Behaviour> g_peopleMouseExit;

void Leave(engine::Behaviour* b) {
    if (auto* exit = dynamic_cast<IBaseMouseExit*>(b)) exit->OnPointerExit();
    else if (b) b->OnPointerExit();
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
    // Store first: a leave handler that sets the registry again must not recurse.
    g_bufferMouseExit = behaviour;
    if (stored) Leave(stored);
}

engine::Behaviour* OnTouchEvents::PeopleMouseExit() { return g_peopleMouseExit.get(); }

void OnTouchEvents::SetPeopleMouseExit(engine::Behaviour* customer) {
    engine::Behaviour* stored = g_peopleMouseExit.get();
    if (stored == customer) return;
    g_peopleMouseExit = customer;
    if (stored) Leave(stored);
}

void OnTouchEvents::Reset() {
    CurrentComponetState = StatesContainer::None;
    CurrentComponetDreamState = DreamType::None;
    g_bufferMouseExit = nullptr;
    g_peopleMouseExit = nullptr;
}
