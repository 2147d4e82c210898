// Bitmap text: a row of glyph slots (small quads, one character each) and the
// material that pictures each character. Number mode has seven slots and
// counts the shown number towards a target with a ticking sound, and can make
// a like icon pulse; text mode grows as many slots as the text needs, in rows.
// The label owns the slots under its object; the materials are shared.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/vocabulary.h"
#include "engine/audio.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

class FontMy : public engine::Behaviour {
public:
    // --- text and value ---
    std::string Str = "123456";
    bool isText = false;
    int CurrentValue = 0;
    int TopValue = 0;
    int Increment = 11;
    float TimeOute = 0.1f;
    float currentTime = 0;

    // --- glyph slots ---
    engine::ObjRef Reg0, Reg1, Reg2, Reg3, Reg4, Reg5, Reg6;
    std::vector<engine::ObjRef> RegList;  // slot i shows character i
    AlignmentMy alignmentMy = AlignmentMy::Center;
    int columnCount = 7;
    int currentColumn = 0;
    float deltaX = 25;
    float deltaY = 25;
    bool setCenter = false;
    engine::Vec2 Scale{1, 1};
    engine::ObjRef ParentScale;

    // --- glyph materials ---
    engine::MaterialRef Mat0, Mat1, Mat2, Mat3, Mat4, Mat5, Mat6, Mat7, Mat8, Mat9;
    engine::MaterialRef MatA, MatB, MatC, MatD, MatE, MatF, MatG, MatH, MatI, MatJ, MatK, MatL, MatM;
    engine::MaterialRef MatN, MatO, MatP, MatQ, MatR, MatS, MatT, MatU, MatV, MatW, MatX, MatY, MatZ;
    engine::MaterialRef MatPlus, MatMinus, MatComma, MatDot, MatSlash, MatColon, MatDollar, MatStar, MatNull;
    engine::MaterialRef MatLike, MatLikeBig;

    // --- like pulse and counting sound ---
    bool isLiked = false;
    bool isAnimateLiked = true;
    float TimeOutLikeAnimate = 0.5f;
    int CountLikeAnimat = 10;
    int CurrentCountLikeAnimat = 0;
    float CurrentTimeLikeAnimate = 0;
    bool isSound = false;
    engine::ClipRef clip;
    engine::AudioSource* AuS = nullptr;  // on this object; lives as long as the label

    // Lays `Str` out over the slots. Callers that assign `Str` directly call it.
    void SetStr();
    // Shows `s` at once, without counting. In number mode the target becomes
    // the number `s` stands for.
    void SetNewStr(std::string_view s);
    // Raises the target; the shown number counts towards it.
    void AddNumber(int val);
    // One more like, with the pulse restarted (like labels only).
    void AddLike();
    // Text mode: grows slots until there is one per character of `Str`.
    void ResizeText();

    // The material that pictures a character (already upper-cased).
    const engine::MaterialRef& MaterialFor(char c) const;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void PrepareNumberSlots();
    void ApplyMaterial(engine::GameObject* slot, const engine::MaterialRef& mat, float factor);
    void EndCountingSound();
    void CountStep(int next);
    void LikePulseStep();
    void UpdateSoundTail(float dt);
    float GlyphFactor() const;

    std::vector<engine::MaterialRef> layout_;  // scratch: one entry per slot
    std::string digits_;                       // scratch: digits of the text
    std::string scratch_;                      // scratch: the next text while counting
    bool numberSlotsReady_ = false;
    bool parentScaleApplied_ = false;
    bool warnedIncrement_ = false;
    // The counting sound loops while counting; when the count is reached it
    // plays out its current cycle and then stops.
    bool soundLooping_ = false;
    float soundElapsed_ = 0;
    float soundTail_ = -1;  // seconds left of the last cycle, < 0 when none
};

// The character set of bitmap text, one row per glyph material of a label: the
// FontMy member, its name, the font character its picture is drawn from and
// the picture's look. The glyph sets are built from it, labels get their
// materials from it, and every row of look Letter pictures its own character.
struct FontMyGlyph {
    enum class Look {
        Letter,   // the character in the text colour
        Blank,    // a space's width, drawing nothing
        Star,     // the star in the star colour
        Like,     // the like heart in the like colour
        LikeBig,  // the heart a third larger
    };
    engine::MaterialRef FontMy::*material;
    const char* name;
    char32_t drawnFrom;
    Look look;
};
std::span<const FontMyGlyph> FontMyGlyphs();
