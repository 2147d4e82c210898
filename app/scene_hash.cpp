/*
 * Folds the live objects and the game's static state into one running 64-bit value. SceneHash
 * walks the kGameState table, feeding each row's label and then letting its function feed values
 * into the same sink. Since each byte is mixed into the result so far, the order of rows, fields
 * and objects is part of the value.
 */
#include "app/scene_hash.h"

#include <cstdio>
#include <cstring>

#include "core/game_sattings.h"
#include "customers/dream.h"
#include "customers/generate_people.h"
#include "customers/people_logic.h"
#include "engine/world.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/find_container.h"
#include "kitchen/move_component.h"
#include "kitchen/on_pause.h"
#include "kitchen/potatoes.h"
#include "levelflow/watch.h"
#include "presentation/font_my.h"
#include "progress/account_controller.h"
#include "progress/parser.h"

namespace app {

void HashSink::Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        // The xor comes before the multiply, as FNV-1a asks, so the same bytes in another order
        // give another value. With n of 0 the hash stays as it was.
        h_ ^= p[i];
        h_ *= 1099511628211ull;
    }
}

void HashSink::Float(float f) {
    // -0.0f compares equal to 0, so this line replaces it with +0; otherwise the sign bit alone
    // (0x80000000 against 0) would change the hash.
    if (f == 0) f = 0;
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
}

void HashSink::Text(const std::string& s) {
    Bytes(s.data(), s.size());
    // The closing zero byte marks where a string ends: without it "ab" then "c" would feed the
    // same bytes as "a" then "bc".
    Bytes("\0", 1);
}

namespace {

void Objects(const engine::World& world, HashSink& h) {
    for (const engine::GameObject* o : world.Objects()) {
        // An object marked for destruction adds nothing, so it does not matter whether it has left
        // the list yet.
        if (o->isDestroying()) continue;
        h.Text(o->name);
        h.Text(o->tag);
        h.Bool(o->activeInHierarchy());
        engine::Vec3 p = o->position();
        engine::Quat r = o->rotation();
        engine::Vec3 s = o->lossyScale();
        // The exact bits are fed with no tolerance, so the smallest drift in a transform shows.
        for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z}) h.Float(v);
    }
}

// The level, the day's account and the player's saved totals.
void Account(const engine::World&, HashSink& h) {
    h.Int(GameSattings::Level());
    h.Bool(GameSattings::isStop);
    const AccountController* account = GameSattings::AccountController();
    // The flag goes first so that having no account differs from an account whose three counts are
    // 0.
    h.Bool(account != nullptr);
    if (account) {
        h.Int(account->Mony());
        h.Int(account->CustumersCount());
        h.Int(account->LiksCount());
    }
    for (int v : {Parser::Lieks, Parser::Money, Parser::Rubyne, Parser::Energy}) h.Int(v);
}

// What the finger holds and which targets count as entered.
void Pointer(const engine::World&, HashSink& h) {
    h.Int(static_cast<int>(OnTouchEvents::CurrentComponetState));
    h.Int(static_cast<int>(OnTouchEvents::CurrentComponetDreamState));
    // Only whether there is a target is fed; its address could differ between two equal runs.
    h.Bool(OnTouchEvents::BufferMouseExit() != nullptr);
    h.Bool(OnTouchEvents::PeopleMouseExit() != nullptr);
}

// The spawner's shared generator and limits: every customer's order is drawn from it.
void Customers(const engine::World&, HashSink& h) {
    // Feeds the generator's state, not a number drawn from it, because a draw would change the
    // orders that follow.
    h.Int(static_cast<std::int64_t>(GeneratePeople::random.state()));
    h.Int(GeneratePeople::newMaxCustomersAtOnce);
    h.Int(GeneratePeople::customersAtOnce);
    h.Bool(GeneratePeople::allCastumers);
    h.Int(GeneratePeople::Zz);
}

// Per object, in creation order: cooking states and the timers that run on.
void Behaviours(const engine::World& world, HashSink& h) {
    for (const engine::GameObject* o : world.Objects()) {
        if (o->isDestroying()) continue;
        // The checks are independent, not a chain of else: an object with several of these
        // behaviours feeds them all, in this order.
        if (const auto* grill = o->GetComponent<ChangeColorObj>()) {
            h.Int(grill->currentState);
            h.Float(grill->CurrentStateTime);
            h.Float(grill->currentTimeBlick);
            h.Bool(grill->lockColor);
        }
        if (const auto* drop = o->GetComponent<FindContainer>()) {
            h.Float(drop->ClickFirstTime);
            h.Int(drop->MouseDown);
        }
        if (const auto* move = o->GetComponent<MoveComponent>()) h.Bool(move->ClickDown);
        if (const auto* fryer = o->GetComponent<Potatoes>()) {
            h.Bool(fryer->start);
            h.Float(fryer->curCookingTime);
        }
        if (const auto* spawner = o->GetComponent<GeneratePeople>()) {
            h.Float(spawner->CurrentTime);
            h.Bool(spawner->stop);
        }
        if (const auto* customer = o->GetComponent<PeopleLogic>()) {
            h.Int(static_cast<int>(customer->currentState));
            h.Int(customer->currentFaceState);
            h.Float(customer->currTime);
            h.Float(customer->timeNext);
            h.Float(customer->currentStartShake);
        }
        if (const auto* order = o->GetComponent<Dream>()) {
            h.Int(order->orderPrice);
            h.Bool(order->perfectOrder);
            h.Int(order->freeCount);
        }
        if (const auto* clock = o->GetComponent<Watch>()) {
            h.Float(clock->currentTime);
            h.Float(clock->CurrTimeGameEnd);
        }
        if (const auto* label = o->GetComponent<FontMy>()) {
            h.Int(label->CurrentValue);
            h.Int(label->TopValue);
            h.Float(label->currentTime);
        }
    }
}

// The parts of the hash, in order. Add a row for state of your own.
struct StatePart {
    const char* what;
    // All rows share this signature, so parts that read only static state take the world and
    // ignore it.
    void (*feed)(const engine::World&, HashSink&);
};
// Adding, renaming or moving a row changes the hash of every state, and with it the pinned replay
// value.
constexpr StatePart kGameState[] = {
    {"objects", &Objects},
    {"account", &Account},
    {"pointer", &Pointer},
    {"customers", &Customers},
    {"behaviours", &Behaviours},
};

}  // namespace

std::uint64_t SceneHash(const engine::World& world) {
    HashSink h;
    for (const StatePart& part : kGameState) {
        h.Text(part.what);
        part.feed(world, h);
    }
    return h.value();
}

std::string SceneHashText(std::uint64_t hash) {
    // Room for 16 digits and the closing zero.
    char buf[17];
    // Pads with zeros to a fixed width: 255 gives 00000000000000ff.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace app
