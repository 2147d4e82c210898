// Reports level starts and shop openings. The two services behind it are local
// sinks of ours (no network): the app-events role and the logger role each
// append their events as JSON lines to a file in the data folder.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object.h"

// One analytics service: records named events with parameters.
class AnalyticsSink {
public:
    explicit AnalyticsSink(std::string fileName) : fileName_(std::move(fileName)) {}
    bool initialised() const { return initialised_; }
    void Initialise() { initialised_ = true; }
    // Appends {"event": name, "value": v?, "params": {...}} as one line.
    void Record(std::string_view event, const std::vector<std::pair<std::string, int>>& params, bool withValue,
                int value);
    std::string path() const;
    int recorded = 0;

private:
    std::string fileName_;
    bool initialised_ = false;
};

class FaceBookMain : public engine::Behaviour {
public:
    static inline FaceBookMain* Instance = nullptr;

    AnalyticsSink appEvents{"analytics_app_events.jsonl"};
    AnalyticsSink logger{"analytics_log.jsonl"};
    int activations = 0;

    void OnCreate() override;
    void OnDestroyed() override;
    void OnAppPause(bool paused) override;

    void LogNewLevelEvent(int lvl);
    void LogOpenShopEvent();

private:
    void BringUp();
};
