/*
 * Runs one customer from arrival to departure as a state machine that update advances by one step
 * a frame. The customer drives to its stop point, gets an order bubble, then waits through stages
 * of falling patience, the last of them shaking. Payment goes through MoneyBack and leaves money
 * on the counter, while patience running out skips it; both paths meet in KillDream, drive back
 * and end in Kill. Orders and shaking draw from the spawner's shared generator, so the order of
 * draws is part of the behaviour.
 */
#include "customers/people_logic.h"

#include <cmath>

#include "audio/audio_sound.h"
#include "core/game_sattings.h"
#include "customers/dream.h"
#include "customers/generate_people.h"
#include "customers/money_generator.h"
#include "engine/world.h"
#include "kitchen/selected_item.h"
#include "progress/account_controller.h"

namespace {
// Depth of a customer at the counter and of the money it leaves there. The
// money lies in front of everything on the counter, the drinks on their trays
// (at -21) included: the rightmost stop point is right before the left drink
// place, and money under a milkshake could not be tapped, which would keep its
// stop point taken for good. Customers' pictures (from -49 at the counter) and
// what the player holds are nearer still.
constexpr float kCounterZ = 11;
constexpr float kMoneyZ = -25;
}  // namespace

// Prefers the renderer of the "Face" child and falls back to the customer's own when the child or
// its renderer is missing. The result can still be null, so callers check it.
engine::MeshRenderer* PeopleLogic::FaceRenderer() const {
    if (engine::GameObject* face = gameObject().FindChild("Face"))
        if (auto* r = face->GetComponent<engine::MeshRenderer>()) return r;
    return gameObject().GetComponent<engine::MeshRenderer>();
}

void PeopleLogic::OnStart() {
    engine::GameObject& self = gameObject();
    AudioSource = AddSoundSource(self);
    selectedItem = self.GetComponent<SelectedItem>();
    const engine::Vec3 p = self.position();
    // The starting height is the baseline: walking and shaking both compute their height from it,
    // so their offsets never add up.
    y = p.y;
    Zz = p.z + 100;
    const CustomerPersonalData data = GameSattings::getCustomerPersonalData(CustomerType);
    WaitingsTime = data.GatWaitingsTime();
    tipAmount = data.TipAmount();
    // Must follow the copy of the patience times, which it reads to set the first wait.
    getWaitingTime();
}

// Starts the wait of the current stage from zero. With four times, stages 0 to 2 wait normally and
// stage 3 (3 + 1 >= 4) switches to Shake with the angry sound. A stage beyond the list uses the
// last time.
void PeopleLogic::getWaitingTime() {
    if (WaitingsTime.empty()) return;
    const auto stage = static_cast<std::size_t>(currentFaceState);
    timeNext = WaitingsTime[stage < WaitingsTime.size() ? stage : WaitingsTime.size() - 1];
    currTime = 0;
    if (stage + 1 >= WaitingsTime.size()) {
        currentState = StatePeople::Shake;
        PlayClientAngryAudio();
    }
}

// A stage outside the list, or an empty entry, leaves the face as it is.
void PeopleLogic::SetFace(const std::vector<engine::MaterialRef>& list, int stage) {
    if (stage < 0 || static_cast<std::size_t>(stage) >= list.size() || !list[static_cast<std::size_t>(stage)]) return;
    engine::MeshRenderer* r = FaceRenderer();
    if (!r) return;
    const engine::MaterialRef& next = list[static_cast<std::size_t>(stage)];
    // A renderer without a material counts as white, so a white face is then shared directly and
    // needs no copy.
    const engine::Color old = r->sharedMaterial() ? r->sharedMaterial()->color : engine::Color::White();
    if (old == next->color) {
        r->SetSharedMaterial(next);
    } else {
        // Keep a highlight's tint: this customer's own copy, the shared face untouched.
        r->SetMaterial(engine::MakeMaterial(next->name, next->texture, old));
    }
}

