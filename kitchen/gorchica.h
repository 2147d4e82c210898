// The mustard bottle: like the ketchup bottle, but its holder stands at the
// bottom-right corner of the screen. Its FindContainer adds Gorchica.
#pragma once
#include <string_view>

#include "kitchen/on_pause.h"

class Gorchica : public OnPause, public IBaseMouseUp {
public:
    void OnStart() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    // Also answers the layout's "SetPosition" message.
    bool OnMessage(std::string_view name) override;
    // A level without this sauce removes the bottle: its stand goes with it.
    void OnDestroyed() override;

    // Puts the holder at the corner again; also run after the screen layout.
    void SetPosition();
};
