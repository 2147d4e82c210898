// The won-day screen's results: the counter (NumberController) rates the day
// from the likes relative to the customers, saves the stars, opens the next
// level and adds the day's likes and money to the player's totals once, when
// it is created; then it counts the likes up on its label and lights a star
// (StarCollection, Star) each time the count passes a star threshold.
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/render.h"

class FontMy;
class StarCollection;

class NumberController : public engine::Behaviour {
public:
    engine::Ref<FontMy> fontMy;
    int CustumesrCount = 110;
    int LikesCount = 60;
    int CountLikeForOneStar = 0;
    engine::Ref<StarCollection> parent;
    int CurrLiks = 0;
    float TimeOut = 0.2f;
    float CurrTime = 0;

    // The stars of a day: how many of the thresholds a, 2a and 3a - 1 (a =
    // customers / 3) lie in 0..likes. Fewer than 3 customers give 1 star.
    static int Stars(int customers, int likes);
    // Whether counting up to `count` likes passes a star threshold there.
    bool IsThreshold(int count) const;
    // Adds the day's likes and money to the totals, stores the level's stars
    // (a count outside 0..3 is refused with a log line and stores none), then
    // saves once: the backup copy and the preferences file.
    static void SaveResults(int stars, int likes, int money);

    void OnStart() override;
    void OnUpdate() override;
};

// On a day-end board: the day's takings, and on the lost day's board the goal
// and how far short of it the takings stayed, filled in when the board shows.
class DayTakings : public engine::Behaviour {
public:
    engine::Ref<FontMy> Takings, Goal, Short;

    // "95$" for 95.
    static std::string MoneyText(int amount);
    void OnStart() override;
};

class StarCollection : public engine::Behaviour {
public:
    engine::ObjRef Star1, Star2, Star3;
    int IteratorStar = 0;

    // Lights the next star; from the fourth call on nothing happens.
    void AddStar();
    void OnPointerUp() override { AddStar(); }
};

class Star : public engine::Behaviour {
public:
    engine::MaterialRef BigStarMat, EmptyStarMat, StarMat;
    float currentTimeBigStar = 0;
    float TimeOutBigStar = 0.5f;
    bool isSetBigStar = false;
    engine::ObjRef ParticleObj;
    float currentTimeParticle = 0;
    float TimeOutParticle = 2;
    bool isSerParticle = false;

    void SetBigStar();
    void OnUpdate() override;

private:
    void SetEmitting(bool on);
    void ShowMaterial(const engine::MaterialRef& m);
};
