// The World: every scene object, the frame step, pointer routing, scenes, time.
//
// One call of Step() advances the game by one frame:
//   route pointer events -> first-frame steps -> per-frame steps -> tweens
//   -> late steps -> GUI pass -> pending scene load -> end-of-frame destruction.
// The window loop calls it with the real frame time, the headless runner with a
// fixed one; both run the same game code.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gui.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine {

class Camera;
class Collider;

struct PointerEvent {
    enum class Kind { Move, Down, Up };
    Kind kind = Kind::Move;
    Vec2 screen;  // pixels, origin at the bottom-left corner of the screen, y up
};

// Frame time and the clock. The real-time source is injectable so tests own it.
struct Clock {
    float deltaTime = 0;          // scaled by timeScale
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;              // scaled game time since start
    std::uint64_t frameCount = 0;
    std::function<double()> realtime;  // seconds since start; defaults to the game time
    double RealtimeSinceStartup() const { return realtime ? realtime() : time; }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that game code reaches through the free functions; the latest
    // constructed world is current until it is destroyed or another is made
    // current (Step makes its world current). None when no world is alive.
    static World* Current();
    void MakeCurrent();

    // Every world has an id of its own, never reused in the process; handles
    // carry it. FromId gives the live world of an id, or none.
    std::uint32_t id() const { return id_; }
    static World* FromId(std::uint32_t id);
    // The object of a handle of this world, or none (the destroying included).
    GameObject* Lookup(const ObjRef& ref) const;

    // --- objects ---
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds the template's tree at a world position and rotation, then runs the
    // creation steps of everything in it. `parent` keeps the given world position.
    GameObject* Instantiate(const Template& tpl, Vec3 position, Quat rotation = Quat::Identity(),
                            GameObject* parent = nullptr);
    GameObject* Instantiate(const TemplateRef& tpl, Vec3 position, Quat rotation = Quat::Identity(),
                            GameObject* parent = nullptr);
    // Removal happens at the end of the frame; the object and its children are
    // skipped by every step from now on, and references read as none afterwards.
    void Destroy(GameObject* obj);
    void DontDestroyOnLoad(GameObject* obj);
    // Creation steps of objects made while a scene or template is being built run
    // when the outermost build finishes, so they can find each other.
    void BeginBuild() {
        if (buildDepth_++ == 0) buildStarts_.push_back(pendingCreate_.size());
    }
    void EndBuild();

