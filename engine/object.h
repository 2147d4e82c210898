// Scene objects and the behaviours attached to them.
//
// A World owns every GameObject; a GameObject owns its behaviours. Code that must
// remember an object past the current frame keeps an ObjRef (or a Ref<T> to one
// of its behaviours), never a raw pointer: a reference to a destroyed object
// reads as none, so nothing ever dangles. Raw GameObject* / Behaviour* values are
// fine inside one frame step; do not store them past the frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

class World;
class GameObject;
class Behaviour;
class Gui;
class Camera;
class Collider;
class MeshFilter;
class MeshRenderer;
class ParticleEmitter;
class ClipArea;

// A generational handle: {slot index, generation, world}; generation 0 means
// none. Each World keeps its own slot table and a handle names its world, so a
// handle of one world never finds an object of another, and one kept past its
// world's end reads as none.
struct ObjRef {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    std::uint32_t world = 0;  // the World's id

    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjRef&) const = default;
};

// A reference to a behaviour that reads as none once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* behaviour);  // defined below, needs GameObject
    T* get() const { return obj_.get() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    ObjRef obj_;
    T* ptr_ = nullptr;
};

// A template is a function that fills a fresh root object with children and
// behaviours; World::Instantiate runs it and then the creation steps.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};
using TemplateRef = std::shared_ptr<const Template>;
TemplateRef MakeTemplate(std::string name, std::function<void(GameObject& root)> build);

class Behaviour {
public:
    Behaviour() = default;
    virtual ~Behaviour() = default;

    GameObject& gameObject() const { return *owner_; }
    World& world() const;
    bool enabled = true;
    bool started() const { return started_; }

    // Lifecycle, called by the World.
    virtual void OnCreate() {}           // when the object is made (after its template is built)
    virtual void OnStart() {}            // before the first per-frame step
    // Every frame while active, and after every object's per-frame step. A kind
    // that leaves one of them out is not asked again: the frame loop learns it
    // from the first call of the base version. An override calls that only to
    // say it has no work in any later frame either.
    virtual void OnUpdate();
    virtual void OnLateUpdate();
    virtual void OnDestroyed() {}        // when the object is removed at the end of a frame
    // Pointer, delivered by the routing rules (see World).
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    // Application state.
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}
    // The button pass, for behaviours that joined it (see engine/gui.h).
    virtual void OnGui(Gui& /*gui*/) {}
    // Broadcast message by name; return true when handled (objects without a
    // handler simply ignore the message).
    virtual bool OnMessage(std::string_view /*name*/) { return false; }

    // Convenience accessors for the usual per-frame values of the owning world.
    float deltaTime() const;

protected:
    // For a kind that has no per-frame steps (its OnUpdate and OnLateUpdate are
    // empty and final): the frame loop passes objects made only of such kinds by.
    struct NoFrameSteps {};
    explicit Behaviour(NoFrameSteps) : frameSteps_(false) {}

private:
    friend class GameObject;
    friend class World;
    friend class Gui;
    GameObject* owner_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool frameSteps_ = true;
    bool updates_ = true;      // until the base OnUpdate ran
    bool lateUpdates_ = true;  // until the base OnLateUpdate ran
};

// An object's tag. It reads like a string; assigning it keeps the world's tag
// index up to date (find-by-tag looks there instead of at every object).
class TagName {
public:
    explicit TagName(GameObject& owner) : owner_(&owner) {}
    TagName(const TagName&) = delete;
    TagName& operator=(const TagName& other) { return *this = std::string_view(other.value_); }
    TagName& operator=(std::string_view value);
    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }
    bool empty() const { return value_.empty(); }
    friend bool operator==(const TagName& a, std::string_view b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& os, const TagName& t) { return os << t.value_; }

private:
    GameObject* owner_;
    std::string value_;
};

// The engine's own behaviours on an object, found once when they are attached
// (the first of each kind), so drawing and hit tests cast nothing per frame.
struct EngineParts {
    MeshFilter* filter = nullptr;
    MeshRenderer* renderer = nullptr;
    ParticleEmitter* emitter = nullptr;
    ClipArea* clip = nullptr;
    bool collider = false;
    bool camera = false;
};

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    TagName tag{*this};
    int layer = 0;

    World& world() const { return *world_; }
    ObjRef ref() const { return ref_; }
    std::uint64_t creationOrder() const { return order_; }
    bool isDestroying() const { return destroying_; }

    // Active state: an inactive object (or one under an inactive parent) gets no
    // steps, is not drawn, hit or found by tag.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const {  // cached; SetActive and SetParent invalidate it
        return activeCacheStamp_ == *hierarchyStamp_ ? activeCache_ : RefreshActive();
    }
    void SetActive(bool active);

    // Hierarchy. Children keep their order of attachment.
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    GameObject* FindChild(std::string_view childName) const;  // first direct child with the name
    bool IsChildOf(const GameObject* ancestor) const;          // itself or below `ancestor`

    // Transform. Local values are relative to the parent.
    Vec3 localPosition{0, 0, 0};
    Quat localRotation = Quat::Identity();
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    // position(), rotation() and lossyScale() together, in one walk up the parents.
    void WorldPose(Vec3& p, Quat& r, Vec3& s) const;

    // Behaviours, in the order they were added.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto b = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = b.get();
        Attach(std::move(b));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren() const;  // itself first, then depth-first
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    const EngineParts& parts() const { return parts_; }

    // Sends a message to every behaviour of this object only.
    bool SendMessage(std::string_view message);

private:
    friend class World;
    friend class Behaviour;
    void Attach(std::unique_ptr<Behaviour> b);
    bool RefreshActive() const;
    World* world_;
    const std::uint64_t* hierarchyStamp_;  // the world's, read by activeInHierarchy
    ObjRef ref_;
    std::uint64_t order_ = 0;
    bool active_ = true;
    bool destroying_ = false;
    bool persistent_ = false;
    mutable bool activeCache_ = true;
    mutable std::uint64_t activeCacheStamp_ = 0;  // the world's hierarchy stamp it was taken at
    EngineParts parts_;
    std::uint32_t updaters_ = 0;       // behaviours that may have a per-frame step
    std::uint32_t lateUpdaters_ = 0;   // and a late one
    bool inUpdating_ = false;          // in the world's list of objects with per-frame steps
    bool inLateUpdating_ = false;      // and in that of late ones
    std::uint32_t unstarted_ = 0;      // created behaviours whose first-frame step is still to come
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

template <class T>
Ref<T>::Ref(T* behaviour) {
    if (behaviour) {
        obj_ = behaviour->gameObject().ref();
        ptr_ = behaviour;
    }
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* c : children_)
        if (T* t = c->GetComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace engine
