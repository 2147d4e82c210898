/*
 * Shows a string as a row of textured glyph quads, either as free text that grows slots on demand
 * or as a seven-slot number that counts towards a target. SetStr is the centre: it turns Str into
 * one material per slot, applies the alignment and, for numbers, reads CurrentValue back from the
 * digits on show. SetNewStr, AddNumber and AddLike set Str or TopValue; OnUpdate then moves
 * CurrentValue to TopValue in timed steps, each rewriting Str through CountStep. The same update
 * drives the counting sound and the like pulse, which swaps characters in Str.
 */
#include "presentation/font_my.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>

#include "audio/audio_sound.h"
#include "engine/log.h"
#include "engine/world.h"
#include "presentation/glyph_materials.h"
#include "presentation/sample_sprite.h"

namespace {

// Plain ASCII tests that ignore the locale and accept negative char values, which the standard
// isspace and isdigit do not.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Adds in 64 bits and clamps, so a target near INT_MAX stays there instead of wrapping to a
// negative number.
int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

// A decimal integer with optional surrounding white space and sign.
bool ParseInt(std::string_view s, int& out) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    // from_chars accepts a leading minus but not a plus, so the plus is dropped here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: "12a" fails, as does a number too big for int. On failure
    // out keeps its old value.
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

// A copy of a glyph slot: the same picture parts, placed by the caller.
engine::GameObject* CloneSlot(const engine::GameObject& src, std::string name, engine::GameObject& parent) {
    // Only the parts listed here are carried over, and a component the source lacks is not added.
    // Position and rotation are left for the caller to set.
    engine::GameObject* copy = src.world().CreateObject(std::move(name), &parent);
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->localScale = src.localScale;
    copy->SetActive(src.activeSelf());
    if (auto* f = src.GetComponent<engine::MeshFilter>()) copy->AddComponent<engine::MeshFilter>()->mesh = f->mesh;
    if (auto* r = src.GetComponent<engine::MeshRenderer>()) {
        auto* cr = copy->AddComponent<engine::MeshRenderer>();
        cr->SetSharedMaterial(r->sharedMaterial());
        cr->visible = r->visible;
        cr->enabled = r->enabled;
    }
    if (auto* s = src.GetComponent<SampleSprite>()) {
        auto* cs = copy->AddComponent<SampleSprite>();
        cs->size = s->size;
        cs->zero = s->zero;
        cs->pixelCorrect = s->pixelCorrect;
    }
    return copy;
}

}  // namespace

