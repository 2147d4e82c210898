// The guided first level and the reminder of uncollected money.
//
// On level 1 a hint and an arrow show the player, one step at a time, how to
// make and serve one hot dog: tap the rolls tray, tap the sausages tray, wait
// for the sausage, drag it into the roll, drag the hot dog onto a customer,
// take the money. The two trays stay locked (their tap areas off) until their
// step comes. On every level, money left lying on the counter gets an arrow
// and the hint "Take the money".
//
// Not pause-aware: it runs every frame. A step set by an event is shown by the
// next per-frame step. Everything it subscribes to it unsubscribes when it goes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/vocabulary.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/render.h"

class Watch;
class Collections;
class Container;
class ChangeColorObj;
class PeopleLogic;
class MoneyGenerator;
class FontMy;

class Training : public engine::Behaviour {
public:
    using ShowType = TrainingShowType;

    // --- scene data ---
    engine::TemplateRef ArrowDownPref;  // carries an Arrow
    engine::TemplateRef TextPref;       // a bitmap text label is among its children
    engine::ObjRef TextPoint;           // where hints appear
    engine::ObjRef HotDogMeatPointArrow, HotDogButtonPointArrow, SausagePointArrow;

    // --- the two trays, found by their tags ---
    engine::Ref<engine::Collider> _ColliderRollsCollection, _ColliderSausagesCollection;
    engine::Ref<Collections> _RollsCollectionInst, _SausagesCollectionInst;
    bool _RollLock = false;            // the roll step has happened
    bool _PointSausageLock = false;    // the sausage step has happened
    bool _LockAddRollEvent = false;    // subscribed to the rolls tray
    bool _LockAddEvemtSausage = false; // subscribed to the sausages tray
    bool _LockAddEventsWatch = false;  // subscribed to the clock

    engine::Ref<Watch> watch;
    engine::Ref<ChangeColorObj> changeColorObj;  // the sausage on the grill
    engine::Ref<Container> container;            // the roll being filled

    engine::ObjRef _currentArrow, _currentText;
    engine::Ref<FontMy> _currentFont;
    ShowType CurrentSatet = ShowType::None;  // the step to show on the next frame

    // --- the money reminder ---
    float TimeOuteManyBack = 20;
    float currTimeOuteManyBack = 0;
    int32_t countManyBackArrow = 0;
    std::vector<engine::Ref<MoneyGenerator>> _MoneyGenerators;
    bool isShowTextTakeMoney = false;

    engine::Ref<MoneyGenerator> _moneyGenerator;  // the tutorial customer's money
    bool isFindPeople = false;
    engine::Ref<PeopleLogic> currentPeople;

    void ShowArrow(ShowType type);
    void HideArrow();
    void ShowText(const std::string& str);
    void HideText();
    void SearchMoney();

    // Event handlers.
    void OnStartGame();
    void OnMouseDownFromCollection(const std::string& teg);
    void OnNextStateSausage(int state);
    void OnAddSausage();
    void OnMoneyBack();
    void OnMoneyDown();
    void IncCountManyBackArrow();

    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void MoneyReminder(float dt);
    void GuidedSteps();
    void SetUp();
    void ShowPending();
    void FindCustomer();
    // Places a fresh arrow at (x, y, -10), turned `degrees` about z, under `parent`.
    engine::GameObject* PlaceArrow(engine::Vec3 at, float degrees, engine::GameObject* parent);
    // Logs a missing scene piece once per kind of piece.
    void Missing(unsigned bit, std::string_view what);

    void DropWatch();
    void DropTrays();
    void DropSausage();
    void DropContainer();
    void DropPeople();
    void DropMoney();

    // Subscriptions, so each can be taken back.
    using Handle = engine::Event<>::Handle;
    Handle watchHandle_ = 0, rollsHandle_ = 0, sausagesHandle_ = 0, sausageStateHandle_ = 0;
    Handle containerHandle_ = 0, peopleHandle_ = 0, moneyHandle_ = 0;
    std::vector<Handle> reminderHandles_;  // beside _MoneyGenerators
    std::vector<engine::ObjRef> moneyScratch_;  // the search's copy of the money list
    std::vector<engine::GameObject*> peopleScratch_;
    unsigned logged_ = 0;
};
