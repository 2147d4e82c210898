#include "engine/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"
#include "engine/render.h"

namespace engine {

namespace {
World* g_current = nullptr;

std::uint64_t OrderOf(const GameObject* o) { return o->creationOrder(); }
std::uint64_t OrderOf(const Behaviour* b) { return b->gameObject().creationOrder(); }

// Keeps an index in the creation order of the objects; entries of one object
// keep the order they were attached in.
template <class T>
void InsertByCreation(std::vector<T*>& index, T* item) {
    auto at = std::upper_bound(index.begin(), index.end(), OrderOf(item),
                               [](std::uint64_t order, const T* e) { return order < OrderOf(e); });
    index.insert(at, item);
}
}  // namespace

World* World::Current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

World& CurrentWorld() {
    if (!g_current) {
        // The process ends here, so this goes to stderr even when the log's echo is off.
        const char* why = "No world is alive: game code ran outside a World (create one before using the game's objects)";
        Log::Error(why);
        std::fprintf(stderr, "%s\n", why);
        std::abort();
    }
    return *g_current;
}

namespace {
// The live worlds; a process has one or two, so a list does.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
std::uint32_t g_nextWorldId = 1;
}  // namespace

World* World::FromId(std::uint32_t id) {
    if (id == 0) return nullptr;
    if (g_current && g_current->id_ == id) return g_current;  // nearly always
    for (World* w : LiveWorlds())
        if (w->id_ == id) return w;
    return nullptr;
}

World::World() : id_(g_nextWorldId++) {
    LiveWorlds().push_back(this);
    g_current = this;
}

World::~World() {
    // Destroy children before parents so every behaviour still sees its object.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
        for (auto& b : (*it)->behaviours_)
            if (b->created_) b->OnDestroyed();
    for (auto& o : owned_) o->destroying_ = true;
    order_.clear();
    owned_.clear();
    std::erase(LiveWorlds(), this);
    if (g_current == this) g_current = nullptr;
}

ObjRef World::AllocateSlot(GameObject* obj) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = obj;
    return {index, slots_[index].generation, id_};
}

void World::ReleaseSlot(ObjRef ref) {
    if (ref.world != id_ || ref.index >= slots_.size() || slots_[ref.index].generation != ref.generation) return;
    slots_[ref.index].object = nullptr;
    ++slots_[ref.index].generation;
    freeSlots_.push_back(ref.index);
}

GameObject* World::Lookup(const ObjRef& ref) const {
    if (ref.world != id_ || ref.generation == 0 || ref.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[ref.index];
    return s.generation == ref.generation ? s.object : nullptr;
}

// --- objects ---

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    raw->order_ = nextOrder_++;
    owned_.push_back(std::move(obj));
    order_.push_back(raw);
    ++generation_;
    if (parent) {
        raw->layer = parent->layer;  // made under an object, it is drawn with it
        raw->SetParent(parent, false);
    }
    return raw;
}

void World::Register(Behaviour& b) {
    // One cast per kind when the behaviour is attached; nothing casts per frame.
    GameObject& o = *b.owner_;
    EngineParts& parts = o.parts_;
    if (auto* c = dynamic_cast<Camera*>(&b)) {
        InsertByCreation(cameras_, c);
        parts.camera = true;
    }
    if (auto* c = dynamic_cast<Collider*>(&b)) {
        InsertByCreation(colliders_, c);
        parts.collider = true;
    }
    const bool wasDrawable = parts.renderer || parts.emitter;
    if (auto* f = dynamic_cast<MeshFilter*>(&b); f && !parts.filter) parts.filter = f;
    if (auto* r = dynamic_cast<MeshRenderer*>(&b); r && !parts.renderer) parts.renderer = r;
    if (auto* e = dynamic_cast<ParticleEmitter*>(&b); e && !parts.emitter) parts.emitter = e;
    if (auto* c = dynamic_cast<ClipArea*>(&b); c && !parts.clip) {
        parts.clip = c;
        ++clipAreas_;
    }
    if (!wasDrawable && (parts.renderer || parts.emitter)) InsertByCreation(drawables_, &o);
    ++generation_;
}

