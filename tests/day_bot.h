// A simple player for recording days: it looks at the stand the way a person
// would (who waits, what they want, what is on the counter and the grill) and
// acts only through pointer events handed to the platform, one tap or drag at
// a time. It makes hot dogs, burgers and dishes with their sauces, hands over
// drinks and fries, and picks up money and likes. Onion and salad it leaves out.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "customers/dream.h"
#include "customers/find_people_dream.h"
#include "customers/loot.h"
#include "customers/people_logic.h"
#include "engine/input_event.h"
#include "engine/render.h"
#include "engine/world.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/container.h"
#include "kitchen/potatoes.h"
#include "platform/null/null_platform.h"

// Turns what the world shows into a queue of timed pointer events. BeforeFrame sends at most one
// queued step per call and sits out that step's wait; when the queue is empty, Decide looks at the
// world and queues one whole gesture through Tap or Drag. Screen positions are fixed when the
// gesture is queued, so a target that moves afterwards is not followed. The world and the platform
// are held by reference and must outlive the bot.
class DayBot {
public:
    DayBot(engine::World& world, engine::NullPlatform& platform) : world_(world), platform_(platform) {}

    // Call once before each frame.
    void BeforeFrame() {
        // A step's wait is the number of later calls that send nothing. For a Tap the Move goes
        // out on call 1, Down on call 2, call 3 is idle, Up goes out on call 4, calls 5 and 6 are
        // idle, and Decide runs again on call 7.
        if (wait_ > 0) {
            --wait_;
            return;
        }
        if (queue_.empty()) Decide();
        if (queue_.empty()) return;
        // Copied, not referenced: pop_front destroys the element that front() refers to.
        Step s = queue_.front();
        queue_.pop_front();
        platform_.Push(engine::InputEvent::MakePointer(s.kind, s.at));
        wait_ = s.wait;
    }

private:
    struct Step {
        engine::PointerEvent::Kind kind;
        engine::Vec2 at;
        int wait;  // frames to let pass after this one
    };
    engine::World& world_;
    engine::NullPlatform& platform_;
    std::deque<Step> queue_;
    int wait_ = 0;
    // Counts the passes on which a wanted item had no empty holder and its tray was found; the
    // count is shared by all customers and food kinds.
    int idle_ = 0;

