/*
 * Turns the rows of a balance run into CSV text and into a PNG chart with one panel per profile.
 * The chart is painted by hand into an RGBA buffer: Canvas clips and blends pixels, Text copies
 * glyphs from SDL_ttf onto it, and SDL_image encodes the result into memory. BalanceChartPng first
 * finds the range of levels and the money scale shared by all panels, then gathers figures per
 * level for each profile and draws them. What is drawn later covers what came before, so the order
 * of the drawing calls matters.
 */
#include "app/balance_chart.h"

#include "platform/sdl/sdl_libs.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>


namespace app {

std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
    std::ostringstream o;
    // The header and the stream below list the columns separately and must keep the same order.
    o << "level,seed,profile,customers,served,takings,goal,won,stars\n";
    for (const BalanceRow& r : rows)
        o << r.level << ',' << r.seed << ',' << r.profile << ',' << r.customers << ',' << r.served << ',' << r.takings
          << ',' << r.goal << ',' << (r.won ? 1 : 0) << ',' << r.stars << '\n';
    return o.str();
}

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kPaper{255, 248, 236};
constexpr Rgb kPanel{255, 255, 255};
constexpr Rgb kGrid{226, 216, 200};
constexpr Rgb kInk{74, 48, 32};
constexpr Rgb kWonMost{76, 175, 80};
constexpr Rgb kWonSome{240, 160, 48};
constexpr Rgb kWonNone{217, 83, 79};
constexpr Rgb kGoal{40, 40, 40};
constexpr Rgb kStar{245, 197, 24};
constexpr Rgb kStarEdge{150, 100, 0};

// Sizes in pixels. The width is fixed, so more levels make narrower bars, while each profile adds
// a panel and its gap to the height.
constexpr int kWidth = 1600;
constexpr int kLeft = 90, kRight = 30, kTitle = 80, kPanelHeight = 300, kPanelGap = 70, kLegend = 70;

// Tried in this order; the first one that opens is used.
constexpr const char* kFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

class Canvas {
public:
    // Four bytes a pixel, all zero and so transparent until something is painted; the chart fills
    // the whole canvas first. The cast comes before the multiplication, so the size is not
    // computed in int.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4) {}
    int width() const { return w_; }
    int height() const { return h_; }
    std::uint8_t* data() { return px_.data(); }

    // Fill, Star and Text all paint through here, so this one check keeps them inside the buffer.
    // The colour moves from the old value towards c by the share a: half way from 255 to 74 is
    // 164.5, stored as 165. The pixel ends up opaque.
    void Blend(int x, int y, Rgb c, float a = 1) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
        std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
        a = std::min(a, 1.0f);
        p[0] = static_cast<std::uint8_t>(std::lround(p[0] + (c.r - p[0]) * a));
        p[1] = static_cast<std::uint8_t>(std::lround(p[1] + (c.g - p[1]) * a));
        p[2] = static_cast<std::uint8_t>(std::lround(p[2] + (c.b - p[2]) * a));
        p[3] = 255;
    }
    void Fill(int x, int y, int w, int h, Rgb c) {
        // The rectangle is cut to the canvas first; a width or height of zero or less paints
        // nothing.
        for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) Blend(i, j, c);
    }
    // A five-pointed star of outer radius r, filled, with an edge.
    void Star(float cx, float cy, float r) {
        float xs[10], ys[10];
        // Ten corners, 36 degrees apart, alternate between the outer radius and 0.45 of it. The
        // first angle points straight up, because y grows downwards.
        for (int k = 0; k < 10; ++k) {
            const float angle = -1.5707963f + static_cast<float>(k) * 3.14159265f / 5;
            const float rad = k % 2 == 0 ? r : r * 0.45f;
            xs[k] = cx + rad * std::cos(angle);
            ys[k] = cy + rad * std::sin(angle);
        }
        // Counts the outline's edges that lie to the right of the point; an odd number means
        // inside. The first test lets through only edges that cross the point's height, so the
        // division never meets a level edge with equal ys.
        auto inside = [&](float x, float y) {
            bool in = false;
            for (int i = 0, j = 9; i < 10; j = i++)
                if ((ys[i] > y) != (ys[j] > y) && x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i]) in = !in;
            return in;
        };
        for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
            for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
                // Tests the middle of the pixel, not its corner.
                const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                if (!inside(fx, fy)) continue;
                // A pixel belongs to the edge if a point 1.2 pixels to its left, right, top or
                // bottom falls outside the star.
                const bool edge = !inside(fx - 1.2f, fy) || !inside(fx + 1.2f, fy) || !inside(fx, fy - 1.2f) ||
                                  !inside(fx, fy + 1.2f);
                Blend(x, y, edge ? kStarEdge : kStar);
            }
    }

