#include "autoplay/player.h"

#include <algorithm>
#include <cmath>

#include "core/game_sattings.h"
#include "customers/dream.h"
#include "customers/find_people_dream.h"
#include "customers/loot.h"
#include "customers/people_logic.h"
#include "engine/render.h"
#include "engine/world.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/collections.h"
#include "kitchen/container.h"
#include "kitchen/find_container.h"
#include "kitchen/move_component.h"
#include "kitchen/point_info.h"
#include "kitchen/potatoes.h"
#include "levelflow/game_menu.h"
#include "tutorial/arrow.h"

namespace autoplay {

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::PointerEvent;
using engine::Vec2;

// The player looks at the stand this often while its hand is free.
constexpr float kLookInterval = 0.1f;
// What the player has seen stays in mind this long without a look at it.
constexpr double kForgetAfter = 1.5;
// Every this many looks the player looks for like tokens.
constexpr unsigned kLikeLooks = 5;
// After the finger arrives at the end of a drag it rests this long before
// letting go, so the target lights up under it first.
constexpr float kSettle = 0.05f;
// Between the two taps of a double tap (the game takes up to 0.3 s).
constexpr float kDoubleTapGap = 0.08f;
// Like tokens wait on the counter; the player picks them up when this many lie
// there, when nothing else is to be done, and once the day is over.
constexpr int kLikesWorthAMove = 8;
// Pieces on the grill (or ready in food items) beyond what the orders read so
// far ask for: the next customers' food is cooking before they ask.
constexpr int kCookAhead = 2;
// Screens are measured against this height for the finger's speed.
constexpr float kReferenceHeight = 720;

// Cooking states of a grilled ingredient, as its look shows them.
constexpr int kReadyState = 2;  // blinking: take it off now
constexpr int kSmokingState = 3;

// Kinds of things the player notices.
enum What : int {
    kOrder = 1,
    kMoney,
    kLike,
    kLesson,
    kCookState = 100,  // + the cooking state
};

using Kind = Player::FoodKind;
constexpr Kind kKinds[] = {
    {HotDogType::Hot_dog, "RollsCollection", "Roll", "SausagesCollection", StatesContainer::Sausage},
    {HotDogType::Hamburger, "ButtonsCollection", "Button", "MeatsCollection", StatesContainer::Meat},
    {HotDogType::DisheFish, "DisheCollection", "Plate", "FishCollection", StatesContainer::Fish},
    {HotDogType::DisheSteak, "DisheCollection", "Plate", "SteakCollection", StatesContainer::Steak},
    {HotDogType::DisheMushroom, "DisheCollection", "Plate", "MushroomsCollection", StatesContainer::Mushroom},
};

const Kind* KindOf(HotDogType food) {
    for (const Kind& k : kKinds)
        if (k.food == food) return &k;
    return nullptr;
}

// Drink places by the drink they hold.
struct DrinkPlace {
    DrinkType drink;
    const char* tray;
};
constexpr DrinkPlace kDrinks[] = {{DrinkType::Tea, "Coffees"},
                                  {DrinkType::Banan, "Banans"},
                                  {DrinkType::Carrots, "Carrots"},
                                  {DrinkType::CocaColla, "CocaCollas"},
                                  {DrinkType::Candy, "Candys"}};

constexpr const char* kOnionsTray = "OnionsCollection";
constexpr const char* kSaladTray = "Salads";

bool Has(const Container& c, StatesContainer s) { return !c.ChackState(s); }

int CookState(const GameObject& o) {
    auto* cook = o.GetComponent<ChangeColorObj>();
    return cook ? cook->currentState : -1;
}

StatesContainer IngredientOf(const GameObject& o) {
    auto* drop = o.GetComponent<FindContainer>();
    return drop ? drop->NewState : StatesContainer::None;
}

}  // namespace

