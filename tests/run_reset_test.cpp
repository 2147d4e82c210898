// One reset for everything process-wide: after a day that changed every static,
// ResetRun() leaves them as the program found them when it started.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/face_book_main.h"
#include "audio/audio_controller.h"
#include "core/game_sattings.h"
#include "core/services.h"
#include "customers/generate_people.h"
#include "engine/world.h"
#include "customers/generate_people.h"
#include "kitchen/on_pause.h"
#include "levelflow/game_menu.h"
#include "presentation/font_my.h"
#include "presentation/glyph_materials.h"
#include "presentation/pictures.h"
#include "presentation/sample_sprite.h"
#include "progress/account_controller.h"
#include "progress/parser.h"
#include "scenes/run_reset.h"
#include "temp_data_dir.h"

namespace {

using Statics = std::vector<std::pair<std::string, std::string>>;

// The overloads turn each static into text so that values of different types fit one list. Scoped
// enums and sizes are cast to int by the caller, since neither matches a single overload without
// help.
std::string Text(bool b) { return b ? "true" : "false"; }
std::string Text(int i) { return std::to_string(i); }
// Six decimals are printed, so a smaller difference between two values does not show.
std::string Text(float f) { return std::to_string(f); }
std::string Text(const std::string& s) { return '"' + s + '"'; }
// A pointer argument picks this overload over the bool one. Only presence is noted, because
// addresses differ from run to run; swapping one object for another is therefore not seen.
std::string Text(const void* p) { return p ? "set" : "none"; }

// Every process-wide static of the game, as text. A new static belongs here.
Statics Read() {
    // A reference to the live hooks, so each call of Read() sees what is installed at that moment.
    const GameServices& s = Services();
    // The order of the rows is fixed, and the tests compare two lists index by index. Some rows
    // join several fields, such as the order items, and differ as soon as one of the fields does.
    // Containers are noted by size alone. Hooks are noted as set or not, since two std::function
    // objects cannot be compared with each other.
    return {
        {"GameSattings::level", Text(GameSattings::level)},
        {"GameSattings::levelOrderItems", Text(GameSattings::levelOrderItems.Fries()) +
                                              Text(GameSattings::levelOrderItems.PCTDrink) +
                                              Text(GameSattings::levelOrderItems.FoodMask().isHotDog)},
        {"GameSattings::levelData", Text(GameSattings::levelData.LevelSalesGoal()) +
                                        Text(static_cast<int>(GameSattings::levelData.LocationId()))},
        {"GameSattings::accountController", Text(GameSattings::accountController.get())},
        {"GameSattings::MoneysGOs", Text(static_cast<int>(GameSattings::MoneysGOs.size()))},
        {"GameSattings::isStop", Text(GameSattings::isStop)},
        {"GameSattings::MenuState", Text(static_cast<int>(GameSattings::MenuState))},
        {"GameSattings::TimeOutLevel", Text(GameSattings::TimeOutLevel)},
        {"GameSattings::StartTimeOut", Text(GameSattings::StartTimeOut)},
        {"GameSattings::NormDeltaTime", Text(GameSattings::NormDeltaTime)},
        {"GameSattings::EnergyTimeOut", Text(GameSattings::EnergyTimeOut)},
        {"GameSattings::AddEnergyOfTimeoute", Text(GameSattings::AddEnergyOfTimeoute)},
        {"GameSattings::AddEnergyOfDay", Text(GameSattings::AddEnergyOfDay)},
        {"GameSattings::Energy", Text(GameSattings::Energy)},
        {"GameSattings::ClickRollsToTraining", Text(GameSattings::ClickRollsToTraining)},
        {"GameSattings::ClickSausagesToTraining", Text(GameSattings::ClickSausagesToTraining)},
        {"GameSattings::MoveSausageToTraining", Text(GameSattings::MoveSausageToTraining)},
        {"GameSattings::WiteToTraining", Text(GameSattings::WiteToTraining)},
        {"GameSattings::MoveToPeopleToTraining", Text(GameSattings::MoveToPeopleToTraining)},
        {"GameSattings::ManyBackToTraining", Text(GameSattings::ManyBackToTraining)},
        {"GameSattings::UnlockIsland", Text(GameSattings::UnlockIsland)},
        {"GameSattings::Instance", Text(GameSattings::Instance())},
        {"GeneratePeople::newMaxCustomersAtOnce", Text(GeneratePeople::newMaxCustomersAtOnce)},
        {"GeneratePeople::customersAtOnce", Text(GeneratePeople::customersAtOnce)},
        {"GeneratePeople::allCastumers", Text(GeneratePeople::allCastumers)},
        {"GeneratePeople::random", std::to_string(GeneratePeople::random.state())},
        {"GeneratePeople::Zz", Text(GeneratePeople::Zz)},
        {"OnTouchEvents::CurrentComponetState", Text(static_cast<int>(OnTouchEvents::CurrentComponetState))},
        {"OnTouchEvents::CurrentComponetDreamState", Text(static_cast<int>(OnTouchEvents::CurrentComponetDreamState))},
        {"OnTouchEvents::BufferMouseExit", Text(OnTouchEvents::BufferMouseExit())},
        {"OnTouchEvents::PeopleMouseExit", Text(OnTouchEvents::PeopleMouseExit())},
        {"AudioController::_sources", Text(static_cast<int>(AudioController::_sources.size()))},
        {"AudioController::_sourcesMusic", Text(AudioController::_sourcesMusic.get())},
        {"Parser::levelsInfo", Text(Parser::levelsInfo)},
        {"Parser::shopInfo", Text(Parser::shopInfo)},
        {"Parser::infos", Text(static_cast<int>(Parser::infos.size()))},
        {"Parser::Lieks", Text(Parser::Lieks)},
        {"Parser::Money", Text(Parser::Money)},
        {"Parser::Rubyne", Text(Parser::Rubyne)},
        {"Parser::Energy", Text(Parser::Energy)},
        {"Parser::IsOnSound", Text(Parser::IsOnSound)},
        {"Parser::firstLock", Text(Parser::firstLock)},
        {"Parser::IsLoad", Text(Parser::IsLoad)},
        {"Parser::OldTime", Parser::OldTimeText(Parser::OldTime)},
        {"Parser::Volume", Text(Parser::Volume)},
        {"Parser::IsOnMusic", Text(Parser::IsOnMusic)},
        {"Parser::IsEstimate", Text(Parser::IsEstimate)},
        {"Parser::lastLoad", Text(Parser::lastLoad.restored) + Text(static_cast<int>(Parser::lastLoad.notes.size()))},
        {"Ortho2dCamera::orthographicSizeBuf", Text(Ortho2dCamera::orthographicSizeBuf)},
        {"SampleSprite::pixelHeight", Text(SampleSprite::pixelHeight)},
        {"SampleSpriteGUI::pixelHeight", Text(SampleSpriteGUI::pixelHeight)},
        {"FaceBookMain::Instance", Text(FaceBookMain::Instance)},
        {"GeneratePeople::newMaxCustomersAtOnce", Text(GeneratePeople::newMaxCustomersAtOnce)},
        {"GeneratePeople::customersAtOnce", Text(GeneratePeople::customersAtOnce)},
        {"GeneratePeople::allCastumers", Text(GeneratePeople::allCastumers)},
        {"GeneratePeople::random", std::to_string(GeneratePeople::random.state())},
        {"GeneratePeople::Zz", Text(GeneratePeople::Zz)},
        {"GameMenu::Instance", Text(GameMenu::Instance.get())},
        {"GameMenu::sizeButtonPause", Text(GameMenu::sizeButtonPause)},
        {"GameMenu::sizeButtonGame", Text(GameMenu::sizeButtonGame)},
        {"Services().SetGoalLabel", Text(static_cast<bool>(s.SetGoalLabel))},
        {"Services().StartLevelMenu", Text(static_cast<bool>(s.StartLevelMenu))},
        {"Services().OpenShopWindow", Text(static_cast<bool>(s.OpenShopWindow))},
        {"Services().FindCurrentAccountLabel", Text(static_cast<bool>(s.FindCurrentAccountLabel))},
        {"Services().FindEnergyLabel", Text(static_cast<bool>(s.FindEnergyLabel))},
        {"Services().SetTrashText", Text(static_cast<bool>(s.SetTrashText))},
        {"Services().SetPositionWatch", Text(static_cast<bool>(s.SetPositionWatch))},
        {"Services().SetPositionKetchup", Text(static_cast<bool>(s.SetPositionKetchup))},
        {"Services().SetPositionGorchica", Text(static_cast<bool>(s.SetPositionGorchica))},
        {"Services().SetPositionSoundSwitch", Text(static_cast<bool>(s.SetPositionSoundSwitch))},
    };
}

// Taken while the program starts, before any test has run.
const Statics kAtStart = Read();

// The least that can be registered as a mouse-exit target: a component the world can own, which
// also has the interface the touch statics take. Its handler does nothing, as the test only looks
// at whether a target is registered.
struct Drop : engine::Behaviour, IBaseMouseExit {
    void OnPointerExit() override {}
};

// Changes every static the way a played day (and a careless test) does.
void PlayADay(engine::World& world) {
    // The order items and the level data are not assigned anywhere below, so their rows rely on
    // these first calls to change them.
    GameSattings::SetLevel(41);
    // Adding the component is what gives GameSattings::Instance() something to return; no later
    // line touches it.
    world.CreateObject("GameSattings")->AddComponent<GameSattings>();
    GameSattings::accountController = std::make_shared<AccountController>();
    // The list is compared by its size, so one reference is enough to change the row.
    GameSattings::MoneysGOs.push_back(world.CreateObject("Money")->ref());
    GameSattings::isStop = true;
    GameSattings::MenuState = MenuState::LevelMenu;
    // The numbers here and below matter only in being different from the start values, which the
    // test checks row by row. A zero works for StartTimeOut because it starts at another number.
    GameSattings::TimeOutLevel = 5;
    GameSattings::StartTimeOut = 0;
    GameSattings::NormDeltaTime = 1;
    GameSattings::EnergyTimeOut = 9;
    GameSattings::AddEnergyOfTimeoute = 9;
    GameSattings::AddEnergyOfDay = 9;
    GameSattings::Energy = 9;
    // The loop runs over addresses, so the assignment writes to the statics themselves and not to
    // copies of them.
    for (std::string* text : {&GameSattings::ClickRollsToTraining, &GameSattings::ClickSausagesToTraining,
                              &GameSattings::MoveSausageToTraining, &GameSattings::WiteToTraining,
                              &GameSattings::MoveToPeopleToTraining, &GameSattings::ManyBackToTraining,
                              &GameSattings::UnlockIsland})
        *text = "changed";

    GeneratePeople::newMaxCustomersAtOnce = 4;
    GeneratePeople::customersAtOnce = 3;
    GeneratePeople::allCastumers = true;
    // Read() notes the generator's state, so a new seed alone is enough to change its row.
    GeneratePeople::random.Seed(99);
    GeneratePeople::Zz = 17;

    OnTouchEvents::CurrentComponetState = StatesContainer::Sausage;
    OnTouchEvents::CurrentComponetDreamState = DreamType::FrenchFries;
    // The two targets sit on separate objects, one for each slot.
    OnTouchEvents::SetBufferMouseExit(world.CreateObject("Roll")->AddComponent<Drop>());
    OnTouchEvents::SetPeopleMouseExit(world.CreateObject("Customer")->AddComponent<Drop>());

    engine::GameObject* speaker = world.CreateObject("Speaker");
    // One object carries two sources: the first goes into the list of sources, the second becomes
    // the music source.
    AudioController::Subscribe(speaker->AddComponent<engine::AudioSource>());
    AudioController::SubscribeMusic(speaker->AddComponent<engine::AudioSource>());

    // Loading comes before the additions and the texts set by hand, so that saved data cannot
    // overwrite them. Statics such as infos and IsLoad have no assignment of their own here and
    // depend on these Parser calls to change.
    Parser::Load();
    Parser::AddLieks(3);
    Parser::AddMoney(4);
    Parser::AddRubyne(5);
    Parser::AddEnergy(6);
    Parser::levelsInfo = "1233";
    Parser::shopInfo = "1111";
    // The flag and the number of notes share one row, so after a reset both have to be back for
    // the row to match.
    Parser::lastLoad.restored = true;
    Parser::lastLoad.notes.push_back("a restore");

    Ortho2dCamera::orthographicSizeBuf = 360;
    SampleSprite::pixelHeight = 720;
    SampleSpriteGUI::pixelHeight = 720;
    // FaceBookMain::Instance is not assigned here; creating the component has to set it.
    world.CreateObject("FaceBookMain")->AddComponent<FaceBookMain>();

    GeneratePeople::newMaxCustomersAtOnce = 4;
    GeneratePeople::customersAtOnce = 3;
    GeneratePeople::allCastumers = true;
    GeneratePeople::random.Seed(99);
    GeneratePeople::random.NextU32();
    GeneratePeople::Zz = 15;
    // This instance is assigned directly, unlike those that are set by creating their component.
    GameMenu::Instance = world.CreateObject("Menu")->AddComponent<GameMenu>();
    GameMenu::sizeButtonPause = 1;
    GameMenu::sizeButtonGame = 1;

    // A reference again, so the hooks are installed in the services the game itself uses. None of
    // them is called for its effect: an empty body with the right signature already makes the row
    // read true.
    GameServices& s = Services();
    s.SetGoalLabel = [](engine::GameObject&, const std::string&) {};
    s.StartLevelMenu = [](engine::GameObject&) {};
    s.OpenShopWindow = [] {};
    // The label hooks must return a value to fit their type, so they hand back a default one.
    s.FindCurrentAccountLabel = [] { return CountingLabel{}; };
    s.FindEnergyLabel = [](engine::GameObject&) { return CountingLabel{}; };
    s.SetTrashText = [](engine::GameObject&, const std::string&) {};
    // Assignment runs from right to left: the mustard hook, SetPositionGorchica, takes the lambda,
    // and the other two receive copies of it.
    s.SetPositionWatch = s.SetPositionKetchup = s.SetPositionGorchica = [](engine::GameObject&) {};
    s.SetPositionSoundSwitch = [](engine::World&) {};
}

// The order carries the proof: reset, compare with the start, change everything, confirm that each
// row moved, reset and compare again. A static added to Read() also needs a change in PlayADay(),
// or the middle step fails for it.
TEST(ResetRun, PutsEveryStaticBackToItsStartValue) {
    // Comes before the world, so the saves made during the day go to this test's own directory.
    ScopedDataDir data;
    engine::World world;
    // Clears what earlier tests left. A difference found on the next line is then in a static that
    // the reset does not restore.
    scenes::ResetRun();
    ASSERT_EQ(Read(), kAtStart) << "a test before this one left a static behind";
    PlayADay(world);
    const Statics played = Read();
    // A row the day left unchanged would match after the reset even if the reset ignored it, so
    // each one has to differ first. Both lists come from Read() and have the same length.
    for (std::size_t i = 0; i < played.size(); ++i)
        EXPECT_NE(played[i].second, kAtStart[i].second) << played[i].first << " was not changed by the day";

    scenes::ResetRun();
    const Statics reset = Read();
    // Stops here on a difference in length, before the loop indexes both lists.
    ASSERT_EQ(reset.size(), kAtStart.size());
    // Compared row by row so that a failure names the static, instead of printing two long lists.
    for (std::size_t i = 0; i < reset.size(); ++i)
        EXPECT_EQ(reset[i].second, kAtStart[i].second) << reset[i].first << " is not back to its start value";
    world.Step(1.0f / 60);  // the old day's objects still work with the statics reset
    // The step runs the old day's components, which may write to the statics again, so the test
    // resets once more before it ends.
    scenes::ResetRun();
}

// Materials are shared within one run and made again in the next. Both halves are needed: without
// the first check, a function that makes a new material on each call would pass as well.
TEST(ResetRun, SharedMaterialsAreMadeAfreshAfterIt) {
    scenes::ResetRun();
    // Kept across the reset, so the later request is compared with the material of the earlier
    // run.
    const engine::MaterialRef picture = PictureMaterial("kitchen/fries.svg");
    EXPECT_EQ(PictureMaterial("kitchen/fries.svg"), picture) << "shared within a run";
    engine::World world;
    FontMy* before = world.CreateObject("a")->AddComponent<FontMy>();
    // Both labels use the default style, so their materials cannot differ because of the style.
    ApplyGlyphMaterials(*before, GlyphStyle{});

    scenes::ResetRun();
    EXPECT_NE(PictureMaterial("kitchen/fries.svg"), picture);
    FontMy* after = world.CreateObject("b")->AddComponent<FontMy>();
    ApplyGlyphMaterials(*after, GlyphStyle{});
    EXPECT_NE(after->Mat0, before->Mat0);
    EXPECT_NE(after->MatLike, before->MatLike);
    // The reset lets go of the shared materials but does not reach into labels that already use
    // them.
    EXPECT_TRUE(before->Mat0) << "a label keeps the materials it holds";
    // Drops the materials made in this test, so the next one does not inherit them.
    scenes::ResetRun();
}

}  // namespace
