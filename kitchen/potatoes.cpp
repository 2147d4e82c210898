/*
 * Runs one frying batch at a time: a tap sinks the basket and sets start, OnUpdate counts the
 * time, and AddFrenchFries fills the slots, raises the basket and ends the sound. ReShowContent
 * compares its argument with start, so both callers move the basket before that flag changes.
 */
#include "kitchen/potatoes.h"

#include "audio/audio_sound.h"
#include "engine/log.h"
#include "engine/world.h"
#include "kitchen/point_info.h"

void Potatoes::OnCreate() {
    AudioSource = AddSoundSource(gameObject());
}

void Potatoes::OnStart() {
    ContentTaz.clear();
    std::vector<engine::GameObject*> tagged = world().FindObjectsWithTag(FindContentTazTagName);
    for (auto it = tagged.rbegin(); it != tagged.rend(); ++it)
        if (!(*it)->IsChildOf(&gameObject())) *it = nullptr;
    for (engine::GameObject* o : tagged)
        if (o) ContentTaz.push_back(o->ref());
    if (ContentTaz.empty()) {
        engine::Log::Error("ContentTaz the not fond!");
        return;
    }
    // One depth serves for the whole basket: each piece comes back to the z of the first one
    // found.
    oldZ = ContentTaz.front()->position().z;
}

void Potatoes::OnPointerDown() {
    ReShowContent(true);
    // A tap during frying changes nothing: ReShowContent(true) returns at once, the sound is not
    // restarted and curCookingTime runs on.
    if (!start && FryClip && AudioSource) {
        AudioSource->clip = FryClip;
        AudioSource->loop = true;
        AudioSource->Play();
    }
    start = true;
}

void Potatoes::OnUpdate() {
    if (!start) return;
    curCookingTime += deltaTime();
    if (curCookingTime >= cookingTime) {
        curCookingTime = 0;
        AddFrenchFries();
        start = false;
    }
}

void Potatoes::AddFrenchFries() {
    std::vector<engine::GameObject*> slots = world().FindObjectsWithTag(FindPointFrenchFriesTagName);
    if (slots.empty()) {
        engine::Log::Error("FindPointFrenchFriesTagName the not fond!");
    } else {
        // Busy slots refuse in PointInfo, so only free ones get a portion.
        for (engine::GameObject* slot : slots)
            if (auto* point = slot->GetComponent<PointInfo>()) point->AddComponent(slot);
    }
    ReShowContent(false);
    if (AudioSource && (FryClip || ReadyClip)) {
        AudioSource->Stop();
        AudioSource->loop = false;
        if (ReadyClip) AudioSource->PlayOneShot(ReadyClip);
    }
}

void Potatoes::ReShowContent(bool show) {
    if (show == start) return;
    const float z = show ? SunkZ : oldZ;
    for (const engine::ObjRef& ref : ContentTaz) {
        if (engine::GameObject* o = ref.get()) {
            engine::Vec3 p = o->position();
            p.z = z;
            o->SetPosition(p);
        }
    }
}