Player::Player(engine::World& world, const Profile& profile) : world_(world), profile_(profile) {
    finger_ = {static_cast<float>(world_.screenWidth()) / 2, static_cast<float>(world_.screenHeight()) / 4};
}

float Player::Speed() const {
    const float h = world_.screenHeight() > 0 ? static_cast<float>(world_.screenHeight()) : kReferenceHeight;
    return std::max(1.0f, profile_.dragSpeed * h / kReferenceHeight);
}

void Player::Tick(float dt, std::vector<InputEvent>& out) {
    now_ += dt;
    tally_.seconds += dt;
    if (phase_ != Phase::Idle) tally_.busySeconds += dt;
    switch (phase_) {
        case Phase::Idle:
            thinkLeft_ -= dt;
            lookLeft_ -= dt;
            if (thinkLeft_ > 0 || lookLeft_ > 0) return;
            lookLeft_ = kLookInterval;
            Count();
            ForgetOld();
            claimed_.clear();
            if (!Decide()) {
                if (trace && idleSince_ < 0) idleSince_ = now_;
                return;
            }
            if (trace && idleSince_ >= 0 && now_ - idleSince_ > 0.5) {
                std::string who;
                for (const Customer& c : customers_)
                    who += " [" + std::to_string(static_cast<int>(c.dream->HotDogTypeDream)) + (c.dream->ShowFood ? "F" : "") +
                           (c.dream->ShowDrink ? "D" : "") + (c.dream->ShowFrenchFries ? "R" : "") + "]";
                trace(std::to_string(now_) + " idle for " + std::to_string(now_ - idleSince_) + who);
            }
            idleSince_ = -1;
            phase_ = Phase::Reach;
            phaseLeft_ = std::hypot(gesture_.from.x - finger_.x, gesture_.from.y - finger_.y) / Speed();
            ++tally_.moves;
            return;
        case Phase::Reach:
            phaseLeft_ -= dt;
            if (phaseLeft_ > 0) return;
            // A look before touching: what it reached for may have moved or
            // gone, or a board may have come up over it.
            if (MenuUp() || world_.HitTest(gesture_.from) != gesture_.target.get()) {
                if (trace) trace(std::to_string(now_) + " let it be: it is not under the finger any more");
                phase_ = Phase::Idle;
                lookLeft_ = 0;
                return;
            }
            finger_ = gesture_.from;
            out.push_back(InputEvent::MakePointer(PointerEvent::Kind::Move, finger_));
            out.push_back(InputEvent::MakePointer(PointerEvent::Kind::Down, finger_));
            phase_ = gesture_.drag ? Phase::Drag : Phase::Hold;
            phaseLeft_ = profile_.tapHold;
            return;
        case Phase::Hold:
            phaseLeft_ -= dt;
            if (phaseLeft_ > 0) return;
            out.push_back(InputEvent::MakePointer(PointerEvent::Kind::Up, finger_));
            if (--gesture_.taps > 0) {
                phase_ = Phase::Gap;
                phaseLeft_ = kDoubleTapGap;
                return;
            }
            EndGesture();
            return;
        case Phase::Gap:
            phaseLeft_ -= dt;
            if (phaseLeft_ > 0) return;
            out.push_back(InputEvent::MakePointer(PointerEvent::Kind::Down, finger_));
            phase_ = Phase::Hold;
            phaseLeft_ = profile_.tapHold;
            return;
        case Phase::Drag: {
            const Vec2 d{gesture_.to.x - finger_.x, gesture_.to.y - finger_.y};
            const float left = std::hypot(d.x, d.y), step = Speed() * dt;
            if (step >= left) {
                finger_ = gesture_.to;
                phase_ = Phase::Settle;
                phaseLeft_ = kSettle;
            } else {
                finger_ = {finger_.x + d.x * step / left, finger_.y + d.y * step / left};
            }
            out.push_back(InputEvent::MakePointer(PointerEvent::Kind::Move, finger_));
            return;
        }
        case Phase::Settle:
            phaseLeft_ -= dt;
            if (phaseLeft_ > 0) return;
            out.push_back(InputEvent::MakePointer(PointerEvent::Kind::Up, finger_));
            EndGesture();
            return;
    }
}