void World::Retag(GameObject& o, const std::string& oldTag) {
    if (!oldTag.empty())
        if (auto it = tags_.find(oldTag); it != tags_.end()) std::erase(it->second, &o);
    const std::string& tag = o.tag.str();
    if (!tag.empty()) {
        auto it = tags_.find(tag);
        if (it == tags_.end()) it = tags_.emplace(tag, std::vector<GameObject*>{}).first;
        InsertByCreation(it->second, &o);
    }
    ++generation_;
}

const std::vector<Camera*>& World::CamerasByDepth() const {
    camerasByDepth_.clear();
    for (Camera* c : cameras_) {
        const GameObject& o = c->gameObject();
        if (c->enabled && !o.isDestroying() && o.activeInHierarchy()) camerasByDepth_.push_back(c);
    }
    // A few cameras: an insertion sort keeps equal depths in creation order
    // and needs no buffer.
    for (std::size_t i = 1; i < camerasByDepth_.size(); ++i)
        for (std::size_t j = i; j > 0 && camerasByDepth_[j]->depth < camerasByDepth_[j - 1]->depth; --j)
            std::swap(camerasByDepth_[j], camerasByDepth_[j - 1]);
    return camerasByDepth_;
}

void World::RunCreate(Behaviour& b) {
    if (buildDepth_ > 0) {
        pendingCreate_.push_back(&b);
        return;
    }
    b.created_ = true;
    ++b.owner_->unstarted_;
    ++unstarted_;
    if (onBehaviourCreated) onBehaviourCreated(b);
    b.OnCreate();
}

void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    const std::size_t start = buildStarts_.back();
    buildStarts_.pop_back();
    // Behaviours added by these creation steps (outside a build) join the list:
    // take it as it grows. A nested build runs and removes its own entries.
    for (std::size_t i = start; i < pendingCreate_.size(); ++i) {
        Behaviour* b = pendingCreate_[i];
        if (b->created_ || b->owner_->destroying_) continue;
        b->created_ = true;
        ++b->owner_->unstarted_;
        ++unstarted_;
        if (onBehaviourCreated) onBehaviourCreated(*b);
        b->OnCreate();
    }
    pendingCreate_.resize(start);
}

GameObject* World::Instantiate(const Template& tpl, Vec3 position, Quat rotation, GameObject* parent) {
    BeginBuild();
    GameObject* root = CreateObject(tpl.name);
    if (tpl.build) tpl.build(*root);
    root->localPosition = position;
    root->localRotation = rotation;
    if (parent) root->SetParent(parent, true);
    EndBuild();
    return root;
}

GameObject* World::Instantiate(const TemplateRef& tpl, Vec3 position, Quat rotation, GameObject* parent) {
    if (!tpl) {
        Log::Warning("Instantiate: no template");
        return nullptr;
    }
    return Instantiate(*tpl, position, rotation, parent);
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroying_ || &obj->world() != this) return;
    // Marked now, removed at the end of the frame: the loops over objects that
    // are running keep their entries valid.
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroying_) continue;
        o->destroying_ = true;
        toDestroy_.push_back(o);
        for (GameObject* c : o->children_) stack.push_back(c);
    }
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Only whole trees survive a load.
    while (obj->parent_) obj = obj->parent_;
    obj->persistent_ = true;
}

void World::FlushDestroyed() {
    while (!toDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(toDestroy_);
        for (GameObject* o : batch)
            for (std::size_t i = 0; i < o->behaviours_.size(); ++i)
                if (o->behaviours_[i]->created_) o->behaviours_[i]->OnDestroyed();
        for (GameObject* o : batch) Forget(o);
    }
}