void PeopleLogic::ChangeFaceState(bool isNext) {
    // The last stage is the face list's last one; without faces, the patience list's.
    const std::size_t stages = !FaseCollection.empty() ? FaseCollection.size() : WaitingsTime.size();
    const int last = static_cast<int>(stages) - 1;
    // A step past either end changes nothing and does not restart the wait.
    if (!((isNext && currentFaceState < last) || (!isNext && currentFaceState > 0))) return;
    currentFaceState += isNext ? 1 : -1;
    SetFace(IsBlink ? FaseCollectionBlink : FaseCollection, currentFaceState);
    // Besides restarting the clock, this can move the customer to Shake, so callers must set any
    // other state before they call ChangeFaceState.
    getWaitingTime();
    // Stages 0 and 1 count as 0, stage 2 as 1 and stage 3 as 2; a higher number means a less
    // patient customer.
    satisfactionState = currentFaceState == 3 ? 2 : (currentFaceState == 2 ? 1 : 0);
}

// Gives a waiting customer one stage of patience back; in other states it does nothing.
void PeopleLogic::BackStateAndFace() {
    if (currentState == StatePeople::Shake) {
        // Set before the stage changes, because getWaitingTime may choose Shake again. With four
        // faces but three times, going back from stage 3 to 2 still lands on the last time, and
        // that choice must not be overwritten.
        currentState = StatePeople::White;
        // Stand still again.
        engine::Vec3 p = gameObject().position();
        gameObject().SetPosition({p.x, y, p.z});
        ChangeFaceState(false);
    } else if (currentState == StatePeople::White) {
        ChangeFaceState(false);
    }
}

// Moves one step along x towards the target and returns true while there is still way to go.
// Within 1 unit of the target, or with no target, it returns false and update goes on to the next
// state. The way in and the way back both use it; only the target differs.
bool PeopleLogic::NextStepForDrive() {
    engine::GameObject* target = targetting.get();
    if (!target) return false;
    engine::GameObject& self = gameObject();
    const engine::Vec3 p = self.position();
    const float t = target->position().x;
    vect = p.x > t ? -1.0f : 1.0f;
    const float distance = std::fabs(p.x - t);
    if (distance <= 1) return false;
    // Speed is measured per normal frame, so a frame twice as long as NormDeltaTime gives a step
    // twice as long.
    float step = speed * deltaTime() / GameSattings::NormDeltaTime;
    // Slows down near the target in proportion to the distance: at half of widthReductionSpeed the
    // step is halved.
    if (distance < static_cast<float>(widthReductionSpeed)) step *= distance / static_cast<float>(widthReductionSpeed);
    // A step that would overshoot lands exactly on the target instead, so the customer cannot
    // swing back and forth around it.
    if (std::fabs(t - p.x) < std::fabs(vect * step)) {
        self.SetPosition({t, p.y, p.z});
    } else {
        const float x = p.x + vect * step;
        // The bobbing depends on the x position, not on time, so a slower customer also bobs more
        // slowly.
        self.SetPosition({x, y + heigthStep * std::sin(x * widthStep), Zz});
    }
    return true;
}

void PeopleLogic::DeSelect() {
    if (SelectedItem* s = selectedItem.get()) s->DeSelect();
}

::Dream* PeopleLogic::Dream() const {
    // Only a customer still waiting at the counter can take anything.
    if (!isMouseEnter) return nullptr;
    if (currentState != StatePeople::White && currentState != StatePeople::Shake) return nullptr;
    return CurrentDream.get();
}

void PeopleLogic::update() {
    Blink();
    switch (currentState) {
        case StatePeople::Drive:
            if (!NextStepForDrive()) currentState = StatePeople::GenerateDream;
            break;
        case StatePeople::GenerateDream: StepGenerateDream(); break;
        case StatePeople::White:
            currTime += deltaTime();
            if (currTime >= timeNext) ChangeFaceState(true);
            break;
        case StatePeople::Shake:
            Shake();
            currTime += deltaTime();
            if (currTime >= timeNext) {
                // Nobody pays here, so the stop point is freed at once. A paying customer leaves
                // it locked until its money is tapped.
                if (PointStopInfo* point = pointStopInfo.get()) point->isLoced = false;
                currentState = StatePeople::KillDream;
            }
            break;
        case StatePeople::MoneyBack: Pay(); break;
        case StatePeople::KillDream: Leave(); break;
        case StatePeople::DriveBack:
            if (!NextStepForDrive()) currentState = StatePeople::Kill;
            break;
        case StatePeople::Kill:
            // A customer that left money does not free its place here; collecting that money calls
            // CustomerServed instead.
            if (!isGeneratedMoney) GeneratePeople::AnCustomerServed();
            world().Destroy(&gameObject());
            // Keeps a later update from running Kill again and freeing a second place before the
            // object is removed.
            enabled = false;
            break;
    }
}