void Player::StartGesture(const GameObject& target, Vec2 from, Vec2 to, bool drag, int taps) {
    gesture_.target = target.ref();
    gesture_.from = from;
    gesture_.to = to;
    gesture_.drag = drag;
    gesture_.taps = drag ? 1 : std::max(1, taps);
}

void Player::LetGo(std::vector<InputEvent>& out) {
    if (phase_ == Phase::Hold || phase_ == Phase::Drag || phase_ == Phase::Settle)
        out.push_back(InputEvent::MakePointer(PointerEvent::Kind::Up, finger_));
    if (phase_ != Phase::Idle) EndGesture();
}

void Player::EndGesture() {
    phase_ = Phase::Idle;
    thinkLeft_ = profile_.thinkPause;
    lookLeft_ = 0;
}

// Served customers and perfect orders, as the stand shows them: a customer
// turning away with money left on the counter, a like token flying out.
void Player::Count() {
    std::erase_if(paid_, [](const engine::ObjRef& r) { return !r; });
    world_.FindObjectsWithTag("People", found_);
    for (GameObject* o : found_)
        if (auto* p = o->GetComponent<PeopleLogic>(); p && p->isGeneratedMoney && !o->isDestroying())
            if (std::find(paid_.begin(), paid_.end(), o->ref()) == paid_.end()) {
                paid_.push_back(o->ref());
                ++tally_.served;
            }
    // Like tokens fly out of perfect orders. They have no tag to find them by,
    // so they are looked for less often than the rest (a token stays in the
    // air longer than that anyway).
    std::erase_if(likes_, [](const engine::ObjRef& r) { return !r; });
    if ((lookCount_++ % kLikeLooks) != 0) return;
    for (GameObject* o : world_.Objects())
        if (!o->isDestroying() && o->GetComponent<LootInformer>() &&
            std::find(likes_.begin(), likes_.end(), o->ref()) == likes_.end()) {
            likes_.push_back(o->ref());
            ++tally_.perfect;
        }
}

bool Player::Noticed(const GameObject& o, int what) {
    const engine::ObjRef ref = o.ref();
    for (Seen& s : seen_)
        if (s.what == what && s.obj == ref) {
            s.asked = now_;
            return now_ - s.since >= profile_.reaction;
        }
    seen_.push_back({ref, what, now_, now_});
    return profile_.reaction <= 0;
}

// Something not looked for in a while is seen afresh next time (it changed
// while the player looked elsewhere, or it went away). What the player made
// itself (a leaf out of the salad tray, fries out of its batch) it expects,
// so only what comes by itself is noticed this way: orders, money, likes and
// the grill's looks.
void Player::ForgetOld() {
    const double stale = now_ - kForgetAfter;
    std::erase_if(seen_, [stale](const Seen& s) { return s.asked < stale || !s.obj; });
}

bool Player::Aim(const GameObject& o, Vec2& screen) const {
    engine::Camera* cam = world_.mainCamera();
    if (!cam || !o.activeInHierarchy() || o.isDestroying()) return false;
    const auto* collider = o.GetComponent<engine::Collider>();
    if (!collider) collider = o.GetComponentInChildren<engine::Collider>();
    if (!collider || !collider->enabled) return false;
    const engine::Rect r = collider->WorldRect();
    const float z = o.position().z;
    // The middle first, then around it: part of it may be covered.
    static constexpr Vec2 kTries[] = {{0.5f, 0.5f}, {0.5f, 0.3f}, {0.5f, 0.7f}, {0.3f, 0.5f},
                                      {0.7f, 0.5f}, {0.3f, 0.3f}, {0.7f, 0.7f}, {0.3f, 0.7f}, {0.7f, 0.3f}};
    const float w = static_cast<float>(world_.screenWidth()), h = static_cast<float>(world_.screenHeight());
    for (Vec2 t : kTries) {
        const engine::Vec3 s = cam->WorldToScreenPoint({r.x + r.width * t.x, r.y + r.height * t.y, z});
        if (s.x < 1 || s.y < 1 || s.x > w - 1 || s.y > h - 1) continue;
        // The hit must be this very collider: what lies on a tray is not the tray.
        if (world_.HitTest({s.x, s.y}) == &collider->gameObject()) {
            screen = {s.x, s.y};
            return true;
        }
    }
    return false;
}

