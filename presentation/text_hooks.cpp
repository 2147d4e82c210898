/*
 * Builds FontMy labels from plain definitions and gives the rest of the game functions that reach
 * them. BuildFontMyLabel does the building, whether CreateFontMyLabel calls it on a new object or
 * a template calls it from its closure. SetFloatingText and the hooks look labels up through
 * FindFontMy, so the label may sit on a child of the object they are given. InstallTextServices
 * must run before a hook is taken from the services, as AccountController does in its constructor.
 */
#include "presentation/text_hooks.h"

#include <cmath>

#include "core/services.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "presentation/font_my.h"
#include "presentation/resize_text.h"
#include "progress/energy_number.h"

namespace {

// The layer is copied once, when the slot is made, so a later change to the root's layer does not
// reach its slots.
engine::GameObject* MakeSlot(engine::World& w, std::string name, engine::GameObject& root, engine::Vec3 local) {
    engine::GameObject* slot = w.CreateObject(std::move(name), &root);
    slot->localPosition = local;
    slot->layer = root.layer;
    slot->AddComponent<engine::MeshFilter>();
    slot->AddComponent<engine::MeshRenderer>();
    return slot;
}

}  // namespace

FontMy* BuildFontMyLabel(engine::GameObject& root, const FontMyLabelDef& def) {
    engine::World& w = root.world();
    if (!def.tag.empty()) root.tag = def.tag;
    // A height of zero or less counts as 1, so the spacings derived below start from a positive
    // height.
    const int px = def.style.pixelHeight > 0 ? def.style.pixelHeight : 1;
    const float spacing = def.spacing > 0 ? def.spacing : GlyphAdvance(px);

    // Components first, slots after: FontMy reads its slots when it starts.
    auto* label = root.AddComponent<FontMy>();
    label->Str = def.text;
    label->isText = def.isText;
    label->alignmentMy = def.alignment;
    label->isLiked = def.isLiked;
    label->Increment = def.increment;
    label->TimeOute = def.timeOut;
    label->isSound = def.countingClip != nullptr;
    label->clip = def.countingClip;
    ApplyGlyphMaterials(*label, def.style);

    if (def.isText) {
        label->deltaX = spacing;
        // A glyph height of 40 gives rows 46 apart; rounding keeps the derived distance a whole
        // number.
        label->deltaY = def.lineSpacing > 0 ? def.lineSpacing : std::round(static_cast<float>(px) * 1.15f);
        label->columnCount = def.columnCount;
        label->setCenter = def.setCenter;
        if (def.setCenter) label->ParentScale = root.ref();
        // Text mode starts with this single slot at the root's origin, while number mode below
        // gets its full set of seven at once.
        label->RegList.push_back(MakeSlot(w, "char", root, {0, 0, 0})->ref());
    } else {
        // Reg6 shows the first character, so it is the leftmost slot.
        engine::ObjRef* regs[7] = {&label->Reg0, &label->Reg1, &label->Reg2, &label->Reg3,
                                   &label->Reg4, &label->Reg5, &label->Reg6};
        // The row is centred on the root: with a spacing of 20, Reg0 lies at x 60, Reg3 at 0 and
        // Reg6 at -60.
        for (int j = 0; j < 7; ++j)
            *regs[j] = MakeSlot(w, "Reg" + std::to_string(j), root, {static_cast<float>(3 - j) * spacing, 0, 0})->ref();
    }
    return label;
}

FontMy* CreateFontMyLabel(engine::World& world, const FontMyLabelDef& def, engine::GameObject* parent) {
    world.BeginBuild();
    engine::GameObject* root = world.CreateObject(def.name);
    // The root has no parent yet, so this local position is also its world position; parenting it
    // first would make def.position relative to the parent.
    root->localPosition = def.position;
    FontMy* label = BuildFontMyLabel(*root, def);
    if (parent) root->SetParent(parent, true);
    world.EndBuild();
    return label;
}

engine::TemplateRef FontMyLabelTemplate(FontMyLabelDef def) {
    // The name is copied out before def is moved into the closure, which then owns the definition
    // for as long as the template can build.
    std::string name = def.name;
    return engine::MakeTemplate(std::move(name), [def = std::move(def)](engine::GameObject& root) { BuildFontMyLabel(root, def); });
}

engine::TemplateRef FloatingTextTemplate(FloatingTextDef def) {
    return engine::MakeTemplate("FloatingText", [def](engine::GameObject& root) {
        FontMyLabelDef label;
        label.name = "FloatingText";
        label.style = def.style;
        label.isText = true;
        label.setCenter = true;
        label.text.clear();
        label.columnCount = 12;
        // The label is a child, kept centred on the root by its own layout, so
        // the root's growing scale widens the text evenly to both sides.
        engine::GameObject* text = root.world().CreateObject("Label", &root);
        text->localPosition = {def.offsetX, 0, 0};
        // Set before BuildFontMyLabel runs, because the slots made there take their layer from
        // this object.
        text->layer = root.layer;
        BuildFontMyLabel(*text, label);
        auto* rise = root.AddComponent<ResizeText>();
        rise->timeLife = def.timeLife;
        rise->deltaY = def.deltaY;
        rise->EndScale = def.endScale;
        rise->fadeOut = def.fadeOut;
    });
}

FontMy* FindFontMy(engine::GameObject& o) { return o.GetComponentInChildren<FontMy>(); }

bool SetFloatingText(engine::GameObject& root, std::string_view text) {
    FontMy* label = FindFontMy(root);
    if (!label) {
        engine::Log::Warning("\"" + root.name + "\" has no bitmap text to show \"" + std::string(text) + "\"");
        return false;
    }
    label->Str.assign(text);
    if (label->started()) label->SetStr();
    return true;
}

CountingLabel CountingLabelFor(FontMy* label) {
    if (!label) return {};
    // The closure holds a Ref and resolves it on each call, so a hook kept after its label is
    // destroyed finds null, not a dangling pointer.
    engine::Ref<FontMy> ref(label);
    return [ref](int delta) {
        if (FontMy* l = ref.get()) l->AddNumber(delta);
    };
}

void InstallTextServices(GameServices& services) {
    services.SetGoalLabel = [](engine::GameObject& goal, const std::string& text) {
        FontMy* label = FindFontMy(goal);
        if (!label) {
            engine::Log::Warning("The sales goal label has no bitmap text; the goal " + text + " is not shown");
            return;
        }
        label->Str = text;
        label->SetStr();
        // The goal is shown as it stands, never counted up to.
        if (!label->isText) label->TopValue = label->CurrentValue;
    };
    services.FindEnergyLabel = [](engine::GameObject& o) { return CountingLabelFor(FindFontMy(o)); };
    // With no object passed in, the label is found by tag in the world current at the time of the
    // call. No world, no tagged object or no FontMy in its tree all give an empty function.
    services.FindCurrentAccountLabel = []() -> CountingLabel {
        engine::World* w = engine::World::Current();
        if (!w) return {};
        engine::GameObject* o = w->FindWithTag("CurrentAccount");
        return o ? CountingLabelFor(FindFontMy(*o)) : CountingLabel{};
    };
}