// One row per picture: the member holding its material, that member's name, the character it is
// drawn from and its look. The array is static, so the span stays valid for the whole run. The two
// like rows share one character and differ only in look.
std::span<const FontMyGlyph> FontMyGlyphs() {
    using L = FontMyGlyph::Look;
    static constexpr FontMyGlyph kGlyphs[] = {
        {&FontMy::Mat0, "Mat0", U'0', L::Letter},
        {&FontMy::Mat1, "Mat1", U'1', L::Letter},
        {&FontMy::Mat2, "Mat2", U'2', L::Letter},
        {&FontMy::Mat3, "Mat3", U'3', L::Letter},
        {&FontMy::Mat4, "Mat4", U'4', L::Letter},
        {&FontMy::Mat5, "Mat5", U'5', L::Letter},
        {&FontMy::Mat6, "Mat6", U'6', L::Letter},
        {&FontMy::Mat7, "Mat7", U'7', L::Letter},
        {&FontMy::Mat8, "Mat8", U'8', L::Letter},
        {&FontMy::Mat9, "Mat9", U'9', L::Letter},
        {&FontMy::MatA, "MatA", U'A', L::Letter},
        {&FontMy::MatB, "MatB", U'B', L::Letter},
        {&FontMy::MatC, "MatC", U'C', L::Letter},
        {&FontMy::MatD, "MatD", U'D', L::Letter},
        {&FontMy::MatE, "MatE", U'E', L::Letter},
        {&FontMy::MatF, "MatF", U'F', L::Letter},
        {&FontMy::MatG, "MatG", U'G', L::Letter},
        {&FontMy::MatH, "MatH", U'H', L::Letter},
        {&FontMy::MatI, "MatI", U'I', L::Letter},
        {&FontMy::MatJ, "MatJ", U'J', L::Letter},
        {&FontMy::MatK, "MatK", U'K', L::Letter},
        {&FontMy::MatL, "MatL", U'L', L::Letter},
        {&FontMy::MatM, "MatM", U'M', L::Letter},
        {&FontMy::MatN, "MatN", U'N', L::Letter},
        {&FontMy::MatO, "MatO", U'O', L::Letter},
        {&FontMy::MatP, "MatP", U'P', L::Letter},
        {&FontMy::MatQ, "MatQ", U'Q', L::Letter},
        {&FontMy::MatR, "MatR", U'R', L::Letter},
        {&FontMy::MatS, "MatS", U'S', L::Letter},
        {&FontMy::MatT, "MatT", U'T', L::Letter},
        {&FontMy::MatU, "MatU", U'U', L::Letter},
        {&FontMy::MatV, "MatV", U'V', L::Letter},
        {&FontMy::MatW, "MatW", U'W', L::Letter},
        {&FontMy::MatX, "MatX", U'X', L::Letter},
        {&FontMy::MatY, "MatY", U'Y', L::Letter},
        {&FontMy::MatZ, "MatZ", U'Z', L::Letter},
        {&FontMy::MatPlus, "MatPlus", U'+', L::Letter},
        {&FontMy::MatMinus, "MatMinus", U'-', L::Letter},
        {&FontMy::MatComma, "MatComma", U',', L::Letter},
        {&FontMy::MatDot, "MatDot", U'.', L::Letter},
        {&FontMy::MatSlash, "MatSlash", U'/', L::Letter},
        {&FontMy::MatColon, "MatColon", U':', L::Letter},
        {&FontMy::MatDollar, "MatDollar", U'$', L::Letter},
        {&FontMy::MatStar, "MatStar", U'\u2605', L::Star},
        {&FontMy::MatNull, "MatNull", U' ', L::Blank},
        {&FontMy::MatLike, "MatLike", U'\u2665', L::Like},
        {&FontMy::MatLikeBig, "MatLikeBig", U'\u2665', L::LikeBig},
    };
    return kGlyphs;
}

namespace {

using GlyphMember = engine::MaterialRef FontMy::*;

// Characters not shown by the picture of their own row, or shown by another
// one on a like label. Any character in neither table is blank.
struct OtherPicture {
    char c;
    GlyphMember plain;
    GlyphMember liked;
};
// Applied after the letter rows, so these win: '$' is a dollar on a plain label but MatLike on a
// like label, and '*' is blank on a plain one.
constexpr OtherPicture kOtherPictures[] = {
    {'$', &FontMy::MatDollar, &FontMy::MatLike},
    {'*', &FontMy::MatNull, &FontMy::MatLikeBig},
    {'@', &FontMy::MatLikeBig, &FontMy::MatLikeBig},
    {'&', &FontMy::MatStar, &FontMy::MatStar},
};

// One material member per ASCII code, for plain and for like labels. Pointers to members let every
// FontMy share the tables while using its own materials.
struct CharacterPictures {
    std::array<GlyphMember, 128> plain, liked;
};

// Built once from the two tables.
const CharacterPictures& Pictures() {
    static const CharacterPictures pictures = [] {
        CharacterPictures p;
        // Everything starts blank, so each code without a row has a valid entry. Lower-case
        // letters have no row either, which is why SetStr upper-cases first.
        p.plain.fill(&FontMy::MatNull);
        p.liked.fill(&FontMy::MatNull);
        for (const FontMyGlyph& g : FontMyGlyphs())
            if (g.look == FontMyGlyph::Look::Letter && g.drawnFrom < 128) p.plain[g.drawnFrom] = p.liked[g.drawnFrom] = g.material;
        for (const OtherPicture& o : kOtherPictures) {
            p.plain[static_cast<unsigned char>(o.c)] = o.plain;
            p.liked[static_cast<unsigned char>(o.c)] = o.liked;
        }
        return p;
    }();
    return pictures;
}

}  // namespace