bool Player::Tap(const GameObject& o, int taps) {
    Vec2 at;
    if (!Aim(o, at)) return false;
    StartGesture(*HitAt(at), at, at, false, taps);
    if (trace) trace(std::to_string(now_) + (taps > 1 ? " double-tap " : " tap ") + o.name);
    return true;
}

bool Player::Drag(const GameObject& from, const GameObject& to) {
    Vec2 a, b;
    if (!Aim(from, a) || !Aim(to, b)) return false;
    StartGesture(*HitAt(a), a, b, true);
    if (trace) trace(std::to_string(now_) + " drag " + from.name + " onto " + to.name);
    return true;
}

bool Player::IsHeld(const GameObject& o) const {
    auto* move = o.GetComponent<MoveComponent>();
    return move && move->ClickDown;
}

bool Player::Claimed(const GameObject& o) const {
    return std::find(claimed_.begin(), claimed_.end(), o.ref()) != claimed_.end();
}

GameObject* Player::HitAt(Vec2 screen) const { return world_.HitTest(screen); }

bool Player::MenuUp() const {
    GameMenu* menu = GameMenu::Instance.get();
    return menu && (menu->isShowLevelMenu || menu->isShowShop());
}

bool Player::Decide() {
    if (MenuUp()) return false;
    WaitingCustomers();
    const int likes = GameSattings::isStop ? 1 : kLikesWorthAMove;
    return FollowTheLesson() || CollectMoney() || TakeReadyOffTheGrill() || Serve() || CollectLikes(likes) || ThrowAwayBurnt() || Cook() ||
           PrepareToppings() || Fry() || CollectLikes(1) || Prepare();
}

// Customers at the counter whose order the player has read, the least
// patient first (their faces show it), then in the order they came.
void Player::WaitingCustomers() {
    customers_.clear();
    world_.FindObjectsWithTag("People", found_);
    for (GameObject* o : found_) {
        auto* p = o->GetComponent<PeopleLogic>();
        if (!p || (p->currentState != StatePeople::White && p->currentState != StatePeople::Shake)) continue;
        Dream* d = p->CurrentDream.get();
        if (!d || !Noticed(*o, kOrder)) continue;
        customers_.push_back({p, d});
    }
    // At most four: an insertion sort, stable and without a buffer of its own.
    for (std::size_t i = 1; i < customers_.size(); ++i)
        for (std::size_t j = i; j > 0 && customers_[j].people->currentFaceState > customers_[j - 1].people->currentFaceState; --j)
            std::swap(customers_[j], customers_[j - 1]);
}

// The first day's lessons point an arrow at the tray to tap next: the player
// does as it is shown. (The other steps, waiting and dragging the sausage and
// the hot dog, are what it does anyway.)
bool Player::FollowTheLesson() {
    if (GameSattings::Level() != 1) return false;
    Arrow* arrow = world_.FindObjectOfType<Arrow>();
    if (!arrow || !Noticed(arrow->gameObject(), kLesson)) return false;
    for (GameObject* o = arrow->gameObject().parent(); o; o = o->parent())
        if (o->GetComponent<Collections>()) return TapTray(o->tag.str().c_str());
    return false;
}

