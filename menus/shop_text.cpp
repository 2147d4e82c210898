#include "menus/shop_text.h"

namespace shop_text {
void Set(engine::GameObject& /*label*/, const std::string& /*text*/) {}
}  // namespace shop_text
