/*
 * Rates a finished day, stores the result, and then plays it back on screen. NumberController does
 * all the saving in OnStart, before the first like is counted, so the count-up is display only and
 * leaving early loses nothing. Its OnUpdate then raises the label one like at a time and calls
 * StarCollection at each threshold, which passes the call to the next Star. Star runs its enlarged
 * look and its particles on two separate timers. DayTakings is independent of that chain and fills
 * its labels from the same account and level goal.
 */
#include "levelflow/results.h"

#include <string>

#include "core/game_sattings.h"
#include "engine/log.h"
#include "engine/world.h"
#include "presentation/font_my.h"
#include "progress/account_controller.h"
#include "progress/parser.h"

// With 110 customers a is 36, so the thresholds are 36, 72 and 107, and 60 likes earn one star.
int NumberController::Stars(int customers, int likes) {
    const int a = customers / 3;
    const int thresholds[] = {a, 2 * a, 3 * a - 1};
    int stars = 0;
    for (int i = 0; i < 3; ++i) {
        const int t = thresholds[i];
        // Small days make thresholds coincide, and a repeated value counts once. Three customers
        // give 1, 2 and 2, so two stars at most; one customer gives 0, 0 and -1, where only the
        // first 0 counts.
        const bool repeated = (i > 0 && t == thresholds[0]) || (i > 1 && t == thresholds[1]);
        if (!repeated && t >= 0 && t <= likes) ++stars;
    }
    return stars;
}

void NumberController::SaveResults(int stars, int likes, int money) {
    // The day's likes and money go into the totals first, so the one save
    // below writes the whole result: a game killed at any moment after it
    // keeps the stars, the likes and the money together.
    Parser::AddLieks(likes);
    Parser::AddMoney(money);
    if (stars < 0 || stars > 3)
        engine::Log::Error("NumberController: " + std::to_string(stars) + " stars is no rating; level " +
                           std::to_string(GameSattings::Level()) + " keeps its stars");
    // Puts every key into both stores and writes the backup copy at once...
    Parser::AddAndSaveLevel(stars, GameSattings::Level());
    // ...and the preferences file right after it.
    Parser::Flush();
}

// Tests for equality, which works because the caller raises the count by exactly one each time and
// so cannot jump over a threshold.
bool NumberController::IsThreshold(int count) const {
    const int a = CountLikeForOneStar;
    return count == a || count == 2 * a || count == 3 * a - 1;
}

void NumberController::OnStart() {
    if (engine::GameObject* up = gameObject().parent()) {
        parent = up->GetComponent<StarCollection>();
        fontMy = gameObject().GetComponent<FontMy>();
    }
    // Without an account the counts keep the values the fields already hold, and the money saved
    // below is 0.
    if (const AccountController* account = GameSattings::AccountController()) {
        CustumesrCount = account->CustumersCount();
        LikesCount = account->LiksCount();
    }
    CountLikeForOneStar = CustumesrCount / 3;

    // With no settings object in the scene nothing is saved, but the count-up still runs.
    engine::GameObject* o = world().FindWithTag("GameSattings");
    if (!o || !o->GetComponent<GameSattings>()) return;
    const AccountController* account = GameSattings::AccountController();
    SaveResults(Stars(CustumesrCount, LikesCount), LikesCount, account ? account->Mony() : 0);
}

void NumberController::OnUpdate() {
    CurrTime += deltaTime();
    if (CurrTime < TimeOut) return;
    // The timer restarts from zero and drops any excess, so a slow frame still adds a single like.
    // At 0.2 seconds a step, 60 likes take at least 12 seconds.
    CurrTime = 0;
    if (CurrLiks >= LikesCount) return;
    if (FontMy* label = fontMy.get()) label->AddLike();
    ++CurrLiks;
    if (IsThreshold(CurrLiks))
        if (StarCollection* stars = parent.get()) stars->AddStar();
}

std::string DayTakings::MoneyText(int amount) { return std::to_string(amount) + "$"; }

void DayTakings::OnStart() {
    const AccountController* account = GameSattings::AccountController();
    const int takings = account ? account->Mony() : 0;
    const int goal = GameSattings::LevelData().LevelSalesGoal();
    if (FontMy* f = Takings.get()) f->SetNewStr(MoneyText(takings));
    if (FontMy* f = Goal.get()) f->SetNewStr(MoneyText(goal));
    // The comparison is strict, as in Watch::GameOut: takings of 80 against a goal of 95 read "15$
    // short", while exactly 95 leaves the text empty.
    if (FontMy* f = Short.get()) f->SetNewStr(takings < goal ? MoneyText(goal - takings) + " short" : std::string());
}

void StarCollection::AddStar() {
    // The counter advances even when the star's reference is empty, so a missing star uses up its
    // turn.
    const int which = IteratorStar++;
    const engine::ObjRef* star = which == 0 ? &Star1 : which == 1 ? &Star2 : which == 2 ? &Star3 : nullptr;
    if (!star || !*star) return;
    if (auto* s = (*star)->GetComponent<Star>()) s->SetBigStar();
}

void Star::ShowMaterial(const engine::MaterialRef& m) {
    if (!m) return;
    if (auto* r = gameObject().GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(m);
}

void Star::SetEmitting(bool on) {
    if (engine::GameObject* p = ParticleObj.get())
        if (auto* e = p->GetComponent<engine::ParticleEmitter>()) e->emitting = on;
}

// Neither timer is reset here; each returns to zero when it runs out. A second call while they run
// therefore does not prolong the effect.
void Star::SetBigStar() {
    isSetBigStar = true;
    ShowMaterial(BigStarMat);
    SetEmitting(true);
    isSerParticle = true;
}

void Star::OnUpdate() {
    const float dt = deltaTime();
    if (isSetBigStar) {
        currentTimeBigStar += dt;
        if (currentTimeBigStar >= TimeOutBigStar) {
            currentTimeBigStar = 0;
            ShowMaterial(StarMat);
            isSetBigStar = false;
        }
    }
    if (isSerParticle) {
        currentTimeParticle += dt;
        if (currentTimeParticle >= TimeOutParticle) {
            currentTimeParticle = 0;
            SetEmitting(false);
            isSerParticle = false;
        }
    }
}
