// The currency board shown while the shop is open: likes, money, stars and
// rubies, each drawn with its currency picture.
#pragma once
#include <string>

#include "engine/object.h"

namespace engine {
class UILabel;
}

class TabloLoader : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> Money, Lieks, Stars, Rubins;

    // The four texts, from the player's progress.
    static std::string LieksText();
    static std::string MoneyText();
    static std::string StarsText();
    static std::string RubinsText();

    void UpdateData();
    void OnStart() override { UpdateData(); }
};
