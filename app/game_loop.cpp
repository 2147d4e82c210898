#include "app/game_loop.h"

#include <algorithm>
#include <cstring>

namespace app {

namespace {

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

bool SameDrawing(const engine::DrawList& a, const engine::DrawList& b) {
    if (a.screenWidth != b.screenWidth || a.screenHeight != b.screenHeight) return false;
    if (a.views.size() != b.views.size() || a.commands.size() != b.commands.size()) return false;
    for (std::size_t i = 0; i < a.views.size(); ++i) {
        const engine::CameraView &x = a.views[i], &y = b.views[i];
        if (!(x.position == y.position) || x.orthographicSize != y.orthographicSize || !(x.background == y.background) ||
            x.firstCommand != y.firstCommand || x.commandCount != y.commandCount)
            return false;
    }
    for (std::size_t i = 0; i < a.commands.size(); ++i) {
        const engine::DrawCommand &x = a.commands[i], &y = b.commands[i];
        if (x.texture != y.texture || !(x.color == y.color) || x.firstVertex != y.firstVertex ||
            x.vertexCount != y.vertexCount || x.firstIndex != y.firstIndex || x.indexCount != y.indexCount ||
            x.clipped != y.clipped || (x.clipped && !(x.clip == y.clip)))
            return false;
    }
    static_assert(sizeof(engine::DrawVertex) == 4 * sizeof(float), "vertices compared as bytes have no padding");
    return SameBytes(a.vertices, b.vertices) && SameBytes(a.indices, b.indices);
}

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
    recorder_->Start(level, world_.screenWidth(), world_.screenHeight());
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

void GameLoop::SendQuit() {
    if (quitSent_) return;
    quitSent_ = true;
    world_.SendAppQuit();
}

// One event into the world, whether it came live or from a recording.
void GameLoop::Apply(const engine::InputEvent& e) {
    using Kind = engine::InputEvent::Kind;
    switch (e.kind) {
    case Kind::Pointer:
        world_.QueuePointer(e.pointer);
        break;
    case Kind::Resize:
        world_.SetScreenSize(e.width, e.height);
        break;
    case Kind::Pause:
        world_.SendAppPause(e.on);
        break;
    case Kind::Key:
        // The back key (Escape, a phone's back button) is heard by whatever
        // listens for "OnBack"; the other keys have no use yet.
        if (e.on && e.key == engine::KeyCode::Back) world_.Broadcast("OnBack");
        break;
    case Kind::Minimise:  // the backend stops drawing; the game goes on (its pause came with it)
        break;
    case Kind::Quit:
        closed_ = true;
        SendQuit();
        break;
    }
}

void GameLoop::Live(const engine::InputEvent& e) {
    using Kind = engine::InputEvent::Kind;
    if (replaying()) {
        // The recording alone drives the game; closing the window still ends it.
        if (e.kind == Kind::Quit) Apply(e);
        return;
    }
    if (recorder_) {
        // A quit is heard after the last frame that ran, so it names that frame.
        const std::uint32_t frame = e.kind == Kind::Quit ? framesRun_ : framesRun_ + 1;
        recorder_->Event(frame, e);
    }
    Apply(e);
}

void GameLoop::ApplyReplayInput(std::uint32_t frame) {
    const auto& events = replay_->events;
    while (replayEvent_ < events.size() && events[replayEvent_].frame < frame) ++replayEvent_;
    for (; replayEvent_ < events.size() && events[replayEvent_].frame == frame; ++replayEvent_) {
        const RecordedEvent& ev = events[replayEvent_];
        if (ev.kind == engine::InputEvent::Kind::Quit) break;  // heard after this frame's step
        if (ev.kind == engine::InputEvent::Kind::Resize) {
            replayWidth_ = ev.width;
            replayHeight_ = ev.height;
        } else {
            Apply(ev);
        }
    }
    world_.SetScreenSize(replayWidth_, replayHeight_);
}

bool GameLoop::Frame() {
    if (Over()) return false;
    events_.clear();
    platform_.PollEvents(events_);
    for (const engine::InputEvent& e : events_) Live(e);
    if (closed_) return false;

    const bool fromRecording = replaying();
    if (wasReplaying_ && !fromRecording) {
        // The recording is over: the game goes on live on the platform's own screen.
        world_.SetScreenSize(platform_.width(), platform_.height());
    }
    wasReplaying_ = fromRecording;

    float dt = kFixedFrameTime;
    if (fromRecording) {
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

    if (recorder_) recorder_->Frame(dt, realtime_);

    world_.Step(dt);
    platform_.mixer().Advance(dt);
    ++framesRun_;
    if (fromRecording) {
        const auto& events = replay_->events;
        if (replayEvent_ < events.size() && events[replayEvent_].frame == framesRun_ &&
            events[replayEvent_].kind == engine::InputEvent::Kind::Quit) {
            ++replayEvent_;
            closed_ = true;
            SendQuit();
        }
    }
    if (!settings_.drawLastFrameOnly || Over()) {
        engine::BuildDrawList(world_, drawList_);
        if (!presentedAny_ || !SameDrawing(drawList_, presented_)) {
            platform_.Present(drawList_);
            presented_ = drawList_;  // keeps its capacity: no allocation once the scene settles
            ++framesPresented_;
            if (!presentedAny_ && firstFrameHook) firstFrameHook();
            presentedAny_ = true;
        }
    }
    return true;
}

void GameLoop::Run() {
    const bool paced = !settings_.fixedStep && wallClock_;
    double due = paced ? wallClock_() : 0;
    while (Frame()) {
        if (!paced) continue;
        due += kFrameInterval;
        const double now = wallClock_();
        if (due < now - kFrameInterval)
            due = now;  // far behind (a stall): go on from now rather than rush
        else if (due > now)
            platform_.WaitForEvents(due - now);
    }
    Finish();
}

void GameLoop::Finish() {
    if (finished_) return;
    finished_ = true;
    SendQuit();
    if (quitHook) quitHook();
}

}  // namespace app
