#include "app/game_loop.h"

#include <algorithm>

namespace app {

GameLoop::GameLoop(engine::World& world, engine::Platform& platform, LoopSettings settings,
                   std::function<double()> wallClock)
    : world_(world), platform_(platform), settings_(settings), wallClock_(std::move(wallClock)) {
    world_.clock().realtime = [this] { return realtime_; };
    world_.SetScreenSize(platform_.width(), platform_.height());
}

GameLoop::~GameLoop() { world_.clock().realtime = nullptr; }

void GameLoop::Record(Recorder* recorder, int level) {
    recorder_ = recorder;
    if (!recorder_) return;
    lastWidth_ = world_.screenWidth();
    lastHeight_ = world_.screenHeight();
    recorder_->Start(level, lastWidth_, lastHeight_);
}

void GameLoop::Replay(const Recording* recording) {
    replay_ = recording;
    replayFrame_ = 0;
    replayEvent_ = 0;
    if (!replay_) return;
    replayWidth_ = replay_->width;
    replayHeight_ = replay_->height;
    world_.SetScreenSize(replayWidth_, replayHeight_);
}

bool GameLoop::Over() const {
    if (closed_ || finished_ || world_.quitRequested()) return true;
    if (settings_.frameLimit > 0) return framesRun_ >= static_cast<std::uint32_t>(settings_.frameLimit);
    // Without a limit a headless replay ends with its recording.
    if (replay_ && !replaying() && settings_.fixedStep) return true;
    return false;
}

void GameLoop::ApplyReplayInput(std::uint32_t frame) {
    const auto& events = replay_->events;
    while (replayEvent_ < events.size() && events[replayEvent_].frame < frame) ++replayEvent_;
    for (; replayEvent_ < events.size() && events[replayEvent_].frame == frame; ++replayEvent_) {
        const RecordedEvent& ev = events[replayEvent_];
        switch (ev.kind) {
        case RecordedEvent::Kind::Pointer:
            world_.QueuePointer(ev.pointer);
            break;
        case RecordedEvent::Kind::Resize:
            replayWidth_ = ev.width;
            replayHeight_ = ev.height;
            break;
        case RecordedEvent::Kind::Pause:
            world_.SendAppPause(ev.paused);
            break;
        }
    }
    world_.SetScreenSize(replayWidth_, replayHeight_);
}

void GameLoop::LivePointer(const engine::PointerEvent& e) {
    if (replaying()) return;
    if (recorder_) recorder_->Pointer(framesRun_ + 1, e);
    world_.QueuePointer(e);
}

void GameLoop::LivePause(bool paused) {
    if (replaying()) return;
    if (recorder_) recorder_->Pause(framesRun_ + 1, paused);
    world_.SendAppPause(paused);
}

bool GameLoop::Frame() {
    if (Over()) return false;
    const std::uint32_t frame = framesRun_ + 1;
    if (!platform_.PollEvents(world_)) {
        closed_ = true;
        return false;
    }

    float dt = kFixedFrameTime;
    if (replaying()) {
        ApplyReplayInput(static_cast<std::uint32_t>(replayFrame_ + 1));
        const RecordedFrame& f = replay_->frames[replayFrame_++];
        dt = f.dt;
        realtime_ = f.realtime;
    } else if (settings_.fixedStep || !wallClock_) {
        realtime_ += dt;
    } else {
        double now = wallClock_();
        if (wallStarted_) {
            double elapsed = std::max(0.0, now - lastWall_);
            dt = static_cast<float>(std::min(elapsed, static_cast<double>(kMaxFrameTime)));
            realtime_ += elapsed;
        } else {
            wallStarted_ = true;  // the first live frame: the time since start-up is loading, not play
            realtime_ += dt;
        }
        lastWall_ = now;
    }

    if (recorder_) {
        if (world_.screenWidth() != lastWidth_ || world_.screenHeight() != lastHeight_) {
            lastWidth_ = world_.screenWidth();
            lastHeight_ = world_.screenHeight();
            recorder_->Resize(frame, lastWidth_, lastHeight_);
        }
        recorder_->Frame(dt, realtime_);
    }

    world_.Step(dt);
    platform_.mixer().Advance(dt);
    ++framesRun_;
    if (!settings_.drawLastFrameOnly || Over()) {
        engine::BuildDrawList(world_, drawList_);
        platform_.Present(drawList_);
    }
    return true;
}

void GameLoop::Run() {
    while (Frame()) {
    }
    Finish();
}

void GameLoop::Finish() {
    if (finished_) return;
    finished_ = true;
    if (!closed_) world_.SendAppQuit();
}

}  // namespace app