bool Player::CollectMoney() {
    world_.FindObjectsWithTag("Money", found_);
    for (GameObject* m : found_)
        if (Noticed(*m, kMoney) && Tap(*m)) return true;
    return false;
}

bool Player::CollectLikes(int atLeast) {
    // A token can be picked up once it has landed.
    GameObject* first = nullptr;
    int lying = 0;
    for (const engine::ObjRef& ref : likes_)
        if (GameObject* o = ref.get(); o && !o->isDestroying() && world_.tweens().RunningCount(*o) == 0 &&
                                       Noticed(*o, kLike)) {
            ++lying;
            Vec2 at;
            if (!first && Aim(*o, at)) first = o;
        }
    return lying >= atLeast && first && Tap(*first);
}

void Player::InSlots(const char* trayTag, std::vector<GameObject*>& out) const {
    out.clear();
    GameObject* tray = world_.FindWithTag(trayTag);
    auto* c = tray ? tray->GetComponent<Collections>() : nullptr;
    if (!c) return;
    for (const engine::Ref<PointInfo>& slot : c->Points)
        if (PointInfo* p = slot.get())
            for (GameObject* item : p->gameObject().children())
                if (!item->isDestroying() && !IsHeld(*item)) out.push_back(item);
}

void Player::FoodItems(const Kind& kind, std::vector<GameObject*>& out) const {
    out.clear();
    world_.FindObjectsWithTag(kind.itemTag, tagged_);
    for (GameObject* o : tagged_) {
        if (o->isDestroying() || IsHeld(*o) || !o->GetComponent<Container>()) continue;
        // A plate serves the level's one dish.
        if (auto* f = o->GetComponent<FindPeopleDream>(); kind.food != HotDogType::Hot_dog &&
                                                          kind.food != HotDogType::Hamburger && f) {
            const DreamType dish = kind.food == HotDogType::DisheFish    ? DreamType::DisheFish
                                   : kind.food == HotDogType::DisheSteak ? DreamType::DisheSteak
                                                                         : DreamType::DisheMushroom;
            if (f->dreamType != dish) continue;
        }
        out.push_back(o);
    }
}

Container* Player::EmptyItem(const Kind& kind) {
    FoodItems(kind, found2_);
    for (GameObject* o : found2_)
        if (auto* c = o->GetComponent<Container>(); c && !Has(*c, kind.main) && !Claimed(*o)) return c;
    return nullptr;
}

bool Player::TrayHasRoom(const char* trayTag) const {
    GameObject* tray = world_.FindWithTag(trayTag);
    auto* c = tray ? tray->GetComponent<Collections>() : nullptr;
    if (!c) return false;
    for (const engine::Ref<PointInfo>& slot : c->Points)
        if (PointInfo* p = slot.get(); p && !p->Busy()) return true;
    return false;
}

bool Player::TapTray(const char* trayTag) {
    if (!TrayHasRoom(trayTag)) return false;
    GameObject* tray = world_.FindWithTag(trayTag);
    return tray && Tap(*tray);
}

int Player::Demand(const Kind& kind) const {
    int n = 0;
    for (const Customer& c : customers_)
        if (c.dream->ShowFood && c.dream->HotDogTypeDream == kind.food) ++n;
    return n;
}

// Grilled food blinking: into an empty food item of its kind before it burns.
bool Player::TakeReadyOffTheGrill() {
    for (const Kind& kind : kKinds) {
        InSlots(kind.grillTray, found_);
        for (GameObject* g : found_) {
            if (IngredientOf(*g) != kind.main || CookState(*g) != kReadyState) continue;
            if (!Noticed(*g, kCookState + kReadyState)) continue;
            if (EmptyItem(kind)) {
                // Two quick taps send it into the first food item lacking it.
                if (Tap(*g, 2)) return true;
            } else if (TapTray(kind.itemTray)) {
                return true;
            }
        }
    }
    return false;
}