    engine::Vec2 Screen(engine::Vec3 p) const {
        engine::Vec3 s = world_.mainCamera()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    void Tap(const engine::GameObject& o) {
        const engine::Vec2 p = Screen(o.position());
        queue_.push_back({engine::PointerEvent::Kind::Move, p, 0});
        queue_.push_back({engine::PointerEvent::Kind::Down, p, 1});
        queue_.push_back({engine::PointerEvent::Kind::Up, p, 2});
    }
    // Thirteen steps: Move and Down at the start, ten even moves, Up at the target. Move 5 has t =
    // 0.5 and lies halfway. The moves are one idle frame apart, so the game sees the pointer
    // travel instead of jump.
    void Drag(const engine::GameObject& from, engine::Vec3 to) {
        const engine::Vec2 a = Screen(from.position()), b = Screen(to);
        queue_.push_back({engine::PointerEvent::Kind::Move, a, 0});
        queue_.push_back({engine::PointerEvent::Kind::Down, a, 1});
        for (int i = 1; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10;
            queue_.push_back({engine::PointerEvent::Kind::Move, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, 1});
        }
        queue_.push_back({engine::PointerEvent::Kind::Up, b, 2});
    }

    // The pointers are raw and are used only within the Decide call that asked for them. The list
    // keeps the world's order, which is also the order in which Decide tries to serve.
    std::vector<PeopleLogic*> Waiting() const {
        std::vector<PeopleLogic*> out;
        for (engine::GameObject* o : world_.FindObjectsWithTag("People"))
            if (auto* p = o->GetComponent<PeopleLogic>();
                p && p->CurrentDream && (p->currentState == StatePeople::White || p->currentState == StatePeople::Shake))
                out.push_back(p);
        return out;
    }
    // The drop point for everything handed over: 90 units above the customer's own position.
    static engine::Vec3 Body(const PeopleLogic& p) { return p.gameObject().position() + engine::Vec3{0, 90, 0}; }

    struct Kind {
        HotDogType food;
        const char* itemTag;
        const char* itemTray;
        const char* grilledName;
        const char* grilledTray;
    };
    // Returns null for a food outside the table, and callers then skip that part of the order. The
    // table is static, so the returned pointer stays valid.
    static const Kind* KindOf(HotDogType food) {
        static const Kind kinds[] = {
            {HotDogType::Hot_dog, "Roll", "RollsCollection", "Sausage", "SausagesCollection"},
            {HotDogType::Hamburger, "Button", "ButtonsCollection", "Meat", "MeatsCollection"},
            {HotDogType::DisheFish, "Plate", "DisheCollection", "Fish", "FishCollection"},
            {HotDogType::DisheSteak, "Plate", "DisheCollection", "Steak", "SteakCollection"},
            {HotDogType::DisheMushroom, "Plate", "DisheCollection", "Mushroom", "MushroomsCollection"},
        };
        // The reference matters: the function returns the address of k, which must be the table's
        // entry and not a loop copy.
        for (const Kind& k : kinds)
            if (k.food == food) return &k;
        return nullptr;
    }
    // Asks the container only about the ingredient this food needs. Decide reads -1 as still empty
    // and 3 as ready to be sauced or handed over.
    static int MainState(const Container& c, HotDogType food) {
        switch (food) {
            case HotDogType::Hot_dog: return c.GatStateSausage();
            case HotDogType::Hamburger: return c.GatStateMeat();
            case HotDogType::DisheFish: return c.GatStateFish();
            case HotDogType::DisheSteak: return c.GatStateSteak();
            case HotDogType::DisheMushroom: return c.GatStateMushroom();
            default: return -1;
        }
    }
    std::vector<Container*> Items(const char* tag) const {
        std::vector<Container*> out;
        for (engine::GameObject* o : world_.FindObjectsWithTag(tag))
            if (auto* c = o->GetComponent<Container>()) out.push_back(c);
        return out;
    }

    // The order of the blocks is the priority: money, likes, handing over, cooking, then trash.
    // Each `return Tap(...)` or `return Drag(...)` ends the pass, so one pass queues at most one
    // gesture and the next one starts from a fresh look at the world.
    void Decide() {
        if (engine::GameObject* money = world_.FindWithTag("Money")) return Tap(*money);
        // A like with a running tween is still moving, and the tap's position is fixed when
        // queued, so only resting likes are picked up.
        for (engine::GameObject* o : world_.Objects())
            if (o->GetComponent<LootInformer>() && world_.tweens().RunningCount(*o) == 0 && !o->isDestroying())
                return Tap(*o);
        const std::vector<PeopleLogic*> waiting = Waiting();
        for (PeopleLogic* p : waiting) {
            Dream& d = *p->CurrentDream.get();
            if (d.ShowDrink)
                for (const char* tray : {"Coffees", "Banans", "Carrots", "CocaCollas", "Candys"})
                    if (engine::GameObject* t = world_.FindWithTag(tray))
                        if (engine::GameObject* drink = t->FindChild("Drink"))
                            if (auto* f = drink->GetComponent<FindPeopleDream>();
                                f && static_cast<int>(f->dreamType) == DrinkDream(d.DrinkTypeDream))
                                return Drag(*drink, Body(*p));
            if (d.ShowFrenchFries)
                for (engine::GameObject* fries : world_.FindObjectsWithTag("FrenchFries"))
                    if (fries->parent() && fries->parent()->tag == "PointFrenchFries") return Drag(*fries, Body(*p));
            if (d.ShowFood)
                if (const Kind* k = KindOf(d.HotDogTypeDream))
                    for (Container* c : Items(k->itemTag))
                        if (MainState(*c, k->food) == 3) {
                            // One sauce per pass. An order with both takes three drags: ketchup,
                            // then gorchica once isKetchup is set, then the food itself. If a
                            // wanted bottle is not in the scene, the code falls through and hands
                            // the food over without that sauce.
                            if (d.SauceMask.pctKetchup && !c->isKetchup)
                                if (engine::GameObject* b = world_.FindWithTag("Ketchup"))
                                    return Drag(*b, c->gameObject().position());
                            if (d.SauceMask.pctGorchica && !c->isGorchica)
                                if (engine::GameObject* b = world_.FindWithTag("Gorchica"))
                                    return Drag(*b, c->gameObject().position());
                            return Drag(c->gameObject(), Body(*p));
                        }
        }
        // Cooking for what is wanted.
        bool friesWanted = false;
        for (PeopleLogic* p : waiting) {
            Dream& d = *p->CurrentDream.get();
            // Noted before the food checks, because a customer who wants fries but no food is
            // skipped by the next line.
            friesWanted = friesWanted || d.ShowFrenchFries;
            if (!d.ShowFood) continue;
            const Kind* k = KindOf(d.HotDogTypeDream);
            if (!k) continue;
            Container* empty = nullptr;
            for (Container* c : Items(k->itemTag))
                if (MainState(*c, k->food) == -1) empty = c;
            engine::GameObject* ready = nullptr;
            bool onGrill = false;
            for (engine::GameObject* g : world_.FindObjectsWithTag("SausagesAndMeat")) {
                // All grilled food is searched under one tag, so only the name tells a sausage
                // from a patty or a fish.
                if (g->name != k->grilledName) continue;
                onGrill = true;
                if (auto* cook = g->GetComponent<ChangeColorObj>(); cook && cook->currentState == 2) ready = g;
            }
            if (!empty) {
                // Taps on every second count only. On the odd ones the code falls through to the
                // grill check below, so a tray that yields no new item cannot keep the grill from
                // being filled.
                if (engine::GameObject* tray = world_.FindWithTag(k->itemTray); tray && ++idle_ % 2 == 0) return Tap(*tray);
            } else if (ready) {
                return Drag(*ready, empty->gameObject().position());
            }
            // One piece of each kind at a time: while one lies there, cooked or not, no other is
            // laid on.
            if (!onGrill)
                if (engine::GameObject* tray = world_.FindWithTag(k->grilledTray)) return Tap(*tray);
        }
        if (friesWanted && world_.FindObjectsWithTag("FrenchFries").empty())
            if (engine::GameObject* fryer = world_.FindWithTag("PotatoesCollection"))
                if (auto* pot = fryer->GetComponent<Potatoes>(); pot && !pot->start) return Tap(*fryer);
        // Burnt leftovers go to the trash.
        for (engine::GameObject* g : world_.FindObjectsWithTag("SausagesAndMeat"))
            if (auto* cook = g->GetComponent<ChangeColorObj>(); cook && cook->currentState >= 4)
                if (engine::GameObject* trash = world_.FindWithTag("Trash")) return Drag(*g, trash->position());
        // Reached only when no gesture was queued, so ten calls pass before the world is looked at
        // again.
        wait_ = 10;
    }

    // Orders name a drink by DrinkType while the drinks on the counter carry a DreamType; this
    // maps the first to the second as a plain int, with -1 for a type not listed.
    static int DrinkDream(DrinkType t) {
        switch (t) {
            case DrinkType::Tea: return static_cast<int>(DreamType::DrinkTea);
            case DrinkType::CocaColla: return static_cast<int>(DreamType::DrinkCocaColla);
            case DrinkType::Banan: return static_cast<int>(DreamType::DrinkBanan);
            case DrinkType::Candy: return static_cast<int>(DreamType::DrinkCandy);
            case DrinkType::Carrots: return static_cast<int>(DreamType::DrinkCarrots);
            default: return -1;
        }
    }
};
