/*
 * Keeps the selected level's records in shared statics and dresses the gameplay scene from them.
 * SetLevel copies the menu and parameters out of the catalogue; later LoadLevel, starting in the
 * gameplay scene, finds the settings object by tag and runs LoadingLevel, which reads those
 * copies. A level must therefore be selected before that scene starts. The object itself survives
 * scene changes and supplies the location materials, and player progress is flushed on pause and
 * quit.
 */
#include "core/game_sattings.h"

#include "analytics/face_book_main.h"
#include "core/services.h"
#include "engine/log.h"
#include "engine/world.h"
#include "progress/account_controller.h"
#include "progress/parser.h"

std::vector<float> CustomerPersonalData::GatWaitingsTime() const { return GatWaitingsTime(GameSattings::levelData); }

LocationMaterials GameSattings::Materials() const {
    // The order follows the fields of LocationMaterials, not the order in which this class
    // declares its materials; a swap would compile and show the wrong scenery.
    return {Desert.get(), Winter.get(), Swamp.get(), Mars.get(), HellHell.get()};
}

::LevelData GameSattings::getLevelData(int lvl) {
    // Without a live settings object the level's numbers still come back, only with null material
    // pointers.
    GameSattings* self = Instance();
    return CatalogueLevelData(lvl, self ? self->Materials() : LocationMaterials{});
}

::LevelOrderItems GameSattings::getLevelOrderItems(int lvl) { return CatalogueLevelOrderItems(lvl); }

CustomerPersonalData GameSattings::getCustomerPersonalData(LevelCustomerType CustomerType) {
    return CatalogueCustomerPersonalData(CustomerType);
}

void GameSattings::SetLevel(int _level) {
    // Level 4 is the default that OnStart selects, and selecting it is not logged.
    if (_level != 4 && FaceBookMain::Instance) FaceBookMain::Instance->LogNewLevelEvent(_level);
    level = _level;
    levelOrderItems = getLevelOrderItems(_level);
    // The material pointers are taken from the live object at this moment; LoadingLevel later
    // matches them against its own materials.
    levelData = getLevelData(_level);
}

const std::vector<GameSattings::RemovalRule>& GameSattings::RemovalRules() {
    using L = ::LevelOrderItems;
    static const std::vector<RemovalRule> rules = {
        {{"FishCollection"}, [](const L& m) { return !m.FoodMask().isDisheFish; }},
        {{"MushroomsCollection"}, [](const L& m) { return !m.FoodMask().isDisheMushroom; }},
        {{"SteakCollection"}, [](const L& m) { return !m.FoodMask().isDisheSteak; }},
        {{"EggCollection"}, [](const L& m) { return m.Sauce().pctEgg == 0; }},
        {{"DisheCollection"},
         [](const L& m) {
             // The shared dish object goes only when none of the four dishes is on the menu, so a
             // steak level keeps it.
             auto f = m.FoodMask();
             return !f.isDisheFish && !f.isDisheMushroom && !f.isDisheRice && !f.isDisheSteak;
         }},
        {{"MeatsCollection", "ButtonsCollection"}, [](const L& m) { return !m.FoodMask().isHamburger; }},
        {{"SausagesCollection", "RollsCollection"}, [](const L& m) { return !m.FoodMask().isHotDog; }},
        {{"PotatoesCollection"}, [](const L& m) { return m.Fries() == 0; }},
        {{"OnionsCollection"}, [](const L& m) { return m.Sauce().pctOnion == 0; }},
        {{"Pans"}, [](const L& m) { return m.Sauce().pctEgg == 0 && m.Sauce().pctOnion == 0; }},
        {{"Ketchup"}, [](const L& m) { return m.Sauce().pctKetchup == 0; }},
        {{"Gorchica"}, [](const L& m) { return m.Sauce().pctGorchica == 0; }},
        {{"Salads"}, [](const L& m) { return m.Sauce().pctSalad == 0; }},
        {{"CocaCollas"}, [](const L& m) { return !m.Drink().isCocaColla; }},
        {{"Coffees"}, [](const L& m) { return !m.Drink().isTea; }},
        {{"Banans"}, [](const L& m) { return !m.Drink().isBanan; }},
        {{"Candys"}, [](const L& m) { return !m.Drink().isCandy; }},
        {{"Carrots"}, [](const L& m) { return !m.Drink().isCarrots; }},
    };
    return rules;
}

