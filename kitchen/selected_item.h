// Lights up chosen parts of an object (food item, customer) with one colour
// and puts their own colours back afterwards. Parts are chosen by tag.
#pragma once
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

class SelectedItem : public engine::Behaviour {
public:
    std::vector<std::string> FindTagNames;
    std::vector<engine::ObjRef> Targettings;
    engine::Color selectColor{1.0f, 0.93f, 0.55f, 1.0f};
    std::vector<engine::Color> bufferColors;
    bool isSelect = false;

    void OnStart() override;
    void Select();
    void DeSelect();
    bool isChildSelected(const std::string& name) const;

private:
    bool collected_ = false;
    void Collect();
};
