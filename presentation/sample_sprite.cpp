#include "presentation/sample_sprite.h"

#include "engine/world.h"

void Ortho2dCamera::OnCreate() {
    if (auto* cam = gameObject().GetComponent<engine::Camera>()) cam->orthographic = true;
    if (uniform) SetUniform();
}

void Ortho2dCamera::OnLateUpdate() {
    if (autoSetUniform && uniform) SetUniform();
}

void Ortho2dCamera::SetUniform() {
    if (orthographicSizeBuf != 0) return;
    auto* cam = gameObject().GetComponent<engine::Camera>();
    if (!cam) return;
    // A screen 1 pixel high has no half height: a size of 0 would show nothing
    // and no zoom could grow it again, so the camera waits for a real screen.
    const int half = cam->pixelHeight() / 2;
    if (half == 0) return;
    orthographicSizeBuf = static_cast<float>(half);
    if (cam->orthographicSize != orthographicSizeBuf) cam->orthographicSize = orthographicSizeBuf;
}

void ResetPixelScale() {
    Ortho2dCamera::orthographicSizeBuf = 0;
    SampleSprite::pixelHeight = 0;
    SampleSpriteGUI::pixelHeight = 0;
}

template <class Tag>
engine::MeshRef QuadSprite<Tag>::CreateMesh(engine::Vec2 s, engine::Vec2 pivot, engine::Rect c) {
    auto mesh = std::make_shared<engine::Mesh>();
    const engine::Vec3 shift{pivot.x * s.x, pivot.y * s.y, 0};
    mesh->vertices = {engine::Vec3{0, 0, 0} - shift, engine::Vec3{0, s.y, 0} - shift, engine::Vec3{s.x, s.y, 0} - shift,
                      engine::Vec3{s.x, 0, 0} - shift};
    // The rectangle's y is measured from the top of the texture.
    mesh->uv = {{c.x, 1 - c.yMax()}, {c.x, 1 - c.y}, {c.xMax(), 1 - c.y}, {c.xMax(), 1 - c.yMax()}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

template <class Tag>
float QuadSprite<Tag>::PixelHeight() const {
    if (pixelHeight == 0) {
        // Kept once read, unless the screen is too small to measure by (1
        // pixel high): then the next quad reads it again.
        if (engine::Camera* cam = gameObject().world().mainCamera()) {
            const float h = static_cast<float>(cam->pixelHeight());
            if (h >= kMinPixelHeight) pixelHeight = h;
            return h;
        }
    }
    return pixelHeight;
}

template <class Tag>
engine::Vec2 QuadSprite<Tag>::TextureSize() const {
    if (!meshRenderer || !meshRenderer->sharedMaterial() || !meshRenderer->sharedMaterial()->texture) return {0, 0};
    const engine::Texture* t = meshRenderer->sharedMaterial()->texture;
    return {static_cast<float>(t->width), static_cast<float>(t->height)};
}

template <class Tag>
engine::Rect QuadSprite<Tag>::NonNormalizedTextureCoords() const {
    engine::Vec2 ts = TextureSize();
    if (ts.x == 0 && ts.y == 0) return textureCoords;
    return {textureCoords.x * ts.x, textureCoords.y * ts.y, textureCoords.width * ts.x, textureCoords.height * ts.y};
}

template <class Tag>
void QuadSprite<Tag>::InitializeMesh() {
    textureCoords = {0, 0, 1, 1};
    if (!meshFilter) meshFilter = gameObject().template GetComponent<engine::MeshFilter>();
    if (!meshRenderer) meshRenderer = gameObject().template GetComponent<engine::MeshRenderer>();
    engine::Camera* cam = gameObject().world().mainCamera();
    if (pixelCorrect && cam) {
        float h = PixelHeight();
        float s = Ortho2dCamera::orthographicSizeBuf != 0 ? Ortho2dCamera::orthographicSizeBuf : cam->orthographicSize;
        // Below two pixels the screen says nothing about the scale: one texture
        // pixel per unit, as under the one-unit-per-pixel camera.
        float factor = s != 0 && h >= kMinPixelHeight ? h / (2 * s) : 1;
        engine::Rect px = NonNormalizedTextureCoords();
        size = {factor * px.width, factor * px.height};
    }
    if (meshFilter) meshFilter->mesh = CreateMesh(size, zero, textureCoords);
}

template class QuadSprite<SampleSpriteTag>;
template class QuadSprite<SampleSpriteGUITag>;
