#include "menus/tablo_loader.h"

#include "menus/shop_text.h"
#include "progress/parser.h"

std::string TabloLoader::LieksText() { return "#" + std::to_string(Parser::Lieks) + "\u00e6"; }
std::string TabloLoader::MoneyText() { return "$" + std::to_string(Parser::Money); }
std::string TabloLoader::StarsText() { return "@" + std::to_string(Parser::GetStars()); }
std::string TabloLoader::RubinsText() { return "%" + std::to_string(Parser::Rubyne) + "\u00e6"; }

void TabloLoader::UpdateData() {
    if (engine::GameObject* o = Lieks.get()) shop_text::Set(*o, LieksText());
    if (engine::GameObject* o = Money.get()) shop_text::Set(*o, MoneyText());
    if (engine::GameObject* o = Stars.get()) shop_text::Set(*o, StarsText());
    if (engine::GameObject* o = Rubins.get()) shop_text::Set(*o, RubinsText());
}