// Collects the tags of each rule that fires. For level 1, with hot dogs alone and no sauces,
// drinks or fries, 18 of the 20 tags come out; SausagesCollection and RollsCollection stay.
std::vector<std::string> GameSattings::UnusedEquipment(const ::LevelOrderItems& items) {
    std::vector<std::string> out;
    for (const RemovalRule& rule : RemovalRules())
        if (rule.unused(items))
            for (const char* tag : rule.tags) out.emplace_back(tag);
    return out;
}

void GameSattings::LoadingLevel() {
    engine::World& w = world();
    isStop = false;
    MoneysGOs.clear();

    if (Services().InstallBoughtItems) Services().InstallBoughtItems(gameObject());

    if (engine::GameObject* location = w.FindWithTag("Location")) {
        if (auto* r = location->GetComponent<engine::MeshRenderer>()) {
            // The record holds a plain pointer; give the renderer the owned material.
            const engine::Material* wanted = levelData.Location();
            // Stays empty when the record's pointer is null or matches none of the five, and the
            // renderer is then given that empty reference.
            engine::MaterialRef chosen;
            for (const engine::MaterialRef* m : {&Desert, &Winter, &Swamp, &Mars, &HellHell})
                if (m->get() == wanted && wanted) chosen = *m;
            r->SetSharedMaterial(chosen);
        }
    }

    accountController = std::make_shared<::AccountController>();

    for (const std::string& tag : UnusedEquipment(levelOrderItems))
        if (engine::GameObject* o = w.FindWithTag(tag)) w.Destroy(o);

    if (engine::GameObject* goal = w.FindWithTag("LevelSalesGoal")) {
        std::string text = std::to_string(levelData.LevelSalesGoal()) + "$";
        if (Services().SetGoalLabel) Services().SetGoalLabel(*goal, text);
    }

    if (engine::GameObject* menu = w.FindWithTag("_GameMenu"))
        if (Services().StartLevelMenu) Services().StartLevelMenu(*menu);
}

// These values repeat the header's initialisers, so change both together.
void GameSattings::ResetStatics() {
    level = 0;
    levelOrderItems = {};
    levelData = {};
    accountController.reset();
    MoneysGOs.clear();
    isStop = false;
    MenuState = ::MenuState::StartMenu;
    TimeOutLevel = 120;
    StartTimeOut = 3.0f;
    NormDeltaTime = 0.015f;
    EnergyTimeOut = 1.0f;
    AddEnergyOfTimeoute = 2;
    AddEnergyOfDay = 100;
    Energy = 0;
    ClickRollsToTraining = "Click on the roll";
    ClickSausagesToTraining = "Click on the sausage";
    MoveSausageToTraining = "Drag on the sausage roll";
    WiteToTraining = "Wait";
    MoveToPeopleToTraining = "Drag the HotDog on the client";
    ManyBackToTraining = "Take the money";
    UnlockIsland = "You are missing{0}only {2}@ to{1}open the island";
    instance_ = nullptr;
}

void GameSattings::OnCreate() {
    world().DontDestroyOnLoad(&gameObject());
    // The first object keeps the role; a second one created while it lives does not replace it.
    if (!instance_) instance_ = this;
    if (Parser::firstLock == -1) Parser::Load();
}

void GameSattings::OnStart() {
    // Zero means no level was chosen yet; an earlier choice is kept.
    if (level == 0) SetLevel(4);
}

void GameSattings::OnDestroyed() {
    // A destroyed duplicate must not clear the reference to the live object.
    if (instance_.get() == this) instance_ = nullptr;
}

// The flag is ignored, so progress is flushed with either value.
void GameSattings::OnAppPause(bool /*paused*/) { Parser::Flush(); }

void GameSattings::OnAppQuit() { Parser::Flush(); }

void LoadLevel::OnStart() {
    if (engine::GameObject* settings = world().FindWithTag("GameSattings"))
        if (auto* gs = settings->GetComponent<GameSattings>()) gs->LoadingLevel();
}
