/*
 * Builds the customers' part of the gameplay scene from templates, each a function that fills in a
 * root object with pictures, tap areas and components. A customer's template carries the money and
 * bubble templates in its PeopleLogic, and the bubble's carries the icons, so one customer
 * template brings along what its orders show. BuildCustomers() then places the stop points, the
 * spawner with a customer list for each location, the loot controller with its landing spots, and
 * the like counter. Positions come from customers_layout and stand_layout, pictures and face
 * offsets from customer_art.
 */
#include "scenes/customers_prefabs.h"

#include <filesystem>
#include <string>
#include <tuple>

#include "audio/audio_sound.h"
#include "core/level_catalogue.h"
#include "customers/dream.h"
#include "customers/generate_people.h"
#include "customers/loot.h"
#include "customers/money_generator.h"
#include "customers/people_logic.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "kitchen/on_pause.h"
#include "kitchen/selected_item.h"
#include "presentation/font_my.h"
#include "presentation/pictures.h"
#include "presentation/sample_sprite.h"
#include "presentation/screen_layout.h"
#include "presentation/text_hooks.h"
#include "scenes/customer_art.h"
#include "scenes/customers_layout.h"
#include "scenes/stand_layout.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using engine::World;
namespace cl = customers_layout;

namespace {

constexpr const char* kBubbleArt = "bubble/bubble.svg";
constexpr const char* kMoneyArt = "kitchen/money.svg";
constexpr const char* kLikeArt = "kitchen/like_token.svg";
constexpr const char* kLikeIconArt = "ui/glyph_like.svg";
constexpr const char* kLikeBadgeArt = "ui/like_badge.svg";

// A sound of the customers, or the kitchen's stand-in while it is not there yet.
engine::ClipRef Sound(const char* name, const char* file, const char* standIn) {
    // The choice is made once, when the clip is made; the clip's name is the same for either file.
    const bool have = std::filesystem::exists(engine::Assets::Path(file));
    return engine::MakeClip(name, have ? file : standIn);
}

// Drives a customer's blinking: shut eyes for a moment every few seconds,
// each kind on its own beat, and never while the game is paused.
class CustomerBlink : public OnPause {
public:
    // CustomerTemplate() replaces this default with the kind's own period.
    float period = cl::kBlinkPeriod;
    void OnStart() override { people_ = gameObject().GetComponent<PeopleLogic>(); }
    void update() override {
        PeopleLogic* people = people_;
        if (!people) return;
        time_ += deltaTime();
        // Subtracting the period instead of going back to 0 keeps the leftover of the frame, so
        // the beat does not drift with the frame rate.
        if (time_ >= period) time_ -= period;
        // The eyes are shut for the last part of each period: with 3.2 and a length of 0.16,
        // BlickDelta is -1 from 3.04 on and 1 before that. It is written on every update, so a
        // value set elsewhere does not last.
        people->BlickDelta = time_ >= period - cl::kBlinkLength ? -1.0f : 1.0f;
    }

private:
    PeopleLogic* people_ = nullptr;  // on the same object, so it lives as long as this
    float time_ = 0;
};

std::string FacePath(const char* set, int stage, bool blink) {
    return std::string("customers/faces/") + set + "_" + std::to_string(stage) + (blink ? "_blink" : "") + ".svg";
}

// The path is captured by value because the template outlives the call, and the callers pass
// temporary strings.
engine::TemplateRef Icon(const std::string& art) {
    return engine::MakeTemplate(art, [art](GameObject& root) {
        ShowPicture(root, art);
        root.localScale = {cl::kIconScale, cl::kIconScale, 1};
    });
}

}  // namespace

