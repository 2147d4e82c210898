// The level clock on the clock face (tag "Watch"): counts the working day,
// turns the hands, raises the start event a few seconds in, blinks near the
// end, stops the customer spawner when the time is up, waits until every stop
// point is free and a little longer, then opens the lost-day or won-day menu.
#pragma once
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/render.h"
#include "kitchen/on_pause.h"

class Watch : public OnPause {
public:
    engine::ObjRef HourStrelka;
    engine::ObjRef MinStrelka;
    engine::ObjRef Wotch;  // set: the clock also measures the in-level buttons
    float currentTime = 0;
    int timeOut_sec = 60;  // the scene's value until the clock starts, then the day's length
    float sec_int_1h = 0;
    static constexpr float gr_in_1h = -30;
    float time15Proc = 0;
    engine::MaterialRef WatchMaterial;
    float BlickTimeOut = 0.2f;
    float CurrentBlickTime = 0;
    engine::ObjRef WatchChild;  // the face, the child named "Watch"
    engine::Event<> OnStartGame;
    engine::ObjRef ButtonPoint;
    std::string PointStopTagName = "PointStop";
    std::vector<engine::ObjRef> PointsStop;
    float TimeOutGameEnd = 4;
    float CurrTimeGameEnd = 0;
    bool LockOnStartGame = false;

    // Pins the clock to the top-right corner and measures the button sizes.
    void SetPosition();
    // The day is over: opens the lost-day or won-day menu.
    void GameOut();
    // Every gathered stop point is free (points without a stop point behaviour
    // are skipped; no points count as free).
    bool isAnLockAllPointsStop() const;

    void OnStart() override;
    void update() override;

    // How the clock reaches the customers: stops the spawner on the object
    // tagged "GeneratePeople", and reads whether a stop point is taken (false
    // when the object is no stop point, with `isStopPoint` cleared).
    static void StopSpawner(engine::GameObject& spawner);
    static bool IsStopPointTaken(const engine::GameObject& point, bool& isStopPoint);

private:
    void TimeUp(float dt);
    void Blink(float dt);
};