// Drinks and fries first, for whoever wants them: one move each, ready at
// once; then the food, which takes several.
bool Player::Serve() {
    for (const Customer& c : customers_)
        if (HandOver(c)) return true;
    for (const Customer& c : customers_)
        if (ServeOne(c)) return true;
    return false;
}

bool Player::HandOver(const Customer& c) {
    Dream& d = *c.dream;
    GameObject& body = c.people->gameObject();
    if (d.ShowDrink)
        for (const DrinkPlace& place : kDrinks)
            if (place.drink == d.DrinkTypeDream)
                if (GameObject* tray = world_.FindWithTag(place.tray))
                    if (GameObject* drink = tray->FindChild("Drink"); drink && Drag(*drink, body)) return true;
    if (d.ShowFrenchFries) {
        world_.FindObjectsWithTag("FrenchFries", found_);
        for (GameObject* fries : found_)
            if (fries->parent() && fries->parent()->tag == "PointFrenchFries" && !IsHeld(*fries) &&
                Drag(*fries, body))
                return true;
    }
    return false;
}

bool Player::ServeOne(const Customer& c) {
    Dream& d = *c.dream;
    if (!d.ShowFood) return false;
    const Kind* kind = KindOf(d.HotDogTypeDream);
    if (!kind) return false;
    // The food item with its main ingredient that already has the most of what
    // this customer wants.
    FoodItems(*kind, found_);
    Container* best = nullptr;
    int bestScore = -1;
    for (GameObject* o : found_) {
        auto* item = o->GetComponent<Container>();
        if (!item || !Has(*item, kind->main) || Claimed(*o)) continue;
        int score = 0;
        const SauceMask& m = d.SauceMask;
        score += (m.pctKetchup && Has(*item, StatesContainer::Ketchup)) ? 1 : 0;
        score += (m.pctGorchica && Has(*item, StatesContainer::Gorchica)) ? 1 : 0;
        score += (m.pctOnion && Has(*item, StatesContainer::Onion)) ? 1 : 0;
        score += (m.pctSalad && Has(*item, StatesContainer::Salad)) ? 1 : 0;
        if (score > bestScore) {
            best = item;
            bestScore = score;
        }
    }
    if (!best) return false;
    claimed_.push_back(best->gameObject().ref());
    return Finish(c, *best);
}

// Puts on what the order still lacks, one topping per move, then hands it over.
bool Player::Finish(const Customer& c, Container& item) {
    const SauceMask& m = c.dream->SauceMask;
    GameObject& food = item.gameObject();
    if (m.pctKetchup && !Has(item, StatesContainer::Ketchup))
        if (GameObject* bottle = world_.FindWithTag("Ketchup")) return Drag(*bottle, food);
    if (m.pctGorchica && !Has(item, StatesContainer::Gorchica))
        if (GameObject* bottle = world_.FindWithTag("Gorchica")) return Drag(*bottle, food);
    if (m.pctSalad && !Has(item, StatesContainer::Salad)) {
        InSlots(kSaladTray, found2_);
        for (GameObject* leaf : found2_)
            if (IngredientOf(*leaf) == StatesContainer::Salad) return Drag(*leaf, food);
        return false;  // the leaves are on their way (PrepareToppings)
    }
    if (m.pctOnion && !Has(item, StatesContainer::Onion)) {
        InSlots(kOnionsTray, found2_);
        for (GameObject* onion : found2_)
            if (CookState(*onion) == kReadyState && Noticed(*onion, kCookState + kReadyState))
                return Drag(*onion, food);
        return false;  // still frying (PrepareToppings)
    }
    return Drag(food, c.people->gameObject());
}

