/*
 * Resolves object handles, computes poses along the parent chain and keeps the counts that tell
 * the world which objects need frame steps. Only local pose values are stored; world values are
 * worked out on each call, while the active state is cached against a stamp shared by the whole
 * world. Attach raises the step counts and the base steps lower them.
 */
#include "engine/object.h"

#include "engine/world.h"

namespace engine {

// An object marked for destruction already reads as none here, even while its memory still exists.
GameObject* ObjRef::get() const {
    if (generation == 0) return nullptr;
    const World* w = World::FromId(world);
    GameObject* o = w ? w->Lookup(*this) : nullptr;
    return (o && !o->isDestroying()) ? o : nullptr;
}

TemplateRef MakeTemplate(std::string name, std::function<void(GameObject& root)> build) {
    return std::make_shared<Template>(Template{std::move(name), std::move(build)});
}

// Reached when a kind has no override, or when its override calls it. The flag makes each
// behaviour leave the count just once; with two updaters the first call leaves 1 and the second
// reaches 0. The object is then only marked for pruning, since this runs as one of the frame
// steps.
void Behaviour::OnUpdate() {
    if (!updates_) return;
    updates_ = false;
    if (owner_ && frameSteps_ && --owner_->updaters_ == 0) owner_->world_->updating_.pruneDue = true;
}

void Behaviour::OnLateUpdate() {
    if (!lateUpdates_) return;
    lateUpdates_ = false;
    if (owner_ && frameSteps_ && --owner_->lateUpdaters_ == 0) owner_->world_->lateUpdating_.pruneDue = true;
}

World& Behaviour::world() const { return owner_->world(); }
float Behaviour::deltaTime() const { return owner_->world().deltaTime(); }

// Keeps the address of the world's stamp, so the inline active check can read it without the
// definition of World.
GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), hierarchyStamp_(&world.hierarchyStamp_) {
    ref_ = world.AllocateSlot(this);
}

GameObject::~GameObject() { world_->ReleaseSlot(ref_); }

TagName& TagName::operator=(std::string_view value) {
    if (value_ == value) return *this;
    std::string old = std::move(value_);
    value_.assign(value.data(), value.size());
    // Retag runs after the value has changed and needs the old one passed in, because the object
    // no longer holds it.
    owner_->world().Retag(*owner_, old);
    return *this;
}

// Asks the parent through its own cache, so stale ancestors are refreshed on the way up. The stamp
// must be saved with the answer, or the next query would compute it again.
bool GameObject::RefreshActive() const {
    activeCache_ = active_ && (!parent_ || parent_->activeInHierarchy());
    activeCacheStamp_ = *hierarchyStamp_;
    return activeCache_;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    world_->HierarchyChanged();
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose must be read before relinking, as these calls go through the current parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    world_->HierarchyChanged();
    if (keepWorldPosition) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // Divides out the new parent's scale: world scale 6 under a parent of 2 becomes local 3.
        // An axis with parent scale 0 cannot be divided and takes the world value.
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (GameObject* c : children_)
        if (!c->destroying_ && c->name == childName) return c;
    return nullptr;
}

// Position, rotation and scale in the world in one walk up the parents (each
// level computed exactly as position(), rotation() and lossyScale() define it).
void GameObject::WorldPose(Vec3& p, Quat& r, Vec3& s) const {
    if (!parent_) {
        p = localPosition;
        r = localRotation;
        s = localScale;
        return;
    }
    Vec3 pp, ps;
    Quat pr;
    parent_->WorldPose(pp, pr, ps);
    // The parent's scale comes first, then its rotation, then its position: unrotated, with
    // position 10 and scale 2, local 3 lands at 16.
    p = pp + pr.Rotate(Vec3::Scale(ps, localPosition));
    r = pr * localRotation;
    s = Vec3::Scale(ps, localScale);
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition;
    return parent_->TransformPoint(localPosition);
}

void GameObject::SetPosition(Vec3 p) {
    localPosition = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quat GameObject::rotation() const {
    if (!parent_) return localRotation;
    return parent_->rotation() * localRotation;
}

void GameObject::SetRotation(Quat q) {
    // Inverse expects unit length, so the rotations up the chain must stay normalised.
    localRotation = parent_ ? (parent_->rotation().Inverse() * q) : q;
}

Vec3 GameObject::lossyScale() const {
    if (!parent_) return localScale;
    return Vec3::Scale(parent_->lossyScale(), localScale);
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 p, s;
    Quat r;
    WorldPose(p, r, s);
    return p + r.Rotate(Vec3::Scale(s, local));
}

// Undoes TransformPoint in reverse order: world 16 less position 10, divided by scale 2, gives 3.
// An axis with scale 0 yields 0.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec3 p, s;
    Quat r;
    WorldPose(p, r, s);
    Vec3 d = r.Inverse().Rotate(world - p);
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

bool GameObject::SendMessage(std::string_view message) {
    bool handled = false;
    // The size is read anew each round, so a behaviour added by a handler gets the message too.
    // The |= does not stop at the first one that handles it.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) handled |= behaviours_[i]->OnMessage(message);
    return handled;
}

void GameObject::Attach(std::unique_ptr<Behaviour> b) {
    b->owner_ = this;
    Behaviour* raw = b.get();
    behaviours_.push_back(std::move(b));
    if (raw->frameSteps_) {
        // The count alone is not enough: it can drop to 0 and rise again while the object is still
        // listed, and the flag prevents a second entry.
        if (updaters_++ == 0 && !inUpdating_) {
            inUpdating_ = true;
            world_->updating_.joining.push_back(this);
        }
        if (lateUpdaters_++ == 0 && !inLateUpdating_) {
            inLateUpdating_ = true;
            world_->lateUpdating_.joining.push_back(this);
        }
    }
    // Creation comes last, so the behaviour has its owner, its place in the list and its
    // registration by then.
    world_->Register(*raw);
    world_->RunCreate(*raw);
}

}  // namespace engine
