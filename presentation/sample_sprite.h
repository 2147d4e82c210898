// Flat pictures as single textured quads sized so that one texture pixel
// covers one screen pixel, and the camera scale that makes that true.
#pragma once
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

// Gives the orthographic camera one world unit per screen pixel. The size is
// computed once per run and then kept (later scenes reuse it).
class Ortho2dCamera : public engine::Behaviour {
public:
    bool uniform = true;
    bool autoSetUniform = false;
    static inline float orthographicSizeBuf = 0;

    void OnCreate() override;
    void OnLateUpdate() override;
    void SetUniform();
};

// Forgets the one-unit-per-pixel size and both quad classes' pixel heights,
// as at the start of the program (see ResetRun()).
void ResetPixelScale();

// The quad behaviour shared by SampleSprite and SampleSpriteGUI; each class
// keeps its own pixel-height cache.
template <class Tag>
class QuadSprite : public engine::Behaviour {
public:
    engine::Vec2 size{1, 1};
    engine::Vec2 zero{0.5f, 0.5f};
    engine::Rect textureCoords{0, 0, 1, 1};
    bool pixelCorrect = true;
    engine::MeshFilter* meshFilter = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    static inline float pixelHeight = 0;
    // The smallest screen height, in pixels, that quads are sized by.
    static constexpr float kMinPixelHeight = 2;

    engine::Vec2 Size() const { return size; }

    void OnCreate() override {
        meshFilter = gameObject().template GetComponent<engine::MeshFilter>();
        meshRenderer = gameObject().template GetComponent<engine::MeshRenderer>();
    }
    void OnStart() override { InitializeMesh(); }

    static engine::MeshRef CreateMesh(engine::Vec2 quadSize, engine::Vec2 pivot, engine::Rect coords);
    void InitializeMesh();
    float PixelHeight() const;
    engine::Vec2 TextureSize() const;
    engine::Rect NonNormalizedTextureCoords() const;
};

struct SampleSpriteTag {};
struct SampleSpriteGUITag {};
class SampleSprite : public QuadSprite<SampleSpriteTag> {};
class SampleSpriteGUI : public QuadSprite<SampleSpriteGUITag> {
public:
    float Width = 100;
    float Height = 100;
};

extern template class QuadSprite<SampleSpriteTag>;
extern template class QuadSprite<SampleSpriteGUITag>;
