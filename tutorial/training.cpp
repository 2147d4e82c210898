/*
 * Shows two kinds of help: a reminder to pick up money, on every level, and a chain of guided
 * steps on level 1. Events from the clock, the trays, the sausage, the roll, the customer and the
 * money mostly just set CurrentSatet; the next OnUpdate turns that state into an arrow and a text.
 * The chain runs from the clock's start through roll, sausage, cooking, dragging and serving to
 * the money. Both kinds share one hint text, so a new text replaces the old one. Each subscription
 * is kept as an object reference with a handle, and the Drop methods undo it.
 */
#include "tutorial/training.h"

#include <algorithm>
#include <string_view>

#include "core/game_sattings.h"
#include "customers/money_generator.h"
#include "customers/people_logic.h"
#include "engine/log.h"
#include "engine/world.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/collections.h"
#include "kitchen/container.h"
#include "levelflow/watch.h"
#include "presentation/font_my.h"
#include "presentation/sample_sprite.h"
#include "tutorial/arrow.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// The z of the arrows for the guided steps, whatever the z of the thing they point at; the
// reminder's arrows take the z of their money instead.
constexpr float kArrowZ = -10;
// Bits of Training::logged_: each missing piece is reported once.
enum : unsigned {
    kNoClock = 1u << 0,
    kNoRoll = 1u << 1,
    kNoSausage = 1u << 2,
    // Shared by the reminder, the step arrows and the customer's arrow, so the first of them to
    // lack a template logs for the others too.
    kNoArrow = 1u << 3,
    // Stands for a missing template, a missing place and a template without a label; only the
    // first of these to occur is logged.
    kNoHint = 1u << 4,
    kNoMoney = 1u << 5,
    kNoAnchor = 1u << 6,
};

}  // namespace

void Training::OnUpdate() {
    MoneyReminder(deltaTime());
    GuidedSteps();
}

// --- the money reminder, on every level ---

void Training::MoneyReminder(float dt) {
    // The timer goes back to 0 only when the full period is reached. With a period of 10 and an
    // arrow up, nothing is searched in the first second, then each frame searches until 10, and
    // the count starts again. While isStop is set, each frame searches, whatever the timer says.
    currTimeOuteManyBack += dt;
    if (currTimeOuteManyBack >= TimeOuteManyBack) {
        currTimeOuteManyBack = 0;
        SearchMoney();
    } else if ((currTimeOuteManyBack >= 1 && countManyBackArrow != 0) || GameSattings::isStop) {
        SearchMoney();
    }
}

// Marks each listed money that has no child yet with an arrow, subscribes to its OnMoneyDown and
// takes it off the shared list, so the next search does not mark it twice.
void Training::SearchMoney() {
    // A copy: marking a money takes it off the list. The copy's storage is kept,
    // so a search allocates nothing once the counter has held that much money.
    moneyScratch_.assign(GameSattings::MoneysGOs.begin(), GameSattings::MoneysGOs.end());
    bool placed = false;
    for (std::size_t i = moneyScratch_.size(); i-- > 0;) {
        const engine::ObjRef ref = moneyScratch_[i];
        GameObject* money = ref.get();
        // An object about to be destroyed counts as gone, so no arrow is hung on it.
        MoneyGenerator* generator = money && !money->isDestroying() ? money->GetComponent<MoneyGenerator>() : nullptr;
        if (!generator) {
            // Gone (or no money at all): nothing lies there to point at.
            std::erase(GameSattings::MoneysGOs, ref);
            continue;
        }
        // The money stays on the list, so a later search can still mark it once it has no child.
        if (!money->children().empty()) continue;
        if (ArrowDownPref) {
            const Vec3 p = money->position();
            // Without a sprite the height is 0 and the arrow sits on the money's own position. A
            // sprite 2 high at scale 0.8 gives 1.6, so the arrow stands 1 unit above it.
            const float height = generator->ss ? generator->ss->Size().y * money->lossyScale().y : 0;
            GameObject* arrow = world().Instantiate(ArrowDownPref, {p.x, p.y + height / 1.6f, p.z},
                                                    engine::Quat::Euler(0, 0, 90), money);
            arrow->localScale = {2, 2, 1};
        } else {
            Missing(kNoArrow, "Training: no arrow template; money and steps are shown without arrows");
        }
        // Counted even when no arrow could be made, because the count also decides when the text
        // goes away.
        ++countManyBackArrow;
        // _MoneyGenerators and reminderHandles_ are parallel: entry i of one belongs to entry i of
        // the other, so they must grow and shrink together.
        _MoneyGenerators.emplace_back(generator);
        reminderHandles_.push_back(generator->OnMoneyDown.Add([this] { IncCountManyBackArrow(); }));
        std::erase(GameSattings::MoneysGOs, ref);
        placed = true;
    }
    // The text is put up once for a whole group of money; the flag holds until the count is back
    // to 0, so money marked meanwhile does not show it anew.
    if (placed && !isShowTextTakeMoney) {
        isShowTextTakeMoney = true;
        ShowText(GameSattings::ManyBackToTraining);
    }
}