    // Active objects with the tag, in creation order.
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    void FindObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    GameObject* FindWithTag(std::string_view tag) const;
    GameObject* FindByName(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* o : order_)
            if (!o->isDestroying() && o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<GameObject*>& Objects() const { return order_; }
    std::size_t ObjectCount() const { return order_.size(); }

    // --- indexes, filled when behaviours are attached, emptied when objects go ---
    // Every camera and collider, in the creation order of their objects (with
    // inactive, disabled and destroying ones: callers check).
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<Collider*>& Colliders() const { return colliders_; }
    // Objects with a renderer or a particle emitter, in creation order.
    const std::vector<GameObject*>& Drawables() const { return drawables_; }
    // The enabled cameras of active objects in drawing order: increasing depth,
    // equal depths in creation order. Do not keep past the frame.
    const std::vector<Camera*>& CamerasByDepth() const;
    // Grows whenever objects are created, destroyed, re-parented, activated or
    // deactivated, re-tagged or given a behaviour.
    std::uint64_t generation() const { return generation_; }
    bool HasClipAreas() const { return clipAreas_ > 0; }

    // Sends a message to every behaviour of every active object.
    void Broadcast(std::string_view message);

    // --- scenes ---
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Loads after the current frame's per-frame steps (or at once between frames
    // with LoadSceneNow). Non-persistent objects are destroyed first.
    void LoadScene(std::string_view name);
    void LoadSceneNow(std::string_view name);
    bool IsLoadPending() const { return !pendingScene_.empty(); }
    const std::string& ActiveScene() const { return activeScene_; }

    // --- frame ---
    void QueuePointer(PointerEvent e) { pointerQueue_.push_back(e); }
    void Step(float dt);
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    float deltaTime() const { return clock_.deltaTime; }
    void SetTimeScale(float s) { clock_.timeScale = s; }

    // --- screen and pointer ---
    void SetScreenSize(int width, int height) { screenWidth_ = width; screenHeight_ = height; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    Vec2 pointerScreen() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    Camera* mainCamera() const;
    // The object under a screen point, by which pointer routing works: the
    // cameras are asked from the one drawn on top (highest depth) down, and the
    // first whose ray hits a collider decides. With one camera: the nearest
    // collider in front of it, ignoring anything at its own depth.
    GameObject* HitTest(Vec2 screen) const;
    // One camera's ray through a screen point: the nearest collider on the
    // layers of `layerMask` that the camera sees and takes events for (ties go
    // to the later object, drawn on top). Only inside their clip areas.
    GameObject* HitTest(const Camera& camera, Vec2 screen, std::uint32_t layerMask = ~0u) const;
    // Every object the camera's ray hits, as HitTest, nearest first.
    void RaycastAll(const Camera& camera, Vec2 screen, std::vector<GameObject*>& out,
                    std::uint32_t layerMask = ~0u) const;
    // Layer names ("UI"): a scene names the layers it uses; -1 for a name no
    // layer has. Layers are 0 to 31.
    void SetLayerName(int layer, std::string name);
    int NameToLayer(std::string_view name) const;
    static std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    GameObject* hovered() const { return hovered_.get(); }
    GameObject* pressed() const { return pressed_.get(); }

    // --- application ---
    void SendAppPause(bool paused);
    void SendAppQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void OpenURL(std::string url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    std::function<void(const std::string&)> urlOpener;  // set by the backend

    // Called for every created behaviour; the audio registry and similar services hook in.
    std::function<void(Behaviour&)> onBehaviourCreated;
    // The immediate-mode button pass, run after the late steps; behaviours join
    // it with gui().Join(*this) (engine/gui.h).
    Gui& gui() { return gui_; }
    const Gui& gui() const { return gui_; }
    // Moves over time and delayed calls, ticked after the per-frame steps (engine/tween.h).
    Tweens& tweens() { return tweens_; }

private:
    friend class GameObject;
    friend class TagName;
    friend class Behaviour;
    ObjRef AllocateSlot(GameObject* obj);
    void ReleaseSlot(ObjRef ref);
    void Register(Behaviour& b);
    void Retag(GameObject& o, const std::string& oldTag);
    void HierarchyChanged() {
        ++hierarchyStamp_;
        ++generation_;
    }
    void RunCreate(Behaviour& b);
    void RouteEvent(const PointerEvent& e);
    void UpdateHover();
    void RunStarts();
    // Objects that may have a step of one kind (per-frame or late), in creation
    // order. Objects join, and those that went quiet leave, when the loop over
    // the list begins: a behaviour attached during a loop has not started, so
    // it has nothing to do in that loop.
    struct StepList {
        std::vector<GameObject*> objects;
        std::vector<GameObject*> joining;
        bool pruneDue = false;
    };
    static void Settle(StepList& list, std::uint32_t GameObject::*count, bool GameObject::*member);
    void DestroyNow(GameObject* obj);
    void DoSceneLoad(const std::string& name);
    void FlushDestroyed();
    void Forget(GameObject* obj);

    // The handle table: a slot's generation grows every time its object goes
    // away, so old handles stop matching.
    struct Slot {
        GameObject* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::uint32_t id_ = 0;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> order_;   // creation order
    std::vector<GameObject*> toDestroy_;
    std::vector<Behaviour*> pendingCreate_;
    StepList updating_;
    StepList lateUpdating_;
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tags_;
    std::vector<Camera*> cameras_;
    std::vector<Collider*> colliders_;
    std::vector<GameObject*> drawables_;
    mutable std::vector<Camera*> camerasByDepth_;
    std::uint64_t hierarchyStamp_ = 1;
    std::size_t unstarted_ = 0;  // created behaviours of live objects not yet started
    std::uint64_t generation_ = 1;
    int clipAreas_ = 0;
    std::string layerNames_[32];
    int buildDepth_ = 0;
    // Where each outermost build's entries begin in pendingCreate_: a creation
    // step that builds a template runs only that template's steps, not the
    // earlier entries again.
    std::vector<std::size_t> buildStarts_;
    std::uint64_t nextOrder_ = 1;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string pendingScene_;
    std::string activeScene_;

    Clock clock_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    std::vector<PointerEvent> pointerQueue_;
    Vec2 pointer_{-1e6f, -1e6f};
    bool pointerSeen_ = false;  // a pointer event has arrived
    bool pointerHeld_ = false;
    ObjRef hovered_;
    ObjRef pressed_;
    Gui gui_;
    Tweens tweens_;

    bool quitRequested_ = false;
    std::vector<std::string> openedURLs_;
};

// Free functions over the current world, for game code. There must be one:
// without a live world CurrentWorld() logs why and stops the program.
World& CurrentWorld();
inline float DeltaTime() { return CurrentWorld().deltaTime(); }

}  // namespace engine