// Anything on the grill or in the pans past its best goes into the trash.
bool Player::ThrowAwayBurnt() {
    GameObject* trash = world_.FindWithTag("Trash");
    if (!trash) return false;
    for (const char* tray : {kKinds[0].grillTray, kKinds[1].grillTray, kKinds[2].grillTray, kKinds[3].grillTray,
                             kKinds[4].grillTray, kOnionsTray}) {
        InSlots(tray, found_);
        for (GameObject* g : found_) {
            const int state = CookState(*g);
            if (state >= kSmokingState && Noticed(*g, kCookState + state) && Drag(*g, *trash)) return true;
        }
    }
    return false;
}

// Keeps the grill one ahead of the orders, with a food item waiting for each
// piece on it: the item first, so the piece has somewhere to go.
bool Player::Cook() {
    for (const Kind& kind : kKinds) {
        if (!world_.FindWithTag(kind.grillTray) || !world_.FindWithTag(kind.itemTray)) continue;
        InSlots(kind.grillTray, found_);
        int cooking = 0;
        for (GameObject* g : found_)
            if (IngredientOf(*g) == kind.main && CookState(*g) <= kReadyState) ++cooking;
        FoodItems(kind, found_);
        int made = 0, empty = 0;
        for (GameObject* o : found_) {
            auto* item = o->GetComponent<Container>();
            if (item && Has(*item, kind.main)) ++made;
            else ++empty;
        }
        const int wanted = Demand(kind) + kCookAhead;
        if (made + cooking < wanted && TrayHasRoom(kind.grillTray)) {
            if (empty <= cooking) {
                if (TapTray(kind.itemTray)) return true;
            }
            if (TapTray(kind.grillTray)) return true;
        }
        if (empty < cooking && TapTray(kind.itemTray)) return true;
    }
    return false;
}

// Onions on to fry and salad leaves out for the orders that want them.
bool Player::PrepareToppings() {
    int onions = 0, salads = 0;
    for (const Customer& c : customers_) {
        if (!c.dream->ShowFood) continue;
        onions += c.dream->SauceMask.pctOnion ? 1 : 0;
        salads += c.dream->SauceMask.pctSalad ? 1 : 0;
    }
    if (onions > 0 && world_.FindWithTag(kOnionsTray)) {
        InSlots(kOnionsTray, found_);
        int frying = 0;
        for (GameObject* g : found_)
            if (CookState(*g) <= kReadyState) ++frying;
        if (frying < onions && TapTray(kOnionsTray)) return true;
    }
    if (salads > 0 && world_.FindWithTag(kSaladTray)) {
        InSlots(kSaladTray, found_);
        if (static_cast<int>(found_.size()) < salads && TapTray(kSaladTray)) return true;
    }
    return false;
}

// The fryer: a batch whenever more portions are wanted than lie ready.
bool Player::Fry() {
    int wanted = 0;
    for (const Customer& c : customers_)
        if (c.dream->ShowFrenchFries) wanted += std::max(1, static_cast<int>(c.dream->freeCount));
    if (wanted == 0) return false;
    world_.FindObjectsWithTag("FrenchFries", found_);
    int ready = 0;
    for (GameObject* f : found_)
        if (f->parent() && f->parent()->tag == "PointFrenchFries") ++ready;
    if (ready >= wanted) return false;
    GameObject* fryer = world_.FindWithTag("PotatoesCollection");
    auto* pot = fryer ? fryer->GetComponent<Potatoes>() : nullptr;
    if (!pot || pot->start) return false;
    // Only when a fries slot is free: a batch fills the free ones.
    world_.FindObjectsWithTag("PointFrenchFries", found_);
    bool room = false;
    for (GameObject* slot : found_)
        if (slot->children().empty()) room = true;
    return room && Tap(*fryer);
}

// With nothing else to do: food items out on the counter for what will come.
bool Player::Prepare() {
    for (const Kind& kind : kKinds)
        if (world_.FindWithTag(kind.grillTray) && TapTray(kind.itemTray)) return true;
    return false;
}

}  // namespace autoplay
