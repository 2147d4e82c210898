// Likes thrown onto the counter for perfect orders. The level's
// LootController knows the landing spots and makes the tokens; each token
// (LootInformer) flies in an arc to a spot, waits to be tapped, then flies to
// the like counter and adds a like to the day's account.
#pragma once
#include <string>
#include <vector>

#include "core/vocabulary.h"
#include "engine/audio.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "kitchen/on_pause.h"

class LootInformer : public OnPause {
public:
    engine::AudioSource* AuS = nullptr;  // made when the token starts; lives with it
    engine::ClipRef clip;
    float lobTime = 10;
    float lobHeight = 10;
    std::vector<engine::ObjRef> tarrgets;
    LootType Type = LootType::Like;
    float jumpHeight = 10;
    engine::Random* rundom = nullptr;  // the controller's; outlives no level
    engine::Vec3 menuLikePos{0, 0, 0};

    // The throw: rise, fall, drift to a landing spot, bounce.
    void MouseUp();
    void KellLike();

    void OnStart() override;
    void OnPointerDown() override;
    // Its moves stop and go on with the game.
    bool OnMessage(std::string_view name) override;

private:
    bool pickingUp_ = false;
};

class LootController : public engine::Behaviour {
public:
    engine::Random rundom{0};
    engine::TemplateRef LikeLoot;
    std::string LootPointTagName = "LootPoint";
    std::string MenuLikeTagName = "menuLike";
    engine::ObjRef _menuLikePos;
    std::vector<engine::ObjRef> points;

    void OnStart() override;
    void ShowLikeLoot(engine::Vec3 position);
};