void PeopleLogic::StepGenerateDream() {
    engine::GameObject& self = gameObject();
    const engine::Vec3 p = self.position();
    // Saved before the customer moves to the counter's depth; Leave puts it back.
    oldZ = p.z;
    self.SetPosition({p.x, p.y, kCounterZ});
    engine::GameObject* anchor = self.FindChild(DreamPointName);
    if (anchor && DreamPref) {
        // The bubble becomes a child of the anchor, so Leave removes both by destroying the
        // anchor.
        engine::GameObject* bubble = world().Instantiate(DreamPref, anchor->position(), anchor->rotation(), anchor);
        if (auto* dream = bubble->GetComponent<::Dream>()) {
            CurrentDream = dream;
            // The bubble points back at its customer; OnDestroyed clears this link so that it
            // cannot dangle.
            dream->currentPeople = this;
            DrawOrder(*dream);
        }
    }
    // Counts the customer as it starts waiting, whether or not it will pay.
    if (AccountController* account = GameSattings::AccountController()) account->AddCustumer();
    currentState = StatePeople::White;
}

// Draws food, extras, drink and fries, in that order, from the shared generator. Adding, dropping
// or reordering a draw shifts every later result for the same seed, including the orders of later
// customers.
void PeopleLogic::DrawOrder(::Dream& dream) {
    engine::Random& random = GeneratePeople::random;
    // A percentage of 0 is a no without a draw; 100 always succeeds.
    auto roll = [&](std::uint8_t pct) { return pct != 0 && random.Next(100) < pct; };
    // Each extra's field in the menu is a percentage. A roll gives 0 to 99, so 30 succeeds on 0 to
    // 29. In the order built below the same fields hold only 0 or 1.
    const ::SauceMask menu = LevelOrderItems.Sauce();
    const ::FoodMask foods = LevelOrderItems.FoodMask();

    // Two places are enough: the hot dog and at most one other food.
    HotDogType candidates[2];
    int count = 0;
    if (foods.isHotDog) candidates[count++] = HotDogType::Hot_dog;
    const std::pair<bool, HotDogType> second[] = {{foods.isHamburger, HotDogType::Hamburger},
                                                  {foods.isDisheFish, HotDogType::DisheFish},
                                                  {foods.isDisheMushroom, HotDogType::DisheMushroom},
                                                  {foods.isDisheRice, HotDogType::DisheRice},
                                                  {foods.isDisheSteak, HotDogType::DisheSteak}};
    for (const auto& [offered, type] : second)
        if (offered) {
            candidates[count++] = type;
            // Only the first offered food in the table joins the hot dog. If fish and steak are
            // both flagged, the choice is between hot dog and fish.
            break;
        }
    // The index is used only when there is a candidate; with none, the draw is made and its result
    // ignored.
    const int foodIndex = random.Next(count);
    const bool hasFood = count > 0;
    const HotDogType food = hasFood ? candidates[foodIndex] : HotDogType::Hot_dog;

    ::SauceMask order{};
    order.pctSalad = roll(menu.pctSalad) ? 1 : 0;
    if (menu.pctOnion != 0) {
        // Drawn before steak and salad are checked, so those two do not change how many numbers
        // are used. Salad rules out onion: a menu with salad at 100 never gives onion.
        const bool drawn = random.Next(100) < menu.pctOnion;
        order.pctOnion = drawn && food != HotDogType::DisheSteak && !order.pctSalad ? 1 : 0;
    }
    // Hot dogs and hamburgers take ketchup and gorchica; the plated dishes take the two sauces and
    // egg instead.
    if (food == HotDogType::Hot_dog || food == HotDogType::Hamburger) {
        order.pctKetchup = roll(menu.pctKetchup) ? 1 : 0;
        order.pctGorchica = roll(menu.pctGorchica) ? 1 : 0;
    } else {
        order.pctSauce1 = roll(menu.pctSauce1) ? 1 : 0;
        order.pctSauce2 = roll(menu.pctSauce2) ? 1 : 0;
        order.pctEgg = roll(menu.pctEgg) ? 1 : 0;
    }
    // A menu without any food (no level has one) orders no food.
    if (hasFood) dream.AddFood(food, order);

    const bool wantsDrink = random.Next(100) > LevelOrderItems.PCTDrink;
    const ::DrinksMask drinks = LevelOrderItems.Drink();
    DrinkType offered[5];
    int drinkCount = 0;
    for (const auto& [on, type] : {std::pair{drinks.isBanan, DrinkType::Banan}, std::pair{drinks.isCocaColla, DrinkType::CocaColla},
                                   std::pair{drinks.isTea, DrinkType::Tea}, std::pair{drinks.isCandy, DrinkType::Candy},
                                   std::pair{drinks.isCarrots, DrinkType::Carrots}})
        if (on) offered[drinkCount++] = type;
    // The second draw, which picks the drink, happens only when one is wanted and offered, so the
    // generator is never asked to choose from nothing.
    if (wantsDrink && drinkCount > 0) dream.AddDrink(offered[random.Next(drinkCount)]);

    // The + 1 makes the level itself reachable: with FrenchFriesLavel 2 the draw is 0, 1 or 2
    // portions, and 0 means no fries.
    const int portions = random.Next(static_cast<int>(FrenchFriesLavel) + 1);
    if (portions != 0) dream.AddFrenchFries(portions);

    // The handlers capture this customer, so their subscriptions are kept for OnDestroyed to
    // remove.
    subDrink_ = dream.OnRemuveDrink.Add([this](DrinkType type) { OnRemuveDrink(type); });
    subFries_ = dream.OnRemuveFrenchFries.Add([this] { OnRemuveFrenchFries(); });
    subFood_ = dream.OnRemuveHotDog.Add([this](HotDogType type) { OnRemuveHotDog(type); });
}

