// One customer: walks from its creation point to its stop point, draws its
// order from the level's menu with the spawner's generator and shows it in its
// bubble, waits through four faces that grow angrier, shakes when its patience
// runs out, pays when served in full (or leaves without paying), walks back
// and is removed. During a serve drag it lights up while the dragged item is
// something its order still wants.
#pragma once
#include <string>
#include <vector>

#include "core/vocabulary.h"
#include "engine/audio.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/render.h"
#include "kitchen/on_pause.h"

class Dream;
class PointStopInfo;
class SelectedItem;

class PeopleLogic : public OnPause {
public:
    LevelCustomerType CustomerType = LevelCustomerType::oldwoman;
    float tipAmount = 0.2f;
    int32_t satisfactionState = 0;  // 0, 1 or 2 from the face stage
    engine::TemplateRef MoneyPref;
    FrenchFriesType FrenchFriesLavel = FrenchFriesType::None;
    ::LevelOrderItems LevelOrderItems;
    engine::ObjRef targetting;       // stop point, later the creation point
    engine::ObjRef startTargetting;  // creation point
    engine::Ref<PointStopInfo> pointStopInfo;
    engine::TemplateRef DreamPref;
    int32_t widthReductionSpeed = 30;
    float speed = 1.1f;
    float widthStep = 0.2f;
    float heigthStep = 1;
    StatePeople currentState = StatePeople::Drive;
    std::string DreamPointName = "PointDream";
    int32_t currentFaceState = 0;
    bool IsBlink = false;
    std::vector<engine::MaterialRef> FaseCollection;
    std::vector<engine::MaterialRef> FaseCollectionBlink;
    engine::Ref<SelectedItem> selectedItem;
    float currentStartShake = 0;
    float timeNext = 0;
    float currTime = 0;
    std::vector<float> WaitingsTime;
    float Zz = 0;  // depth while walking
    float BlickDelta = 0;  // below 0: the blinking faces show (driven by the template)
    float y = 0;
    float vect = 1;
    bool stops = false;
    float oldZ = 0;
    engine::Ref<::Dream> CurrentDream;
    bool isGeneratedMoney = false;
    engine::Event<> OnMoneyBack;
    engine::ClipRef ClientAngryClip, ClientAwayClip, SellHotdogClip, SellCoffeeClip;
    engine::AudioSource* AudioSource = nullptr;  // on this object; lives as long as it
    bool isMouseEnter = false;

    // The object whose picture is the face: the child "Face" when there is
    // one, else the customer itself.
    engine::MeshRenderer* FaceRenderer() const;

    void getWaitingTime();
    void ChangeFaceState(bool isNext);
    void BackStateAndFace();
    bool NextStepForDrive();
    void DeSelect();
    // The bubble while this customer is the entered one of a serve drag.
    ::Dream* Dream() const;

    void OnRemuveDrink(DrinkType type);
    void OnRemuveFrenchFries();
    void OnRemuveHotDog(HotDogType type);
    void PlayClientAngryAudio();
    void PlayClientAwayAudio();
    void PlaySellHotdogAudio();
    void PlaySellCoffeeAudio();

    void OnStart() override;
    void update() override;
    void OnPointerEnter() override;
    void OnPointerExit() override;
    void OnDestroyed() override;

    // Draws the order into the bubble (the fixed order of draws).
    void DrawOrder(::Dream& dream);

private:
    void Blink();
    void SetFace(const std::vector<engine::MaterialRef>& list, int stage);
    void StepGenerateDream();
    void Shake();
    void Pay();
    void Leave();
    void Play(const engine::ClipRef& clip);
    std::uint64_t subDrink_ = 0, subFries_ = 0, subFood_ = 0;
};