void World::Forget(GameObject* o) {
    unstarted_ -= o->unstarted_;
    if (o->inUpdating_) {
        std::erase(updating_.objects, o);
        std::erase(updating_.joining, o);
    }
    if (o->inLateUpdating_) {
        std::erase(lateUpdating_.objects, o);
        std::erase(lateUpdating_.joining, o);
    }
    const EngineParts& parts = o->parts_;
    if (parts.camera) std::erase_if(cameras_, [o](const Camera* c) { return &c->gameObject() == o; });
    if (parts.collider) std::erase_if(colliders_, [o](const Collider* c) { return &c->gameObject() == o; });
    if (parts.renderer || parts.emitter) std::erase(drawables_, o);
    if (parts.clip) --clipAreas_;
    if (!o->tag.empty())
        if (auto it = tags_.find(o->tag.str()); it != tags_.end()) std::erase(it->second, o);
    HierarchyChanged();
    // Both links go, whatever else is being destroyed: a child removed before
    // its parent in the same batch must not stay in the parent's list, or the
    // parent's removal writes into the freed child. A parent removed first has
    // already cut its children loose, so this costs nothing in that order.
    if (o->parent_) std::erase(o->parent_->children_, o);
    for (GameObject* c : o->children_) c->parent_ = nullptr;
    o->children_.clear();
    o->parent_ = nullptr;
    std::erase(order_, o);
    auto it = std::find_if(owned_.begin(), owned_.end(), [o](auto& p) { return p.get() == o; });
    if (it != owned_.end()) {
        std::iter_swap(it, owned_.end() - 1);
        owned_.pop_back();
    }
}

void World::FindObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    for (GameObject* o : it->second)
        if (!o->destroying_ && o->activeInHierarchy()) out.push_back(o);
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindObjectsWithTag(tag, out);
    return out;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (!o->destroying_ && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* World::FindByName(std::string_view name) const {
    for (GameObject* o : order_)
        if (!o->destroying_ && o->name == name && o->activeInHierarchy()) return o;
    return nullptr;
}

void World::Broadcast(std::string_view message) {
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* o = order_[i];
        if (o->destroying_ || !o->activeInHierarchy()) continue;
        o->SendMessage(message);
    }
}

// --- scenes ---

void World::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool World::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("LoadScene: no scene named \"" + std::string(name) + "\"");
        return;
    }
    pendingScene_ = std::string(name);
}

void World::LoadSceneNow(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("LoadScene: no scene named \"" + std::string(name) + "\"");
        return;
    }
    DoSceneLoad(std::string(name));
}

void World::DoSceneLoad(const std::string& name) {
    for (GameObject* o : order_) {
        GameObject* root = o;
        while (root->parent_) root = root->parent_;
        if (!root->persistent_) Destroy(o);
    }
    FlushDestroyed();
    hovered_ = {};
    pressed_ = {};
    gui_.Forget();
    activeScene_ = name;
    BeginBuild();
    scenes_.find(name)->second(*this);
    EndBuild();
}

// --- pointer ---

Camera* World::mainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        const GameObject& o = c->gameObject();
        if (o.destroying_ || !o.activeInHierarchy()) continue;
        if (c->enabled && c->isMain && (!best || c->depth < best->depth)) best = c;
    }
    return best;
}

namespace {
// Whether a camera's ray through `at` (its origin, in world units) hits the
// collider, and at which depth.
bool RayHits(const Camera& cam, const Collider& col, Vec2 at, std::uint32_t layerMask, float camZ, float& z) {
    const GameObject& o = col.gameObject();
    if (!col.enabled || o.isDestroying() || !o.activeInHierarchy()) return false;
    if (!(cam.cullingMask & cam.eventMask & layerMask & (1u << (o.layer & 31)))) return false;
    Vec3 p, s;
    Quat r;
    o.WorldPose(p, r, s);
    z = p.z;
    // Something at the camera's own depth (a dragged object) is not hit.
    if (z <= camZ + 1e-3f || z > camZ + cam.farClip) return false;
    if (!col.WorldRectAt(p, s).Contains(at)) return false;
    Rect clip;
    return !ClipOf(o, clip) || clip.Contains(at);
}
}  // namespace

