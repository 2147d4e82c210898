/*
 * Builds four strings from the player's progress counters and writes them to the board's labels.
 * The values are copied into text, so a changed counter shows only after the next UpdateData.
 */
#include "menus/tablo_loader.h"

#include "engine/ui_label.h"
#include "progress/parser.h"

std::string TabloLoader::LieksText() { return "#" + std::to_string(Parser::Lieks) + "\u00e6"; }
std::string TabloLoader::MoneyText() { return "$" + std::to_string(Parser::Money); }
std::string TabloLoader::StarsText() { return "@" + std::to_string(Parser::GetStars()); }
std::string TabloLoader::RubinsText() { return "%" + std::to_string(Parser::Rubyne) + "\u00e6"; }

void TabloLoader::UpdateData() {
    // A label that is unset or gone is skipped; the others are still written.
    if (engine::UILabel* l = Lieks.get()) l->SetText(LieksText());
    if (engine::UILabel* l = Money.get()) l->SetText(MoneyText());
    if (engine::UILabel* l = Stars.get()) l->SetText(StarsText());
    if (engine::UILabel* l = Rubins.get()) l->SetText(RubinsText());
}