private:
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

class Text {
public:
    // Needs a Fonts session around it.
    explicit Text(int size) {
        // Without the library or either font file the object stays empty: ok() is false and Draw
        // paints nothing.
        if (const sdl_backend::FontApi* ttf = sdl_backend::FontLib())
            for (const char* path : kFonts)
                if ((font_ = ttf->OpenFont(path, size))) break;
    }
    ~Text() {
        // Closing needs the library still running, so a Text must be destroyed before the Fonts
        // session it was made in.
        if (font_) sdl_backend::FontLib()->CloseFont(font_);
    }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    bool ok() const { return font_ != nullptr; }

    // Draws `s` (plain ASCII) with its top-left corner at (x, y); align: 0
    // left, 1 centre, 2 right of x. Returns its width. Glyph by glyph, as the
    // game draws its own text.
    int Draw(Canvas& c, const std::string& s, int x, int y, Rgb colour, int align = 0) {
        if (!font_ || s.empty()) return 0;
        const sdl_backend::FontApi* ttf = sdl_backend::FontLib();
        int width = 0;
        // The width is summed first because centring and right alignment need it before the first
        // glyph: with x at 100 and a width of 40, the pen starts at 80 or at 60.
        for (char ch : s) width += Advance(ch);
        int pen = align == 1 ? x - width / 2 : align == 2 ? x - width : x;
        for (char ch : s) {
            // Drawn in white because only its alpha is used, as coverage; the colour comes from
            // Blend. A glyph that can't be made leaves a gap, since the pen moves on regardless.
            SDL_Surface* glyph = ttf->RenderGlyph32_Blended(font_, static_cast<unsigned char>(ch), SDL_Color{255, 255, 255, 255});
            if (SDL_Surface* rgba = glyph ? SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGBA32, 0) : nullptr) {
                SDL_LockSurface(rgba);
                // Rows are found by the surface's pitch, which may be larger than four bytes per
                // pixel. RGBA32 means this byte order on any machine, so byte 3 is the alpha.
                for (int j = 0; j < rgba->h; ++j) {
                    const auto* row =
                        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(j) * rgba->pitch;
                    for (int i = 0; i < rgba->w; ++i) c.Blend(pen + i, y + j, colour, row[i * 4 + 3] / 255.0f);
                }
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
            }
            // The conversion made a second surface, so both have to be freed.
            if (glyph) SDL_FreeSurface(glyph);
            pen += Advance(ch);
        }
        return width;
    }

private:
    // A character without metrics takes no width, both when measuring and when drawing, so the two
    // stay in step.
    int Advance(char ch) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (sdl_backend::FontLib()->GlyphMetrics32(font_, static_cast<unsigned char>(ch), &minx, &maxx, &miny, &maxy,
                                                   &advance) != 0)
            return 0;
        return advance;
    }
    TTF_Font* font_ = nullptr;
};

// The font library, started for as long as the chart is drawn.
struct Fonts {
    const sdl_backend::FontApi* ttf = sdl_backend::FontLib();
    // Initialised after ttf, which it uses, so the two members must stay in this order.
    bool ok = ttf && ttf->Init() == 0;
    Fonts() = default;
    ~Fonts() {
        // Only a successful Init is matched by a Quit.
        if (ok) ttf->Quit();
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
};

struct LevelStats {
    int days = 0, wins = 0, starSum = 0;
    // Meaningful only once days is above 0: the first day sets both, later ones widen them.
    int low = 0, high = 0;
    double takings = 0;
    int goal = 0;
};

// The smallest listed step that fits at most 8 times, in whole numbers, into top. For 1300, 50
// fits 26 times, 100 fits 13 times and 200 fits 6 times, so the step is 200.
int Step(int top) {
    for (int step : {50, 100, 200, 250, 500, 1000, 2000, 5000})
        if (top / step <= 8) return step;
    return 10000;
}

}  // namespace

