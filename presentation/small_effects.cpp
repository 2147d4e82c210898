/*
 * Cloud and LOOKText add up frame time and restart the count from zero once an interval has
 * passed, so the excess is dropped and a long frame still gives one step. PingBtnNGUI takes the
 * MeshRenderer of its own object when none was assigned.
 */
#include "presentation/small_effects.h"

void Cloud::OnUpdate() {
    currentTime += deltaTime();
    if (currentTime < TimeOut) return;
    currentTime = 0;
    engine::GameObject& self = gameObject();
    engine::Vec3 p = self.position();
    p.x += static_cast<float>(Speed);
    if (engine::GameObject* retry = ReTryPosition.get(); retry && p.x >= retry->position().x)
        if (engine::GameObject* start = StartPosition.get()) p.x = start->position().x;
    self.SetPosition(p);
}

void LOOKText::OnUpdate() {
    const float dt = deltaTime();
    currentTime += dt;
    if (currentTime >= timeOut && !isDown) {
        currentTime = 0;
        return;
    }
    currentTimeTick += dt;
    if (currentTimeTick < timeTick) return;
    currentTimeTick = 0;
    engine::GameObject* target = gameObject().parent();
    if (!target) return;
    // Dividing undoes the multiplication: with Scale 1.5, a width of 2 becomes 3, then 2 again.
    // Neither factor may be zero.
    const engine::Vec3 s = target->localScale;
    oldScale = {s.x, s.y};
    // Depth keeps its scale: a flat one would pull the parent's parts onto one depth.
    target->localScale = isDown ? engine::Vec3{s.x / Scale.x, s.y / Scale.y, s.z}
                                : engine::Vec3{s.x * Scale.x, s.y * Scale.y, s.z};
    isDown = !isDown;
}

void PingBtnNGUI::OnStart() {
    if (!Sprite) Sprite = gameObject().GetComponent<engine::MeshRenderer>();
}
