#include "presentation/screen_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/services.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"

namespace {

engine::Camera* CameraOf(const engine::Behaviour& b) {
    if (auto* own = b.gameObject().GetComponent<engine::Camera>()) return own;
    return b.world().mainCamera();
}

void Place(engine::World& w, const char* tag, const std::function<void(engine::GameObject&)>& hook) {
    engine::GameObject* o = w.FindWithTag(tag);
    if (!o) return;
    if (hook) hook(*o);
    else o->SendMessage("SetPosition");
}

}  // namespace

void CameraSetPosition::OnStart() {
    if (PointYMax && PointYMaxBox && PointYPref)
        delta = std::fabs(PointYMaxBox->position().y - PointYPref->position().y);
    Layout();
}

void CameraSetPosition::OnUpdate() {
    // A resized window gets the whole layout again; the steps are idempotent
    // for an unchanged screen, so only a change triggers them.
    const engine::World& w = world();
    if (w.screenWidth() != laidOutWidth_ || w.screenHeight() != laidOutHeight_) Layout();
}

void CameraSetPosition::Layout() {
    engine::World& w = world();
    laidOutWidth_ = w.screenWidth();
    laidOutHeight_ = w.screenHeight();
    engine::Camera* cam = CameraOf(*this);
    if (!cam) {
        engine::Log::Warning("CameraSetPosition: no camera to lay the level out with");
        return;
    }

    // A camera left with no size (by a screen too small to measure) cannot be
    // zoomed from: start again from one unit per pixel.
    if (cam->orthographicSize <= 0 && w.screenHeight() >= 2) cam->orthographicSize = static_cast<float>(w.screenHeight() / 2);

    if (X1 && X2) {
        const engine::Vec3 left = cam->ScreenToWorldPoint({0, 0, 0});
        const engine::Vec3 right = cam->ScreenToWorldPoint({static_cast<float>(w.screenWidth()), 0, 0});
        const float shown = engine::Vec3::Distance(left, right);
        const float wanted = engine::Vec3::Distance(X1->position(), X2->position());
        if (shown > 0 && wanted > 0) cam->orthographicSize *= wanted / shown;
        else engine::Log::Warning("CameraSetPosition: no width to fit (X1 and X2 coincide or the screen is empty)");
    } else {
        engine::Log::Warning("CameraSetPosition: X1 or X2 is missing; the zoom is left as it is");
    }
    // A screen wider than the design's shape: fitting the width would cut the
    // design's top off (the bubbles would cover the board, heads run into the
    // buttons), so the height is fitted instead and the scenery fills the sides.
    if (PointYTop && PointYPref) {
        const float shown = std::fabs(cam->ScreenToWorldPoint({0, static_cast<float>(w.screenHeight()), 0}).y -
                                      cam->ScreenToWorldPoint({0, 0, 0}).y);
        const float wanted = std::fabs(PointYTop->position().y - PointYPref->position().y);
        // (A screen of exactly the design's shape keeps the width rule's zoom
        // to the last bit.)
        if (shown > 0 && wanted > shown * 1.0001f) cam->orthographicSize *= wanted / shown;
    }

    if (PointYPref) {
        const float bottom = cam->ScreenPointToRayOrigin({0, 0}).y;
        engine::GameObject& camObj = cam->gameObject();
        engine::Vec3 p = camObj.position();
        p.y += PointYPref->position().y - bottom;
        camObj.SetPosition(p);
    } else {
        engine::Log::Error("CameraSetPosition: PointYPref is missing; the counter is not slid to the bottom edge");
    }

    if (engine::GameObject* tablo = w.FindWithTag("Tablo"))
        if (auto* board = tablo->GetComponent<SetPositionAccaunt>()) board->SetPosition();
    const GameServices& services = Services();
    Place(w, "Watch", services.SetPositionWatch);
    Place(w, "Ketchup", services.SetPositionKetchup);
    Place(w, "Gorchica", services.SetPositionGorchica);
    if (services.SetPositionSoundSwitch) services.SetPositionSoundSwitch(w);
}

void CameraSetPosition::SetPositionForShop(bool isShowShop) {
    if (!PointYMax || !PointYMaxBox || !PointYPref || !Table) return;
    // A repeated open (or close) must not push the counter a second time.
    if (isShowShop == shopShown_) return;
    shopShown_ = isShowShop;
    Table->Translate({0, isShowShop ? -delta : delta, 0});
}

void SetPositionAccaunt::SetPosition() {
    engine::World& w = world();
    engine::Camera* cam = camera_.get();
    if (!cam || !cam->isMain || !cam->enabled || !cam->gameObject().activeInHierarchy()) {
        cam = w.mainCamera();
        camera_ = cam;
    }
    if (!cam) return;
    const engine::Vec3 p = cam->ScreenPointToRayOrigin(
        {static_cast<float>(w.screenWidth() / 2), static_cast<float>(w.screenHeight())});
    engine::GameObject& board = gameObject();
    if (SetX) {
        board.SetPosition({p.x, p.y, -15});
    } else {
        engine::Vec3 q = board.position();
        q.y = p.y;
        board.SetPosition(q);
    }
}

void KeepBesideView::OnStart() {
    designX_ = gameObject().position().x;
    Place();
}

void KeepBesideView::OnLateUpdate() {
    const engine::World& w = world();
    const engine::Camera* cam = w.mainCamera();
    if (w.screenWidth() != width_ || w.screenHeight() != height_ || (cam && cam->orthographicSize != size_)) Place();
}

void KeepBesideView::Place() {
    engine::World& w = world();
    width_ = w.screenWidth();
    height_ = w.screenHeight();
    engine::Camera* cam = w.mainCamera();
    if (!cam) return;
    size_ = cam->orthographicSize;
    const float left = cam->ScreenToWorldPoint({0, 0, 0}).x;
    const float right = cam->ScreenToWorldPoint({static_cast<float>(width_), 0, 0}).x;
    engine::Vec3 p = gameObject().position();
    p.x = designX_ < 0 ? std::min(designX_, left - margin) : std::max(designX_, right + margin);
    gameObject().SetPosition(p);
}

void PixelCorrect::OnStart() {
    const engine::Vec3 own = gameObject().localScale;
    for (engine::GameObject* child : gameObject().children()) {
        const engine::Vec3 p = child->position();
        const engine::Vec3 s = child->localScale;
        child->SetPosition({s.x * own.x * p.x, s.y * own.y * p.y, p.z});
    }
}

void DontDestroy::OnCreate() { world().DontDestroyOnLoad(&gameObject()); }