// Returns a reference to this object's own member, so it lives no longer than the FontMy.
const engine::MaterialRef& FontMy::MaterialFor(char c) const {
    const auto code = static_cast<unsigned char>(c);
    // Bytes from 128 up lie outside the tables and are blank. A UTF-8 character of three bytes
    // therefore takes three blank slots.
    if (code >= 128) return MatNull;
    return this->*(isLiked ? Pictures().liked : Pictures().plain)[code];
}

// The first character of an unshifted text goes to Reg6 and the seventh to Reg0. The flag lets
// SetStr build the list itself when it runs before OnStart.
void FontMy::PrepareNumberSlots() {
    RegList.assign({Reg6, Reg5, Reg4, Reg3, Reg2, Reg1, Reg0});
    numberSlotsReady_ = true;
}

void FontMy::OnStart() {
    if (isText) {
        SetStr();
    } else {
        if (Str.size() > 7) engine::Log::Error("str.Length > 7");
        PrepareNumberSlots();
        SetStr();
        // SetStr has just read CurrentValue from the text; taking it as the target keeps the label
        // from counting as soon as it starts.
        TopValue = CurrentValue;
    }
    if (isSound) {
        AuS = AddSoundSource(gameObject(), clip);
        AuS->loop = true;
    }
}

void FontMy::OnDestroyed() {
    // The source stops looping voices only while it is still marked looping;
    // a counting sound playing out its last cycle is ours to stop.
    if (AuS && soundTail_ >= 0) AuS->Stop();
    // A negative tail means no sound is playing out; zero or more is the time left.
    soundTail_ = -1;
}

float FontMy::GlyphFactor() const {
    // Glyph quads follow the picture quads: one texture pixel per screen pixel
    // under the one-unit-per-pixel camera.
    engine::Camera* cam = gameObject().world().mainCamera();
    if (!cam) return 1;
    float h = SampleSprite::pixelHeight != 0 ? SampleSprite::pixelHeight : static_cast<float>(cam->pixelHeight());
    float s = Ortho2dCamera::orthographicSizeBuf != 0 ? Ortho2dCamera::orthographicSizeBuf : cam->orthographicSize;
    // The orthographic size is half the view's height, so a screen 1080 pixels high with size 270
    // gives 1080 / 540 = 2 pixels per unit. The static values, when not zero, take precedence over
    // the camera's own.
    return s > 0 && h > 0 ? h / (2 * s) : 1;
}

// Material and mesh are written only when they differ, as SetStr runs this over every slot even if
// one character changed. A material without a texture leaves the slot's quad as it was.
void FontMy::ApplyMaterial(engine::GameObject* slot, const engine::MaterialRef& mat, float factor) {
    if (!slot) return;
    if (auto* r = slot->GetComponent<engine::MeshRenderer>(); r && r->sharedMaterial() != mat) r->SetSharedMaterial(mat);
    if (mat && mat->texture)
        if (auto* f = slot->GetComponent<engine::MeshFilter>()) {
            engine::MeshRef quad = GlyphQuad(mat->texture, factor);
            if (f->mesh != quad) f->mesh = std::move(quad);
        }
}

