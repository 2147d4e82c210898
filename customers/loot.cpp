/*
 * Makes like tokens and runs their flight to the counter and on to the like counter. ShowLikeLoot
 * creates a token and hands it the landing spots, the shared generator and the counter's position;
 * the token's OnStart then begins the throw. A tap replaces the throw with a flight to the
 * counter, and KellLike books the like when that flight ends.
 */
#include "customers/loot.h"

#include "audio/audio_sound.h"
#include "engine/world.h"
#include "core/game_sattings.h"
#include "presentation/font_my.h"
#include "progress/account_controller.h"

void LootController::OnStart() {
    points.clear();
    for (engine::GameObject* o : world().FindObjectsWithTag(LootPointTagName)) points.push_back(o->ref());
}

// The counter is looked up on the first call and kept. The token's throw reads the spots and the
// generator, so they must be filled in before its OnStart runs.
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

void LootInformer::OnStart() {
    MouseUp();
    AuS = AddSoundSource(gameObject(), clip);
}

bool LootInformer::OnMessage(std::string_view name) {
    const bool handled = OnPause::OnMessage(name);
    if (handled) world().tweens().SetPaused(gameObject(), paused);
    return handled;
}

// Rise and fall cancel out, so after lobTime the token is back at its starting height and only the
// sideways drift remains. With lobTime 10 and lobHeight 10 it climbs 10 in five seconds, then
// drops 10 in the next five.
void LootInformer::MouseUp() {
    engine::Tweens& tweens = world().tweens();
    engine::GameObject& self = gameObject();
    const float half = lobTime * 0.5f;
    tweens.MoveBy(self, {0, lobHeight, 0}, half, engine::EaseType::EaseOutQuad);
    tweens.MoveBy(self, {0, -lobHeight, 0}, half, engine::EaseType::EaseInCubic, half);
    if (!tarrgets.empty()) {
        // The last spot only when it is the only one.
        const int n = static_cast<int>(tarrgets.size()) - 1;
        const int index = rundom ? rundom->Next(n) : 0;
        if (const engine::ObjRef& spot = tarrgets[static_cast<std::size_t>(index)]) {
            const float dx = spot->position().x - self.position().x;
            tweens.MoveBy(self, {dx, 0, 0}, lobTime, engine::EaseType::Linear);
        }
    }
    tweens.PunchPosition(self, {0, jumpHeight, 0}, 1, lobTime);
}

void LootInformer::OnPointerDown() {
    // One pickup per token: later taps during its flight change nothing.
    if (Type != LootType::Like || paused || pickingUp_) return;
    pickingUp_ = true;
    engine::Tweens& tweens = world().tweens();
    engine::GameObject& self = gameObject();
    // Straight to the counter from wherever it is, throw or no throw.
    tweens.StopAll(self);
    tweens.MoveTo(self, menuLikePos, lobTime * 0.5f, engine::EaseType::EaseInCubic, 0, engine::AxesXY);
    // Same delay as the move's duration, so the like is booked as the token arrives.
    tweens.Invoke(self, lobTime * 0.5f, [this] { KellLike(); });
    if (AuS && !AuS->isPlaying()) AuS->Play();
}

void LootInformer::KellLike() {
    // A token already being removed must not add its like again.
    if (gameObject().isDestroying()) return;
    if (engine::GameObject* likes = world().FindWithTag("Likes"))
        if (FontMy* text = likes->GetComponent<FontMy>()) text->AddLike();
    if (AccountController* account = GameSattings::AccountController()) account->AddLike();
    world().Destroy(&gameObject());
}
