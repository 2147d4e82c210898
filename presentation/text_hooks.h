// How the rest of the game gets its bitmap text: ready-made labels (number or
// text mode, at a position, with a size and alignment), the floating text
// template, and the hooks through which the level set-up and the cash account
// reach their labels.
#pragma once
#include <string>
#include <string_view>

#include "core/vocabulary.h"
#include "engine/audio.h"
#include "engine/math.h"
#include "engine/object.h"
#include "presentation/glyph_materials.h"
#include "progress/counting_label.h"

class FontMy;
struct GameServices;

struct FontMyLabelDef {
    std::string name = "Label";
    std::string tag;                 // e.g. "CurrentAccount", "LevelSalesGoal"
    engine::Vec3 position{0, 0, 0};  // world position of the label's centre
    GlyphStyle style;                // font, glyph height in pixels, colours
    AlignmentMy alignment = AlignmentMy::Center;
    bool isText = false;             // text mode: grows a slot per character
    std::string text = "0";
    float spacing = 0;               // between slots; 0: from the glyph height
    // Number mode.
    bool isLiked = false;            // "$" is the like icon, and it pulses
    engine::ClipRef countingClip;    // ticks while counting up; none: silent
    int increment = 11;
    float timeOut = 0.1f;
    // Text mode.
    int columnCount = 7;
    float lineSpacing = 0;           // between rows; 0: from the glyph height
    bool setCenter = false;          // keep the first row centred while it grows
};

// Fills `root` (inside a template build, say) with a label's slots and its
// FontMy; the root keeps its position. Returns the label.
FontMy* BuildFontMyLabel(engine::GameObject& root, const FontMyLabelDef& def);
// Makes a label object at def.position (under `parent`, keeping the world position).
FontMy* CreateFontMyLabel(engine::World& world, const FontMyLabelDef& def, engine::GameObject* parent = nullptr);
// A template that builds the label (its position is the instantiation's).
engine::TemplateRef FontMyLabelTemplate(FontMyLabelDef def);

struct FloatingTextDef {
    GlyphStyle style;
    float timeLife = 3;
    float deltaY = 1;
    float endScale = 2;
    bool fadeOut = true;
    // Where the text's middle is, along x from where the text is made; a text
    // made near the right edge of the view is moved left so it grows on screen.
    float offsetX = 0;
};
// The floating amount: a centred text-mode label that rises, grows about its
// middle, fades and removes itself. Set its text with SetFloatingText after instantiating it.
engine::TemplateRef FloatingTextTemplate(FloatingTextDef def = {});
// Sets the text of the FontMy in `root`'s tree (laid out at once if the label
// has already started, else on its first frame). False when there is none.
bool SetFloatingText(engine::GameObject& root, std::string_view text);

// The FontMy of the object or, failing that, the first one below it.
FontMy* FindFontMy(engine::GameObject& o);
// A counting hook for the account and the energy counter; safe to call after
// the label is gone (it then does nothing). Empty for no label.
CountingLabel CountingLabelFor(FontMy* label);

// Fills the services that show text on a scene's labels (the sales goal, the
// day's takings, the energy counter) with the bitmap text. The scene's wiring calls it.
void InstallTextServices(GameServices& services);
