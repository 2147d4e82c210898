#include "customers/loot.h"

#include "audio/audio_sound.h"
#include "customers/loot_tween.h"
#include "engine/world.h"
#include "core/game_sattings.h"
#include "presentation/font_my.h"
#include "progress/account_controller.h"

void LootController::OnStart() {
    points.clear();
    for (engine::GameObject* o : world().FindObjectsWithTag(LootPointTagName)) points.push_back(o->ref());
}

void LootController::ShowLikeLoot(engine::Vec3 position) {
    if (!_menuLikePos)
        if (engine::GameObject* counter = world().FindWithTag(MenuLikeTagName)) _menuLikePos = counter->ref();
    if (!LikeLoot) return;
    engine::GameObject* token = world().Instantiate(LikeLoot, position);
    auto* info = token->GetComponent<LootInformer>();
    if (!info) return;
    info->Type = LootType::Like;
    info->rundom = &rundom;
    if (_menuLikePos) info->menuLikePos = _menuLikePos->position();
    info->tarrgets = points;
}

LootTween* LootInformer::Tween() {
    auto* tween = gameObject().GetComponent<LootTween>();
    return tween ? tween : gameObject().AddComponent<LootTween>();
}

void LootInformer::OnStart() {
    MouseUp();
    AuS = gameObject().AddComponent<engine::AudioSource>();
    AuS->loop = false;
    AuS->playOnAwake = false;
    AuS->clip = clip;
    gameObject().AddComponent<AudioSound>();
}

void LootInformer::MouseUp() {
    LootTween* tween = Tween();
    const float half = lobTime * 0.5f;
    tween->MoveBy({0, lobHeight, 0}, half, 0, LootEase::QuadOut);
    tween->MoveBy({0, -lobHeight, 0}, half, half, LootEase::CubicIn);
    if (!tarrgets.empty()) {
        // The last spot only when it is the only one.
        const int n = static_cast<int>(tarrgets.size()) - 1;
        const int index = rundom ? rundom->Next(n) : 0;
        if (const engine::ObjRef& spot = tarrgets[static_cast<std::size_t>(index)]) {
            const float dx = spot->position().x - gameObject().position().x;
            tween->MoveBy({dx, 0, 0}, lobTime, 0, LootEase::Linear);
        }
    }
    tween->Punch({0, jumpHeight, 0}, 1, lobTime);
}

void LootInformer::OnPointerDown() {
    // One pickup per token: later taps during its flight change nothing.
    if (Type != LootType::Like || paused || pickupIn_ >= 0) return;
    LootTween* tween = Tween();
    // Straight to the counter from wherever it is, throw or no throw.
    tween->StopAll();
    tween->MoveTo(menuLikePos, lobTime * 0.5f, 0, LootEase::CubicIn);
    pickupIn_ = lobTime * 0.5f;
    if (AuS && !AuS->isPlaying()) AuS->Play();
}

void LootInformer::update() {
    if (pickupIn_ < 0) return;
    pickupIn_ -= deltaTime();
    if (pickupIn_ <= 0) {
        pickupIn_ = -1;
        KellLike();
    }
}

void LootInformer::KellLike() {
    if (gameObject().isDestroying()) return;
    if (engine::GameObject* likes = world().FindWithTag("Likes"))
        if (FontMy* text = likes->GetComponent<FontMy>()) text->AddLike();
    if (AccountController* account = GameSattings::AccountController()) account->AddLike();
    world().Destroy(&gameObject());
}
