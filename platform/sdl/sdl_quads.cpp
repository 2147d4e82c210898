/*
 * Recognises when two triangles form one evenly coloured rectangle and draws it with a single
 * rectangle call. Index pattern, colour, corner geometry and texture axes are checked before the
 * renderer is touched, so a refusal there leaves its state as it was. Rotation, mirroring and
 * source area are then derived from the corners and their texture coordinates.
 */
#include "platform/sdl/sdl_quads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

}  // namespace

bool DrawQuadAsCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* v, const int* indices,
                    int indexCount, int vertexCount) {
    if (vertexCount != 4 || indexCount != 6) return false;
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (!std::equal(indices, indices + 6, kQuad)) return false;
    const SDL_Color c = v[0].color;
    for (int i = 1; i < 4; ++i)
        if (v[i].color.r != c.r || v[i].color.g != c.g || v[i].color.b != c.b || v[i].color.a != c.a) return false;

    // Corners a (0), b (1), c (2), d (3) in order round the rectangle.
    const SDL_FPoint a = v[0].position, b = v[1].position, cc = v[2].position, d = v[3].position;
    const float tol = 0.05f;
    // The diagonals of a parallelogram share a midpoint, so opposite corners must have equal sums:
    // (0,0), (10,0), (10,5), (0,5) gives 10 and 10 in x, 5 and 5 in y.
    if (!Near(a.x + cc.x, b.x + d.x, tol) || !Near(a.y + cc.y, b.y + d.y, tol)) return false;
    const float e1x = cc.x - b.x, e1y = cc.y - b.y;  // along the edge b -> c
    const float e2x = a.x - b.x, e2y = a.y - b.y;    // along the edge b -> a
    const float w = std::hypot(e1x, e1y), h = std::hypot(e2x, e2y);
    if (w < 1e-3f || h < 1e-3f) return true;  // nothing to see
    // Dividing the dot product by both lengths gives the cosine of the corner's angle, so the
    // limit is the same for small and large rectangles.
    if (std::fabs(e1x * e2x + e1y * e2y) > 1e-3f * w * h) return false;  // sheared

    // Texture coordinates must run along the same edges.
    const SDL_FPoint ta = v[0].tex_coord, tb = v[1].tex_coord, tc = v[2].tex_coord, td = v[3].tex_coord;
    const float ttol = 1e-5f;
    if (!Near(ta.x, tb.x, ttol) || !Near(tc.x, td.x, ttol) || !Near(tb.y, tc.y, ttol) || !Near(ta.y, td.y, ttol))
        return false;

    // b -> c runs along x of the destination rectangle before rotation, b -> a
    // along y; with y pointing down a non-mirrored rectangle has a positive cross product.
    int flip = SDL_FLIP_NONE;
    if (tc.x < tb.x) flip |= SDL_FLIP_HORIZONTAL;
    if (ta.y < tb.y) flip |= SDL_FLIP_VERTICAL;
    // Two mirrorings cancel, hence the exclusive or. With a at (0,0), b at (0,5) and c at (10,5)
    // the cross product is -50; if the texture also has ta.y below tb.y, the picture ends up
    // upright.
    if (e1x * e2y - e1y * e2x < 0) flip ^= SDL_FLIP_VERTICAL;
    const double angle = std::atan2(e1y, e1x) * 180.0 / M_PI;
    // SDL turns the copy about the centre of dst, so the unrotated rectangle is laid round the
    // midpoint of the diagonal.
    const SDL_FRect dst{(a.x + cc.x) / 2 - w / 2, (a.y + cc.y) / 2 - h / 2, w, h};

    if (!texture) {
        if (std::fabs(angle) > 0.01) return false;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &dst);
        return true;
    }

    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
    const float u0 = std::clamp(std::min(tb.x, tc.x), 0.0f, 1.0f), u1 = std::clamp(std::max(tb.x, tc.x), 0.0f, 1.0f);
    const float v0 = std::clamp(std::min(tb.y, ta.y), 0.0f, 1.0f), v1 = std::clamp(std::max(tb.y, ta.y), 0.0f, 1.0f);
    SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                 static_cast<int>(std::lround(v0 * static_cast<float>(th))), 0, 0};
    src.w = std::max(1, static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(v1 * static_cast<float>(th))) - src.y);

    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const bool ok = SDL_RenderCopyExF(renderer, texture, &src, &dst, angle, nullptr,
                                      static_cast<SDL_RendererFlip>(flip)) == 0;
    // The modulation belongs to the texture, so without this reset the next user of it would draw
    // tinted.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return ok;
}

}  // namespace engine