void FontMy::SetStr() {
    // Slots must exist before they are counted below: text grows them to fit Str, while a number
    // has its fixed list.
    if (isText) ResizeText();
    else if (!numberSlotsReady_) PrepareNumberSlots();

    const std::size_t slots = RegList.size();
    std::size_t n = Str.size();
    while (n > 0 && IsSpace(Str[n - 1])) --n;

    // Every slot past the trimmed text is blank (trailing spaces included, so
    // no glyph of an earlier text stays behind).
    layout_.assign(slots, MatNull);
    digits_.clear();
    const std::size_t drawn = n < slots ? n : slots;
    for (std::size_t i = 0; i < drawn; ++i) {
        const char c = Upper(Str[i]);
        layout_[i] = MaterialFor(c);
        if (IsDigit(c)) digits_.push_back(c);
    }

    // The value is all drawn digits joined, other characters skipped: "150$" reads as 150.
    // Characters beyond the last slot don't count. With no digits, or too many for an int,
    // CurrentValue keeps its old value.
    if (!isText) {
        int value = 0;
        auto [ptr, ec] = std::from_chars(digits_.data(), digits_.data() + digits_.size(), value);
        if (digits_.empty() || ec != std::errc() || ptr != digits_.data() + digits_.size())
            engine::Log::Info("FontMy \"" + gameObject().name + "\": no number in \"" + Str + "\"");
        else
            CurrentValue = value;
    }

    if (slots == 0) return;
    // Number of unused slots; signed, because the text may be longer than the row, in which case
    // nothing is shifted.
    const long long k = static_cast<long long>(slots) - static_cast<long long>(n);
    std::size_t rotations = 0;
    if (k > 0) {
        // With 7 slots and 4 characters, k is 3. Right shifts by 3, so the text ends in the last
        // slot; Center shifts by 1 + 1 = 2, putting the odd blank on the left.
        if (alignmentMy == AlignmentMy::Right) rotations = static_cast<std::size_t>(k);
        else if (alignmentMy == AlignmentMy::Center) rotations = static_cast<std::size_t>(k / 2 + k % 2);
    }
    // An empty text aligned right would shift by the full slot count; the remainder makes that 0.
    rotations %= slots;
    const float factor = GlyphFactor();
    // Reads the layout shifted right by the rotations: with 7 slots and 2 rotations, slot 2 takes
    // (2 + 7 - 2) % 7 = 0, the first character, and slot 0 takes entry 5, a blank.
    for (std::size_t j = 0; j < slots; ++j)
        ApplyMaterial(RegList[j].get(), layout_[(j + slots - rotations) % slots], factor);
}

// Shows the new text at once, with no counting towards it. For a number, SetStr sets CurrentValue
// and the target is then set to match.
void FontMy::SetNewStr(std::string_view s) {
    if (isText) {
        Str.assign(s);
        SetStr();
        return;
    }
    int value = 0;
    const bool isNumber = ParseInt(s, value);
    Str.assign(s);
    SetStr();
    if (isNumber) {
        TopValue = value;
    } else {
        // Not a plain number (a "150$" goal, say): show what the text holds, still without counting.
        engine::Log::Info("FontMy \"" + gameObject().name + "\": \"" + Str + "\" is not a whole number; showing it as it stands");
        TopValue = CurrentValue;
    }
}

// Moves only the target; OnUpdate counts the shown number towards it. Calls made during a count
// add up.
void FontMy::AddNumber(int val) { TopValue = SaturatingAdd(TopValue, val); }

// Raises the target by one and starts the pulse that OnUpdate steps; does nothing on a label that
// isn't a like label.
void FontMy::AddLike() {
    if (!isLiked) return;
    TopValue = SaturatingAdd(TopValue, 1);
    isAnimateLiked = true;
}

