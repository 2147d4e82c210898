/*
 * Moves an ingredient from state to state as time passes and switches its look and sound at each
 * step. OnStart fills in missing lists and prepares the materials that later code swaps and tints.
 * OnUpdate adds up frame time and calls NextState once the state's time is spent. BuferMaterial
 * links them: NextState leaves the current look there, and SetNormalMaterial returns to it after a
 * blink or while held.
 */
#include "kitchen/change_color_obj.h"

#include <memory>

#include "audio/audio_sound.h"
#include "engine/log.h"

const std::vector<float>& ChangeColorObj::DefaultNextStateTimes() {
    static const std::vector<float> times{3.87f, 2.83f, 6.4f, 3.7f};
    return times;
}

const std::vector<engine::Color>& ChangeColorObj::DefaultStateColors() {
    static const std::vector<engine::Color> colors{
        {1, 1, 1, 1},
        {0.925f, 0.677f, 0.677f, 1},
        {0.459f, 0.463f, 0.338f, 1},
        {0.925f, 0.677f, 0.677f, 1},
        {0.387f, 0.388f, 0.336f, 1},
    };
    return colors;
}

void ChangeColorObj::OnCreate() {
    // The switch reaches the source only when the grill has a sound to make.
    if (!AudioSource) AudioSource = AddSoundSource(gameObject(), {}, Ready || Grill || Grill_Soft);
}

void ChangeColorObj::OnStart() {
    renderer_ = gameObject().GetComponent<engine::MeshRenderer>();
    // The looks are tinted and swapped in place, so every ingredient works on
    // its own copies: one sausage turning brown must not brown its neighbours.
    for (engine::MaterialRef& m : Materials)
        if (m) m = std::make_shared<engine::Material>(*m);
    if (BlickMaterial) BlickMaterial = std::make_shared<engine::Material>(*BlickMaterial);

    if (renderer_ && renderer_->sharedMaterial()) BuferMaterial = renderer_->material();
    if (NextStateTimes.empty()) NextStateTimes = DefaultNextStateTimes();
    if (StateColors.empty()) StateColors = DefaultStateColors();
    if (BuferMaterial) BuferMaterial->color = StateColors[0];

    if (NextStateTimes.size() + 1 != StateColors.size())
        engine::Log::Error("NextStateTimes.Count + 1 != StateColors.Count");
    if (Materials.size() == StateColors.size()) {
        tempBlickMaterial = Materials.size() >= 4 && Materials[2] ? Materials[2] : BuferMaterial;
    } else {
        engine::Log::Error("Materials.Count != StateColors.Count");
    }
    for (engine::MaterialRef& m : Materials)
        if (m) m->color = engine::Color::White();
}

// Five colours make state 4 the last. An empty colour list also counts as final, so NextState
// never indexes past its end.
bool ChangeColorObj::IsFinal() const {
    return static_cast<std::size_t>(currentState) + 1 >= StateColors.size();
}

void ChangeColorObj::Play(const engine::ClipRef& clip) {
    if (!clip || !AudioSource) return;
    AudioSource->clip = clip;
    AudioSource->Play();
}

void ChangeColorObj::ShowMaterial(const engine::MaterialRef& m) {
    if (renderer_ && m && renderer_->sharedMaterial() != m) renderer_->SetMaterial(m);
}

void ChangeColorObj::SetNormalMaterial() { ShowMaterial(BuferMaterial); }

void ChangeColorObj::OnUpdate() {
    if (Pause) return;
    if (IsFinal()) return;
    // Holding freezes the timer and brings back the normal look, so the blink look is not left
    // showing.
    if (lockColor) {
        SetNormalMaterial();
        return;
    }
    const float dt = deltaTime();
    CurrentStateTime += dt;
    // A state without a time (an inconsistent list, reported at start) is kept.
    const auto index = static_cast<std::size_t>(currentState);
    // With the default times the steps come after about 3.87, 6.7, 13.1 and 16.8 seconds of
    // cooking. A frame takes at most one step, and time beyond the limit is dropped.
    if (index < NextStateTimes.size() && CurrentStateTime >= NextStateTimes[index]) {
        // The normal look must be back before the step, because a state without its own material
        // tints whatever is shown.
        SetNormalMaterial();
        CurrentStateTime = 0;
        NextState();
    }
    if (currentState == 2 && BlickMaterial) {
        currentTimeBlick += dt;
        if (currentTimeBlick >= timeBlick) {
            ShowMaterial(BlickMaterial);
            // The swap makes the next interval show the other look, so a full blink takes two
            // intervals, 0.5 s by default.
            std::swap(BlickMaterial, tempBlickMaterial);
            currentTimeBlick = 0;
        }
    } else if (BlickMaterial && currentState == 3) {
        SetNormalMaterial();
    }
}

void ChangeColorObj::NextState() {
    if (IsFinal()) return;
    ++currentState;
    // Listeners run before the look and sound change, but already find currentState advanced.
    OnNextState.Raise(currentState);
    const auto index = static_cast<std::size_t>(currentState);
    if (index < Materials.size() && Materials[index]) {
        Play(Ready);
        BuferMaterial = Materials[index];
        ShowMaterial(BuferMaterial);
    } else {
        const engine::Color c = StateColors[index];
        if (BuferMaterial) BuferMaterial->color = c;
        if (renderer_ && renderer_->sharedMaterial()) renderer_->material()->color = c;
    }
    if (IsFinal() && Grill) Play(Grill);
    // With five states this plays at indexes 1 and 3, and Grill at 4. All clips share one source,
    // so this one takes the place of Ready set above.
    if ((index == 1 || index + 2 == StateColors.size()) && Grill_Soft) Play(Grill_Soft);
}
