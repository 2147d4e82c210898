/*
 * Checks the label that draws a short text as one textured quad per character and can count its
 * number up or down. A test builds a label from a definition, runs a frame so that it starts,
 * changes the text or the target, and reads back the text, the current and target values, and the
 * materials in its slots. Shown turns those materials into a string, so alignment and blanks can
 * be compared at a glance. Number mode has seven fixed slots, while text mode adds slots as the
 * text grows. The last tests go through the global service hooks that connect labels to the
 * account and the level goal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_sattings.h"
#include "core/services.h"
#include "engine/assets.h"
#include "platform/null/null_platform.h"
#include "presentation/font_my.h"
#include "presentation/text_hooks.h"
#include "progress/account_controller.h"
#include "test_world.h"

using engine::GameObject;

namespace {

// One character per slot for the material it shows: the digit or letter of a
// glyph, '$' money, 'l' / 'L' small and large like, '&' star, '_' blank.
char Symbol(const engine::MaterialRef& m) {
    // A question mark stands for no material or one without a symbol here, so a wrong slot shows
    // up in the compared string.
    if (!m) return '?';
    const std::string& n = m->name;
    if (n == "MatNull") return '_';
    if (n == "MatDollar") return '$';
    if (n == "MatLike") return 'l';
    if (n == "MatLikeBig") return 'L';
    if (n == "MatStar") return '&';
    if (n == "MatMinus") return '-';
    if (n == "MatPlus") return '+';
    if (n == "MatSlash") return '/';
    // A digit or letter glyph is "Mat" plus one character, so "Mat7" gives '7'. The length test
    // keeps longer names such as "MatComma" from being cut down to their fourth letter.
    if (n.size() == 4 && n.rfind("Mat", 0) == 0) return n[3];
    return '?';
}

// Gives one character per slot in list order, blanks included, so the length of the result also
// tells how many slots there are. A dead slot or one without a renderer gives a question mark.
std::string Shown(const FontMy& label) {
    std::string out;
    for (const engine::ObjRef& slot : label.RegList) {
        auto* r = slot ? slot->GetComponent<engine::MeshRenderer>() : nullptr;
        out.push_back(r ? Symbol(r->sharedMaterial()) : '?');
    }
    return out;
}

struct FontMyTest : ::testing::Test {
    TestWorld t;

    FontMy* Label(const std::string& text, AlignmentMy alignment = AlignmentMy::Center, bool isText = false) {
        FontMyLabelDef def;
        def.text = text;
        def.alignment = alignment;
        def.isText = isText;
        // The glyph texture's key contains this height, which the sharing test below relies on.
        def.style.pixelHeight = 20;
        // The label has not started yet; tests run a frame before they look at its slots.
        return CreateFontMyLabel(t.world, def);
    }
};

// With centred text an odd spare slot goes to the left: "1234" leaves three, two before it and one
// after. The value is read from the digits alone, so "$45" gives 45, and the target equals it, so
// nothing starts to count.
TEST_F(FontMyTest, NumberModeAlignsTheTextInSevenSlots) {
    struct Case {
        const char* text;
        AlignmentMy alignment;
        const char* shown;
        int value;
    };
    const Case cases[] = {
        {"$45", AlignmentMy::Center, "__$45__", 45},   // k = 4: two rotations
        {"1234", AlignmentMy::Center, "__1234_", 1234},  // k = 3 is odd: one more
        {"12", AlignmentMy::Right, "_____12", 12},
        {"12", AlignmentMy::Left, "12_____", 12},
        {"1234567", AlignmentMy::Right, "1234567", 1234567},
        {"ab%9", AlignmentMy::Left, "AB_9___", 9},  // upper-cased; unknown characters are blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FontMy* label = Label(c.text, c.alignment);
        t.Frame();
        EXPECT_EQ(Shown(*label), c.shown);
        EXPECT_EQ(label->CurrentValue, c.value);
        EXPECT_EQ(label->TopValue, c.value);
    }
}

TEST_F(FontMyTest, LongNumberTextIsReportedAndOnlySevenCharactersCount) {
    FontMy* label = Label("123456789");
    t.Frame();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "str.Length > 7"));
    EXPECT_EQ(Shown(*label), "1234567");
    EXPECT_EQ(label->CurrentValue, 1234567);
}

TEST_F(FontMyTest, TrailingSpacesLeaveNoGlyphOfTheOldTextBehind) {
    FontMy* label = Label("456", AlignmentMy::Left);
    t.Frame();
    label->Str = "12 ";
    label->SetStr();
    // SetStr takes effect without a frame. The space has to blank the third slot, where the 6 of
    // "456" was.
    EXPECT_EQ(Shown(*label), "12_____");
}

TEST_F(FontMyTest, TextWithoutDigitsKeepsTheValueAndLogs) {
    FontMy* label = Label("$45");
    t.Frame();
    label->Str = "ABC";
    label->SetStr();
    // With no digits to read, the old 45 stays as the value although the slots now show the
    // letters.
    EXPECT_EQ(label->CurrentValue, 45);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "no number in \"ABC\""));
    EXPECT_EQ(Shown(*label), "__ABC__");
}

TEST_F(FontMyTest, LikeLabelsDrawTheCurrencyCharactersAsLikeIcons) {
    struct Case {
        bool liked;
        const char* shown;
    };
    // On an ordinary label '$' is money and '*' is blank; on a like label they are the small and
    // the large like. '@' and '&' look the same on both.
    for (Case c : {Case{false, "$_L&___"}, Case{true, "lLL&___"}}) {
        FontMyLabelDef def;
        def.text = "$*@&";
        def.alignment = AlignmentMy::Left;
        def.isLiked = c.liked;
        FontMy* label = CreateFontMyLabel(t.world, def);
        // The pulse rewrites the first character over time, so it is switched off before the first
        // frame to keep the text as given.
        label->isAnimateLiked = false;
        t.Frame();
        EXPECT_EQ(Shown(*label), c.shown) << "liked " << c.liked;
    }
}

TEST_F(FontMyTest, CountsUpTowardsTheTargetOneStepEveryTimeOut) {
    FontMy* label = Label("$45");
    // A frame of zero length starts the label without using up any counting time.
    t.Frame(0);
    label->AddNumber(55);
    std::vector<int> steps;
    for (int i = 0; i < 14; ++i) {
        t.Frame(0.05f);
        // Records changes only, so the list does not depend on which of the short frames a step
        // falls in.
        if (steps.empty() || steps.back() != label->CurrentValue) steps.push_back(label->CurrentValue);
    }
    // Five steps of 11 lead from 45 to 100. The leading 45 shows that one frame of 0.05 s is not
    // enough for a step.
    EXPECT_EQ(steps, (std::vector<int>{45, 56, 67, 78, 89, 100}));
    EXPECT_EQ(label->Str, "$100");
    // The text grew from three characters to four during the count, and the '$' stayed in front
    // and the whole was centred again.
    EXPECT_EQ(Shown(*label), "__$100_");
}

TEST_F(FontMyTest, CountsDownWithoutPassingTheTarget) {
    FontMy* label = Label("45$");
    t.Frame(0);
    label->AddNumber(-40);
    std::vector<int> steps;
    for (int i = 0; i < 10; ++i) {
        t.Frame(0.1f);
        steps.push_back(label->CurrentValue);
    }
    // The fourth step would go from 12 to 1, past the target, so it ends on 5 and the count stays
    // there.
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 5), (std::vector<int>{34, 23, 12, 5, 5}));
    EXPECT_EQ(label->Str, "5$");
}

TEST_F(FontMyTest, EveryOccurrenceOfTheShownValueMovesOnTogether) {
    FontMy* label = Label("0");
    t.Frame(0);
    // Set directly and without SetStr, which would read "10/10" as the number 1010. The values
    // that go with the text are given by hand on the next lines.
    label->Str = "10/10";
    label->CurrentValue = 10;
    label->TopValue = 21;
    t.Frame(0.1f);
    // One step of 11 from 10 reaches 21, and both places where "10" stood are rewritten.
    EXPECT_EQ(label->Str, "21/21");
    // "21/21" reads as 2121: the text cannot show the count, so it stops
    // instead of rewriting itself every step.
    t.Frames(10, 0.1f);
    EXPECT_EQ(label->Str, "21/21");
    EXPECT_EQ(label->TopValue, label->CurrentValue);
}

TEST_F(FontMyTest, ANegativeTargetDoesNotGrowTheTextForever) {
    FontMy* label = Label("5");
    t.Frame(0);
    label->TopValue = -20;
    t.Frames(20, 0.1f);
    // Only the end of the count and the length of the text are fixed here, not the value it stops
    // at. Three characters are enough for "-20".
    EXPECT_LE(label->Str.size(), 3u);
    EXPECT_EQ(label->TopValue, label->CurrentValue);
}

TEST_F(FontMyTest, SetNewStrShowsTheValueWithoutCounting) {
    struct Case {
        const char* text;
        int value;
    };
    for (Case c : {Case{"250", 250}, Case{"150$", 150}}) {
        SCOPED_TRACE(c.text);
        FontMy* label = Label("0");
        t.Frame(0);
        label->SetNewStr(c.text);
        // At 11 per step five frames could reach 55 at most, so a label that was counting would
        // still be short of either value.
        t.Frames(5, 0.1f);
        EXPECT_EQ(label->Str, c.text);
        EXPECT_EQ(label->TopValue, c.value);
        EXPECT_EQ(label->CurrentValue, c.value);
    }
}

TEST_F(FontMyTest, CountingSoundLoopsWhileCountingAndPlaysOutItsLastCycle) {
    engine::NullMixer mixer;
    // The current mixer is a global pointer to a local object, so it is cleared again at the end
    // of the test.
    engine::Mixer::SetCurrent(&mixer);
    FontMyLabelDef def;
    def.text = "0";
    def.countingClip = engine::MakeClip("tick", "sounds/tick.wav", 0.35f);
    FontMy* label = CreateFontMyLabel(t.world, def);
    t.Frame(0);
    label->AddNumber(30);  // 11, 22, then 30
    t.Frame(0.1f);
    // Must hold before the next line, which follows the pointer to the first voice.
    ASSERT_EQ(mixer.played, std::vector<std::string>{"tick"});
    EXPECT_TRUE(mixer.voice(1)->loop);
    t.Frame(0.1f);  // 22
    t.Frame(0.1f);  // 30: 0.2 s into a 0.35 s cycle, which plays out
    EXPECT_EQ(label->CurrentValue, 30);
    EXPECT_TRUE(mixer.IsPlaying(1));
    // The sound began in the first counting frame, so it is now 0.3 s in and still inside its 0.35
    // s cycle. The next frame takes it to 0.4 s, past the end.
    t.Frame(0.1f);
    EXPECT_TRUE(mixer.IsPlaying(1));
    t.Frame(0.1f);
    EXPECT_FALSE(mixer.IsPlaying(1));
    // One start serves the whole count; the steps to 22 and 30 did not start another.
    EXPECT_EQ(mixer.played.size(), 1u);
    engine::Mixer::SetCurrent(nullptr);
}

TEST_F(FontMyTest, CountingDownIsSilent) {
    engine::NullMixer mixer;
    engine::Mixer::SetCurrent(&mixer);
    FontMyLabelDef def;
    def.text = "90";
    def.countingClip = engine::MakeClip("tick", "sounds/tick.wav");
    FontMy* label = CreateFontMyLabel(t.world, def);
    t.Frame(0);
    label->AddNumber(-50);
    // Five steps lead to 40: 79, 68, 57, 46 and then the shortened last one. The other frames show
    // that the end of the count makes no sound either.
    t.Frames(10, 0.1f);
    EXPECT_EQ(label->CurrentValue, 40);
    EXPECT_TRUE(mixer.played.empty());
    engine::Mixer::SetCurrent(nullptr);
}

TEST_F(FontMyTest, LikeIconPulsesTenStepsAndSettlesOnTheSmallIcon) {
    FontMyLabelDef def;
    def.text = "$12";
    def.isLiked = true;
    FontMy* label = CreateFontMyLabel(t.world, def);
    t.Frame(0);
    std::string firsts;
    for (int i = 0; i < 12; ++i) {
        t.Frame(0.5f);
        firsts.push_back(label->Str[0]);
    }
    // Ten changes between large and small, then rest. The number is even, so a label that begins
    // with '$' also ends with it.
    EXPECT_EQ(firsts, "*$*$*$*$*$$$");
    EXPECT_FALSE(label->isAnimateLiked);
    EXPECT_EQ(Shown(*label), "__l12__");

    label->AddLike();
    EXPECT_TRUE(label->isAnimateLiked);
    EXPECT_EQ(label->TopValue, 13);
    t.Frame(0.5f);
    // One frame both counts from 12 to 13 and takes the first pulse step, so rewriting the number
    // and the icon must not disturb each other.
    EXPECT_EQ(label->Str, "*13");
}

TEST_F(FontMyTest, AddLikeOnAnOrdinaryLabelChangesNothing) {
    FontMy* label = Label("$12");
    t.Frame(0);
    // Cleared first, so that the last check can only fail if AddLike switched the pulse on.
    label->isAnimateLiked = false;
    label->AddLike();
    EXPECT_EQ(label->TopValue, 12);
    EXPECT_FALSE(label->isAnimateLiked);
}

// The character set: each character shows the picture named for it, on plain
// and on like labels, and everything else is blank.
TEST_F(FontMyTest, EveryCharacterShowsItsOwnPicture) {
    // States the expected names separately from the label's own glyph table. Lower-case letters
    // fall to the blank here: a label's text is upper-cased before the lookup, not by the lookup
    // itself.
    const auto expected = [](unsigned char c, bool liked) -> std::string {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return std::string("Mat") + static_cast<char>(c);
        switch (c) {
            case '+': return "MatPlus";
            case '-': return "MatMinus";
            case ',': return "MatComma";
            case '.': return "MatDot";
            case '/': return "MatSlash";
            case ':': return "MatColon";
            case '$': return liked ? "MatLike" : "MatDollar";
            case '*': return liked ? "MatLikeBig" : "MatNull";
            case '@': return "MatLikeBig";
            case '&': return "MatStar";
            default: return "MatNull";
        }
    };
    FontMy* label = Label("0");
    t.Frame();
    for (bool liked : {false, true}) {
        // The same label is switched over, so MaterialFor has to look at the flag on each call and
        // not keep an earlier choice.
        label->isLiked = liked;
        // Counts in an int because an unsigned char would wrap from 255 to 0 and the loop would
        // not end.
        for (int code = 0; code < 256; ++code) {
            const auto c = static_cast<unsigned char>(code);
            const engine::MaterialRef& m = label->MaterialFor(static_cast<char>(c));
            ASSERT_TRUE(m) << code;
            EXPECT_EQ(m->name, expected(c, liked)) << "character " << code << (liked ? " on a like label" : "");
        }
    }
    // Each member holds the material of its own name.
    for (const FontMyGlyph& g : FontMyGlyphs()) {
        // The table holds pointers to members, so this reads the label's own field for that glyph.
        ASSERT_TRUE(label->*g.material) << g.name;
        EXPECT_EQ((label->*g.material)->name, g.name);
    }
}

TEST_F(FontMyTest, GlyphsShareMaterialsAndQuadsAcrossLabels) {
    FontMy* a = Label("88");
    FontMy* b = Label("8");
    t.Frame();
    // "88" fills slots 3 and 4 and "8" slot 3, because the odd spare slot goes to the left.
    auto* ra = a->RegList[4]->GetComponent<engine::MeshRenderer>();
    auto* rb = b->RegList[3]->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(Symbol(ra->sharedMaterial()), '8');
    // The same object and not merely an equal one: a change to this material would show on both
    // labels.
    EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial());
    EXPECT_EQ(a->RegList[4]->GetComponent<engine::MeshFilter>()->mesh, b->RegList[3]->GetComponent<engine::MeshFilter>()->mesh);
    const engine::Texture* tex = ra->sharedMaterial()->texture;
    ASSERT_NE(tex, nullptr);
    // 56 is the character code of '8' and 20 the pixel height set by Label.
    EXPECT_EQ(tex->source, "glyph::56:20");
    EXPECT_EQ(tex, engine::Assets::GlyphTexture("", '8', 20));
}

TEST_F(FontMyTest, LabelSlotsRunLeftToRightAroundTheLabelPosition) {
    FontMyLabelDef def;
    def.position = {200, 100, -5};
    def.spacing = 30;
    FontMy* label = CreateFontMyLabel(t.world, def);
    t.Frame();
    ASSERT_EQ(label->RegList.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const engine::Vec3 p = label->RegList[i]->position();
        // The middle slot lies on the label's position and the others are 30 apart, here from 110
        // to 290.
        EXPECT_FLOAT_EQ(p.x, 200 + static_cast<float>(i - 3) * 30);
        EXPECT_FLOAT_EQ(p.y, 100);
        EXPECT_FLOAT_EQ(p.z, -5);
    }
    // The list runs from the left, and its first entry is the slot held in Reg6.
    EXPECT_EQ(label->RegList[0], label->Reg6);
}

// --- text mode ---

struct TextModeTest : FontMyTest {
    FontMy* TextLabel(bool setCenter) {
        FontMyLabelDef def;
        def.text = "";
        def.isText = true;
        def.setCenter = setCenter;
        def.spacing = 25;
        def.lineSpacing = 30;
        def.position = {100, 50, 0};
        FontMy* label = CreateFontMyLabel(t.world, def);
        // Starts the label with no text, which leaves it with a single slot.
        t.Frame(0);
        return label;
    }
};

TEST_F(TextModeTest, GrowsASlotPerCharacterWrappingAfterSevenColumns) {
    FontMy* label = TextLabel(false);
    ASSERT_EQ(label->RegList.size(), 1u);
    label->Str = "ABCDEFGHIJ";
    label->SetStr();
    ASSERT_EQ(label->RegList.size(), 10u);
    // The first slot belongs to the label from the start, so the names of the added ones run one
    // behind their index.
    for (int a = 0; a < 9; ++a) EXPECT_EQ(label->RegList[a + 1]->name, "char" + std::to_string(a));
    const engine::Vec3 first = label->RegList[0]->position();
    EXPECT_FLOAT_EQ(label->RegList[6]->position().x, first.x + 6 * 25);
    EXPECT_FLOAT_EQ(label->RegList[6]->position().y, first.y);
    EXPECT_FLOAT_EQ(label->RegList[7]->position().x, first.x);  // the 8th character starts the second row
    EXPECT_FLOAT_EQ(label->RegList[7]->position().y, first.y - 30);
    EXPECT_FLOAT_EQ(label->RegList[9]->position().x, first.x + 2 * 25);
    // Added slots hang under the label's own object, so they move with it.
    EXPECT_EQ(label->RegList[9]->parent(), &label->gameObject());
    EXPECT_EQ(Shown(*label), "ABCDEFGHIJ");
}

TEST_F(TextModeTest, ALaterGrowthCarriesOnInTheRowWhereTheSlotsEnd) {
    FontMy* label = TextLabel(false);
    label->Str = "ABCDEFGHIJ";
    label->SetStr();
    label->Str = "ABCDEFGHIJKL";
    label->SetStr();
    ASSERT_EQ(label->RegList.size(), 12u);
    const engine::Vec3 first = label->RegList[0]->position();
    // Index 10 is the fourth place of the second row, since 10 = 7 + 3. Growth must work this out
    // from the slots already there and not begin a new row.
    EXPECT_FLOAT_EQ(label->RegList[10]->position().x, first.x + 3 * 25);
    EXPECT_FLOAT_EQ(label->RegList[11]->position().x, first.x + 4 * 25);
    EXPECT_FLOAT_EQ(label->RegList[11]->position().y, first.y - 30);
}

TEST_F(TextModeTest, ShorterTextBlanksTheSpareSlots) {
    FontMy* label = TextLabel(false);
    label->alignmentMy = AlignmentMy::Left;
    label->Str = "ABCD";
    label->SetStr();
    label->Str = "XY";
    label->SetStr();
    // Slots are not taken away when the text gets shorter; the two left over are made blank.
    EXPECT_EQ(Shown(*label), "XY__");
}

TEST_F(TextModeTest, CentredTextShiftsLeftHalfASlotPerSlotOfTheFirstRow) {
    FontMy* label = TextLabel(true);
    // Set before SetStr because the added slots get this scale when they are made.
    label->Scale = {0.5f, 0.5f};
    label->Str = "ABCDEFGHIJ";
    label->SetStr();
    // Six new slots in the first row, none counted for the second.
    EXPECT_FLOAT_EQ(label->gameObject().position().x, 100 - 6 * 12.5f);
    EXPECT_EQ(label->RegList[5]->localScale, (engine::Vec3{0.5f, 0.5f, 1}));
}

TEST_F(TextModeTest, ParentScaleWidensTheSpacingOnce) {
    FontMy* label = TextLabel(true);
    GameObject* holder = t.world.CreateObject("holder");
    holder->localScale = {0.5f, 2, 1};
    // Only referred to, not made the label's parent, so the positions below change through the
    // spacing alone.
    label->ParentScale = holder->ref();
    label->Str = "ABC";
    label->SetStr();
    EXPECT_FLOAT_EQ(label->deltaX, 12.5f);
    label->Str = "ABCDE";
    label->SetStr();
    // 25 * 0.5 = 12.5 was worked out at the first growth. Applying the scale again at the second
    // would give 6.25.
    EXPECT_FLOAT_EQ(label->deltaX, 12.5f);
    EXPECT_FLOAT_EQ(label->deltaY, 60);
    EXPECT_FLOAT_EQ(label->RegList[4]->position().x - label->RegList[0]->position().x, 4 * 12.5f);
}

// --- the hooks the level set-up and the account use ---

struct TextHooksTest : FontMyTest {
    TextHooksTest() { InstallTextServices(Services()); }
    // The services are global, so they are emptied here to keep this fixture's hooks out of later
    // tests.
    ~TextHooksTest() override { Services() = {}; }
};

TEST_F(TextHooksTest, TheAccountCountsOnTheCurrentAccountLabel) {
    FontMyLabelDef def;
    // The test hands the account no label: the installed hook has to find it by this tag.
    def.tag = "CurrentAccount";
    def.text = "0$";
    FontMy* label = CreateFontMyLabel(t.world, def);
    t.Frame(0);
    AccountController account;
    account.AddMony(25);
    EXPECT_EQ(label->TopValue, 25);
    // 11, 22 and 25 take three steps, so five frames are enough to finish.
    t.Frames(5, 0.1f);
    EXPECT_EQ(label->Str, "25$");
    EXPECT_FALSE(engine::Log::Contains("Ops!!!"));

    t.world.Destroy(&label->gameObject());
    t.Frame(0);
    account.AddMony(5);  // the label is gone: nothing to count on, no crash
    // The balance is kept by the account itself, so it goes on growing without a label: 25 + 5.
    EXPECT_EQ(account.Mony(), 30);
}

TEST_F(TextHooksTest, WithoutTheLabelTheAccountReportsIt) {
    AccountController account;
    account.AddMony(5);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Ops!!!"));
}

TEST_F(TextHooksTest, TheGoalLabelShowsTheGoalWithoutCounting) {
    // Before its first frame the label has yet to start, and that start must not bring back the
    // definition's text or set off a count.
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "label already running" : "label not started yet");
        FontMyLabelDef def;
        def.tag = "LevelSalesGoal";
        FontMy* label = CreateFontMyLabel(t.world, def);
        if (started) t.Frame(0);
        Services().SetGoalLabel(label->gameObject(), "150$");
        t.Frames(5, 0.1f);
        EXPECT_EQ(label->Str, "150$");
        EXPECT_EQ(label->CurrentValue, 150);
        EXPECT_EQ(Shown(*label), "__150$_");
    }
}

}  // namespace
