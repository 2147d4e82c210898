#include "presentation/resize_text.h"

#include "core/game_sattings.h"
#include "engine/math.h"
#include "engine/render.h"
#include "engine/world.h"

void ResizeText::OnStart() {
    LerpScaleFrom = gameObject().localScale.x;
    LerpScaleTo = LerpScaleFrom * EndScale;
}

float ResizeText::Alpha() const {
    if (!fadeOut || timeLife <= 0) return 1;
    const float t = currentTimeLife / timeLife;
    return engine::Lerp(1, 0, 2 * t - 1);
}

void ResizeText::OnUpdate() {
    const float dt = deltaTime();
    currentTimeLife += dt;
    engine::GameObject& self = gameObject();
    // Removal waits for the end of the frame; this frame still moves it.
    if (currentTimeLife >= timeLife) world().Destroy(&self);

    engine::Vec3 p = self.position();
    p.y += deltaY * dt / GameSattings::NormDeltaTime;
    self.SetPosition(p);
    const float s = engine::Lerp(LerpScaleFrom, LerpScaleTo, timeLife > 0 ? currentTimeLife / timeLife : 1);
    self.localScale = {s, s, s};
    if (fadeOut) Fade(self, Alpha());
}

void ResizeText::Fade(engine::GameObject& o, float alpha) {
    // Each renderer gets its own copy of its material the first time, so the
    // shared glyph materials of other labels stay opaque.
    if (auto* r = o.GetComponent<engine::MeshRenderer>(); r && r->sharedMaterial()) {
        // The fade only ever lowers opacity, so blank glyphs stay blank.
        if (alpha < r->sharedMaterial()->color.a) r->material()->color.a = alpha;
    }
    for (engine::GameObject* c : o.children()) Fade(*c, alpha);
}