engine::TemplateRef DreamTemplate() {
    // Made on the first call and shared from then on, so all customer kinds hold the same bubble
    // template.
    static const engine::TemplateRef tpl = engine::MakeTemplate("Dream", [](GameObject& root) {
        World& w = root.world();
        ShowPicture(root, kBubbleArt);
        root.localScale = {cl::kBubbleScale, cl::kBubbleScale, 1};
        auto anchor = [&](const char* name, BubbleAnchor at) {
            GameObject* o = w.CreateObject(name, &root);
            // Slightly nearer than the bubble picture, so that an icon placed here is drawn in
            // front of it. The anchor's x and y are in the unscaled bubble's units: at scale 0.55
            // the food's -40 ends up 22 left of the centre.
            o->localPosition = {at.x, at.y, -0.1f};
        };
        // Added before the anchors are made, because their object names are read from its fields.
        auto* dream = root.AddComponent<Dream>();
        anchor(dream->HotDogPointName.c_str(), kBubbleFoodAnchor);
        anchor(dream->DrinkPointName.c_str(), kBubbleDrinkAnchor);
        anchor(dream->FrenchFriesPoint.c_str(), kBubbleFriesAnchor);
        for (int i = 0; i < 12; ++i) {
            // The files count from 1 and the slots from 0: slot 0 gets roll_dream_1.svg, slot 11
            // gets roll_dream_12.svg.
            const std::string n = std::to_string(i + 1);
            dream->RollDreamPrefs[static_cast<std::size_t>(i)] = Icon("bubble/roll_dream_" + n + ".svg");
            dream->ButtonDreamPrefs[static_cast<std::size_t>(i)] = Icon("bubble/button_dream_" + n + ".svg");
        }
        dream->DisheFish1Pref = Icon("bubble/dish_fish_1.svg");
        dream->DisheFish2Pref = Icon("bubble/dish_fish_2.svg");
        dream->DisheSteak1Pref = Icon("bubble/dish_steak_1.svg");
        dream->DisheSteak2Pref = Icon("bubble/dish_steak_2.svg");
        dream->DisheMushroom1Pref = Icon("bubble/dish_mushroom_1.svg");
        dream->DisheMushroom2Pref = Icon("bubble/dish_mushroom_2.svg");
        dream->TeaPref = Icon("bubble/drink_tea.svg");
        dream->CocaCollaPref = Icon("bubble/drink_cola.svg");
        dream->BananPref = Icon("bubble/drink_banana.svg");
        dream->CandyPref = Icon("bubble/drink_candy.svg");
        dream->CarrotsPref = Icon("bubble/drink_carrot.svg");
        dream->FrenchFriesPref = Icon("bubble/fries_1.svg");
        // The fries have a single icon template, and the first of the three materials is the
        // picture it starts with.
        dream->Free1Mat = PictureMaterial("bubble/fries_1.svg");
        dream->Free2Mat = PictureMaterial("bubble/fries_2.svg");
        dream->Free3Mat = PictureMaterial("bubble/fries_3.svg");
    });
    return tpl;
}

engine::TemplateRef MoneyTemplate() {
    static const engine::TemplateRef tpl = engine::MakeTemplate("Money", [](GameObject& root) {
        root.tag = "Money";
        ShowPicture(root, kMoneyArt);
        TapArea(root, kMoneyArt);
        auto* money = root.AddComponent<MoneyGenerator>();
        FloatingTextDef text;
        text.style.pixelHeight = cl::kMoneyGlyphHeight;
        text.style.color = cl::kMoneyTextColor;
        // The amount's size and colour are fixed in this template; its style is set before the
        // template is made from it.
        money->textPref = FloatingTextTemplate(text);
        money->clip = Sound("money", "sounds/money.wav", "sounds/coin.wav");
    });
    return tpl;
}

engine::TemplateRef LikeTokenTemplate() {
    static const engine::TemplateRef tpl = engine::MakeTemplate("LikeLoot", [](GameObject& root) {
        ShowPicture(root, kLikeArt);
        TapArea(root, kLikeArt);
        auto* like = root.AddComponent<LootInformer>();
        // The shape of the throw is handed over from customers_layout, so it is tuned there and
        // not in the component.
        like->lobTime = cl::kLobTime;
        like->lobHeight = cl::kLobHeight;
        like->jumpHeight = cl::kJumpHeight;
        like->clip = Sound("like", "sounds/like.wav", "sounds/ready_ding.wav");
    });
    return tpl;
}

