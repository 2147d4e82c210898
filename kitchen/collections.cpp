/*
 * Lists the slot children at start and, on each press, walks that list to fill the first free one;
 * the sound and the event follow only a successful fill.
 */
#include "kitchen/collections.h"

#include "audio/audio_sound.h"

void Collections::OnStart() {
    if (FindTagName.empty()) FindTagName = "PointMeat";
    Points.clear();
    for (engine::GameObject* child : gameObject().children())
        if (PointInfo* p = child->GetComponent<PointInfo>()) Points.emplace_back(p);
    if (!AudioSource) AudioSource = AddSoundSource(gameObject(), Clip);
}

void Collections::OnPointerDown() {
    if (paused) return;
    for (const engine::Ref<PointInfo>& ref : Points) {
        PointInfo* point = ref.get();
        // An empty reference or an occupied slot is passed over; when no slot is free the press
        // does nothing.
        if (!point || point->Busy()) continue;
        // A slot without a template hands out nothing (PointInfo logs it).
        if (!point->AddComponent(&point->gameObject())) return;
        if (AudioSource && AudioSource->clip) AudioSource->Play();
        OnMouseDownFromCollection.Raise(FindTagName);
        return;
    }
}
