// Throws an object away when it is released over the trash can: frees its
// slot, charges the level account (1, plus 1 for each expensive part of a food
// item) with the charge floating above the can, and removes the object.
#pragma once
#include <string>

#include "engine/object.h"
#include "kitchen/on_pause.h"

class Trash;
class Container;

class FindTrash : public engine::Behaviour, public IBaseMouseUp {
public:
    std::string FindTagName = "Trash";
    engine::ObjRef TrashTrans;  // the trash can; looked up by tag at start when not set
    engine::Ref<::Trash> Trash;

    void OnStart() override;
    void OnPointerUp() override;

    // 1 for anything, plus 1 for each of mustard, ketchup, sausage, patty and
    // onion on a food item.
    static int Charge(const Container* container);
};
