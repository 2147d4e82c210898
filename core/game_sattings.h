// The one object that lives through the whole run: the level being played,
// its catalogue records, its cash account and the shared constants. It loads
// the player's progress once, selects levels and sets the gameplay scene up
// for the selected level.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/level_catalogue.h"
#include "core/vocabulary.h"
#include "engine/object.h"
#include "engine/render.h"

class AccountController;

class GameSattings : public engine::Behaviour {
public:
    // --- static state of the run ---
    static inline int level = 0;
    static inline ::LevelOrderItems levelOrderItems{};
    static inline ::LevelData levelData{};
    static inline std::shared_ptr<::AccountController> accountController;
    static inline std::vector<engine::ObjRef> MoneysGOs;
    static inline bool isStop = false;
    static inline ::MenuState MenuState = ::MenuState::StartMenu;
    static inline int TimeOutLevel = 120;
    static inline float StartTimeOut = 3.0f;
    static inline float NormDeltaTime = 0.015f;
    static constexpr float oldFps = 29.7f;
    static inline float EnergyTimeOut = 1.0f;
    static inline int AddEnergyOfTimeoute = 2;
    static inline int AddEnergyOfDay = 100;
    static inline int Energy = 0;
    static inline std::string ClickRollsToTraining = "Click on the roll";
    static inline std::string ClickSausagesToTraining = "Click on the sausage";
    static inline std::string MoveSausageToTraining = "Drag on the sausage roll";
    static inline std::string WiteToTraining = "Wait";
    static inline std::string MoveToPeopleToTraining = "Drag the HotDog on the client";
    static inline std::string ManyBackToTraining = "Take the money";
    static inline std::string UnlockIsland = "You are missing{0}only {2}@ to{1}open the island";

    static int Level() { return level; }
    static ::LevelOrderItems LevelOrderItems() { return levelOrderItems; }
    static ::LevelData LevelData() { return levelData; }
    static ::AccountController* AccountController() { return accountController.get(); }

    // --- the location materials of this object ---
    engine::MaterialRef Desert, HellHell, Mars, Swamp, Winter;

    // The catalogue. Location materials come from the live settings object.
    static ::LevelData getLevelData(int lvl);
    static ::LevelOrderItems getLevelOrderItems(int lvl);
    static CustomerPersonalData getCustomerPersonalData(LevelCustomerType CustomerType);

    static void SetLevel(int _level);
    void LoadingLevel();

    // Puts every static of the run above back to its start value and forgets
    // the live settings object (see ResetRun()).
    static void ResetStatics();

    // The live settings object, if any.
    static GameSattings* Instance() { return instance_.get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

    // The equipment removal rules, in order: the tags removed when the rule's
    // test says the level does not use them.
    struct RemovalRule {
        std::vector<const char*> tags;
        bool (*unused)(const ::LevelOrderItems&);
    };
    static const std::vector<RemovalRule>& RemovalRules();
    // Tags the level's menu does not use, in removal order.
    static std::vector<std::string> UnusedEquipment(const ::LevelOrderItems& items);

private:
    static inline engine::Ref<GameSattings> instance_;
    LocationMaterials Materials() const;
};

// Placed in the gameplay scene: sets the scene up for the current level on its first frame.
class LoadLevel : public engine::Behaviour {
public:
    void OnStart() override;
};