// Alternates between about a second of jitter and a second of standing still, with stops set
// during the jitter.
void PeopleLogic::Shake() {
    engine::GameObject& self = gameObject();
    if (stops) {
        const engine::Vec3 p = self.position();
        // Every jitter frame takes a number from the generator that also makes the orders, so how
        // long customers shake affects what later ones order.
        self.SetPosition({p.x, y + static_cast<float>(GeneratePeople::random.Next(-1, 1)), p.z});
    }
    currentStartShake += deltaTime();
    if (currentStartShake >= 1) {
        currentStartShake = 0;
        const engine::Vec3 p = self.position();
        self.SetPosition({p.x, y, p.z});
        stops = !stops;
    }
}

// Leaves the money and sends the customer off. Without a bubble the amount is 0.
void PeopleLogic::Pay() {
    OnMoneyBack.Raise();
    const int amount = CurrentDream ? CurrentDream->AttachCash() : 0;
    if (MoneyPref) {
        // At the stop point, or at its "MoneyPoint" where the scene gives one
        // (a place beside it with nothing of the kitchen under it).
        engine::Vec3 at = targetting ? targetting->position() : gameObject().position();
        if (targetting)
            if (const engine::GameObject* spot = targetting->FindChild("MoneyPoint")) at = spot->position();
        engine::GameObject* money = world().Instantiate(MoneyPref, {at.x, at.y, kMoneyZ});
        if (auto* generator = money->GetComponent<MoneyGenerator>()) {
            // The money takes over the locked stop point, so no new customer is sent there until
            // it is collected.
            generator->pointStopInfo = pointStopInfo;
            generator->SetTextInfo(amount);
        }
    }
    currentState = StatePeople::KillDream;
    // Read later by Leave, which then plays no away sound, and by Kill, which then frees no place.
    isGeneratedMoney = true;
}

void PeopleLogic::Leave() {
    engine::GameObject& self = gameObject();
    // A customer leaving the counter is no longer a place to drop anything.
    if (isMouseEnter) OnPointerExit();
    if (engine::GameObject* anchor = self.FindChild(DreamPointName)) world().Destroy(anchor);
    const engine::Vec3 p = self.position();
    self.SetPosition({p.x, p.y, oldZ});
    // From here NextStepForDrive heads back to the start. Pay reads the stop point from the same
    // field, so it has to run before this.
    targetting = startTargetting;
    currentState = StatePeople::DriveBack;
    if (!isGeneratedMoney) PlayClientAwayAudio();
}

