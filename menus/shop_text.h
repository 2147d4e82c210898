// Writing a text into one of the shop's labels.
#pragma once
#include <string>

#include "engine/object.h"

namespace shop_text {
// Sets the label on `label` to `text`. Without a label there, nothing happens.
void Set(engine::GameObject& label, const std::string& text);
}  // namespace shop_text
