/*
 * Appends analytics events as JSON lines to two files in the data folder and keeps track of which
 * object is the live one. Creation of the live object and its return from a pause both lead to
 * BringUp, which marks the app-events sink initialised before it records the activation. The two
 * Log methods send one event to each sink, and the name, parameter key and value may differ
 * between them.
 */
#include "analytics/face_book_main.h"

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/storage.h"

namespace {
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // A quote or backslash inside the text gets a backslash before it, so a"b is written as
        // "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
}  // namespace

std::string AnalyticsSink::path() const { return engine::Storage::PathInDataDir(fileName_); }

void AnalyticsSink::Record(std::string_view event, const std::vector<std::pair<std::string, int>>& params, bool withValue,
                           int value) {
    std::string line = "{\"event\":" + Quote(event);
    if (withValue) line += ",\"value\":" + std::to_string(value);
    line += ",\"params\":{";
    for (std::size_t i = 0; i < params.size(); ++i)
        line += (i ? "," : "") + Quote(params[i].first) + ":" + std::to_string(params[i].second);
    line += "}}\n";
    // Counted before the write, so the total includes an event whose line did not reach the file.
    ++recorded;
    std::error_code ec;
    // The error code is not looked at: if the folder can't be made, opening the file fails and the
    // warning below reports it.
    std::filesystem::create_directories(engine::Storage::DataDir(), ec);
    std::ofstream out(path(), std::ios::app | std::ios::binary);
    if (!(out << line)) engine::Log::Warning("Analytics: could not append to " + path());
}

void FaceBookMain::OnCreate() {
    if (Instance) return;  // a second object stays inert
    Instance = this;
    BringUp();
}

void FaceBookMain::OnDestroyed() {
    // Destroying an inert second object leaves the live one registered.
    if (Instance == this) Instance = nullptr;
}

void FaceBookMain::OnAppPause(bool paused) {
    if (Instance == this && !paused) BringUp();
}

void FaceBookMain::BringUp() {
    // Our sinks initialise at once; activation is reported after it.
    if (!appEvents.initialised()) appEvents.Initialise();
    ++activations;
    appEvents.Record("ActivateApp", {}, false, 0);
}

void FaceBookMain::LogNewLevelEvent(int lvl) {
    appEvents.Record("NewLevel", {{"lvl", lvl}}, true, 1);
    logger.Record("level_up", {{"level", lvl}}, false, 0);
}

void FaceBookMain::LogOpenShopEvent() {
    appEvents.Record("OpenShop", {}, true, 1);
    logger.Record("OpenShop", {}, false, 0);
}