// Shows the blinking face while BlickDelta is below zero. The face is replaced only when that
// changes, not on every frame.
void PeopleLogic::Blink() {
    if (FaseCollectionBlink.empty()) return;
    const bool blink = BlickDelta < 0;
    if (blink == IsBlink) return;
    IsBlink = blink;
    SetFace(IsBlink ? FaseCollectionBlink : FaseCollection, currentFaceState);
}

// Accepts a dragged item only if this order still shows it, then highlights the customer. A
// customer already accepted or without an order ignores the pointer.
void PeopleLogic::OnPointerEnter() {
    ::Dream* dream = CurrentDream.get();
    const DreamType dragged = OnTouchEvents::CurrentComponetDreamState;
    if (isMouseEnter || !dream || dragged == DreamType::None) return;
    bool wanted = false;
    // Type alone is not enough: the part must also be shown, since the type field holds a value
    // even when nothing of that kind is ordered.
    auto food = [&](HotDogType type) { return dream->ShowFood && dream->HotDogTypeDream == type; };
    auto drink = [&](DrinkType type) { return dream->ShowDrink && dream->DrinkTypeDream == type; };
    switch (dragged) {
        case DreamType::HotDogRoll: wanted = food(HotDogType::Hot_dog); break;
        case DreamType::HotDogButton: wanted = food(HotDogType::Hamburger); break;
        case DreamType::DisheFish: wanted = food(HotDogType::DisheFish); break;
        case DreamType::DisheSteak: wanted = food(HotDogType::DisheSteak); break;
        case DreamType::DisheMushroom: wanted = food(HotDogType::DisheMushroom); break;
        case DreamType::DisheRice: wanted = food(HotDogType::DisheRice); break;
        case DreamType::DrinkTea: wanted = drink(DrinkType::Tea); break;
        case DreamType::DrinkCocaColla: wanted = drink(DrinkType::CocaColla); break;
        case DreamType::DrinkBanan: wanted = drink(DrinkType::Banan); break;
        case DreamType::DrinkCandy: wanted = drink(DrinkType::Candy); break;
        case DreamType::DrinkCarrots: wanted = drink(DrinkType::Carrots); break;
        case DreamType::FrenchFries:
            wanted = dream->ShowFrenchFries && dream->FrenchFriesTypeDream == FrenchFriesType::FrenchFries1;
            break;
        case DreamType::None: break;
    }
    // With isMouseEnter left false, Dream() returns null and the item cannot be given to this
    // customer.
    if (!wanted) return;
    OnTouchEvents::SetPeopleMouseExit(this);
    isMouseEnter = true;
    if (SelectedItem* s = selectedItem.get()) s->Select();
}

void PeopleLogic::OnPointerExit() {
    if (SelectedItem* s = selectedItem.get()) s->DeSelect();
    isMouseEnter = false;
}

// Cuts both directions of the link, since the bubble's events would otherwise call into a
// destroyed customer.
void PeopleLogic::OnDestroyed() {
    if (::Dream* dream = CurrentDream.get()) {
        dream->OnRemuveDrink.Remove(subDrink_);
        dream->OnRemuveFrenchFries.Remove(subFries_);
        dream->OnRemuveHotDog.Remove(subFood_);
        dream->currentPeople = nullptr;
    }
}

void PeopleLogic::OnRemuveDrink(DrinkType type) {
    // Tea is the only drink with a sound here.
    if (type == DrinkType::Tea) PlaySellCoffeeAudio();
}
void PeopleLogic::OnRemuveFrenchFries() { PlaySellHotdogAudio(); }
void PeopleLogic::OnRemuveHotDog(HotDogType /*type*/) { PlaySellHotdogAudio(); }

// All of the customer's sounds share one source, so each new clip takes the place of the one
// before.
void PeopleLogic::Play(const engine::ClipRef& clip) {
    if (!clip || !AudioSource) return;
    AudioSource->clip = clip;
    AudioSource->Play();
}
void PeopleLogic::PlayClientAngryAudio() { Play(ClientAngryClip); }
void PeopleLogic::PlayClientAwayAudio() { Play(ClientAwayClip); }
void PeopleLogic::PlaySellHotdogAudio() { Play(SellHotdogClip); }
void PeopleLogic::PlaySellCoffeeAudio() { Play(SellCoffeeClip); }