// On failure why says what went wrong and png is left as it was.
bool BalanceChartPng(const std::vector<BalanceRow>& rows, std::string& png, std::string& why) {
    if (rows.empty()) {
        why = "there are no days to draw";
        return false;
    }
    // Profiles in the order they first appear; levels over all of them.
    std::vector<std::string> profiles;
    // top starts at 1, so the scale stays above zero even if all takings and goals are 0.
    int firstLevel = rows[0].level, lastLevel = rows[0].level, top = 1;
    for (const BalanceRow& r : rows) {
        if (std::find(profiles.begin(), profiles.end(), r.profile) == profiles.end()) profiles.push_back(r.profile);
        firstLevel = std::min(firstLevel, r.level);
        lastLevel = std::max(lastLevel, r.level);
        top = std::max({top, r.takings, r.goal});
    }
    const int step = Step(top);
    // Goes to the next step above the largest value, even when that is an exact multiple: 1300
    // becomes 1400 and 1600 becomes 1800 with a step of 200. So the highest mark stays below the
    // panel's upper edge.
    top = (top / step + 1) * step;
    // Levels missing between the first and last still take up a slot, which keeps the axis even
    // and the panels comparable.
    const int levels = lastLevel - firstLevel + 1;
    // Two profiles give 80 + 2 * 370 + 70 = 890 pixels.
    const int height = kTitle + static_cast<int>(profiles.size()) * (kPanelHeight + kPanelGap) + kLegend;
    Canvas canvas(kWidth, height);
    canvas.Fill(0, 0, kWidth, height, kPaper);
    // Declared before the Texts, so it is destroyed after them and the library is still there when
    // they close their fonts.
    Fonts fonts;
    Text big(26), small(15);
    if (!big.ok() || !small.ok()) {
        why = std::string("no font to write the chart with (") + SDL_GetError() + ")";
        return false;
    }
    big.Draw(canvas, "Takings against each level's sales goal, by autoplay profile", kLeft, 22, kInk);

    const int plotW = kWidth - kLeft - kRight;
    // 30 levels share 1480 pixels, about 49 each.
    const float slot = static_cast<float>(plotW) / static_cast<float>(levels);
    for (std::size_t p = 0; p < profiles.size(); ++p) {
        std::map<int, LevelStats> stats;
        for (const BalanceRow& r : rows) {
            if (r.profile != profiles[p]) continue;
            LevelStats& s = stats[r.level];
            s.low = s.days == 0 ? r.takings : std::min(s.low, r.takings);
            s.high = s.days == 0 ? r.takings : std::max(s.high, r.takings);
            ++s.days;
            s.wins += r.won ? 1 : 0;
            s.starSum += r.stars;
            s.takings += r.takings;
            s.goal = r.goal;
        }
        int wonMost = 0;
        // More than half the days played, the same rule as in the printed report and in the bar
        // colours below.
        for (const auto& [level, s] : stats) wonMost += 2 * s.wins > s.days ? 1 : 0;

        // The first panel runs from 110 to 410, the second from 480 to 780; the 30 pixels above
        // each hold its title.
        const int y0 = kTitle + static_cast<int>(p) * (kPanelHeight + kPanelGap) + 30;  // panel top
        const int y1 = y0 + kPanelHeight;                                               // its base line
        // Maps money to a pixel row, with 0 on the base line and top at the panel's upper edge: on
        // a scale up to 1400, 700 lies 150 pixels above the base.
        auto yOf = [&](double v) { return y1 - static_cast<int>(std::lround(v / top * kPanelHeight)); };
        char title[160];
        std::snprintf(title, sizeof title, "%s: won on most seeds on %d of %d levels", profiles[p].c_str(), wonMost,
                      static_cast<int>(stats.size()));
        small.Draw(canvas, title, kLeft, y0 - 24, kInk);
        canvas.Fill(kLeft, y0, plotW, kPanelHeight, kPanel);
        for (int v = 0; v <= top; v += step) {
            canvas.Fill(kLeft, yOf(v), plotW, 1, kGrid);
            small.Draw(canvas, std::to_string(v), kLeft - 8, yOf(v) - 9, kInk, 2);
        }
        for (const auto& [level, s] : stats) {
            const int x = kLeft + static_cast<int>(std::lround(static_cast<float>(level - firstLevel) * slot));
            // 70 % of the slot leaves a gap between bars; the minimum of 2 keeps a bar visible
            // when there are very many levels.
            const int w = std::max(2, static_cast<int>(slot * 0.7f));
            const int cx = x + static_cast<int>(slot / 2);
            const Rgb colour = 2 * s.wins > s.days ? kWonMost : s.wins > 0 ? kWonSome : kWonNone;
            // days is at least 1, because an entry in stats is made only by a row that counts
            // itself.
            const int mean = yOf(s.takings / s.days);
            canvas.Fill(cx - w / 2, mean, w, y1 - mean, colour);
            // The extra pixel keeps the line visible when all days took the same amount.
            canvas.Fill(cx, yOf(s.high), 1, yOf(s.low) - yOf(s.high) + 1, kInk);  // lowest to highest
            canvas.Fill(cx - w / 4, yOf(s.high), w / 2 + 1, 1, kInk);
            canvas.Fill(cx - w / 4, yOf(s.low), w / 2 + 1, 1, kInk);
            canvas.Fill(cx - w / 2 - 2, yOf(s.goal) - 1, w + 4, 3, kGoal);  // the goal
            // Rounded to whole stars: 5 stars over 2 days are 2.5 and show as 3.
            const int stars = static_cast<int>(std::lround(static_cast<double>(s.starSum) / s.days));
            const float r = std::min(7.0f, slot / 3.2f);
            // Stacked up from above the bar and its goal, but kept inside the
            // panel: a bar reaching the top would push them into the title.
            const float pitch = 2 * r + 2;
            // The centre of the lowest star; the others go up from it. With 3 stars of radius 7 in
            // a panel starting at 110, the pitch is 16 and base is at least 151, so the top star's
            // centre is at 119 and its tip at 112.
            float base = static_cast<float>(std::min(yOf(s.high), yOf(s.goal)) - 10);
            if (stars > 0)
                base = std::max(base, static_cast<float>(y0) + 2 + r + static_cast<float>(stars - 1) * pitch);
            for (int k = 0; k < stars; ++k) canvas.Star(static_cast<float>(cx), base - static_cast<float>(k) * pitch, r);
            // Besides the two ends only multiples of 5 are labelled, which keeps the numbers apart
            // on a long range.
            if (level == firstLevel || level == lastLevel || level % 5 == 0)
                small.Draw(canvas, std::to_string(level), cx, y1 + 4, kInk, 1);
        }
        // Drawn after the bars, so the base line runs unbroken across their feet.
        canvas.Fill(kLeft, y1, plotW, 2, kInk);
    }

    // The legend.
    const int ly = height - kLegend + 20;
    // Moves right past each entry by the width Draw returns, so a changed label shifts the ones
    // after it by itself.
    int lx = kLeft;
    for (const auto& [colour, label] : {std::pair{kWonMost, "won on most seeds"}, std::pair{kWonSome, "won on some"},
                                        std::pair{kWonNone, "won on none"}}) {
        canvas.Fill(lx, ly, 18, 18, colour);
        lx += 26 + small.Draw(canvas, label, lx + 24, ly, kInk) + 24;
    }
    canvas.Fill(lx, ly + 8, 24, 3, kGoal);
    lx += 32 + small.Draw(canvas, "sales goal", lx + 30, ly, kInk) + 24;
    canvas.Fill(lx + 6, ly - 2, 1, 22, kInk);
    lx += 20 + small.Draw(canvas, "lowest to highest takings (bar: mean)", lx + 16, ly, kInk) + 24;
    canvas.Star(static_cast<float>(lx + 8), static_cast<float>(ly + 9), 8);
    small.Draw(canvas, "stars of a typical day (mean over the seeds)", lx + 22, ly, kInk);
    // The sum comes to the last panel's base line plus 4, the row where its level numbers stand.
    small.Draw(canvas, "level", kLeft - 8, height - kLegend - kPanelGap + 34, kInk, 2);

    // Encode into memory; the caller writes the file whole.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(canvas.data(), canvas.width(), canvas.height(), 32,
                                                              canvas.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        why = std::string("can't make the chart's picture: ") + SDL_GetError();
        return false;
    }
    // SDL_RWFromMem writes into a fixed block that can't grow, so it is sized for the raw pixels
    // plus 1 MiB, room even for a picture that hardly compresses.
    std::string buffer(static_cast<std::size_t>(canvas.width()) * canvas.height() * 4 + (1 << 20), '\0');
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const sdl_backend::ImageApi* img = sdl_backend::ImageLib();
    // The last argument 0 keeps rw open after saving, because its position is still read below; it
    // is closed here in either case.
    const bool saved = rw && img && img->SavePNG_RW(surface, rw, 0) == 0;
    const Sint64 size = rw ? SDL_RWtell(rw) : -1;
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    if (!saved || size <= 0) {
        why = std::string("can't encode the chart as PNG: ") + SDL_GetError();
        return false;
    }
    png = std::move(buffer);
    return true;
}

}  // namespace app
