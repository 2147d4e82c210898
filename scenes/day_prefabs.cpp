/*
 * Builds the objects of a working day in the gameplay scene: drifting clouds, the in-level menu,
 * the loading label and the clock. The start card, the boards and the backdrop are not placed in
 * the scene but handed to GameMenu as templates, each kept in a function-local static so that
 * later scene builds reuse the one made on the first call. Positions come from day_layout, and a
 * smaller z is nearer the viewer. InstallDay separately gives the services two hooks that look up
 * GameMenu or Watch on the object passed in.
 */
#include "scenes/day_prefabs.h"

#include <iterator>
#include <string>

#include "audio/audio_sound.h"
#include "core/game_sattings.h"
#include "core/services.h"
#include "engine/audio.h"
#include "engine/gui.h"
#include "engine/render.h"
#include "engine/world.h"
#include "levelflow/game_menu.h"
#include "levelflow/menu_layer.h"
#include "levelflow/results.h"
#include "levelflow/watch.h"
#include "presentation/font_my.h"
#include "presentation/pictures.h"
#include "presentation/screen_layout.h"
#include "presentation/small_effects.h"
#include "presentation/text_hooks.h"
#include "scenes/day_layout.h"
#include "scenes/shop_prefabs.h"
#include "scenes/stand_layout.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using engine::World;
namespace L = day_layout;