// Makes a new template on every call, so a kind that appears at several locations gets several
// templates of the same name. A kind outside the table gets the old woman's art but keeps its own
// value in CustomerType.
engine::TemplateRef CustomerTemplate(LevelCustomerType kind) {
    const int index = static_cast<int>(kind);
    return engine::MakeTemplate(std::string("Customer_") + CustomerArtFor(index).body, [kind, index](GameObject& root) {
        World& w = root.world();
        const CustomerArt& art = CustomerArtFor(index);
        root.tag = "People";
        // The root sits at the body's lower edge, so the centre is half the height above it: 100
        // for a body 200 high, 90 for the boy's 180.
        const Vec3 bodyCentre{0, art.height / 2, cl::kBodyZ};

        GameObject* body = w.CreateObject("Body", &root);
        body->localPosition = bodyCentre;
        body->tag = "Selected";
        ShowPicture(*body, art.body);

        GameObject* face = w.CreateObject("Face", &root);
        // One unit nearer than the body, so the face is drawn over it. At the counter, with the
        // object at z 11, the body is at -49, the face at -50 and the bubble at -53.
        face->localPosition = {art.faceX, bodyCentre.y + art.faceY, cl::kFaceZ};
        face->tag = "Selected";
        ShowPicture(*face, FacePath(art.faceSet, 0, false));

        GameObject* dreamPoint = w.CreateObject("PointDream", &root);
        // Measured from the face, so the bubble follows the head of a shorter customer: for the
        // old woman it is at (112, 162), for the boy at (112, 146).
        dreamPoint->localPosition = {art.faceX + cl::kBubbleDX, bodyCentre.y + art.faceY + cl::kBubbleDY,
                                     cl::kDreamPointZ};

        // The area belongs to the root, not to the pictures, and is moved up by half the height to
        // cover the whole body from its lower edge.
        TapArea(root, {art.width, art.height}, {0, art.height / 2});
        root.AddComponent<SelectedItem>();
        auto* people = root.AddComponent<PeopleLogic>();
        people->CustomerType = kind;
        people->MoneyPref = MoneyTemplate();
        people->DreamPref = DreamTemplate();
        // Both lists are filled in step, so the same index means the same patience stage in each,
        // with open and with shut eyes.
        for (int stage = 0; stage < kFaceStages; ++stage) {
            people->FaseCollection.push_back(PictureMaterial(FacePath(art.faceSet, stage, false)));
            people->FaseCollectionBlink.push_back(PictureMaterial(FacePath(art.faceSet, stage, true)));
        }
        people->ClientAngryClip = Sound("customer_angry", "sounds/customer_angry.wav", "sounds/burnt_warning.wav");
        people->ClientAwayClip = Sound("customer_away", "sounds/customer_away.wav", "sounds/trash_drop.wav");
        people->SellHotdogClip = Sound("sale", "sounds/sale.wav", "sounds/coin.wav");
        people->SellCoffeeClip = Sound("sale", "sounds/sale.wav", "sounds/coin.wav");
        // Needs the PeopleLogic added above, which it looks up on this object in OnStart(). Kind 3
        // gets 3.2 + 3 x 0.17 = 3.71; the remainder caps the period at 4.22, and kinds seven apart
        // share a beat.
        root.AddComponent<CustomerBlink>()->period = cl::kBlinkPeriod + cl::kBlinkPeriodStep * static_cast<float>(index % 7);
    });
}

// Collects the kinds that appear in any level of the location. The flags drop duplicates and put
// the result in kind order, whatever order the levels list them in. A location that no level uses
// gives an empty list.
std::vector<LevelCustomerType> LocationCustomerKinds(int locationId) {
    bool listed[kCustomerKinds] = {};
    // Levels above this bound are not looked at, so it has to grow with the catalogue.
    for (int level = 1; level <= 51; ++level) {
        // Empty materials are enough here, since only the location and the characters of the level
        // are read.
        const LevelData data = CatalogueLevelData(level, LocationMaterials{});
        if (data.LocationId() != locationId) continue;
        for (LevelCustomerType k : data.locationCharacters) {
            const int i = static_cast<int>(k);
            // The range check keeps a value outside the kinds from writing past the array.
            if (i >= 0 && i < kCustomerKinds) listed[i] = true;
        }
    }
    std::vector<LevelCustomerType> kinds;
    for (int i = 0; i < kCustomerKinds; ++i)
        if (listed[i]) kinds.push_back(static_cast<LevelCustomerType>(i));
    return kinds;
}

// The fitted width (the design's, 960 across) holds every customer at the
// outer places whole (the widest, the mascot, is 170 across) and the right-hand
// customer's bubble (240 x 0.55 across, to the right of the face).
static_assert(cl::kStopX[0] - 170.0f / 2 >= -layout::kDesignWidth / 2);
// In numbers: -390 - 85 = -475 against -480 on the left, 280 + 112 + 66 = 458 against 480 on the
// right. The 170 and 240 are written out here, so a wider body or bubble in customer_art.h must be
// changed here too.
static_assert(cl::kStopX[cl::kStopCount - 1] + cl::kBubbleDX + 240 * cl::kBubbleScale / 2 <= layout::kDesignWidth / 2);

