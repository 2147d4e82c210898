// Draws a textured rectangle (possibly rotated or mirrored) with SDL's copy
// calls instead of its triangle call. The software renderer that headless runs
// use can read past the end of a large texture when a triangle's texture
// coordinates reach its edge, which crashes; its copy path is safe and faster.
#pragma once

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// Draws the four vertices with triangles (0, 1, 2) and (0, 2, 3) as one
// rectangle when they form one and their texture coordinates are axis-aligned
// over it. Returns false, drawing nothing, when they do not.
bool DrawQuadAsCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* v, const int* indices,
                    int indexCount, int vertexCount);

}  // namespace engine