GameObject* World::HitTest(const Camera& cam, Vec2 screen, std::uint32_t layerMask) const {
    const Vec3 origin = cam.ScreenPointToRayOrigin(screen);
    GameObject* best = nullptr;
    float bestZ = 0;
    for (Collider* col : colliders_) {
        float z = 0;
        if (!RayHits(cam, *col, {origin.x, origin.y}, layerMask, origin.z, z)) continue;
        if (!best || z <= bestZ) {  // ties go to the later object, drawn on top
            best = col->owner_;
            bestZ = z;
        }
    }
    return best;
}

void World::RaycastAll(const Camera& cam, Vec2 screen, std::vector<GameObject*>& out, std::uint32_t layerMask) const {
    out.clear();
    const Vec3 origin = cam.ScreenPointToRayOrigin(screen);
    for (Collider* col : colliders_) {
        float z = 0;
        if (!RayHits(cam, *col, {origin.x, origin.y}, layerMask, origin.z, z)) continue;
        if (std::find(out.begin(), out.end(), col->owner_) == out.end()) out.push_back(col->owner_);
    }
    // Nearest first; at one depth the later object (drawn on top) first.
    std::sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) {
        const float za = a->position().z, zb = b->position().z;
        if (za != zb) return za < zb;
        return a->creationOrder() > b->creationOrder();
    });
}

GameObject* World::HitTest(Vec2 screen) const {
    const std::vector<Camera*>& cams = CamerasByDepth();
    for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
        if ((*it)->eventMask == 0) continue;
        if (GameObject* hit = HitTest(**it, screen)) return hit;
    }
    return nullptr;
}

void World::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        Log::Warning("SetLayerName: no layer " + std::to_string(layer) + " (layers are 0 to 31)");
        return;
    }
    layerNames_[layer] = std::move(name);
}

int World::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layerNames_[i] == name) return i;
    return -1;
}

void World::UpdateHover() {
    GameObject* hit = HitTest(pointer_);
    GameObject* prev = hovered_.get();
    if (hit == prev) return;
    hovered_ = hit ? hit->ref() : ObjRef{};
    if (prev)
        for (std::size_t i = 0; i < prev->behaviours_.size(); ++i)
            if (prev->behaviours_[i]->enabled) prev->behaviours_[i]->OnPointerExit();
    if (hit && !hit->destroying_)
        for (std::size_t i = 0; i < hit->behaviours_.size(); ++i)
            if (hit->behaviours_[i]->enabled) hit->behaviours_[i]->OnPointerEnter();
}

void World::RouteEvent(const PointerEvent& e) {
    if (e.kind == PointerEvent::Kind::Down && pointerHeld_) {
        // A press whose release never came (a lost touch, a mouse let go
        // outside the window) ends where the pointer last was before the new
        // one begins; otherwise what it held would follow the pointer for good
        // and the GUI would swallow the new press's release.
        RouteEvent({PointerEvent::Kind::Up, pointer_});
    }
    pointer_ = e.screen;
    pointerSeen_ = true;
    UpdateHover();
    if (e.kind == PointerEvent::Kind::Down) {
        pointerHeld_ = true;
        // A press on a button belongs to the GUI, and so does its release.
        if (gui_.TakePress(pointer_)) {
            pressed_ = {};
            return;
        }
        GameObject* hit = HitTest(pointer_);
        pressed_ = hit ? hit->ref() : ObjRef{};
        if (hit)
            for (std::size_t i = 0; i < hit->behaviours_.size(); ++i)
                if (hit->behaviours_[i]->enabled) hit->behaviours_[i]->OnPointerDown();
    } else if (e.kind == PointerEvent::Kind::Up) {
        pointerHeld_ = false;
        if (gui_.TakeRelease(pointer_)) return;
        // The release goes to the pressed object wherever the pointer is now.
        GameObject* p = pressed_.get();
        pressed_ = {};
        if (p)
            for (std::size_t i = 0; i < p->behaviours_.size(); ++i)
                if (p->behaviours_[i]->enabled) p->behaviours_[i]->OnPointerUp();
    }
}

