// A small stand for customer tests: the level's records set by hand, a fresh
// account, the recording mixer, and builders for a bubble, a customer at a
// stop point and a spawner.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_sattings.h"
#include "customers/dream.h"
#include "customers/generate_people.h"
#include "customers/people_logic.h"
#include "kitchen/on_pause.h"
#include "kitchen/selected_item.h"
#include "platform/null/null_platform.h"
#include "progress/account_controller.h"
#include "test_world.h"

// Only the foods are required: a menu built from them alone offers no sauce, drink or fries.
// pctDrink is the roll a drink has to beat, so raising it makes drinks rarer.
inline LevelOrderItems Menu(FoodMask foods, SauceMask sauce = {}, DrinksMask drinks = {}, int fries = 0,
                            int pctDrink = 50) {
    return LevelOrderItems(fries, drinks, sauce, foods, false, pctDrink);
}

// With a single candidate the drawn food is certain, so tests need no seed to know it.
inline FoodMask HotDogOnly() {
    FoodMask f;
    f.isHotDog = true;
    return f;
}

// Sets the game's static state before each test and clears it afterwards, so that no test depends
// on what another left. Derived tests add customers or a spawner and step the world through `tw`.
class CustomerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order after the destructor body: the mixer first, then the
    // world. The body therefore detaches the mixer and clears the statics while both still exist.
    TestWorld tw;
    engine::NullMixer mixer;

    CustomerTest() {
        engine::Mixer::SetCurrent(&mixer);
        GeneratePeople::ResetStatics();
        OnTouchEvents::Reset();
        // 297 ticks = 10 s between customers; 900 ticks of patience.
        SetLevel(297, 900, Menu(HotDogOnly()));
        // A new account for each test, so customer counts do not add up across tests.
        GameSattings::accountController = std::make_shared<AccountController>();
    }
    ~CustomerTest() override {
        GameSattings::accountController.reset();
        GameSattings::levelData = {};
        GameSattings::levelOrderItems = {};
        GameSattings::MoneysGOs.clear();
        GeneratePeople::ResetStatics();
        OnTouchEvents::Reset();
        engine::Mixer::SetCurrent(nullptr);
    }

    // Times are in ticks, 29.7 to the second. Call this before Customer(), which copies the menu
    // as it stands at that moment.
    static void SetLevel(int appearTicks, int waitingTicks, LevelOrderItems menu, uint8_t location = 1) {
        GameSattings::levelData =
            LevelData(100, appearTicks, waitingTicks, 1000, false, nullptr, {LevelCustomerType::worker}, location);
        GameSattings::levelOrderItems = menu;
    }

    // A bubble with its three anchors; every icon is a plain named object.
    static engine::TemplateRef BubbleTemplate() {
        return engine::MakeTemplate("Bubble", [](engine::GameObject& root) {
            engine::World& w = root.world();
            for (const char* anchor : {"HotDogPoint", "DrinkPoint", "FrenchFriesPoint"}) w.CreateObject(anchor, &root);
            auto* d = root.AddComponent<Dream>();
            // The name is captured by copy, so the builder does not depend on this lambda's
            // argument still being there when it runs.
            auto icon = [](std::string name) {
                return engine::MakeTemplate(name, [name](engine::GameObject& o) {
                    o.name = name;
                    o.AddComponent<engine::MeshRenderer>();
                });
            };
            // Slots count from 0 and names from 1: slot 0 holds roll1 and button1, slot 11 holds
            // roll12 and button12.
            for (int i = 0; i < 12; ++i) {
                d->RollDreamPrefs[static_cast<std::size_t>(i)] = icon("roll" + std::to_string(i + 1));
                d->ButtonDreamPrefs[static_cast<std::size_t>(i)] = icon("button" + std::to_string(i + 1));
            }
            d->DisheFish1Pref = icon("fish1");
            d->DisheFish2Pref = icon("fish2");
            d->DisheSteak1Pref = icon("steak1");
            d->DisheSteak2Pref = icon("steak2");
            d->DisheMushroom1Pref = icon("mushroom1");
            d->DisheMushroom2Pref = icon("mushroom2");
            d->TeaPref = icon("tea");
            d->CocaCollaPref = icon("cola");
            d->BananPref = icon("banan");
            d->CandyPref = icon("candy");
            d->CarrotsPref = icon("carrots");
            d->FrenchFriesPref = icon("fries");
            d->Free1Mat = engine::MakeMaterial("free1", nullptr);
            d->Free2Mat = engine::MakeMaterial("free2", nullptr);
            d->Free3Mat = engine::MakeMaterial("free3", nullptr);
        });
    }

    // The number in a name equals its index, which is the face stage from 0 to 3; tests read the
    // stage back from the last digit.
    static std::vector<engine::MaterialRef> Faces(const char* prefix) {
        std::vector<engine::MaterialRef> faces;
        for (int i = 0; i < 4; ++i) faces.push_back(engine::MakeMaterial(prefix + std::to_string(i), nullptr));
        return faces;
    }

    // A customer template like the scene's: face child, bubble anchor, highlight,
    // tap area, sounds, money.
    engine::TemplateRef CustomerTemplate(engine::TemplateRef money = nullptr) {
        // `money` is captured by value and ends up in MoneyPref; null suits tests in which nobody
        // pays.
        return engine::MakeTemplate("Customer", [money](engine::GameObject& root) {
            engine::World& w = root.world();
            // The spawner tests find customers by this tag.
            root.tag = "People";
            engine::GameObject* face = w.CreateObject("Face", &root);
            face->tag = "Selected";
            face->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Faces("face")[0]);
            // Tests take the absence of this child as the sign that the bubble is gone.
            w.CreateObject("PointDream", &root)->localPosition = {0, 100, -1};
            root.AddComponent<engine::Collider>()->size = {100, 150};
            root.AddComponent<SelectedItem>();
            auto* p = root.AddComponent<PeopleLogic>();
            p->CustomerType = LevelCustomerType::worker;
            p->DreamPref = BubbleTemplate();
            p->MoneyPref = money;
            p->FaseCollection = Faces("face");
            p->FaseCollectionBlink = Faces("blink");
            // Played() is asked for the short names given here, not for the file paths.
            p->ClientAngryClip = engine::MakeClip("angry", "sounds/angry.wav");
            p->ClientAwayClip = engine::MakeClip("away", "sounds/away.wav");
            p->SellHotdogClip = engine::MakeClip("sale", "sounds/sale.wav");
            p->SellCoffeeClip = engine::MakeClip("coffee", "sounds/coffee.wav");
        });
    }

    // Points are made without a parent and differ by name, which is how a test with several of
    // them tells which one was chosen.
    engine::GameObject* StopPoint(float x, orientationType side = orientationType::L, const char* name = "Stop") {
        engine::GameObject* stop = tw.world.CreateObject(name);
        stop->tag = "PointStop";
        stop->localPosition = {x, 0, 0};
        stop->AddComponent<PointStopInfo>()->orientation = side;
        return stop;
    }

    // A customer already placed `distance` units left of a new stop point, walking to it.
    PeopleLogic* Customer(float distance = 0, engine::TemplateRef money = nullptr) {
        engine::GameObject* stop = StopPoint(0);
        engine::GameObject* home = tw.world.CreateObject("Home");
        home->localPosition = {-600, 0, 0};
        tw.Frame();  // the stop point starts free
        // The frame above runs the whole world, so customers made earlier age by one frame too. No
        // frame runs from here to the return, so this customer's first one finds its fields set.
        engine::GameObject* c = tw.world.Instantiate(CustomerTemplate(money), {-distance, 0, 12});
        auto* p = c->GetComponent<PeopleLogic>();
        p->targetting = stop->ref();
        p->startTargetting = home->ref();
        p->pointStopInfo = stop->GetComponent<PointStopInfo>();
        p->LevelOrderItems = GameSattings::LevelOrderItems();
        p->FrenchFriesLavel = static_cast<FrenchFriesType>(p->LevelOrderItems.Fries());
        // Locked after the frame, not before it, because that frame starts the point as free.
        stop->GetComponent<PointStopInfo>()->isLoced = true;
        c->SetParent(stop, true);
        return p;
    }

    // Steps until the customer has reached the counter and shows its order.
    void Arrive(PeopleLogic& p, int maxFrames = 2000) {
        // Giving up is silent: after 2000 frames, about 33 s, the loop just ends, so a test that
        // rests on the arrival has to check the state.
        for (int i = 0; i < maxFrames && p.currentState != StatePeople::White && p.currentState != StatePeople::Shake; ++i)
            tw.Frame();
    }

    bool Played(const std::string& clip) const {
        // Matches whole names over everything recorded since the list was last cleared; it does
        // not tell how often a sound played.
        for (const std::string& c : mixer.played)
            if (c == clip) return true;
        return false;
    }
};
