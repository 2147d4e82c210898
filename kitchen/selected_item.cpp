/*
 * Gathers the tagged parts and their colours once, then switches them between selectColor and the
 * recorded colours. Select gathers on demand, so it also works before OnStart, and isSelect makes
 * repeated calls harmless.
 */
#include "kitchen/selected_item.h"

#include <algorithm>

#include "engine/render.h"

void SelectedItem::OnStart() { Collect(); }

void SelectedItem::Collect() {
    // Runs once only: tags or children added later are not picked up, and the colours are recorded
    // before the first highlight can overwrite them.
    if (collected_) return;
    collected_ = true;
    if (FindTagNames.empty()) FindTagNames.push_back("Selected");
    Targettings.clear();
    bufferColors.clear();
    engine::GameObject& self = gameObject();
    if (isChildSelected(self.tag)) Targettings.push_back(self.ref());
    // Only direct children are searched, not deeper descendants.
    for (engine::GameObject* child : self.children())
        if (isChildSelected(child->tag)) Targettings.push_back(child->ref());
    // One recorded colour per part; parts without a renderer keep a placeholder
    // entry so the lists stay aligned.
    for (const engine::ObjRef& part : Targettings) {
        auto* r = part ? part->GetComponent<engine::MeshRenderer>() : nullptr;
        bufferColors.push_back(r && r->sharedMaterial() ? r->sharedMaterial()->color : engine::Color::White());
    }
}

bool SelectedItem::isChildSelected(const std::string& name) const {
    return std::find(FindTagNames.begin(), FindTagNames.end(), name) != FindTagNames.end();
}

void SelectedItem::Select() {
    Collect();
    if (isSelect) return;
    for (const engine::ObjRef& part : Targettings)
        if (auto* r = part ? part->GetComponent<engine::MeshRenderer>() : nullptr; r && r->sharedMaterial())
            r->material()->color = selectColor;
    isSelect = true;
}

void SelectedItem::DeSelect() {
    if (!isSelect) return;
    // The index pairs each part with its recorded colour, so the two lists must keep the same
    // length and order.
    for (std::size_t i = 0; i < Targettings.size(); ++i)
        if (auto* r = Targettings[i] ? Targettings[i]->GetComponent<engine::MeshRenderer>() : nullptr; r && r->sharedMaterial())
            r->material()->color = bufferColors[i];
    isSelect = false;
}
