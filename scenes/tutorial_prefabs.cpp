#include "scenes/tutorial_prefabs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "presentation/font_my.h"
#include "presentation/pictures.h"
#include "presentation/sample_sprite.h"
#include "presentation/text_hooks.h"
#include "scenes/tutorial_layout.h"
#include "tutorial/arrow.h"
#include "tutorial/training.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
namespace L = tutorial_layout;

namespace {

// Stretches the hint's sign to its text when the hint starts (the tutorial
// sets the text right after making the hint), and only then shows the sign,
// together with the text's first frame.
class HintSign : public engine::Behaviour {
public:
    engine::ObjRef left, middle, right;

    void OnStart() override {
        FontMy* label = FindFontMy(gameObject());
        const float text = label ? static_cast<float>(label->Str.size()) * label->deltaX : 0;
        const float inner = std::max(text + 2 * L::kHintPadding - 2 * (L::kHintCapWidth - 11), 0.0f);
        if (GameObject* m = middle.get()) {
            // One unit more on each side, under the ends, so no seam shows.
            m->localScale = {(inner + 2) / L::kHintMiddleWidth, 1, 1};
            Show(*m);
        }
        const float end = inner / 2 + L::kHintCapWidth / 2;
        if (GameObject* l = left.get()) {
            l->localPosition.x = -end;
            Show(*l);
        }
        if (GameObject* r = right.get()) {
            r->localPosition.x = end;
            Show(*r);
        }
    }
private:
    static void Show(GameObject& o) {
        if (auto* r = o.GetComponent<engine::MeshRenderer>()) r->visible = true;
    }
};

// Arrows are turned to point (the tutorial turns them), but their pictures
// stay upright: each direction has its own picture, drawn pixel for pixel
// like every other picture on the counter. The picture's tip is the arrow's
// origin.
class ArrowPicture : public engine::Behaviour {
public:
    void OnStart() override {
        GameObject& picture = gameObject();
        const GameObject* arrow = picture.parent();
        // The arrow points along its own -x.
        const Vec3 d = arrow ? arrow->rotation().Rotate({-1, 0, 0}) : Vec3{-1, 0, 0};
        struct Look {
            const char* art;
            engine::Vec2 tip;
        };
        const Look look = std::abs(d.x) >= std::abs(d.y)
                              ? (d.x < 0 ? Look{"tutorial/arrow_left.svg", {0, 0.5f}} : Look{"tutorial/arrow_right.svg", {1, 0.5f}})
                              : (d.y < 0 ? Look{"tutorial/arrow_down.svg", {0.5f, 0}} : Look{"tutorial/arrow_up.svg", {0.5f, 1}});
        picture.SetRotation(engine::Quat::Identity());
        if (auto* r = picture.GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(PictureMaterial(look.art));
        if (auto* sprite = picture.GetComponent<SampleSprite>()) {
            sprite->zero = look.tip;
            if (sprite->started()) sprite->InitializeMesh();
        }
    }
};

GameObject* HiddenPiece(GameObject& root, const char* name, const char* art, float z) {
    GameObject* o = Picture(root.world(), &root, name, art, {0, 0, z});
    if (auto* r = o->GetComponent<engine::MeshRenderer>()) r->visible = false;
    return o;
}

engine::TemplateRef HintTemplate() {
    static const engine::TemplateRef t = engine::MakeTemplate("Hint", [](GameObject& root) {
        auto* sign = root.AddComponent<HintSign>();
        sign->middle = HiddenPiece(root, "Middle", "tutorial/hint_middle.svg", 0)->ref();
        sign->left = HiddenPiece(root, "Left", "tutorial/hint_left.svg", -0.1f)->ref();
        sign->right = HiddenPiece(root, "Right", "tutorial/hint_right.svg", -0.1f)->ref();
        GameObject* text = root.world().CreateObject("Text", &root);
        text->localPosition = {0, L::kHintTextY, -0.5f};
        FontMyLabelDef label;
        label.name = "Text";
        label.isText = true;
        label.text.clear();
        label.columnCount = 64;  // one line
        label.setCenter = true;
        label.style.pixelHeight = L::kHintGlyphHeight;
        label.style.color = L::kHintInk;
        BuildFontMyLabel(*text, label);
    });
    return t;
}

engine::TemplateRef ArrowTemplate() {
    static const engine::TemplateRef t = engine::MakeTemplate("Arrow", [](GameObject& root) {
        // Turned arrows bob towards what they point at; the tutorial makes its
        // one unturned arrow slide along x.
        root.AddComponent<Arrow>()->isX = false;
        GameObject* picture = root.world().CreateObject("Picture", &root);
        picture->localPosition = {0, 0, L::kArrowPictureZ};
        picture->AddComponent<ArrowPicture>();  // before the sprite: it picks the picture the sprite is sized by
        ShowPicture(*picture, "tutorial/arrow_left.svg", {0, 0.5f});
    });
    return t;
}

// A place for an arrow, under `parent` (kept at its world position).
engine::ObjRef Anchor(engine::World& world, const char* name, GameObject* parent, Vec3 worldPosition) {
    GameObject* o = world.CreateObject(name, parent);
    o->SetPosition(worldPosition);
    return o->ref();
}

engine::ObjRef TrayAnchor(engine::World& world, const char* name, const char* trayTag) {
    GameObject* tray = world.FindWithTag(trayTag);
    if (!tray) {
        engine::Log::Warning(std::string("tutorial: no tray tagged \"") + trayTag + "\" to point at");
        return {};
    }
    const Vec3 p = tray->position();
    return Anchor(world, name, tray, {p.x, p.y + L::kTrayArrowRise, p.z});
}

}  // namespace

void BuildTutorial(engine::World& world) {
    GameObject* o = world.CreateObject("Training");
    auto* training = o->AddComponent<Training>();
    training->ArrowDownPref = ArrowTemplate();
    training->TextPref = HintTemplate();
    GameObject* point = world.CreateObject("TextPoint", o);
    point->SetPosition(L::kTextPoint);
    training->TextPoint = point->ref();
    training->HotDogButtonPointArrow = TrayAnchor(world, "HotDogButtonPointArrow", "RollsCollection");
    training->HotDogMeatPointArrow = TrayAnchor(world, "HotDogMeatPointArrow", "SausagesCollection");
    GameObject* sausages = world.FindWithTag("SausagesCollection");
    training->SausagePointArrow = Anchor(world, "SausagePointArrow", sausages, L::kSausageArrow);
}

}  // namespace scenes