// Call it after the takings board has been made: the board is looked up by its tag, and the like
// counter can only hang on one that already exists.
void BuildCustomers(World& world) {
    // Stop points at the counter: the left two are reached from the left, the right two from the right.
    for (int i = 0; i < cl::kStopCount; ++i) {
        GameObject* stop = world.CreateObject("PointStop" + std::to_string(i + 1));
        stop->tag = "PointStop";
        stop->localPosition = {cl::kStopX[i], cl::kStopY, cl::kStopZ};
        stop->AddComponent<PointStopInfo>()->orientation = i < cl::kStopCount / 2 ? orientationType::L : orientationType::R;
        // Only the fourth stop has an offset, so it alone gets this child, at x 280 - 44 = 236.
        if (cl::kMoneyDX[i] != 0) world.CreateObject("MoneyPoint", stop)->localPosition = {cl::kMoneyDX[i], 0, 0};
    }

    GameObject* spawner = world.CreateObject("GeneratePeople");
    spawner->tag = "GeneratePeople";
    auto* generate = spawner->AddComponent<GeneratePeople>();
    for (auto [name, x, side] : {std::tuple{"PointCreateLeft", -cl::kCreateX, orientationType::L},
                                 std::tuple{"PointCreateRight", cl::kCreateX, orientationType::R}}) {
        GameObject* point = world.CreateObject(name, spawner);
        // At the height of the counter top's far edge, because a customer's origin is the lower
        // edge of its body.
        point->localPosition = {x, cl::kCustomerY, 0};
        point->AddComponent<PointCreateInfo>()->orientation = side;
        point->AddComponent<KeepBesideView>()->margin = layout::kOffScreenMargin;
        generate->PointsCreatePeople.push_back(point->ref());
    }
    // Lets the loop below reach the five separate lists by number: location 1 fills lists[0].
    std::vector<engine::TemplateRef>* lists[] = {&generate->PioplesPrefsLevel1, &generate->PioplesPrefsLevel2,
                                                 &generate->PioplesPrefsLevel3, &generate->PioplesPrefsLevel4,
                                                 &generate->PioplesPrefsLevel5};
    for (int location = 1; location <= 5; ++location)
        for (LevelCustomerType kind : LocationCustomerKinds(location))
            lists[location - 1]->push_back(CustomerTemplate(kind));
    // Has to follow the loop; taken earlier, the list would lack the customers of location 1.
    generate->PioplesPrefs = generate->PioplesPrefsLevel1;

    GameObject* loot = world.CreateObject("LootController");
    auto* controller = loot->AddComponent<LootController>();
    controller->LikeLoot = LikeTokenTemplate();
    int n = 0;
    for (float x : cl::kLootX) {
        GameObject* spot = world.CreateObject("LootPoint" + std::to_string(++n));
        spot->tag = "LootPoint";
        spot->localPosition = {x, cl::kLootY, 0};
    }

    // The like counter beside the takings board, moving with it.
    GameObject* board = world.FindWithTag("Tablo");
    // The common origin of the counter's plate, number and heart, one unit nearer than the board.
    // Moving it moves all three together.
    const Vec3 at = layout::kBoard + Vec3{cl::kLikeCounterDX, layout::kBoardDrop + layout::kBoardLabelY, -1};
    // A light plate behind the number and the heart: the sky behind them is dark on some islands.
    GameObject* badge = Picture(world, nullptr, "LikeBadge", kLikeBadgeArt, at + Vec3{cl::kLikeBadgeDX, 0, cl::kLikeBadgeDZ});
    GameObject* icon = Picture(world, nullptr, "menuLike", kLikeIconArt, at + Vec3{cl::kLikeIconDX, 0, 0});
    icon->tag = "menuLike";
    FontMyLabelDef likes;
    likes.name = "Likes";
    likes.tag = "Likes";
    likes.position = at + Vec3{cl::kLikeTextDX, 0, 0};
    likes.style.pixelHeight = cl::kLikeGlyphHeight;
    likes.style.color = cl::kLikeTextColor;
    likes.alignment = AlignmentMy::Left;
    likes.text = "0";
    likes.isLiked = true;  // counts up and pulses with each like
    CreateFontMyLabel(world, likes, board);
    // Without a board the plate and the heart stay where they were placed, with no parent to move
    // them.
    if (board) {
        badge->SetParent(board, true);
        icon->SetParent(board, true);
    }
}

}  // namespace scenes
