#include "menus/items.h"

#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "menus/shop_text.h"

using engine::GameObject;

namespace {

void Tint(const engine::ObjRef& sprite, engine::Color colour) {
    GameObject* o = sprite.get();
    auto* r = o ? o->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!r) return;
    if (const engine::MaterialRef& m = r->material()) m->color = colour;
}

}  // namespace

// --- BtnItem ---

std::string BtnItem::PriceText(int liks, int ruby, const std::string& fallback) {
    if (liks != 0) {
        std::string s = std::to_string(liks) + "#";
        if (ruby != 0) s += " " + std::to_string(ruby) + "%";
        return s;
    }
    if (ruby != 0) return std::to_string(ruby) + "%";
    return fallback;
}

void BtnItem::SetIsShowBuyBtn(bool value) {
    _isShowBuyBtn = value;
    GameObject* button = BuyBtnObj.get();
    if (!button) return;
    engine::Vec3 p = button->position();
    if (value) {
        p.z = gameObject().position().z;
    } else {
        engine::Camera* cam = world().mainCamera();
        p.z = (cam ? cam->gameObject().position().z : 0.0f) - 1;
    }
    button->SetPosition(p);
}

void BtnItem::SetIsLock(bool value) {
    _isLock = value;
    if (GameObject* o = LockObj.get()) o->SetActive(value);
    else engine::Log::Warning("BtnItem: entry " + gameObject().name + " has no lock mark");
}

void BtnItem::SetIsReady(bool value) {
    if (GameObject* o = ReadyObj.get()) {
        o->SetActive(value);
        _isReady = value;
    }
}

void BtnItem::OnStart() {
    // The background is the entry's own sprite unless the template named another.
    if (!FonSprite) FonSprite = gameObject().ref();
}

void BtnItem::OnPointerUp() {
    GameObject* parent = gameObject().parent();
    if (Items* list = parent ? parent->GetComponent<Items>() : nullptr) {
        Price = PriceText(Liks, Ruby, Price);
        list->Selected(*this);
    }
    if (BuyBtnObj) SetIsShowBuyBtn(!isLock() && !isReady());
}

// --- Items ---

void Items::Selected(BtnItem& btn) {
    if (btn.type == currentSelectedType) return;
    if (BtnItem* previous = currentSelected.get()) Tint(previous->FonSprite, DeselectColor);
    Tint(btn.FonSprite, SelectColor);
    currentSelected = &btn;
    if (GameObject* o = DescText.get()) shop_text::Set(*o, btn.Desc);
    if (GameObject* o = PriceText.get()) shop_text::Set(*o, btn.Price);
    if (GameObject* o = AvailableFromLevelText.get()) shop_text::Set(*o, std::to_string(btn.AvailableFromLevel));
    currentSelectedType = btn.type;
    SlotShowContent(btn.SlotContentPref, btn.type);
}

void Items::ClearAllSlot() {
    for (const engine::Ref<SlotInfo>& ref : Slts) {
        SlotInfo* slot = ref.get();
        if (!slot) continue;
        for (GameObject* child : slot->gameObject().children()) world().Destroy(child);
    }
}

void Items::SlotShowContent(const engine::TemplateRef& content, ItemsType type) {
    if (Slts.empty()) return;
    ClearAllSlot();
    for (const engine::Ref<SlotInfo>& ref : Slts) {
        SlotInfo* slot = ref.get();
        if (!slot) continue;
        bool shows = false;
        for (ItemsType t : slot->ItemTypes) shows = shows || t == type;
        if (!shows) continue;
        if (content) {
            GameObject* made = world().Instantiate(content, {0, 0, 0}, engine::Quat::Identity(), &slot->gameObject());
            if (made) made->localPosition = {0, 0, 0};
        }
        return;
    }
}

void Items::AddComponent(const engine::TemplateRef& /*btn*/) {}
