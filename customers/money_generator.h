// The payment a served customer leaves on the counter. It keeps the stop
// point taken until the player taps it; the tap adds the amount to the day's
// takings, floats "+N$" up with a sound, lets the spawner allow one more
// customer at once and frees the stop point.
#pragma once
#include <string>

#include "engine/audio.h"
#include "engine/event.h"
#include "engine/object.h"
#include "kitchen/on_pause.h"

class PointStopInfo;
class SampleSprite;

class MoneyGenerator : public OnPause {
public:
    std::string TextInfo = "1$";
    int32_t money = 0;
    engine::TemplateRef textPref;
    engine::Ref<PointStopInfo> pointStopInfo;
    SampleSprite* ss = nullptr;  // on this object; lives as long as it
    engine::Event<> OnMoneyDown;
    engine::ClipRef clip;
    bool IsGenerated = false;

    void SetTextInfo(int amount);

    void OnStart() override;
    void OnPointerDown() override;

private:
    bool collected_ = false;
};