// Adds clones until there is a slot for each character of Str, trailing spaces included. The list
// never shrinks: SetStr blanks the surplus. With no slot to copy, nothing can be added.
void FontMy::ResizeText() {
    if (RegList.empty() || RegList.size() >= Str.size()) return;
    engine::GameObject* first = RegList.front().get();
    if (!first) {
        engine::Log::Warning("FontMy \"" + gameObject().name + "\": its first glyph slot is gone; the text cannot grow");
        return;
    }
    // The parent's scale widens the spacing once; the fields keep the product.
    if (setCenter && !parentScaleApplied_)
        if (engine::GameObject* ps = ParentScale.get()) {
            deltaX *= ps->localScale.x;
            deltaY *= ps->localScale.y;
            parentScaleApplied_ = true;
        }

    const std::size_t m = RegList.size();
    // Rows carry on from where the slots end, however many there already are.
    std::size_t column = m;
    if (columnCount > 0) {
        // currentColumn counts rows, despite its name. With columnCount 10 and 12 slots in place,
        // the next glyph goes to column 2 of row 1.
        column = m % static_cast<std::size_t>(columnCount);
        currentColumn = static_cast<int>(m / static_cast<std::size_t>(columnCount));
    }
    engine::GameObject* last = RegList.back().get();
    if (!last) last = first;
    const std::size_t count = Str.size() - m;
    for (std::size_t a = 0; a < count; ++a) {
        // Read again each round, because the Translate below can move the first slot along with
        // its parent.
        const engine::Vec3 origin = first->position();
        const float z = last->position().z;
        engine::GameObject* slot = CloneSlot(*last, "char" + std::to_string(a), gameObject());
        slot->SetPosition({origin.x + static_cast<float>(column) * deltaX,
                           origin.y - static_cast<float>(currentColumn) * deltaY, z});
        slot->SetRotation(engine::Quat::Identity());
        RegList.push_back(slot->ref());
        if (setCenter) {
            // Each glyph added to the first row widens it by deltaX, so the object moves back half
            // of that to stay centred. Glyphs in later rows don't shift it.
            if (currentColumn == 0) gameObject().Translate({-deltaX * 0.5f, 0, 0});
            slot->localScale = {Scale.x, Scale.y, 1};
        }
        last = slot;
        ++column;
        if (columnCount > 0 && column == static_cast<std::size_t>(columnCount)) {
            ++currentColumn;
            column = 0;
        }
    }
}

// Rewrites the number inside Str and leaves it to SetStr to read CurrentValue back, so the value
// always follows the text. Characters around the number stay: 150 to 151 turns "150$" into "151$".
void FontMy::CountStep(int next) {
    // An int needs at most 11 characters with its sign, so the conversions always fit.
    char cur[16];
    char nxt[16];
    auto c = std::to_chars(cur, cur + sizeof cur, CurrentValue);
    auto x = std::to_chars(nxt, nxt + sizeof nxt, next);
    const std::string_view from(cur, static_cast<std::size_t>(c.ptr - cur));
    const std::string_view to(nxt, static_cast<std::size_t>(x.ptr - nxt));

    // Every occurrence of the shown value moves on together ("10/10" -> "21/21").
    scratch_.clear();
    std::size_t pos = 0;
    // Searches the old text while building the new one apart, so inserted digits are never matched
    // again: going from 1 to 11 replaces the "1" once.
    for (std::size_t f; (f = Str.find(from, pos)) != std::string::npos; pos = f + from.size()) {
        scratch_.append(Str, pos, f - pos);
        scratch_.append(to);
    }
    scratch_.append(Str, pos, std::string::npos);
    Str.swap(scratch_);
    SetStr();
    if (CurrentValue != next) {
        // The text cannot show the count (a negative target, a value written
        // "1,000"): stop here rather than rewrite the text forever.
        engine::Log::Warning("FontMy \"" + gameObject().name + "\": \"" + Str + "\" does not read as " + std::string(to) +
                             "; counting stops");
        // With target and value equal, OnUpdate takes no further step.
        TopValue = CurrentValue;
    }
}

// Lets the current cycle finish instead of cutting it off. Calling it again is harmless to a
// running tail, since soundLooping_ is already false.
void FontMy::EndCountingSound() {
    if (!AuS) return;
    AuS->loop = false;
    if (soundLooping_ && AuS->isPlaying()) {
        const float length = AuS->clip ? AuS->clip->length : 0;
        // Time left in the cycle: a clip of 0.5 s after 1.2 s of looping is 0.2 s in, leaving 0.3
        // s. With no known length the tail is 0 and ends at the next update.
        soundTail_ = length > 0 ? length - std::fmod(soundElapsed_, length) : 0;
    }
    soundLooping_ = false;
}