// --- frame ---

void World::RunStarts() {
    if (unstarted_ == 0) return;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        GameObject* o = order_[i];
        if (o->unstarted_ == 0 || o->destroying_ || !o->activeInHierarchy()) continue;
        for (std::size_t j = 0; j < o->behaviours_.size(); ++j) {
            Behaviour* b = o->behaviours_[j].get();
            if (b->created_ && !b->started_ && b->enabled) {
                b->started_ = true;
                --o->unstarted_;
                --unstarted_;
                b->OnStart();
            }
        }
    }
}

void World::Settle(StepList& list, std::uint32_t GameObject::*count, bool GameObject::*member) {
    if (list.pruneDue) {
        list.pruneDue = false;
        std::erase_if(list.objects, [&](GameObject* o) {
            if (o->*count > 0) return false;
            o->*member = false;
            return true;
        });
    }
    for (GameObject* o : list.joining) InsertByCreation(list.objects, o);
    list.joining.clear();
}

void World::Step(float dt) {
    MakeCurrent();
    if (dt < 0) dt = 0;
    clock_.unscaledDeltaTime = dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    ++clock_.frameCount;

    // Pointer: events in arrival order, then the frame's enter/leave check.
    std::vector<PointerEvent> events;
    events.swap(pointerQueue_);
    for (const PointerEvent& e : events) RouteEvent(e);
    // No pointer has come to the screen yet (a headless run, a window the
    // mouse never entered): nothing can be under it, and nothing is tested.
    if (pointerSeen_) UpdateHover();
    events.clear();
    if (pointerQueue_.empty()) pointerQueue_.swap(events);  // keep the capacity

    RunStarts();
    // Objects created during this loop act from the next frame.
    Settle(updating_, &GameObject::updaters_, &GameObject::inUpdating_);
    const std::size_t n = updating_.objects.size();
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* o = updating_.objects[i];
        if (o->updaters_ == 0 || o->destroying_ || !o->activeInHierarchy()) continue;
        for (std::size_t j = 0; j < o->behaviours_.size(); ++j) {
            Behaviour* b = o->behaviours_[j].get();
            if (b->started_ && b->enabled && b->updates_) b->OnUpdate();
        }
    }
    tweens_.Tick(clock_.deltaTime, clock_.frameCount);
    Settle(lateUpdating_, &GameObject::lateUpdaters_, &GameObject::inLateUpdating_);
    const std::size_t m = lateUpdating_.objects.size();
    for (std::size_t i = 0; i < m; ++i) {
        GameObject* o = lateUpdating_.objects[i];
        if (o->lateUpdaters_ == 0 || o->destroying_ || !o->activeInHierarchy()) continue;
        for (std::size_t j = 0; j < o->behaviours_.size(); ++j) {
            Behaviour* b = o->behaviours_[j].get();
            if (b->started_ && b->enabled && b->lateUpdates_) b->OnLateUpdate();
        }
    }
    gui_.RunPass(*this);

    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        DoSceneLoad(name);
    }
    FlushDestroyed();
}

// --- application ---

void World::SendAppPause(bool paused) {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        GameObject* o = order_[i];
        if (o->destroying_) continue;
        for (std::size_t j = 0; j < o->behaviours_.size(); ++j)
            if (o->behaviours_[j]->created_) o->behaviours_[j]->OnAppPause(paused);
    }
}

void World::SendAppQuit() {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        GameObject* o = order_[i];
        if (o->destroying_) continue;
        for (std::size_t j = 0; j < o->behaviours_.size(); ++j)
            if (o->behaviours_[j]->created_) o->behaviours_[j]->OnAppQuit();
    }
}

void World::OpenURL(std::string url) {
    Log::Info("Open address: " + url);
    if (urlOpener) urlOpener(url);
    openedURLs_.push_back(std::move(url));
}

}  // namespace engine
