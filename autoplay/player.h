// The game's own player: it looks at the stand the way a person does (who
// waits and what their bubble asks for, what lies on the counter, the grill's
// and the fryer's looks, the money and the like tokens) and plays only with
// one finger, through pointer events the game loop hands to the world like a
// person's. It notices new things only after its reaction time, moves the
// finger at a finite speed along a straight path and does one move at a time.
//
// It reads orders, cooks ahead, takes grilled food off when it is ready, puts
// sauces, onion and salad on, fries, hands over food, drinks and fries,
// collects the money and the likes and throws away what burnt. Where a tray
// cannot be tapped (the first day's lessons lock them) it waits for it.
//
// The player owns nothing in the world; it keeps handles only, so objects that
// go away between two frames read as gone.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/profile.h"
#include "core/vocabulary.h"
#include "engine/input_event.h"
#include "engine/math.h"
#include "engine/object.h"

class Container;
class PeopleLogic;
class Dream;

namespace engine {
class World;
}

namespace autoplay {

// What the player did during the day.
struct Tally {
    int served = 0;          // customers who paid (served in full)
    int perfect = 0;         // perfect orders (each threw a like token)
    int moves = 0;           // taps and drags made
    double busySeconds = 0;  // time the finger was moving, pressing or dragging
    double seconds = 0;      // time the player has been at the stand
};

class Player {
public:
    Player(engine::World& world, const Profile& profile);

    // Call once before each frame with the time the last frame took (0 before
    // the first). Appends the finger's pointer events for the coming frame.
    void Tick(float dt, std::vector<engine::InputEvent>& out);

    const Tally& tally() const { return tally_; }
    // Told every move as it is chosen ("12.3 drag Sausage onto HotDogRoll"), when set.
    std::function<void(const std::string&)> trace;
    const Profile& profile() const { return profile_; }
    // True while a move is under way (the finger is travelling, down or dragging).
    bool busy() const { return phase_ != Phase::Idle; }
    // Drops the move under way; a finger that is down is lifted where it is
    // (an Up appended to `out`). Ticking again starts afresh.
    void LetGo(std::vector<engine::InputEvent>& out);

    // One food kind of the stand: the tray of its food items, their tag, the
    // tray of its grilled main ingredient and what that ingredient adds.
    struct FoodKind {
        HotDogType food;
        const char* itemTray;
        const char* itemTag;
        const char* grillTray;
        StatesContainer main;
    };

private:
    enum class Phase { Idle, Reach, Hold, Gap, Drag, Settle };
    struct Gesture {
        engine::ObjRef target;  // what the finger goes down on
        engine::Vec2 from{0, 0}, to{0, 0};
        bool drag = false;
        int taps = 1;  // a double tap sends an ingredient into the first food item lacking it
    };
    // Something the player has seen, since when, and when it last looked for it.
    struct Seen {
        engine::ObjRef obj;
        int what = 0;
        double since = 0;
        double asked = 0;
    };
    struct Customer {
        PeopleLogic* people = nullptr;
        Dream* dream = nullptr;
    };

    engine::World& world_;
    Profile profile_;
    Tally tally_;

    Phase phase_ = Phase::Idle;
    Gesture gesture_;
    float phaseLeft_ = 0;
    float thinkLeft_ = 0;
    float lookLeft_ = 0;
    engine::Vec2 finger_{0, 0};
    double now_ = 0;
    double idleSince_ = -1;  // for the trace
    unsigned lookCount_ = 0;

    std::vector<Seen> seen_;
    std::vector<engine::ObjRef> paid_;   // customers counted as served
    std::vector<engine::ObjRef> likes_;  // like tokens counted as perfect orders
    std::vector<engine::ObjRef> claimed_;  // food items set aside for a customer in this look
    // Reused lists, so a look allocates nothing once they have grown.
    std::vector<engine::GameObject*> found_, found2_;
    mutable std::vector<engine::GameObject*> tagged_;
    std::vector<Customer> customers_;

    float Speed() const;
    void StartGesture(const engine::GameObject& target, engine::Vec2 from, engine::Vec2 to, bool drag, int taps = 1);
    engine::GameObject* HitAt(engine::Vec2 screen) const;
    bool MenuUp() const;
    void EndGesture();
    void Count();

    bool Noticed(const engine::GameObject& o, int what);
    void ForgetOld();

    // Finds a screen point where a tap hits `o` (or a part of it); false when
    // nothing of it can be hit (hidden, locked, off the screen).
    bool Aim(const engine::GameObject& o, engine::Vec2& screen) const;
    bool Tap(const engine::GameObject& o, int taps = 1);
    bool Drag(const engine::GameObject& from, const engine::GameObject& to);

    bool Decide();
    bool FollowTheLesson();
    bool CollectMoney();
    bool CollectLikes(int atLeast);
    bool TakeReadyOffTheGrill();
    bool Serve();
    bool HandOver(const Customer& c);
    bool ServeOne(const Customer& c);
    bool Finish(const Customer& c, Container& item);
    bool ThrowAwayBurnt();
    bool Cook();
    bool PrepareToppings();
    bool Fry();
    bool Prepare();

    void WaitingCustomers();
    bool TrayHasRoom(const char* trayTag) const;
    bool TapTray(const char* trayTag);
    // What lies in the slots of a tray (on the grill, the pans, the salad tray).
    void InSlots(const char* trayTag, std::vector<engine::GameObject*>& out) const;
    // The items of a food kind on the counter that are not being held.
    void FoodItems(const FoodKind& kind, std::vector<engine::GameObject*>& out) const;
    Container* EmptyItem(const FoodKind& kind);
    int Demand(const FoodKind& kind) const;
    bool Claimed(const engine::GameObject& o) const;
    bool IsHeld(const engine::GameObject& o) const;
};

}  // namespace autoplay