void FontMy::UpdateSoundTail(float dt) {
    if (soundLooping_) soundElapsed_ += dt;
    if (soundTail_ >= 0) {
        soundTail_ -= dt;
        if (soundTail_ <= 0) {
            if (AuS) AuS->Stop();
            soundTail_ = -1;
        }
    }
}

void FontMy::OnUpdate() {
    if (isText) return;
    const float dt = deltaTime();
    // Runs before the counting step, so the elapsed time includes this frame when the step ends
    // the sound.
    if (soundLooping_ || soundTail_ >= 0) UpdateSoundTail(dt);

    if (CurrentValue != TopValue) {
        currentTime += dt;
        // At most one step is taken per frame, and time beyond TimeOute is dropped when the timer
        // returns to zero.
        if (currentTime >= TimeOute) {
            int step = Increment;
            if (step < 1) {
                if (!warnedIncrement_) engine::Log::Warning("FontMy \"" + gameObject().name + "\": Increment below 1; counting by 1");
                warnedIncrement_ = true;
                step = 1;
            }
            if (CurrentValue < TopValue) {
                // Computed in 64 bits so a step near INT_MAX can't overflow. From 8 by 5 towards
                // 10 the candidate is 13, so the count lands exactly on 10.
                const long long candidate = static_cast<long long>(CurrentValue) + step;
                const bool more = candidate < TopValue;
                if (isSound && AuS) {
                    if (more) {
                        // A tail still playing is taken back into the loop, so a new count doesn't
                        // restart the clip.
                        AuS->loop = true;
                        soundTail_ = -1;
                        if (!AuS->isPlaying()) {
                            AuS->Play();
                            soundElapsed_ = 0;
                        }
                        soundLooping_ = true;
                    } else {
                        EndCountingSound();
                    }
                }
                CountStep(more ? static_cast<int>(candidate) : TopValue);
            } else {
                // Counting down is silent; a tick still looping from counting up plays out.
                EndCountingSound();
                const long long candidate = static_cast<long long>(CurrentValue) - step;
                // The mirror of counting up: from 12 by 5 towards 10 the candidate is 7, so it
                // stops at 10.
                CountStep(candidate > TopValue ? static_cast<int>(candidate) : TopValue);
            }
            currentTime = 0;
        }
    }

    if (isLiked && isAnimateLiked) {
        CurrentTimeLikeAnimate += dt;
        if (CurrentTimeLikeAnimate >= TimeOutLikeAnimate) LikePulseStep();
    }
}

// One beat of the pulse: '$' and '*' change places in Str, which a like label shows as MatLike and
// MatLikeBig. Digits are untouched, so the SetStr below reads the same value.
void FontMy::LikePulseStep() {
    auto replaceAll = [this](char from, char to) {
        bool any = false;
        for (char& ch : Str)
            if (ch == from) {
                ch = to;
                any = true;
            }
        return any;
    };
    // The last beat always settles on '$'. With CountLikeAnimat 4 and the counter at 0, three
    // beats swap and the fourth ends the pulse.
    if (CurrentCountLikeAnimat + 1 == CountLikeAnimat) {
        replaceAll('*', '$');
        // The test does the work too: '$' becomes '*' if there is one, otherwise '*' goes back to
        // '$'.
        isAnimateLiked = false;
    } else if (!replaceAll('$', '*')) {
        replaceAll('*', '$');
    }
    SetStr();
    CurrentTimeLikeAnimate = 0;
    if (CurrentCountLikeAnimat == CountLikeAnimat) CurrentCountLikeAnimat = 0;
    else ++CurrentCountLikeAnimat;
}