namespace {

constexpr engine::Color kInk{0.29f, 0.16f, 0.09f, 1};       // dark brown text on the cream paper
constexpr engine::Color kRibbonText{1.0f, 0.97f, 0.88f, 1};  // light text on the ribbons
constexpr engine::Color kBoardText = layout::kBoardTextColor;  // the takings board's numbers

// A text label as a child of `parent` at a local position.
FontMy* Label(GameObject& parent, const char* name, Vec3 at, const std::string& text, int height, engine::Color color,
              bool isText = true) {
    // Callers that need the object rather than its text take gameObject() of the returned FontMy.
    // Labels holding amounts pass false for isText, the worded ones keep the default.
    GameObject* o = parent.world().CreateObject(name, &parent);
    o->localPosition = at;
    FontMyLabelDef def;
    def.name = name;
    def.text = text;
    def.isText = isText;
    def.columnCount = 24;
    def.setCenter = true;
    def.style.pixelHeight = height;
    def.style.color = color;
    return BuildFontMyLabel(*o, def);
}

// The source plays on awake, so no caller has to start it; a screen that includes a jingle must
// not also play the same sound by hand.
engine::AudioSource* Jingle(GameObject& o, const char* name, const char* file, float seconds) {
    auto* source = AddSoundSource(o, engine::MakeClip(name, file, seconds));
    source->playOnAwake = true;
    return source;
}

// The 16-unit picture times 400 gives a side of 6400 units, against a design width of 960, so no
// window shape shows its edge.
engine::TemplateRef BackdropTemplate() {
    static const engine::TemplateRef t = engine::MakeTemplate("Fon", [](GameObject& root) {
        // No tap area: the stand works on under the start card, and a menu's
        // pause keeps it from answering.
        Picture(root.world(), &root, "Dim", "ui/backdrop.svg", {0, 0, 0}, L::kBackdropStretch);
    });
    return t;
}

engine::TemplateRef StartCardTemplate() {
    static const engine::TemplateRef t = engine::MakeTemplate("StartLevel", [](GameObject& root) {
        Picture(root.world(), &root, "Card", "ui/start_card.svg", {0, 0, 0});
        auto* texts = root.AddComponent<StartLevel>();
        texts->Number = Label(root, "Number", L::kCardLevel, "Level:", L::kCardGlyphHeight, kInk)->gameObject().ref();
        texts->Gold = Label(root, "Gold", L::kCardGold, "Gold:", L::kCardGlyphHeight, kInk)->gameObject().ref();
    });
    return t;
}

// The title hangs on the root, not on the board, so kTitle is measured from the screen's middle:
// with the board's centre at y 20, a title at y 155 is 135 units above that centre. Moving kBoard
// alone would leave the title behind.
GameObject* Board(GameObject& root, const char* art, const char* title) {
    GameObject* board = Picture(root.world(), &root, "Board", art, L::kBoard);
    Label(root, "Title", L::kTitle, title, L::kTitleGlyphHeight, kRibbonText);
    return board;
}

engine::TemplateRef WonDayTemplate() {
    static const engine::TemplateRef t = engine::MakeTemplate("Stars", [](GameObject& root) {
        World& w = root.world();
        Board(root, "ui/day_won.svg", "Well done");
        Jingle(root, "day_won", "sounds/day_won.wav", 1.45f);

        GameObject* collection = w.CreateObject("StarCollection", &root);
        auto* stars = collection->AddComponent<StarCollection>();
        TapArea(*collection, {420, 110}, {0, 85});
        // Pointers to the three fields let one loop fill them in order from left to right: i = 1
        // makes "Star2" at (0, 94), the larger middle one at scale 1.1. kStars and kStarScales
        // need an entry for each turn of the loop.
        engine::ObjRef* slots[] = {&stars->Star1, &stars->Star2, &stars->Star3};
        for (int i = 0; i < 3; ++i) {
            GameObject* s = Picture(w, collection, "Star" + std::to_string(i + 1), "ui/star_empty.svg", L::kStars[i],
                                    L::kStarScales[i]);
            auto* star = s->AddComponent<Star>();
            star->EmptyStarMat = PictureMaterial("ui/star_empty.svg");
            star->BigStarMat = PictureMaterial("ui/star_big.svg");
            star->StarMat = PictureMaterial("ui/star_lit.svg");
            // The burst is a child of its star, one unit in front of it, so it follows the star's
            // place and the sparks are drawn over the picture.
            GameObject* burst = w.CreateObject("Burst", s);
            burst->localPosition = {0, 0, -1};
            auto* emitter = burst->AddComponent<engine::ParticleEmitter>();
            emitter->rate = 24;
            emitter->maxLifetime = 0.7f;
            emitter->velocity = {0, 60, 0};
            emitter->startSize = 14;
            emitter->endSize = 4;
            emitter->material = PictureMaterial("ui/star_spark.svg");
            star->ParticleObj = burst->ref();
            *slots[i] = s->ref();
        }

        // The day's takings, in the takings board's own look.
        GameObject* plate = Picture(w, &root, "Takings", "ui/takings_plate.svg", L::kWonTakings, L::kWonTakingsScale);
        // Only Takings is set on this screen; Goal and Short are filled on the lost-day screen
        // alone. Code in DayTakings has to allow for those two being unset.
        auto* takings = root.AddComponent<DayTakings>();
        takings->Takings = Label(*plate, "TakingsText", {L::kWonTakingsLabelDX, 0, -1}, "0$", L::kMoneyGlyphHeight,
                                 kBoardText, false);
        // The label inherits the plate's 0.8 scale, so 1 / 0.8 = 1.25 brings its glyphs back to
        // their given height. Its offset is still scaled: 18 units become 14.4 from the plate's
        // centre. The name must match the one given to Label above, as the lookup result is used
        // unchecked.
        plate->FindChild("TakingsText")->localScale = {1 / L::kWonTakingsScale, 1 / L::kWonTakingsScale, 1};

        // The counter: the day's likes, counted up one by one.
        GameObject* counter = w.CreateObject("NumberController", collection);
        counter->localPosition = L::kLikes;
        FontMyLabelDef likes;
        likes.name = "Likes";
        likes.text = "0$";
        likes.isLiked = true;
        likes.style.pixelHeight = L::kLikesGlyphHeight;
        likes.style.color = kInk;
        // Label() would put the text on a child object and has no way to set isLiked, so the
        // definition is filled by hand. The text and NumberController share the counter object,
        // and the text is there first.
        BuildFontMyLabel(*counter, likes);
        counter->AddComponent<NumberController>();
    });
    return t;
}

engine::TemplateRef LostDayTemplate() {
    static const engine::TemplateRef t = engine::MakeTemplate("GameOver", [](GameObject& root) {
        Board(root, "ui/day_lost.svg", "Not enough sales");
        // The takings against the goal on the takings board in small, and how far short.
        GameObject* tablo = Picture(root.world(), &root, "SmallTablo", "kitchen/tablo.svg", L::kLostTablo, L::kLostTabloScale);
        auto* takings = root.AddComponent<DayTakings>();
        // Makes one number on a panel of the small board and undoes the board's 0.6 scale for the
        // glyphs only. The offsets do shrink with the picture: -70 and 80 become -42 and 48 units
        // from its centre, which keeps each number on its panel.
        auto number = [&](const char* name, float dx) {
            FontMy* f = Label(*tablo, name, {dx, 0, -1}, "0$", L::kSmallTabloGlyphHeight, kBoardText, false);
            f->gameObject().localScale = {1 / L::kLostTabloScale, 1 / L::kLostTabloScale, 1};
            return f;
        };
        takings->Takings = number("TakingsText", L::kTabloTakingsDX);
        takings->Goal = number("GoalText", L::kTabloGoalDX);
        // Starts empty and hangs on the unscaled root, so unlike the two numbers above it needs no
        // counter-scale.
        takings->Short = Label(root, "Short", L::kLostShort, "", L::kShortGlyphHeight, L::kShortColor);
        Jingle(root, "day_lost", "sounds/day_lost.wav", 2.31f);
    });
    return t;
}

engine::TemplateRef PausedTemplate() {
    static const engine::TemplateRef t = engine::MakeTemplate("Paused", [](GameObject& root) {
        Board(root, "ui/pause_board.svg", "Paused");
    });
    return t;
}

// The material is dereferenced at once, so the art path has to name a picture that yields one.
engine::ButtonStyle Style(const char* art, const char* name) {
    return engine::ButtonStyle::FromMaterial(*PictureMaterial(art), name);
}

void BuildMenu(World& world) {
    GameObject* o = world.CreateObject("_GameMenu");
    o->tag = "_GameMenu";
    auto* menu = o->AddComponent<GameMenu>();
    menu->Fon = BackdropTemplate();
    menu->StartLevelPref = StartCardTemplate();
    menu->StarsPref = WonDayTemplate();
    menu->GameOverMenuPref = LostDayTemplate();
    menu->PauseBoardPref = PausedTemplate();
    menu->PCButtonStyle = Style("ui/button_pause.svg", "Pause");
    menu->ButtonBasketStyle = Style("ui/button_shop.svg", "Shop");
    menu->ButtonMenuStyle = Style("ui/button_menu.svg", "Menu");
    menu->ButtonPlayStyle = Style("ui/button_play.svg", "Play");
    menu->ButtonRetryStyle = Style("ui/button_retry.svg", "Retry");
    menu->ButtonNextStyle = Style("ui/button_next.svg", "Next");
    // Runs after the menu's own templates and styles are set, so whatever it assigns on the menu
    // replaces the values above.
    EquipMenuForShop(*menu);
    // The scene's sound switch stays in front of the backdrop during a pause,
    // so the pause menu needs no second one.

    GameObject* loading = world.CreateObject("Loading");
    loading->layer = levelflow::kMenuLayer;
    // The label is hidden by its place alone and stays active, so showing it means moving it, not
    // switching it on.
    loading->localPosition = L::kLoadingAway;
    Label(*loading, "Text", {0, 0, -1}, "Loading...", L::kLoadingGlyphHeight, kRibbonText);
    menu->LoadingLabelGO = loading->ref();
}

void BuildClock(World& world) {
    GameObject* clock = world.CreateObject("Watch");
    clock->tag = "Watch";
    const float half = L::kClockSide / 2, m = L::kClockMargin;
    // The clock's root stands for the screen corner and the parts are offset from it: 42 + 6 puts
    // the centre at (-48, -48), so the face spans -90 to -6 on both axes and keeps its margin.
    const Vec3 centre{-half - m, -half - m, 0};
    Picture(world, clock, "Watch", "ui/clock_face.svg", centre, L::kClockScale);
    // A hand is an empty pivot at the clock's centre with the picture raised inside it, so turning
    // the pivot swings the hand about its base, not its middle. The rise is scaled like the
    // picture: 9 becomes 7.56 units for the hour hand. The dz steps stack face, hour hand, minute
    // hand and pin.
    auto hand = [&](const char* name, const char* art, float rise, float dz) {
        GameObject* pivot = world.CreateObject(name, clock);
        pivot->localPosition = centre + Vec3{0, 0, dz};
        Picture(world, pivot, "Picture", art, {0, rise * L::kClockScale, 0}, L::kClockScale);
        return pivot->ref();
    };
    auto* watch = clock->AddComponent<Watch>();
    watch->HourStrelka = hand("HourStrelka", "ui/clock_hand_hour.svg", L::kHourPivot, -0.2f);
    watch->MinStrelka = hand("MinStrelka", "ui/clock_hand_minute.svg", L::kMinutePivot, -0.3f);
    Picture(world, clock, "Pin", "ui/clock_pin.svg", centre + Vec3{0, 0, -0.4f}, L::kClockScale);
    watch->WatchMaterial = PictureMaterial("ui/clock_face_blink.svg");
    GameObject* point = world.CreateObject("ButtonPoint", clock);
    // The point lies the side plus both margins below the corner, 84 + 12 = 96 units. The pause
    // button's size is measured from it, so changing the clock's side or margin resizes that
    // button too.
    point->localPosition = {0, -L::kClockSide - 2 * m, 0};
    watch->ButtonPoint = point->ref();
    watch->Wotch = clock->ref();
}

// Tints its cloud for the island of the level, once the level is set up.
class CloudTint : public engine::Behaviour {
public:
    void OnStart() override {
        const int location = static_cast<int>(GameSattings::LevelData().LocationId());
        auto* r = gameObject().GetComponent<engine::MeshRenderer>();
        // Locations count from 1 and the table from 0, so location 3 reads entry 2. A location
        // outside the table leaves the cloud as it was built.
        if (!r || location < 1 || location > static_cast<int>(std::size(L::kCloudTints))) return;
        const engine::Color tint = L::kCloudTints[location - 1];
        // Locations 1 and 2 leave here, before material() is asked for.
        if (tint == engine::Color::White()) return;  // the shared look
        r->material()->color = tint;
    }
};

void BuildClouds(World& world) {
    // The two marks are made once, before the clouds, and shared by them all: a cloud starts over
    // from the left one after reaching the right one. KeepBesideView holds them outside the view,
    // so the jump is not seen in wide windows.
    auto mark = [&](const char* name, float x) {
        GameObject* o = world.CreateObject(name);
        o->localPosition = {x, 0, L::kCloudZ};
        o->AddComponent<KeepBesideView>()->margin = layout::kOffScreenMargin;
        return o->ref();
    };
    const engine::ObjRef enter = mark("CloudEnter", L::kCloudEnterX), leave = mark("CloudLeave", L::kCloudLeaveX);
    for (const L::CloudPlace& c : L::kClouds) {
        GameObject* o = Picture(world, nullptr, "Cloud", "locations/cloud.svg", {c.x, c.y, L::kCloudZ}, c.scale);
        o->AddComponent<CloudTint>();
        auto* cloud = o->AddComponent<Cloud>();
        cloud->StartPosition = enter;
        cloud->ReTryPosition = leave;
        cloud->Speed = c.speed;
    }
}

}  // namespace

void BuildDay(World& world) {
    BuildClouds(world);
    BuildMenu(world);
    // After the menu: the clock's button measurement is the one that counts.
    BuildClock(world);
}

// The hooks capture nothing, so they stay valid from one scene to the next. An object without the
// component is passed over silently.
void InstallDay(GameServices& services) {
    services.StartLevelMenu = [](GameObject& o) {
        if (auto* menu = o.GetComponent<GameMenu>()) menu->StartLevel();
    };
    services.SetPositionWatch = [](GameObject& o) {
        if (auto* watch = o.GetComponent<Watch>()) watch->SetPosition();
    };
}

}  // namespace scenes