// Lowers the count, whatever its name says: it is the handler for a marked money's OnMoneyDown. At
// 0 the text goes away, and the next group may show it again.
void Training::IncCountManyBackArrow() {
    --countManyBackArrow;
    if (countManyBackArrow == 0) {
        isShowTextTakeMoney = false;
        HideText();
    }
    // Drops the entries whose money is gone or has IsGenerated set, and keeps the rest subscribed.
    // Going backwards, an erase shifts only entries that were already looked at.
    for (std::size_t i = _MoneyGenerators.size(); i-- > 0;) {
        MoneyGenerator* generator = _MoneyGenerators[i].get();
        if (generator && !generator->IsGenerated) continue;
        if (generator) generator->OnMoneyDown.Remove(reminderHandles_[i]);
        _MoneyGenerators.erase(_MoneyGenerators.begin() + static_cast<std::ptrdiff_t>(i));
        reminderHandles_.erase(reminderHandles_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// --- the guided steps, level 1 only ---

void Training::GuidedSteps() {
    // Returns before SetUp, so on other levels the trays are never locked and nothing is
    // subscribed.
    if (GameSattings::Level() != 1) {
        CurrentSatet = ShowType::None;
        return;
    }
    // Called on each frame of level 1. Flags make each part take effect once, and a part whose
    // object is not there yet is tried again on the next frame.
    SetUp();
    ShowPending();
}

void Training::SetUp() {
    engine::World& w = world();
    if (!_LockAddEventsWatch) {
        GameObject* o = w.FindWithTag("Watch");
        Watch* clock = o ? o->GetComponent<Watch>() : nullptr;
        if (!clock) {
            // Without the clock nothing would ever unlock the trays: leave them as they are.
            Missing(kNoClock, "Training: no level clock (tag \"Watch\"); the trays are not locked");
            return;
        }
        watch = clock;
        watchHandle_ = clock->OnStartGame.Add([this] { OnStartGame(); });
        _LockAddEventsWatch = true;
    }
    // Locks one tray by turning its collider off, and listens for what is taken from it. done is
    // set only when both the Collections and the collider were found, so a tray that appears late
    // is still caught.
    auto lock = [&](const char* tag, bool& done, engine::Ref<Collections>& tray, engine::Ref<engine::Collider>& collider,
                    Handle& handle) {
        if (done) return;
        GameObject* o = w.FindWithTag(tag);
        Collections* c = o ? o->GetComponent<Collections>() : nullptr;
        engine::Collider* tap = o ? o->GetComponent<engine::Collider>() : nullptr;
        if (!c || !tap) return;
        tray = c;
        collider = tap;
        handle = c->OnMouseDownFromCollection.Add([this](const std::string& teg) { OnMouseDownFromCollection(teg); });
        tap->enabled = false;
        done = true;
    };
    lock("RollsCollection", _LockAddRollEvent, _RollsCollectionInst, _ColliderRollsCollection, rollsHandle_);
    lock("SausagesCollection", _LockAddEvemtSausage, _SausagesCollectionInst, _ColliderSausagesCollection,
         sausagesHandle_);
    // A clock that started the game before it was listened to raises nothing more.
    if (Watch* clock = watch.get(); clock && clock->LockOnStartGame && watchHandle_ != 0) OnStartGame();
}

void Training::ShowPending() {
    // Most steps set the state back to None once shown, so their arrow and text are made once and
    // not on each frame. The exception is the search for a customer, which goes on until an event
    // changes the state.
    switch (CurrentSatet) {
        case ShowType::HotDogButton:
            ShowArrow(ShowType::HotDogButton);
            ShowText(GameSattings::ClickRollsToTraining);
            CurrentSatet = ShowType::None;
            break;
        case ShowType::HotDogMeat:
            ShowArrow(ShowType::HotDogMeat);
            ShowText(GameSattings::ClickSausagesToTraining);
            CurrentSatet = ShowType::None;
            break;
        case ShowType::Wite:
            // This step has no arrow of its own: ShowArrow takes the old one away and then returns
            // from its default case.
            ShowArrow(ShowType::Wite);
            ShowText(GameSattings::WiteToTraining);
            CurrentSatet = ShowType::None;
            break;
        case ShowType::MoveHotDogMeat:
            ShowArrow(ShowType::MoveHotDogMeat);
            ShowText(GameSattings::MoveSausageToTraining);
            CurrentSatet = ShowType::None;
            break;
        case ShowType::MoveToPeople:
            ShowArrow(ShowType::MoveToPeople);
            ShowText(GameSattings::MoveToPeopleToTraining);
            // Set before the first search, so that FindCustomer runs again on each frame until
            // OnMoneyBack moves the state on.
            CurrentSatet = ShowType::MoveToPeopleFindPoint;
            FindCustomer();
            break;
        case ShowType::MoveToPeopleFindPoint:
            FindCustomer();
            break;
        case ShowType::MoneyBack: {
            // Cleared first, so that both ways out of this case leave the state at None.
            CurrentSatet = ShowType::None;
            GameObject* o = world().FindWithTag("Money");
            MoneyGenerator* money = o ? o->GetComponent<MoneyGenerator>() : nullptr;
            if (!money) {
                // Already taken, or no money at all: the tutorial is over.
                Missing(kNoMoney, "Training: the served customer's money is not on the counter; the tutorial ends");
                HideText();
                HideArrow();
                break;
            }
            ShowText(GameSattings::ManyBackToTraining);
            _moneyGenerator = money;
            moneyHandle_ = money->OnMoneyDown.Add([this] { OnMoneyDown(); });
            break;
        }
        case ShowType::None:
            break;
    }
}

void Training::FindCustomer() {
    // The flag is set but the reference is empty, so the customer was destroyed. There is nothing
    // left to unsubscribe from; forgetting the handle is enough, and the search below starts
    // afresh.
    if (isFindPeople && !currentPeople) {
        // The chosen customer is gone altogether.
        isFindPeople = false;
        peopleHandle_ = 0;
        HideArrow();
    }
    if (!isFindPeople) {
        world().FindObjectsWithTag("People", peopleScratch_);
        for (GameObject* o : peopleScratch_) {
            PeopleLogic* p = o->GetComponent<PeopleLogic>();
            if (!p) continue;
            const StatePeople s = p->currentState;
            // Only a customer in one of these three states is chosen, and the first match wins.
            if (s != StatePeople::GenerateDream && s != StatePeople::White && s != StatePeople::Shake) continue;
            currentPeople = p;
            isFindPeople = true;
            peopleHandle_ = p->OnMoneyBack.Add([this] { OnMoneyBack(); });
            break;
        }
        // Nobody suitable yet; the state stays as it is, so the next frame looks again.
        if (!isFindPeople) return;
    }
    PeopleLogic* p = currentPeople.get();
    if (p->currentState == StatePeople::DriveBack) {
        // It gave up: point at the next one that waits.
        DropPeople();
        HideArrow();
        return;
    }
    // An arrow that still stands is left alone. The customer's position is thus read once, when
    // the arrow is made, and not followed.
    if (_currentArrow) return;
    if (!ArrowDownPref) {
        Missing(kNoArrow, "Training: no arrow template; money and steps are shown without arrows");
        return;
    }
    const Vec3 at = p->gameObject().position();
    // Hung on the customer's parent, not on the customer, and turned to -90 where most step arrows
    // use 90.
    PlaceArrow({at.x, at.y, kArrowZ}, -90, p->gameObject().parent());
}

// --- display ---

GameObject* Training::PlaceArrow(Vec3 at, float degrees, GameObject* parent) {
    GameObject* arrow = world().Instantiate(ArrowDownPref, at, engine::Quat::Euler(0, 0, degrees), parent);
    _currentArrow = arrow->ref();
    return arrow;
}

void Training::ShowArrow(ShowType type) {
    // Done before any check, so a step that cannot show its arrow does not leave the previous
    // step's arrow standing.
    HideArrow();
    GameObject* anchor = nullptr;
    float degrees = 90;
    switch (type) {
        case ShowType::HotDogButton: anchor = HotDogButtonPointArrow.get(); break;
        case ShowType::HotDogMeat: anchor = HotDogMeatPointArrow.get(); break;
        case ShowType::MoveHotDogMeat:
            anchor = SausagePointArrow.get();
            degrees = 0;
            break;
        default: return;
    }
    if (!ArrowDownPref || !anchor) {
        // With no template the shared arrow bit is used; with a template but no anchor, the
        // anchor's bit.
        Missing(ArrowDownPref ? kNoAnchor : kNoArrow, "Training: no arrow template or no place for a step's arrow; the step shows no arrow");
        return;
    }
    const Vec3 p = anchor->position();
    GameObject* arrow = PlaceArrow({p.x, p.y, kArrowZ}, degrees, anchor);
    // The template may be set to slide along y; this step's arrow slides along x.
    if (type == ShowType::MoveHotDogMeat)
        if (auto* a = arrow->GetComponent<Arrow>()) a->isX = true;
}

void Training::HideArrow() {
    // The reference is empty if the arrow already went away with the object it hung on, and then
    // there is nothing to destroy.
    if (GameObject* a = _currentArrow.get()) world().Destroy(a);
    _currentArrow = {};
}

void Training::ShowText(const std::string& str) {
    // At most one hint is up at a time, and the old one goes even if the new one turns out to have
    // no template or place.
    HideText();
    GameObject* point = TextPoint.get();
    if (!TextPref || !point) {
        Missing(kNoHint, "Training: no hint template or no place for hints; \"" + str + "\" is not shown");
        return;
    }
    GameObject* hint = world().Instantiate(TextPref, point->position(), engine::Quat::Identity(), point);
    _currentText = hint->ref();
    FontMy* label = hint->GetComponentInChildren<FontMy>();
    _currentFont = label;
    if (!label) {
        Missing(kNoHint, "Training: the hint template has no text label; \"" + str + "\" is not shown");
        return;
    }
    label->Str = str;
    // SetStr is called only on a label that has already started; otherwise just Str is set.
    if (label->started()) label->SetStr();
}

void Training::HideText() {
    if (GameObject* t = _currentText.get()) world().Destroy(t);
    _currentText = {};
    _currentFont = nullptr;
}

// --- events of the tutorial ---

void Training::OnStartGame() {
    // Sets watchHandle_ to 0, the condition SetUp tests before calling this method itself. Without
    // it, a clock that had already started would restart the tutorial on each frame.
    DropWatch();
    // Only the rolls tray opens here; the sausages tray stays locked until a roll has been taken,
    // which fixes the order of the steps.
    if (engine::Collider* tap = _ColliderRollsCollection.get()) tap->enabled = true;
    CurrentSatet = ShowType::HotDogButton;
}

void Training::OnMouseDownFromCollection(const std::string& teg) {
    engine::World& w = world();
    if (teg == "PointRoll" && !_RollLock) {
        // Locks the step after the first roll, so taking further rolls does not send the tutorial
        // back.
        _RollLock = true;
        if (engine::Collider* tap = _ColliderSausagesCollection.get()) tap->enabled = true;
        // The roll is looked up by its tag inside the tray's event, so it must already exist when
        // the event is raised.
        GameObject* roll = w.FindWithTag("Roll");
        Container* c = roll ? roll->GetComponent<Container>() : nullptr;
        if (c) {
            container = c;
            containerHandle_ = c->OnAddSausage.Add([this] { OnAddSausage(); });
        } else {
            Missing(kNoRoll, "Training: the rolls tray handed out no roll (tag \"Roll\"); the tutorial goes on without it");
        }
        CurrentSatet = ShowType::HotDogMeat;
    } else if (teg == "PointSausage" && !_PointSausageLock) {
        // As with the roll, only the first sausage counts.
        _PointSausageLock = true;
        GameObject* sausage = w.FindWithTag("SausagesAndMeat");
        ChangeColorObj* cook = sausage ? sausage->GetComponent<ChangeColorObj>() : nullptr;
        if (cook) {
            changeColorObj = cook;
            sausageStateHandle_ = cook->OnNextState.Add([this](int state) { OnNextStateSausage(state); });
            CurrentSatet = ShowType::Wite;
        } else {
            // Nothing to wait for: go straight to the drag.
            Missing(kNoSausage,
                    "Training: the sausages tray handed out no sausage (tag \"SausagesAndMeat\"); the wait is skipped");
            CurrentSatet = ShowType::MoveHotDogMeat;
        }
    }
}

void Training::OnNextStateSausage(int state) {
    // Other states leave the tutorial waiting; only 2 moves it on to the drag.
    if (state != 2) return;
    CurrentSatet = ShowType::MoveHotDogMeat;
    // Unsubscribed at once, so that later state changes of this sausage cannot set the step again.
    DropSausage();
}

// Once a sausage is in the roll the trays have no more part in the tutorial, so their
// subscriptions go together with the roll's.
void Training::OnAddSausage() {
    CurrentSatet = ShowType::MoveToPeople;
    DropContainer();
    DropTrays();
}

void Training::OnMoneyBack() {
    // Replaces MoveToPeopleFindPoint and so ends the search that ran on each frame; the money
    // itself is looked up on the next update.
    CurrentSatet = ShowType::MoneyBack;
    DropPeople();
}

// The last step: takes down the text and any arrow still up, and leaves the state at None, so
// nothing more is shown.
void Training::OnMoneyDown() {
    HideText();
    HideArrow();
    DropMoney();
}

// --- subscriptions ---

void Training::Missing(unsigned bit, std::string_view what) {
    if (logged_ & bit) return;
    logged_ |= bit;
    engine::Log::Warning(what);
}

// The pattern of the Drop methods: remove the handler only if the object still exists and the
// handle is not 0, then set the handle to 0. A second call therefore does nothing, and OnDestroyed
// can call them at any point of the tutorial.
void Training::DropWatch() {
    if (Watch* w = watch.get(); w && watchHandle_) w->OnStartGame.Remove(watchHandle_);
    watchHandle_ = 0;
}

void Training::DropTrays() {
    if (Collections* c = _RollsCollectionInst.get(); c && rollsHandle_) c->OnMouseDownFromCollection.Remove(rollsHandle_);
    if (Collections* c = _SausagesCollectionInst.get(); c && sausagesHandle_)
        c->OnMouseDownFromCollection.Remove(sausagesHandle_);
    rollsHandle_ = sausagesHandle_ = 0;
}

void Training::DropSausage() {
    if (ChangeColorObj* c = changeColorObj.get(); c && sausageStateHandle_) c->OnNextState.Remove(sausageStateHandle_);
    sausageStateHandle_ = 0;
}

void Training::DropContainer() {
    if (Container* c = container.get(); c && containerHandle_) c->OnAddSausage.Remove(containerHandle_);
    containerHandle_ = 0;
}

// The reference and the flag must be cleared together: FindCustomer takes a set flag with an empty
// reference to mean that the customer was destroyed.
void Training::DropPeople() {
    if (PeopleLogic* p = currentPeople.get(); p && peopleHandle_) p->OnMoneyBack.Remove(peopleHandle_);
    peopleHandle_ = 0;
    currentPeople = nullptr;
    isFindPeople = false;
}

void Training::DropMoney() {
    if (MoneyGenerator* m = _moneyGenerator.get(); m && moneyHandle_) m->OnMoneyDown.Remove(moneyHandle_);
    moneyHandle_ = 0;
    _moneyGenerator = nullptr;
}

// The handlers capture this, so they must be removed before the object goes; an event raised later
// would otherwise call into a destroyed Training.
void Training::OnDestroyed() {
    DropWatch();
    DropTrays();
    DropSausage();
    DropContainer();
    DropPeople();
    DropMoney();
    // Pairs each money with its handle by index, so both lists are cleared only after the loop.
    for (std::size_t i = 0; i < _MoneyGenerators.size(); ++i)
        if (MoneyGenerator* m = _MoneyGenerators[i].get()) m->OnMoneyDown.Remove(reminderHandles_[i]);
    _MoneyGenerators.clear();
    reminderHandles_.clear();
}
