/*
 * Listens to the parent's cooking states and, from state 3, lengthens the particle life frame by
 * frame until the last interval has passed.
 */
#include "kitchen/smock.h"

#include <algorithm>

void Smock::OnStart() {
    emitter_ = gameObject().GetComponent<engine::ParticleEmitter>();
    engine::GameObject* parent = gameObject().parent();
    if (!parent) return;
    _changeColorObj = parent->GetComponent<ChangeColorObj>();
    if (ChangeColorObj* c = _changeColorObj.get())
        subscription_ = c->OnNextState.Add([this](int state) { OnNextState(state); });
}

void Smock::OnDestroyed() {
    // The handler captures this object, so it must be removed before the object goes.
    if (ChangeColorObj* c = _changeColorObj.get(); c && subscription_) c->OnNextState.Remove(subscription_);
    subscription_ = 0;
}

void Smock::OnNextState(int state) {
    isStateSmock = state == 3 || state == 4;
    if (state != 3) return;
    if (emitter_) emitter_->emitting = true;
    if (ChangeColorObj* c = _changeColorObj.get(); c && !c->NextStateTimes.empty())
        timeoute = c->NextStateTimes.back();
}

void Smock::OnUpdate() {
    if (!isStateSmock) return;
    currentTime += deltaTime();
    if (emitter_) {
        // With timeoute 8 and currentTime 2, t is 0.25 and the default range gives a life of 0.5;
        // a zero duration goes straight to LerpTo.
        const float t = timeoute > 0 ? std::clamp(currentTime / timeoute, 0.0f, 1.0f) : 1.0f;
        emitter_->maxLifetime = LerpFrom + (LerpTo - LerpFrom) * t;
    }
}
