// A text label of the retained widgets: one quad per character below the
// label's object, glyphs drawn from a font through the platform, and pictures
// bound to some characters: the currency signs ('#' likes, '%' rubies, '$'
// money, '@' stars, 'æ') are bound once for the whole run with BindSymbol and
// drawn at the text's height. Text is UTF-8; '\n' starts a new line, and with
// `maxWidth` set long lines wrap at spaces. The label lays its quads out when
// its text or look changes (SetText, Refresh), never per frame; unused quads
// are kept hidden for the next text.
//
//   auto* label = o->AddComponent<engine::UILabel>();
//   label->pixelHeight = 30; label->color = {0.3f, 0.15f, 0.1f, 1};
//   label->SetText("Buy for 120#");
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

namespace engine {

// A centred quad mesh of a size, shared by every caller asking for that size.
MeshRef QuadMesh(Vec2 size);

class UILabel : public Behaviour {
public:
    UILabel() : Behaviour(NoFrameSteps{}) {}
    void OnUpdate() final {}
    void OnLateUpdate() final {}

    enum class Align { Left, Center, Right };
    std::string font;           // a file in fonts/; empty: the default bold sans
    int pixelHeight = 28;       // glyph height in pixels (world units at one unit per pixel)
    Color color = Color::White();
    Align alignment = Align::Center;
    float maxWidth = 0;         // wrap at spaces past this width; 0: no wrapping
    float lineSpacing = 1.15f;  // line distance, in glyph heights
    // A copy of the text drawn behind it, offset down and right, for reading
    // over busy pictures. Zero alpha: none.
    Color shadow{0, 0, 0, 0};
    Vec2 shadowOffset{2, -2};

    // Pictures drawn for a character in every label (the currency signs).
    static void BindSymbol(char32_t c, const Texture* picture);
    static const Texture* Symbol(char32_t c);
    static void ClearSymbols();

    void SetText(std::string_view text);
    const std::string& text() const { return text_; }
    // Lays the current text out again (after changing the look).
    void Refresh();
    // The laid-out block's size and line count.
    Vec2 size() const { return size_; }
    int lineCount() const { return lines_; }
    // The characters drawn, in order (one per quad, without the shadow copies).
    const std::vector<char32_t>& characters() const { return drawn_; }

    void OnCreate() override { Refresh(); }

private:
    struct Piece {
        const Texture* texture;
        Vec2 size;
        bool symbol;
    };
    GameObject* Quad(std::size_t i);
    void Place(std::size_t& used, const Piece& p, Vec3 at, Color c);

    std::string text_;
    std::vector<char32_t> drawn_;
    std::vector<ObjRef> quads_;
    Vec2 size_{0, 0};
    int lines_ = 0;
    bool laidOut_ = false;
};

// UTF-8 to code points; a broken sequence gives U+FFFD for its first byte.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
